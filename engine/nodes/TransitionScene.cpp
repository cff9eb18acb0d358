// TransitionScene.cpp — the hand-over between two scenes, and the fade through a colour.
#include "engine/nodes/TransitionScene.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

// Holds two retained scenes through a change and visits both beneath its own children. init takes
// the running scene as the outgoing one, onEnter starts the incoming scene with events disabled,
// and finish asks the director to put the incoming scene in the transition's place; onExit then
// enables events and completes both scenes' callbacks. TransitionFade drives this from update,
// swapping visibility under a colour layer. The null checks here cover an init that failed before
// the scenes were set.
TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::init(float duration, Scene* scene) {
    if (!scene) {
        log("TransitionScene", "no incoming scene; the transition is not made");
        return false;
    }
    Scene* outgoing = Director::getInstance()->getRunningScene();
    if (outgoing == scene) {
        log("TransitionScene", "the incoming scene is the running one; the transition is not made");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = std::max(0.f, duration);
    _inScene = scene;
    _inScene->retain();
    // An empty scene stands in when nothing is running, so the later methods use _outScene without
    // a null check.
    _outScene = outgoing ? outgoing : Scene::create();
    _outScene->retain();
    return true;
}

void TransitionScene::finish() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    // Switches at the start of the next frame, which also lets the caller's callback unwind first.
    Director::getInstance()->replaceScene(_inScene);
}

// No touches while scenes change.
void TransitionScene::onEnter() {
    Scene::onEnter();
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up, as the incoming one goes on running.
    if (Director::getInstance()->isSendCleanupToScene()) _outScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform,
                            uint32_t parentFlags) {
    Scene* below = _inSceneOnTop ? _outScene : _inScene;
    Scene* above = _inSceneOnTop ? _inScene : _outScene;
    below->visit(renderer, parentTransform, parentFlags);
    above->visit(renderer, parentTransform, parentFlags);
    // Visited last so that the transition's own children, such as the fade's curtain, come after
    // both scenes.
    Scene::visit(renderer, parentTransform, parentFlags);
}

// --- TransitionFade ---

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionFade>(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    _color = color;
    return TransitionScene::init(duration, scene);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    _curtain = LayerColor::create(Color4B(_color, 0));
    addChild(_curtain, INT_MAX);
    // The incoming scene has already entered and lies on top by default, so it would cover the
    // outgoing one if it stayed visible.
    _inScene->setVisible(false);
    _elapsed = 0;
    _swapped = _finished = false;
    scheduleUpdate();
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    unscheduleUpdate();
    removeChild(_curtain);
    _curtain = nullptr;
}

// Opacity rises to full over the first half and falls back over the second; the scenes swap at
// the middle, under the full curtain.
void TransitionFade::update(float delta) {
    // finish only requests the change, so another update may still arrive; the flag keeps it from
    // being called twice.
    if (_finished) return;
    _elapsed += delta;
    // A duration of 0 gives full progress at once, so the first update both swaps the scenes and
    // finishes.
    float progress = _duration > 0 ? std::min(1.f, _elapsed / _duration) : 1.f;
    // With a duration of 2 s, 0.5 s gives progress 0.25, curtain 0.5 and opacity 128; 1 s gives
    // 255, and 1.5 s gives 128 again.
    float curtain = 1 - std::fabs(2 * progress - 1);
    _curtain->setOpacity(static_cast<uint8_t>(std::lround(255 * curtain)));
    if (!_swapped && progress >= 0.5f) {
        _swapped = true;
        _outScene->setVisible(false);
        _inScene->setVisible(true);
    }
    if (progress >= 1) {
        _finished = true;
        finish();
    }
}

}  // namespace engine
