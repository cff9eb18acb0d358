// P004.cpp — the gallery: the shown picture, the buttons and their places, flipping by arrows and
// drags, deletion, and the watermarked captures for the album and the e-mail to the show.
#include "game/P004.h"

#include "app/Common.h"
#include "app/Loading.h"
#include "app/PLoader.h"
#include "components/QZParentsGate.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKSprite.h"
#include "framework/touch/ZKTouchEvent.h"
#include "game/ModelTypes.h"
#include "game/TJUtils.h"

#include <algorithm>

namespace {

const PLoader s_loader(P004::kGameNumber, P004::createSceneNode, P004::asyncLoadSceneResource);

constexpr GameNumber kSelectionScene = 2;
constexpr int kButtonZOrder = 1000;
constexpr int kDialogId = 5656;
constexpr int kShowDialogId = 1212;
constexpr float kEdge = 60;          // points from the visible edges to the buttons' centres
constexpr float kFramePadding = 40;  // points of the photo frame around the picture
constexpr float kFlipSeconds = 0.5f;
constexpr float kBackDelay = 0.2f;      // s between the click and the scene switch
// Longer than the 0.5 s slide, so a flip has normally finished before the next one is accepted.
constexpr int64_t kFlipInterval = 700;  // ms
constexpr int64_t kAlbumInterval = 2000;
constexpr const char* kAlbumName = "Velorine";
constexpr const char* kNoPhotoMessage =
    "没有保存的图片！请进入制作场景，得到模特的图片之后再来！（该消息用于测试）";
const char* const kButtons[] = {"return", "phone", "delete", "show", "number", "left", "right"};

}  // namespace

engine::Node* P004::createSceneNode(void* data) { return PBase::createSceneNode<P004>(data); }

void P004::asyncLoadSceneResource() {
    ZKLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile, nullptr, {});
}

// The picture is set up before the buttons because initButtons reads the photo index to decide
// whether dragging is offered.
bool P004::init() {
    if (!PBase::init()) return false;
    _photoSprite = nullptr;
    _photoIndex = -1;
    initSceneJson(kLayoutFile);
    if (!_layout) return true;  // logged by the layout reader; an empty scene with nothing to press
    initWithModel();
    initButtons();
    initShowNo();
    return true;
}

// ----- The shown picture -----

void P004::initWithModel() {
    // The selected princess's stage is used only if the stored flag is set; otherwise, or if it
    // was never stored, stage 1 is shown.
    _bgStageNo =
        engine::UserDefault::getInstance()->getBoolForKey("isShowedStageAni", false) ? g_selectPrincess : 1;
    showBgStage(_bgStageNo);
    // The order matters: the index is searched in the sequence just read, and the sprite is made
    // from that index.
    _photoSequence = getSavedPhotoSequenceVector();
    _photoIndex = getNewModelSequenceNoInt();
    _photoSprite = createPhotoSprite(_photoIndex);
    if (isSinglePhoto()) hideFlipAndDelete();
    refreshNo();
    // Keeps the flip effect quiet on entry; playChangeBgStageAni starts it with each flip.
    setVisbleParticleWithChangeModel(false);
}

void P004::showBgStage(int n) {
    for (int i = 1; i <= 3; ++i) {
        ZKSprite* stage = _layout->getSubSprite(ZKUtils::stringAddInt("stage", i, 2).c_str());
        if (!stage) continue;
        stage->saveCurrentProperties();
        stage->setVisible(i == n);
    }
}

// Searches from the end for the last position in use, where 0 marks an empty one. For 4, 7, 0, 0
// it returns 1, and it returns -1 when nothing is stored. The result serves both as the picture to
// open with and as the upper end of the flipping range.
int P004::getNewModelSequenceNoInt() const {
    for (int i = int(_photoSequence.size()) - 1; i >= 0; --i)
        if (_photoSequence[size_t(i)] != 0) return i;
    return -1;
}

// An index outside the sequence, such as the -1 of an empty gallery, and an empty position both
// give an empty path, which createPhotoSprite treats as having no picture.
std::string P004::photoPathAt(int index) const {
    if (index < 0 || index >= int(_photoSequence.size()) || _photoSequence[size_t(index)] == 0) return {};
    return getSavedPhotoPath(_photoSequence[size_t(index)]);
}

// Returns a centred sprite already added to the layout, or null after telling the player, when
// there is no path or the file can't be made into a sprite. Callers must cope with null.
ZKSprite* P004::createPhotoSprite(int index) {
    const std::string path = photoPathAt(index);
    ZKSprite* sprite = path.empty() ? nullptr : ZKSprite::create(path.c_str(), true);
    if (!sprite) {
        ZKLog("P004::createPhotoSprite", "no picture for gallery position %d (%s)", index, path.c_str());
        ZKUtils::showMessage(kNoPhotoMessage);
        return nullptr;
    }
    sprite->setPosition(engine::Vec2(_winSize.width * 0.5f, _winSize.height * 0.5f));
    // A whole-screen capture would hide the stage and the frame; it sits inside the frame instead.
    if (engine::Node* frame = _layout->getSubNode("photo")) {
        const engine::Size inside(frame->getContentSize().width - kFramePadding,
                                  frame->getContentSize().height - kFramePadding);
        const engine::Size picture = sprite->getContentSize();
        // The smaller of the two ratios keeps the whole picture inside, and the cap of 1 keeps
        // small pictures from being enlarged. An inside of 600 by 440 and a picture of 1200 by 800
        // give 0.5 and 0.55, so the scale is 0.5. The size check avoids dividing by zero.
        if (picture.width > 0 && picture.height > 0)
            sprite->setScale(
                std::min(1.f, std::min(inside.width / picture.width, inside.height / picture.height)));
    }
    _layout->addChild(sprite, kPhotoZOrder);
    return sprite;
}

// Brings the picture in line with the current index after a deletion. An existing sprite is kept
// and only gets a new texture; a new sprite is made only when there is none.
void P004::changeModel() {
    if (!_photoSprite && _slidingSprite) {
        // A deletion confirmed while a flip slides: the incoming picture takes the place at once.
        _slidingSprite->stopAllActions();
        // Stopping the actions also drops the callback that would have centred things and handed
        // the sprite over, so both are done by hand here.
        _slidingSprite->setPosition(engine::Vec2(_winSize.width * 0.5f, _winSize.height * 0.5f));
        _photoSprite = _slidingSprite;
        _slidingSprite = nullptr;
    }
    const std::string path = photoPathAt(_photoIndex);
    if (_photoSprite && !path.empty())
        _photoSprite->loadSpriteTexture(path.c_str(), false, true);
    else if (!_photoSprite)
        _photoSprite = createPhotoSprite(_photoIndex);
    // Lets the engine release cached textures that are no longer in use, such as the one just
    // replaced.
    engine::Director::getInstance()->purgeCachedData();
}

// The index counts from 0 and the number images from 1, so the first picture shows number 1. An
// empty gallery, with index -1, asks for number 0.
void P004::refreshNo() {
    ZKSprite* number = _layout->getSubSprite("nowNo");
    if (number)
        number->loadSpriteTexture(
            ZKUtils::createFileName("game/05_UI/photo/number", _photoIndex + 1, 2, ".png").c_str(), false,
            true);
}

void P004::setVisbleParticleWithChangeModel(bool on) {
    engine::ParticleSystem* particle = _layout->getSubParticle("Particle_changeModle");
    if (!particle) return;
    if (on)
        particle->resetSystem();
    else
        particle->stopSystem();
}

// ----- Buttons -----

void P004::initButtons() {
    // These three change parent first and get their places below, because a position is relative
    // to the parent. They are still looked up through the layout by name afterwards.
    for (const char* name : {"delete", "phone", "show"})
        TJUtils::reorderNodeToOtherParent(_layout->getSubNode(name), _secondLayer);
    for (const char* name : {"return", "left", "right"})
        if (engine::Node* node = _layout->getSubNode(name)) node->setLocalZOrder(kButtonZOrder);

    const engine::Rect& v = _visibleRect;
    // Places are taken from the visible area rather than the design size, so the buttons stay on
    // screen when the edges are cropped. For an area of 1136 by 640 starting at the origin, the
    // return button lands at 60, 580.
    const std::pair<const char*, engine::Vec2> places[] = {
        {"return", {v.getMinX() + kEdge, v.getMaxY() - kEdge}},
        {"delete", {v.getMinX() + kEdge, v.getMinY() + kEdge}},
        {"phone", {v.getMaxX() - kEdge, v.getMinY() + kEdge}},
        {"show", {v.getMidX(), v.getMinY() + kEdge}},
    };
    for (const auto& [name, place] : places)
        if (engine::Node* node = _layout->getSubNode(name)) node->setPosition(place);

    playLeftAndRightButtonAni(_layout->getSubNode("left"), 1);
    playLeftAndRightButtonAni(_layout->getSubNode("right"), -1);

    // Binds an action to a button by name and silently passes over buttons the layout lacks.
    auto click = [this](const char* name, std::function<void(engine::Node*)> action) {
        if (ZKBase* base = _layout->getSubBase(name))
            base->setOnClick(
                [action = std::move(action)](engine::Node* node, ZKTouchEvent*) { action(node); });
    };
    click("return", [this](engine::Node*) { backButtonOnClick(); });
    click("left", [this](engine::Node* node) { leftAndRightButtonOnClick(node); });
    click("right", [this](engine::Node* node) { leftAndRightButtonOnClick(node); });
    click("delete", [this](engine::Node*) { deleteButtonOnClick(); });
    click("phone", [this](engine::Node*) { savedButtonOnClick(); });
    click("show", [this](engine::Node*) { showButtonOnClick(); });

    // Index 0 at this point means that only the first position is in use, so there is nothing to
    // drag to and no handler is attached.
    if (_photoIndex != 0)
        if (ZKBase* area = _layout->getSubBase("photo")) {
            area->noClickMoveEffect();
            area->setOnWillMoveTo([this](engine::Node* node, ZKTouchEvent* event) {
                return bgSpriteOnWillMoveTo(node, event);
            });
        }
}

void P004::initShowNo() {
    // Only the height is adapted to the visible area; the horizontal place stays as the layout has
    // it.
    if (engine::Node* number = _layout->getSubNode("number"))
        number->setPosition(engine::Vec2(number->getPositionX(), _visibleRect.getMaxY() - kEdge));
}

// Rocks an arrow by 20 points, one second each way, towards the middle of the screen: d is 1 for
// the left arrow and -1 for the right. The two moves cancel out, so it never drifts from its
// place.
void P004::playLeftAndRightButtonAni(engine::Node* sprite, float d) {
    if (!sprite) return;
    sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1, engine::Vec2(20 * d, 0)),
                                 engine::MoveBy::create(1, engine::Vec2(-20 * d, 0)))));
}

void P004::setVisbleWithButtons(bool visible) {
    for (const char* name : kButtons)
        if (engine::Node* node = _layout->getSubNode(name)) node->setVisible(visible);
    // Showing everything would also bring back the buttons that make no sense for a single
    // picture, so they are hidden again last.
    if (isSinglePhoto()) hideFlipAndDelete();
}

void P004::hideFlipAndDelete() {
    for (const char* name : {"delete", "left", "right"})
        if (engine::Node* node = _layout->getSubNode(name)) node->setVisible(false);
}

void P004::backButtonOnClick() {
    Common::sound.play("Common:button02");
    // Input is turned off before the short wait, so another press can't start a second scene
    // switch.
    setEnabled(false, true);
    runAction(engine::Sequence::create(engine::DelayTime::create(kBackDelay), engine::CallFunc::create([] {
                                           Loading::gotoScene(kSelectionScene, nullptr);
                                       })));
}

// ----- Flipping -----

void P004::leftAndRightButtonOnClick(engine::Node* node) {
    // This key is shared with the delete button, so the two can't follow each other within the
    // interval. Drags do not pass through it; they meet only the gate in changeSceneStage, which
    // arrow flips have to pass as well.
    if (!ZKUtils::canClick("modelChanging", kFlipInterval)) return;
    Common::sound.play("Common:button02");
    const char* name = _layout->getSubKeyByNode(node);
    changeSceneStage(name && std::string(name) == "left" ? DragOutRight : DragOutLeft);
}

bool P004::bgSpriteOnWillMoveTo(engine::Node*, ZKTouchEvent* event) {
    const bool left = event->isDragOutLeft(20, 50, 10);
    if (left || event->isDragOutRight(20, 50, 10)) {
        // The touch is no longer a click and is ended at once, so one drag flips one picture
        // however far the finger goes on.
        event->setIsClick(false);
        event->base->endThisTouch(event->touch);
        changeSceneStage(left ? DragOutLeft : DragOutRight);
    }
    return false;  // the area never moves
}

// Moves the index, makes the incoming sprite and starts the slide. Until the slide ends the shown
// sprite is null and the incoming one is held in _slidingSprite, a state that changeModel and the
// next flip both have to handle.
void P004::changeSceneStage(dragOutLeftOrRight direction) {
    if (!ZKUtils::canClick("stageChanging", kFlipInterval)) return;
    const int last = getNewModelSequenceNoInt();
    if (last < 0) return;  // nothing to flip to
    if (_slidingSprite) {
        // The previous slide is cut short so that one picture is shown at a time.
        _slidingSprite->stopAllActions();
        _slidingSprite->removeFromParentAndCleanup(true);
        _slidingSprite = nullptr;
    }
    ZKSprite* oldSprite = _photoSprite;
    _photoSprite = nullptr;
    // The index wraps between 0 and the last used position. With last at 4, a left drag from 4
    // gives 0 and a right drag from 0 gives 4.
    if (direction == DragOutLeft)
        _photoIndex = _photoIndex + 1 > last ? 0 : _photoIndex + 1;
    else
        _photoIndex = _photoIndex - 1 < 0 ? last : _photoIndex - 1;
    ZKSprite* newSprite = createPhotoSprite(_photoIndex);
    playChangeBgStageAni(oldSprite, newSprite, direction);
}

// Either sprite may be null: the old one if there was no picture before, the new one if it
// couldn't be made. The number, sounds and particles run in both cases.
void P004::playChangeBgStageAni(ZKSprite* oldSprite, ZKSprite* newSprite, dragOutLeftOrRight direction) {
    refreshNo();
    Common::sound.play("Game:009");
    setVisbleParticleWithChangeModel(true);
    Common::sound.play("Main:012");
    const float s = direction == DragOutLeft ? -1 : 1;  // the way the pictures go
    const engine::Vec2 centre(_winSize.width * 0.5f, _winSize.height * 0.5f);
    // The outgoing sprite removes itself after its slide. The caller has already cleared its
    // pointer to it, so nothing refers to it afterwards.
    if (oldSprite)
        oldSprite->runAction(engine::Sequence::create(
            engine::MoveTo::create(
                kFlipSeconds, engine::Vec2(oldSprite->getPositionX() + s * oldSprite->getContentSize().width,
                                           oldSprite->getPositionY())),
            engine::Hide::create(), engine::RemoveSelf::create(true)));
    if (!newSprite) return;
    _slidingSprite = newSprite;
    // Starts one picture width away on the side opposite to the movement. With the centre at 568
    // and a width of 600, a left drag starts it at 1168.
    newSprite->setPosition(engine::Vec2(centre.x - s * newSprite->getContentSize().width, centre.y));
    newSprite->setVisible(true);
    // Only on arrival does the new sprite become the shown one. Whoever stops this action early
    // must settle both pointers, as changeSceneStage and changeModel do.
    newSprite->runAction(engine::Sequence::create(engine::MoveTo::create(kFlipSeconds, centre),
                                                  engine::CallFunc::create([this, newSprite] {
                                                      _slidingSprite = nullptr;
                                                      _photoSprite = newSprite;
                                                  })));
}

// ----- Delete, album and the show -----

void P004::deleteButtonOnClick() {
    if (!ZKUtils::canClick("modelChanging", kFlipInterval)) return;
    Common::sound.play("Common:button02");
    const std::string text = talkText("DeleteText"), yes = talkText("Yes"), no = talkText("No");
    engine::RefPtr<P004> self(this);  // the answer may come after the scene was left
    ZKUtils::showMessage3Button("", text.c_str(), yes.c_str(), no.c_str(), nullptr, kDialogId,
                                [self](int, const char* answer) {
                                    Common::sound.play("Common:button02");
                                    // Only an answer starting with 1 goes on; a null or any other
                                    // answer leaves the picture alone. The reference keeps the
                                    // object alive but not on screen, hence the check that the
                                    // scene is still running.
                                    if (!answer || answer[0] != '1' || !self->isRunning()) return;
                                    // Removal comes first, then the sequence is read again and the
                                    // index searched in it, since the old index may now point past
                                    // the end or at an empty position. The view therefore jumps to
                                    // the last picture, not to a neighbour of the deleted one.
                                    self->removeSequenceNo(self->_photoSequence, self->_photoIndex);
                                    self->_photoSequence = self->getSavedPhotoSequenceVector();
                                    self->_photoIndex = self->getNewModelSequenceNoInt();
                                    self->changeModel();
                                    self->refreshNo();
                                    if (self->isSinglePhoto()) self->hideFlipAndDelete();
                                });
}

// Hides the buttons, adds the watermark, captures the scene and undoes both, so the picture holds
// the mark but no controls. This relies on the capture being done when captureScreen returns. The
// result stays behind as the last screenshot, which both callers then save.
void P004::captureWithWatermark() {
    setVisbleWithButtons(false);
    engine::Sprite* watermark = addWatermark();
    ZKUtils::captureScreen(engine::Director::getInstance()->getRunningScene(), false);
    if (watermark) watermark->removeFromParentAndCleanup(true);
    setVisbleWithButtons(true);
}

void P004::savedButtonOnClick() {
    if (!ZKUtils::canClick("savedPhoto", kAlbumInterval)) return;
    Common::sound.play("Common:button");
    captureWithWatermark();
    // Saves whatever was captured last, so the capture must come directly before it.
    ZKUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
    engine::Director::getInstance()->purgeCachedData();
}

void P004::showButtonOnClick() {
    Common::sound.play("Common:button");
    const std::string title = talkText("ShowTitle"), text = talkText("ShowText"), yes = talkText("Yes"),
                      no = talkText("No");
    engine::RefPtr<P004> self(this);
    ZKUtils::showMessage3Button(
        title.c_str(), text.c_str(), yes.c_str(), no.c_str(), nullptr, kShowDialogId,
        [self](int, const char* answer) {
            if (!answer || answer[0] != '1' || !self->isRunning()) return;
            self->captureWithWatermark();
            Common::sound.play("Common:button02");
            // The mail travels as one string with its parts in fixed order, separated by a
            // vertical bar: addressee, subject, content and what saving the screenshot returned.
            // The screenshot is thus saved before the parents' gate is asked.
            const std::string mail = talkText("ShowAddressee") + "|" + talkText("ShowSubject") + "|" +
                                     talkText("ShowContent") + "|" + ZKUtils::saveLastScreenShot(true, false);
            // The text is captured by value, because the gate may run the callback after this
            // function has returned.
            QZParentsGate::guard([mail] { sendMail(mail); });
        });
}
