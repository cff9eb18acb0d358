// Loading.cpp — the scene switch: direct fade or loading scene, release, preload, minimum time.
#include "app/Loading.h"

#include "app/Common.h"
#include "app/PBase.h"
#include "app/SelectedPrincess.h"
#include "components/QZToolbar.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

// Carries a scene change from the request to the new scene. gotoScene silences the old scene and
// picks the route; gotoPhase either fades straight over or fades to a Loading layer. Once that
// fade ends, the layer releases caches, starts the next scene's preload and waits on a count of
// unfinished files, then builds the node, holds it until the minimum time is up and fades to it.
// The static flags hold the state of the switch, so each route has to reach endSwitch() to bring
// the back key to life again.
bool g_isNoneLoading = false;

int Loading::s_loadingType = Loading::kLoadingTypeScene;
bool Loading::s_isLoading = false;

namespace {

constexpr GameNumber kSelectionScene = 2;
constexpr GameNumber kDressingScene = 3;
constexpr int kSharedLoadingScreen = 4;
constexpr float kFloatDistance = 50;  // points the loading picture floats up and down
constexpr float kFloatTime = 2;       // s per leg

engine::Director* director() { return engine::Director::getInstance(); }

// The game scene being replaced leaves from this moment, not only once the transition starts
// after this frame's updates: a step of it that falls due in between is not run.
void markRunningSceneLeaving() {
    engine::Scene* running = director()->getRunningScene();
    if (!running) return;
    for (engine::Node* child : running->getChildren())
        if (auto* scene = dynamic_cast<PBase*>(child)) scene->beginLeaving();
}

void replaceWithFade(engine::Scene* scene, float seconds) {
    engine::TransitionFade* fade = engine::TransitionFade::create(seconds, scene);
    // Tested before the marking, so a scene that is not going to be replaced is not told that it
    // is leaving.
    if (!fade) return;
    markRunningSceneLeaving();
    director()->replaceScene(fade);
}

}  // namespace

// ----- Entry -----

void Loading::gotoScene(GameNumber number, void* data) {
    ZKUtils::stopBackgroundMusic();
    for (auto& [key, record] : Common::sound.records()) {
        record.paused = false;
        record.state = QZAudioControllerT<SoundTemplate>::kFinished;
    }
    ZKUtils::stopAllEffect();
    // The flag matters for the selection scene alone: with it set, scene 2 fades directly while
    // scene 3 still goes through the loading scene.
    s_loadingType = number == kSelectionScene && g_isNoneLoading ? kLoadingTypeDirect : kLoadingTypeScene;
    gotoPhase(number, data, kLoadPhase);
}

void Loading::gotoPhase(GameNumber number, void* data, int phase) {
    s_isLoading = true;
    QZToolbar::setBackKeyEnabled(false);
    if (s_loadingType == kLoadingTypeDirect) {
        engine::Scene* next = createNextScene(number, data);
        if (next) replaceWithFade(next, kDirectFadeTime);
        endSwitch();
        return;
    }
    Loading* loading = create();
    engine::Scene* scene = engine::Scene::create();
    // create() has run the plain init(); this three-argument one adds the target and the layout.
    // On failure the layer needs no delete, as create() already put it in the autorelease pool.
    if (!loading || !scene || !loading->init(number, data, phase)) {
        ZKLog("Loading::gotoPhase", "the loading scene could not be built; staying in the scene");
        endSwitch();
        return;
    }
    scene->addChild(loading);
    replaceWithFade(scene, kFadeTime);
}

engine::Node* Loading::createNextSceneNode(GameNumber number, void* data) {
    PLoader* loader = PLoader::getLoader(number);
    if (!loader || !loader->getCreateSceneSelector()) {
        ZKLog("Loading::createNextSceneNode", "no scene %d is registered", number);
        return nullptr;
    }
    engine::Node* node = loader->getCreateSceneSelector()(data);
    if (!node) ZKLog("Loading::createNextSceneNode", "scene %d could not be built", number);
    return node;
}

engine::Scene* Loading::createNextScene(GameNumber number, void* data) {
    engine::Node* node = createNextSceneNode(number, data);
    engine::Scene* scene = node ? engine::Scene::create() : nullptr;
    if (scene) scene->addChild(node);
    return scene;
}

// ----- The loading layer -----

Loading::Loading() = default;

Loading* Loading::create() {
    auto* loading = new Loading();
    if (!loading->init()) {
        delete loading;
        return nullptr;
    }
    loading->autorelease();
    return loading;
}

bool Loading::init(GameNumber number, void* data, int phase) {
    _nextGameNumber = number;
    _data = data;
    _phase = phase;
    _startTime = 0;
    _pendingCount = 0;
    removePreloadListeners();

    const engine::Size window = director()->getWinSize();
    setCustomizeTouchRect(engine::Rect(0, 0, window.width, window.height), false);
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setInvisibleTouchAble(true);

    std::string file = ZKUtils::createFileName("game/json/loading", loadingScreenNumber(), 2, ".json");
    _layout = ZKLayerJson::create(file.c_str());
    if (!_layout) {
        ZKLog("Loading::init", "no loading layout %s; loading on a blank screen", file.c_str());
        // A missing picture must not block the switch: false here would make gotoPhase() give up
        // and stay in the old scene.
        return true;
    }
    _layout->setIgnoreAnchorPointForPosition(false);  // layers ignore it by default
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0));
    _layout->setPosition(engine::Vec2(window.width / 2, 0));
    addChild(_layout);
    return true;
}

int Loading::loadingScreenNumber() const {
    return _nextGameNumber == kDressingScene ? g_selectPrincess : kSharedLoadingScreen;
}

void Loading::onEnterTransitionDidFinish() {
    ZKLayer::onEnterTransitionDidFinish();
    // Starts only after the fade in, when the old scene is no longer on screen and its resources
    // can be let go.
    doLoading();
    playLoadingAni();
}

void Loading::onExit() {
    // The preload listeners capture this, so they must not outlive the layer's time in the scene.
    removePreloadListeners();
    ZKLayer::onExit();
}

void Loading::playLoadingAni() {
    std::string name = ZKUtils::createFileName("loading", loadingScreenNumber(), 2, "_bg003");
    engine::Node* picture = _layout ? _layout->getSubNode(name.c_str()) : nullptr;
    if (!picture) {
        ZKLog("Loading::playLoadingAni", "no %s in the loading layout; nothing floats", name.c_str());
        return;
    }
    auto* up = engine::EaseInOut::create(engine::MoveBy::create(kFloatTime, engine::Vec2(0, kFloatDistance)), 1.0f);
    auto* down =
        engine::EaseInOut::create(engine::MoveBy::create(kFloatTime, engine::Vec2(0, -kFloatDistance)), 1.0f);
    picture->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
}

void Loading::doLoading() {
    // Taken before the start delay, so that 0.1 s counts towards the minimum show time.
    _startTime = ZKUtils::millisecond();
    scheduleOnce(
        [this](float) {
            // Release comes first: run after the preload, it could throw out files just loaded
            // that nothing uses yet. It also drops every sound, which is why the common ones are
            // loaded again at the end.
            releaseResources();
            loadNextSceneResources();
            loadNextSceneSound();
        },
        kStartDelay, "Loading::doLoading");
}

void Loading::releaseResources() {
    ZKSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    ZKUtils::releaseLastScreenShot();
    director()->purgeCachedData();
    Common::sound.clearAllExcept(std::vector<std::string>{});
}

void Loading::loadNextSceneResources() {
    PLoader* loader = PLoader::getLoader(_nextGameNumber);
    if (loader && loader->getAsyncLoadSceneSelector()) {
        _pendingCount = 0;
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        // Both listeners have to be in place before the loader starts its tasks, or a start could
        // go uncounted. Three starts raise the count to 3, and the third completion brings it to 0
        // and builds the scene.
        _startListener = dispatcher->addCustomEventListener(ZKLayerJsonPreload::kStartNotification,
                                                            [this](engine::EventCustom*) { ++_pendingCount; });
        _completeListener =
            dispatcher->addCustomEventListener(ZKLayerJsonPreload::kCompleteNotification, [this](engine::EventCustom*) {
                if (--_pendingCount == 0) createAndShowNextScene();
            });
        loader->getAsyncLoadSceneSelector()();
        // With tasks queued the completion listener takes over; with none, no completion would
        // come, so the scene is built right away below.
        if (ZKLayerJsonPreload::getInstance()->getTaskCount() > 0) return;
    }
    createAndShowNextScene();
}

void Loading::loadNextSceneSound() { Common::loadCommonEffect(); }

void Loading::createAndShowNextScene() {
    if (_nextSceneNode) return;  // a late completion after the scene was built
    removePreloadListeners();
    // The create function returns an autoreleased node; the RefPtr keeps it alive while the
    // minimum time runs.
    _nextSceneNode = createNextSceneNode(_nextGameNumber, _data);
    if (!_nextSceneNode) {
        endSwitch();
        return;
    }
    const int64_t elapsed = ZKUtils::millisecond() - _startTime;
    if (elapsed >= kMinimumShowTime) {
        showNextScene(_nextSceneNode.get());
        return;
    }
    // A preload finished after 400 ms leaves 1100 ms, passed on as 1.1 s.
    scheduleOnce([this](float) { showNextScene(_nextSceneNode.get()); },
                 float(kMinimumShowTime - elapsed) / 1000.f, "Loading::showNextScene");
}

void Loading::showNextScene(engine::Node* node) {
    endSwitch();
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        scene->addChild(node);
        replaceWithFade(scene, kFadeTime);
    }
    // Comes last, because node is the pointer this RefPtr holds; by now the new scene, if one was
    // made, keeps it as its child.
    _nextSceneNode = nullptr;
}

void Loading::endSwitch() {
    s_isLoading = false;
    QZToolbar::setBackKeyEnabled(true);
}

void Loading::removePreloadListeners() {
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    if (_startListener) dispatcher->removeEventListener(_startListener);
    if (_completeListener) dispatcher->removeEventListener(_completeListener);
    // Clearing the pointers makes repeated calls harmless: init(), createAndShowNextScene() and
    // onExit() can each come here, and a listener must not be removed twice.
    _startListener = nullptr;
    _completeListener = nullptr;
}
