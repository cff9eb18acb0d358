// P003Show.cpp — the dressing scene's show: the scenery revealed behind the decoration, the photo
// saved into the gallery when the show begins, the photo layer's hooks, and the three stage
// backgrounds changed by the arrows or by dragging the show background.
#include "game/P003.h"

#include "app/Common.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKSprite.h"
#include "framework/touch/ZKTouchEvent.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"
#include "skeletal/Animation.h"

namespace {

constexpr float kStageSlideSeconds = 0.5f;
constexpr int64_t kStageChangeInterval = 600;  // ms
constexpr float kPhotoPause = 1;               // s between the photo and the reactions
constexpr float kThirdSparkleDelay = 3;        // s after the show begins

std::string stageName(int n) { return ZKUtils::stringAddInt("stage", n, 2); }

}  // namespace

// Starts the first two particle systems and swaps the scenery in the same call. The third system
// is held back and started by enterDidFinishWithShowScene.
void P003::showSceneryIn() {
    Common::sound.play("Game:008");
    for (int i = 1; i <= 2; ++i) setVisbleWithParticle(ZKUtils::stringAddInt("Particle_show", i, 2), true);
    setVisbleWithShowScene(true);
}

// One flag drives two opposite sets: the show background and one stage appear while the dressing
// scenery and the panel vanish, and the reverse on false. The stage number is reset to the
// princess's own on each call, so that the arrows start from the stage that is on screen. With
// princess 2 and show true, stage 2 is visible and 1 and 3 are hidden. Nodes absent from the
// layout are skipped.
void P003::setVisbleWithShowScene(bool show) {
    _stageNo = g_selectPrincess;
    if (engine::Node* background = _layout->getSubNode("bg_show")) background->setVisible(show);
    for (int i = 1; i <= 3; ++i)
        if (engine::Node* stage = _layout->getSubNode(stageName(i).c_str()))
            stage->setVisible(show && i == g_selectPrincess);
    const std::string scenery[] = {ZKUtils::stringAddInt("QZSpine_bg", g_selectPrincess, 2), "QZSpine_stage",
                                   "QZSpine_upper"};
    for (const std::string& name : scenery)
        if (engine::Node* node = _layout->getSubNode(name.c_str())) node->setVisible(!show);
    if (_selectUI) _selectUI->setVisible(!show);
}

// Runs two timelines side by side: one waits for the surprise to finish, takes the photo and then
// lets her react, the other only waits for the sparkle. If the surprise lasts 2 s, the photo comes
// at 2 s and both the reactions and the sparkle at 3 s.
void P003::enterDidFinishWithShowScene() {
    Common::sound.play("Game:005");
    _model->hideModelShowShadow();
    _model->playModelAni("aniSurprised", false, 0, true);
    const skeletal::Animation* surprised =
        _model->getModelSkeleton() ? _model->getModelSkeleton()->getAnimation("aniSurprised") : nullptr;
    // Without a skeleton or that animation the wait is zero, so the photo follows without a pause
    // instead of the show failing.
    const float surprise = surprised ? surprised->getDuration() : 0;

    engine::Action* photo =
        engine::Sequence::create(engine::DelayTime::create(surprise), engine::CallFunc::create([this] {
                                     // Saving captures the running scene, so it must come before
                                     // the photo layer goes up.
                                     savedPhotoOnlyWithModel();
                                     showSnapshot(nullptr);
                                 }),
                                 engine::DelayTime::create(kPhotoPause),
                                 engine::CallFunc::create([this] { _model->playModelRandomAni(true); }));
    engine::Action* sparkle = engine::Sequence::create(
        engine::DelayTime::create(kThirdSparkleDelay), engine::CallFunc::create([this] {
            setVisbleWithParticle(ZKUtils::stringAddInt("Particle_show", 3, 2), true);
        }));
    engine::Action* both = engine::Spawn::create(static_cast<engine::FiniteTimeAction*>(photo),
                                                 static_cast<engine::FiniteTimeAction*>(sparkle));
    // The tag sits on the outer action, so stopping that one in onSceneLeaving cancels both
    // timelines with all their pending callbacks.
    both->setTag(kShowActionTag);
    runAction(both);
}

// ----- The photo -----

void P003::savedPhotoOnlyWithModel() {
    PBase::savedPhotoOnlyWithModel();
    // A scene fading out would be saved half black, over the oldest photo when all nine are used.
    if (isLeaving()) return;
    // Takes the arrows off before the capture, so they are not in the picture. They return in
    // onSnapshotClosed, not here.
    onSnapshotBefore();
    saveNewPhotoOfScene(engine::Director::getInstance()->getRunningScene());  // logs its own failures
}

void P003::showSnapshot(const char* imageFile) {
    if (!isLeaving()) PBase::showSnapshot(imageFile);
}

void P003::onSceneLeaving() { stopActionByTag(kShowActionTag); }

std::function<void()> P003::unlessLeaving(std::function<void()> step) {
    // The leaving check runs when the step is called, not when it is wrapped, so a step queued
    // earlier still notices a departure. The scene is held as a bare pointer, so the returned
    // function must not outlive it.
    return [this, step = std::move(step)] {
        if (!isLeaving()) step();
    };
}

void P003::onSnapshotBefore() {
    PBase::onSnapshotBefore();
    setVisbleLeftAndRightButton(false);
}

void P003::onSnapshotAfter() { PBase::onSnapshotAfter(); }

void P003::onSnapshotClosed() {
    PBase::onSnapshotClosed();
    // Only the show has stage arrows; a photo closed after "last" left it shows none.
    if (getStage() == kShowStage) setVisbleLeftAndRightButton(true);
}

// ----- Stage backgrounds -----

void P003::setVisbleLeftAndRightButton(bool visible) {
    for (const char* name : {"left", "right"})
        if (ZKBase* arrow = _layout->getSubBase(name)) {
            arrow->nodeInstance()->setVisible(visible);
            if (visible) arrow->setOnClick([this](engine::Node* node, ZKTouchEvent*) { arrowOnClick(node); });
        }
    ZKBase* background = _layout->getSubBase("bg_show");
    if (!background) return;
    // Dragging follows the arrows: while they are hidden the background takes no input, so the
    // stage can't be changed behind an open photo.
    background->setEnabled(visible, true);
    if (!visible) return;
    background->noClickMoveEffect();
    background->setOnWillMoveTo(
        [this](engine::Node*, ZKTouchEvent* event) { return stageOnWillMoveTo(event); });
}

void P003::arrowOnClick(engine::Node* node) {
    const char* name = _layout->getSubKeyByNode(node);
    // The left arrow counts as a drag to the right, which brings the previous stage in from the
    // left. Any other key, or none, goes the opposite way.
    changeStage(name && std::string(name) == "left" ? DragOutRight : DragOutLeft);
}

bool P003::stageOnWillMoveTo(ZKTouchEvent* event) {
    if (event->isDragOutLeft(20, 50, 10))
        changeStage(DragOutLeft);
    else if (event->isDragOutRight(20, 50, 10))
        changeStage(DragOutRight);
    return false;  // the background never moves
}

void P003::changeStage(dragOutLeftOrRight direction) {
    // One finger movement can report many move events. This gate lets a single change through per
    // interval, so a drag does not race through the stages.
    if (!ZKUtils::canClick("stageChanging", kStageChangeInterval)) return;
    ZKSprite* current = _layout->getSubSprite(stageName(_stageNo).c_str());
    // The number wraps within 1 to 3: from 3 a left drag gives 1, and from 1 a right drag gives 3.
    if (direction == DragOutLeft)
        _stageNo = _stageNo + 1 > 3 ? 1 : _stageNo + 1;
    else
        _stageNo = _stageNo - 1 < 1 ? 3 : _stageNo - 1;
    ZKSprite* next = _layout->getSubSprite(stageName(_stageNo).c_str());
    if (current && next) playChangeStageAni(current, next, direction);
}

void P003::playChangeStageAni(ZKSprite* current, ZKSprite* next, dragOutLeftOrRight direction) {
    setVisbleWithParticle("Particle_chageStage", true);
    Common::sound.play("Game:012");
    // Changes come at most every 600 ms, after the 0.5 s slide, so both rest at their places.
    for (ZKSprite* stage : {current, next}) stage->saveCurrentPosition();
    // The sign is the way both stages travel. With a width of 1000 and home at x 500, a left drag
    // sends the current stage to -500 while the next one starts at 1500 and slides to 500.
    const float s = direction == DragOutLeft ? -1 : 1;
    const engine::Vec2 currentHome = current->getSavedPosition(), nextHome = next->getSavedPosition();
    // Once hidden, the old stage is put back home, because the next change records whatever
    // position it finds as the home.
    current->runAction(engine::Sequence::create(
        engine::MoveTo::create(
            kStageSlideSeconds,
            engine::Vec2(currentHome.x + s * current->getContentSize().width, currentHome.y)),
        engine::Hide::create(), engine::Place::create(currentHome)));
    next->setPosition(engine::Vec2(nextHome.x - s * next->getContentSize().width, nextHome.y));
    next->setVisible(true);
    next->runAction(engine::MoveTo::create(kStageSlideSeconds, nextHome));
}
