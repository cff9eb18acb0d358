// P002.h — the princess selection scene (scene 2, "P002SelectFairy"): three princesses, each in
// her own touch area; touching one makes her react and answer, then the dressing scene opens with
// her. The floating book leads to the gallery once a princess has been saved. The first visit
// ever shows the welcome talk (nothing can be touched until it has been spoken); later arrivals
// from the welcome scene get a greeting with a talk picture, other arrivals a spoken greeting.
#pragma once

#include "app/PBase.h"

class ZKLayerJson;
class ZKTouchEvent;
class ZKBase;

namespace engine {
class Node;
}

class P002 : public PBase {
public:
    static constexpr GameNumber kGameNumber = 2;
    static constexpr const char* kLayoutFile = "game/json/main.json";
    static constexpr const char* kTalkLayoutFile = "game/json/talk.json";
    // Stored bool, true until the first visit has happened.
    static constexpr const char* kFirstRunKey = "isFirstRunP002";
    static constexpr int kPrincesses = 3;

    // The scene registry's create function: a scene initialised with `data`, autoreleased, or null.
    static engine::Node* createSceneNode(void* data);
    // Queues the layout on the background preloader.
    static void asyncLoadSceneResource();

    GameNumber getGameNumber() override { return kGameNumber; }
    bool init() override;
    void initSceneJson(const char* file) override;
    void onEnterTransitionDidFinish() override;

    // Princess 1-3's speech bubble; `line` 1 or 2 sets its picture, -1 keeps it.
    void setModelTalkVisble(int princess, bool visible, bool animated, int line);
    // Her selection sound and her two particle systems (on), or the systems stopped (off).
    void setVisbleParticleWithSelectModel(int princess, bool on);
    // Shows the welcome talk (picture 1-3, or -1 for the layout's), optionally with a full-window
    // catcher whose tap closes it; or hides the talk there is.
    void setVisbleWithWelcomeTalkLayer(bool show, int picture, bool withTouchCatcher);
    void initWithPhotosButton();
    void modelOnClick(engine::Node* node, ZKTouchEvent* event);

    // The welcome talk on screen, or null (tests).
    ZKLayerJson* getWelcomeTalkLayout() const { return _welcomeTalkLayout; }

private:
    // The greeting 1 s after the entry: the first-visit talk, or a greeting.
    void greet();
    // The scene's own touch and all its touchable descendants.
    void setSceneTouchEnabled(bool enabled) { setEnabled(enabled, true); }

    ZKLayerJson* _welcomeTalkLayout = nullptr;  // child of the second layer while shown
    bool _isFromWelcome = false;                // built for the direct fade from the welcome scene
    bool _princessChosen = false;               // one choice per visit, even for two fingers at once
};
