// P004.h — the gallery of saved princesses (scene 4, "P004"), reached from the princess selection's
// book: the saved photos one at a time on a stage background, numbered; arrows and drags flip
// between them, and the shown one can be deleted, saved to the device's album or sent to the
// makers' weekly show by e-mail. The back button returns to the princess selection.
#pragma once

#include "app/PBase.h"
#include "game/DragOut.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class ZKSprite;
struct ZKTouchEvent;

class P004 : public PBase {
public:
    static constexpr GameNumber kGameNumber = 4;
    static constexpr const char* kLayoutFile = "game/json/photo.json";
    static constexpr int kPhotoZOrder = 100;

    // The scene registry's create function: a scene initialised with `data`, autoreleased, or null.
    static engine::Node* createSceneNode(void* data);
    // Queues the layout on the background preloader.
    static void asyncLoadSceneResource();

    GameNumber getGameNumber() override { return kGameNumber; }
    bool init() override;

    void initWithModel();
    void initButtons();
    void initShowNo();
    // The number plate shows the shown picture's position + 1.
    void refreshNo();
    // Only stage n (1-3) is visible.
    void showBgStage(int n);
    // Position of the newest picture, -1 when there is none.
    int getNewModelSequenceNoInt() const;
    // The shown picture takes the picture at _photoIndex.
    void changeModel();
    void changeSceneStage(dragOutLeftOrRight direction);
    void playChangeBgStageAni(ZKSprite* oldSprite, ZKSprite* newSprite, dragOutLeftOrRight direction);
    void setVisbleWithButtons(bool visible);
    void setVisbleParticleWithChangeModel(bool on);
    void playLeftAndRightButtonAni(engine::Node* sprite, float d);

    void backButtonOnClick();
    void leftAndRightButtonOnClick(engine::Node* node);
    void deleteButtonOnClick();
    void savedButtonOnClick();
    void showButtonOnClick();
    bool bgSpriteOnWillMoveTo(engine::Node* node, ZKTouchEvent* event);

private:
    // The gallery file of position `index`; empty when the position holds no picture.
    std::string photoPathAt(int index) const;
    // A touchable picture of position `index` at the window centre in the layout; null (the test
    // message shown) when it cannot be loaded.
    ZKSprite* createPhotoSprite(int index);
    // The gallery holds one picture at most: nothing to flip to or delete down to.
    bool isSinglePhoto() const { return getNewModelSequenceNoInt() <= 0; }
    void hideFlipAndDelete();
    // Buttons hidden and the watermark on while the screen is captured into the last screenshot.
    void captureWithWatermark();

    ZKSprite* _photoSprite = nullptr;    // child of the layout; null while a flip slides
    ZKSprite* _slidingSprite = nullptr;  // child of the layout while it slides in
    int _bgStageNo = 1;
    int _photoIndex = -1;
    std::vector<int> _photoSequence;
};
