// P001.h — the welcome scene (scene 1, "P001Welcome"): the logo animates in, the title voice
// plays, the play button pulses; a toolbar offers the parents' area, the award dialog with its
// countdown to the weekly show, the information dialog and the sound switch. Play sends the fairy
// along her road, zooms the background and, once her line has been spoken, opens the princess
// selection. Built by the splash through the scene registry.
#pragma once

#include "app/PBase.h"

#include <string>

class QZToolbar;
class ZKLayerJson;
class ZKTouchEvent;

namespace engine {
class Node;
}

class P001 : public PBase {
public:
    static constexpr GameNumber kGameNumber = 1;
    static constexpr const char* kLayoutFile = "game/json/welcome.json";
    static constexpr const char* kAwardLayoutFile = "game/json/award.json";
    static constexpr const char* kRoadFile = "game/welcome/road.plist";

    // Toolbar button tags.
    static constexpr int kTagParents = 131;
    static constexpr int kTagAward = 114;
    static constexpr int kTagInfo = 126;

    // The scene registry's create function: a scene initialised with `data`, autoreleased, or null.
    static engine::Node* createSceneNode(void* data);
    // Queues the layout on the background preloader.
    static void asyncLoadSceneResource();

    // The days to the next Friday from an eight-digit date, in the current language: "6 天", or
    // "6  Days" ("1  Day" for 1 and 0).
    static std::string countdownText(const std::string& ymd);

    GameNumber getGameNumber() override { return kGameNumber; }
    bool init() override;
    void initSceneJson(const char* file) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void initToolbar();
    void onToolbarClick(engine::Node* node, ZKTouchEvent* event);
    void showAwardDialog();
    // Fills the award dialog's "countdownLabel" from today's date.
    void setCountdown(ZKLayerJson* dialogLayout);
    void playFairyRunAni(bool show);
    void playButtonOnClick(engine::Node* node, ZKTouchEvent* event);
    // Restarts or stops the named particle system of the layout; a missing one is skipped.
    void setVisbleWithParticles(const char* name, bool on);

private:
    // The store build's application id ("Google:THIS_APP_ID" of the common table).
    static std::string appId();
    // "Particle_play01" and "Particle_play02", the sparkles of the play button's press.
    void setVisbleWithPlayParticles(bool on);

    QZToolbar* _toolbar = nullptr;  // child of the scene at z-order 10
};
