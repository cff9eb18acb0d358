// Splash.h — the first scene: an empty layer in front of the Java side's start-up picture. On its
// first frame it builds the welcome scene from the scene registry and shows it, without a
// transition, no earlier than 3 s after it was made; then it tells the Java side (action 14).
// While no welcome scene is registered it logs that and stays. Run by the application delegate.
#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

#include <cstdint>

namespace engine {
class Scene;
}

class Splash : public engine::Layer {
public:
    static constexpr int64_t kMinimumShowTime = 3000;  // ms from creation to the welcome scene

    // A new scene holding one splash layer.
    static engine::Scene* createScene();
    static Splash* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;

    void onCreateNextScene(float);
    void onGotoNextScene(float);

private:
    int64_t _creationTime = 0;  // ZKUtils::millisecond() at init
    engine::RefPtr<engine::Scene> _nextScene;
};
