// Loading.h — every scene change of the game: Loading::gotoScene either fades straight to the next
// scene (welcome -> selection) or fades to this loading layer, which frees what the old scene left,
// preloads the next scene's files in the background, rebuilds the common sounds, builds the next
// scene and shows it no earlier than 1.5 s (engine clock) after it appeared. The back key is dead
// and touches are swallowed for the whole switch. Main thread only.
#pragma once

#include "app/PLoader.h"
#include "engine/base/Ref.h"
#include "framework/touch/ZKLayer.h"

#include <cstdint>

namespace engine {
class EventListenerCustom;
class Node;
class Scene;
}  // namespace engine
class ZKLayerJson;

// Set by the welcome scene just before it switches to the selection, cleared by the selection scene
// that switch builds: while set, a switch to scene 2 is a direct fade.
extern bool g_isNoneLoading;

class Loading : public ZKLayer {
public:
    static constexpr int kLoadingTypeDirect = 1;  // one long fade, nothing freed or preloaded
    static constexpr int kLoadingTypeScene = 2;   // through the loading scene
    static constexpr int kLoadPhase = 1;
    static constexpr int64_t kMinimumShowTime = 1500;  // ms from the loading scene's start to the next scene
    static constexpr float kDirectFadeTime = 1.8f;     // s
    static constexpr float kFadeTime = 0.8f;           // s, into and out of the loading scene
    static constexpr float kStartDelay = 0.1f;         // s from the entrance to the release and preload

    // The one entry for scene changes; `number` must be registered (1 to 4).
    static void gotoScene(GameNumber number, void* data = nullptr);
    // The registered create function's node (autoreleased), or null when none is registered.
    static engine::Node* createNextSceneNode(GameNumber number, void* data);
    // A new scene holding that node as its only child, or null.
    static engine::Scene* createNextScene(GameNumber number, void* data);

    // How the current (or last) switch is presented, and whether one is under way.
    static int getLoadingType() { return s_loadingType; }
    static bool isLoading() { return s_isLoading; }

    static Loading* create();

    // Layout, whole-window touch swallowing; `phase` is kLoadPhase in this game.
    bool init(GameNumber number, void* data, int phase);
    using ZKLayer::init;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    Loading();

    static void gotoPhase(GameNumber number, void* data, int phase);

    void doLoading();
    void releaseResources();
    void loadNextSceneResources();
    void loadNextSceneSound();
    void createAndShowNextScene();
    void showNextScene(engine::Node* node);
    void playLoadingAni();

private:
    // The switch is over: touches and the back key are live again.
    static void endSwitch();
    void removePreloadListeners();
    // 1 to 3 for the dressing scene's own loading screen, else 4.
    int loadingScreenNumber() const;

    static int s_loadingType;
    static bool s_isLoading;

    GameNumber _nextGameNumber = 0;
    void* _data = nullptr;  // not owned; handed to the next scene's create function
    int _phase = kLoadPhase;
    int64_t _startTime = 0;  // ZKUtils::millisecond() when the loading began
    int _pendingCount = 0;   // preload starts not yet matched by a completion
    engine::EventListenerCustom* _startListener = nullptr;     // owned by the dispatcher
    engine::EventListenerCustom* _completeListener = nullptr;  // owned by the dispatcher
    ZKLayerJson* _layout = nullptr;                            // a child
    engine::RefPtr<engine::Node> _nextSceneNode;               // built, waiting for the minimum time
};
