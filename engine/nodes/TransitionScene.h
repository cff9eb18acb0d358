// TransitionScene.h — a scene that shows the way from the running scene to the next one, then
// hands over to it. The outgoing scene hears onExitTransitionDidStart when the transition starts;
// the incoming one enters at once and hears onEnterTransitionDidFinish when it is over.
#pragma once

#include "engine/nodes/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    using Scene::init;
    // The outgoing scene is the director's running one (an empty scene when there is none).
    bool init(float duration, Scene* scene);

    // Subclasses call it when the effect is over.
    void finish();

    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0;
    bool _inSceneOnTop = true;
};

// Fades the outgoing scene out to a colour over the first half, then the incoming scene in.
class TransitionFade : public TransitionScene {
public:
    // Null when `scene` is null (logged).
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    using TransitionScene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;
    void update(float delta) override;

private:
    Color3B _color = Color3B::black();
    LayerColor* _curtain = nullptr;  // our child while the transition runs
    float _elapsed = 0;
    bool _swapped = false, _finished = false;
};

}  // namespace engine
