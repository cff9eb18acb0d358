// Splash.cpp — builds the welcome scene on the first frame, shows it after the minimum time.
#include "app/Splash.h"

#include "app/PLoader.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

namespace {

constexpr GameNumber kWelcomeScene = 1;

}  // namespace

engine::Scene* Splash::createScene() {
    engine::Scene* scene = engine::Scene::create();
    Splash* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

Splash* Splash::create() { return engine::createAutoreleased<Splash>(); }

bool Splash::init() {
    if (!engine::Layer::init()) return false;
    // The minimum show time counts from here, so the wait for the first frame and the welcome
    // scene's build both use it up.
    _creationTime = ZKUtils::millisecond();
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // A zero delay leaves the build to the scheduler instead of running it inside this callback.
    scheduleOnce([this](float dt) { onCreateNextScene(dt); }, 0, "onCreateNextScene");
}

void Splash::onCreateNextScene(float) {
    PLoader* loader = PLoader::getLoader(kWelcomeScene);
    // The selector is tested too, since calling an empty std::function throws.
    if (!loader || !loader->getCreateSceneSelector()) {
        ZKLog("Splash::onCreateNextScene", "no welcome scene is registered; the splash stays");
        return;
    }
    engine::Node* node = loader->getCreateSceneSelector()(nullptr);
    engine::Scene* scene = node ? engine::Scene::create() : nullptr;
    if (!scene) {
        ZKLog("Splash::onCreateNextScene", "the welcome scene could not be built; the splash stays");
        return;
    }
    scene->addChild(node);
    // The RefPtr keeps the autoreleased scene alive across frames until the delayed switch.
    _nextScene = scene;
    // A build finished 1200 ms after init leaves 1800, scheduled as 1.8 s; at 3500 ms the result
    // is -500 and the switch happens at once.
    int64_t remaining = kMinimumShowTime - (ZKUtils::millisecond() - _creationTime);
    ZKLog("Splash::onCreateNextScene", "welcome scene built; showing it in %lld ms",
          static_cast<long long>(remaining > 0 ? remaining : 0));
    if (remaining > 0)
        scheduleOnce([this](float dt) { onGotoNextScene(dt); }, float(remaining) / 1000.f, "onGotoNextScene");
    else
        onGotoNextScene(0);
}

// Reached from the timer or directly from onCreateNextScene; the held reference is dropped only
// after the director has received the scene.
void Splash::onGotoNextScene(float) {
    engine::Director::getInstance()->replaceScene(_nextScene.get());
    ZKUtils::callaction_void(ZKActionCode::kSplashDone, "");
    ZKLog("Splash::onGotoNextScene", "welcome scene shown");
    _nextScene = nullptr;
}
