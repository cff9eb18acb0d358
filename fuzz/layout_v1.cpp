// layout_v1.cpp — fuzzes the version-1 layout reader with arbitrary bytes: whatever parses is built
// into a layer in a running scene, its animations are all played for a few frames and stopped, and
// its preload listing is taken. Bad input must be logged and skipped, never crash or hang.
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/platform/Log.h"
#include "framework/layout/ZKLayerJson1x.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The reader's constructor is for the create functions; the fuzzer builds from a parsed tree.
class FuzzLayer : public ZKLayerJson1x {
public:
    FuzzLayer() = default;
};

engine::Scene* runningScene() {
    static engine::Scene* scene = [] {
        engine::setLogToStderr(false);
        engine::Clock::useVirtualTime(true);
        engine::HeadlessGLView* view = engine::HeadlessGLView::create(192, 341);
        if (!view) return static_cast<engine::Scene*>(nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(768, 1363, engine::ResolutionPolicy::NO_BORDER);
        director->setAnimationInterval(1.0 / 60);
        engine::Scene* made = engine::Scene::create();
        made->retain();
        director->replaceScene(made);
        director->mainLoop();
        return made;
    }();
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = runningScene();
    if (!scene) return 0;
    std::unique_ptr<JsonDocument> tree = Json_parse(data, size, "fuzz");
    if (!tree) return 0;

    std::size_t listed = 0;
    ZKLayerJson1xResources sink{[&listed](const std::string&) { ++listed; },
                                [&listed](const std::string&, const std::string&) { ++listed; }};
    ZKLayerJson1x::parseJsonPreloadRoot(*tree, "fuzz/layout.json", sink);

    auto* layer = new FuzzLayer();
    if (layer->initFromJson(*tree, "fuzz/layout.json")) {
        scene->addChild(layer);
        layer->playAllAnimation(false, false, nullptr, {});
        for (int frame = 0; frame < 3; ++frame) engine::Director::getInstance()->mainLoop();
        layer->stopAllAnimation();
        layer->removeFromParent();
    }
    layer->release();
    engine::AutoreleasePool::current().clear();
    return 0;
}
