// P003.h — the dressing scene (scene 3, "P003Velorine"): the chosen princess and the item panel,
// led through four stages by the next and last buttons: dress design, make-up, dress-up and the
// show, where she is revealed on a stage, her photo goes into the gallery and the stage background
// can be changed by arrows or drags. From the show, next returns to the princess selection.
#pragma once

#include "app/PBase.h"
#include "game/DragOut.h"
#include "game/ModelTypes.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class ModelLayer;
class SelectUILayer;
class ZKSprite;
struct ZKTouchEvent;

// The scenery shift while the panel opens (left) and closes (back).
enum PerspectiveStyle : int {
    PerspectiveLeft = 0,
    PerspectiveBack = 1,
};

class P003 : public PBase {
public:
    static constexpr GameNumber kGameNumber = 3;
    // The stage value of the show; the panel is closed meanwhile.
    static constexpr int kShowStage = 3;
    static constexpr int kShowActionTag = 3303;  // the photo and the reactions after the show begins

    // The scene registry's create function: a scene initialised with `data`, autoreleased, or null.
    static engine::Node* createSceneNode(void* data);
    // Queues the layout, the fairy and the princess's show decoration on the background preloader.
    static void asyncLoadSceneResource();
    // "game/json/game%02i.json" of the selected princess.
    static std::string layoutFile();

    GameNumber getGameNumber() override { return kGameNumber; }
    bool init() override;
    void initSceneJson(const char* file) override;
    void onEnterTransitionDidFinish() override;
    void onSnapshotBefore() override;
    void onSnapshotAfter() override;
    void onSnapshotClosed() override;
    void savedPhotoOnlyWithModel() override;
    // Nothing while the scene is leaving: no camera sound, no photo layer.
    void showSnapshot(const char* imageFile) override;
    void resetButtonOnClick() override;
    // The photo, the reactions and the sparkle still to come in the show are dropped.
    void onSceneLeaving() override;
    // The forward show effect has opened: the photo, then the reactions.
    virtual void enterDidFinishWithShowScene();

    // ----- Stages -----
    void initSelectUILayer();
    void initLastAndNextButton();
    void initModel();
    void nextButtonOnClick();
    void lastButtonOnClick();
    // Freezes both buttons now and brings back the chosen ones after `delay` seconds.
    void setEnabledWithNextAndLastButton(bool enabled, bool reviveLast, bool reviveNext, float delay,
                                         bool setVisibility);
    // Home, reset and camera hidden at once; after `delay` home and camera (show) or home and reset.
    void setNewMenuState(bool show, float delay);
    void playScenePerspective(PerspectiveStyle style);
    // The panel's group, or kShowStage.
    int getStage() const;

    // ----- The show -----
    void setVisbleWithShowScene(bool show);
    void setVisbleLeftAndRightButton(bool visible);
    void changeStage(dragOutLeftOrRight direction);
    void playChangeStageAni(ZKSprite* current, ZKSprite* next, dragOutLeftOrRight direction);

    // ----- Thumbnails and items -----
    bool selectUISecondScrollItemOnTouchAbled(engine::Node* node, ZKTouchEvent* event);
    bool selectUISecondScrollItemOnWillMoveTo(engine::Node* node, ZKTouchEvent* event);
    void selectUISecondScrollItemOnTouchEnded(engine::Node* node, ZKTouchEvent* event);
    void dressDesignThingOnChange(ZKSprite* thumbnail, int n);
    void makeupThingOnChange(ZKSprite* thumbnail, int n);
    void dressupThingOnChange(ZKSprite* thumbnail, int n);
    void showSelectedThingLight();
    void setEnabledWithFirstSelect();
    void playModelAniWithClickCount();
    // Restarts (on) or stops a particle system of the layout; missing ones are skipped.
    void setVisbleWithParticle(const std::string& name, bool on);

private:
    // The open category lets pieces be dragged out onto her.
    bool isFreePieceCategory() const;
    // No second list counts as paused: nothing scrolls.
    bool isSecondListPaused() const;
    void showSceneryIn();
    // A step of the show effect, skipped once the scene is leaving.
    std::function<void()> unlessLeaving(std::function<void()> step);
    void arrowOnClick(engine::Node* node);
    bool stageOnWillMoveTo(ZKTouchEvent* event);
    void stopPrincessGreeting();
    // Her greeting, then the panel opens.
    void greetThenOpenPanel();

    SelectUILayer* _selectUI = nullptr;  // child of the scene
    bool _isDragFromPanel = false;
    ModelLayer* _model = nullptr;  // child of the scene
    int _clickCount = 0;
    int _stageNo = 1;
};
