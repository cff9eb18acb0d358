// layout_v2.cpp — fuzzes the version-2 layout reader with arbitrary bytes: a file that parses is
// built into a layer in a running scene (every node kind, nested layouts, the timeline), its
// animations are played and a few frames drawn; bad input must be logged and skipped, never
// crash. Pictures, skeletons and nested files it names are looked up in a folder that does not
// exist, unless VELORINE_ASSETS names the asset pack (richer, slower runs).
#include "framework/layout/ZKLayerJson2x.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/platform/Log.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFramesPerPlay = 3;
constexpr int kRangesPlayed = 4;

engine::Scene* setUp() {
    engine::setLogToStderr(false);
    engine::Clock::useVirtualTime(true);
    static std::shared_ptr<engine::EglHeadlessContext> context = engine::EglHeadlessContext::create({});
    if (!context) std::abort();  // the target needs headless GL
    static engine::RefPtr<engine::HeadlessGLView> view = engine::HeadlessGLView::create(192, 341, context);
    if (!view) std::abort();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view.get());
    view->setDesignResolutionSize(768, 1363, engine::ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0 / 60);
    const char* assets = std::getenv("VELORINE_ASSETS");
    engine::FileUtils::getInstance()->setSearchPaths({assets ? std::string(assets) + "/" : "/nonexistent-fuzz/"});
    engine::Scene* scene = engine::Scene::create();
    scene->retain();  // for the whole run
    director->replaceScene(scene);
    director->mainLoop();
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Scene* scene = setUp();
    std::unique_ptr<JsonDocument> tree = Json_parse(data, size, "fuzz.json");
    if (!tree) return 0;
    engine::Director* director = engine::Director::getInstance();
    {
        engine::RefPtr<ZKLayerJson2x> layer(new ZKLayerJson2x());
        layer->release();
        if (!layer->initFromJson(*tree, "fuzz.json")) std::abort();  // only a failed layer init may refuse
        scene->addChild(layer.get());
        layer->playAllAnimation(false, true, nullptr, {});
        director->mainLoop();
        if (ZKActionTimeline* timeline = layer->getActionTimeline()) {
            int played = 0;
            for (const auto& entry : timeline->getAnimationInfos()) {
                if (played++ == kRangesPlayed) break;
                layer->playAnimationFramesOnly(entry.first.c_str(), true, false, nullptr, {});
                for (int frame = 0; frame < kFramesPerPlay; ++frame) director->mainLoop();
            }
        }
        layer->removeFromParentAndCleanup(true);
    }
    engine::AutoreleasePool::current().clear();
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
    return 0;
}
