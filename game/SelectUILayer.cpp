// SelectUILayer.cpp — the fairy with her frame: building them, her flights that open and close
// the frame, and the group change that closes and reopens it.
#include "game/SelectUILayer.h"

#include "app/Common.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"

namespace {

// Flies a fairy, with the item frame hanging from her, between a closed place at the right edge
// and an open place further left. Touches and group changes both end in showSelectFrame or
// hideSelectFrame: opening builds the icon list before she takes off, closing removes the lists
// only once she lands. Her saved position is the fixed point that both flights are measured from.
// Her user string records the end she last reached, while the action tags and her x decide whether
// a new flight may start.
constexpr const char* kFairyJson = "game/skeleton/fairy/fairy.json";
constexpr const char* kFairyAtlas = "game/skeleton/fairy/fairy.atlas";
constexpr const char* kClosedPosition = "hideFramePos";
constexpr const char* kOpenPosition = "openFramePos";
constexpr float kFlightSeconds = 0.3f;
constexpr float kFrameSlide = 50;  // points the frame moves against the fairy while she flies
constexpr int kFairyZOrder = 100;

void purgeCachedData() { engine::Director::getInstance()->purgeCachedData(); }

// Every style other than MakeUp and DressUp gets frame001, so a value without its own case still
// yields a usable path.
const char* framePath(UIStyle style) {
    switch (style) {
        case MakeUp:
            return "game/05_UI/frame/frame002.png";
        case DressUp:
            return "game/05_UI/frame/frame003.png";
        default:
            return "game/05_UI/frame/frame001.png";
    }
}

}  // namespace

SelectUILayer* SelectUILayer::create(UIStyle style) {
    return zkAutoreleasedOrNull(new SelectUILayer(),
                                [style](SelectUILayer* layer) { return layer->init(style); });
}

// A fairy that fails to load does not make this fail; showing, hiding and changing the group then
// return early on the null pointer.
bool SelectUILayer::init(UIStyle style) {
    if (!ZKLayer::init()) return false;
    createFairyWithFrame(style);
    purgeCachedData();
    return true;
}

void SelectUILayer::createFairyWithFrame(UIStyle style) {
    _winSize = engine::Director::getInstance()->getWinSize();
    _fairySkeleton = ZKSkeletonAnimation::createWithFile(kFairyJson, kFairyAtlas, 1.0f);
    if (!_fairySkeleton) {
        ZKLog("SelectUILayer::createFairyWithFrame", "cannot load %s; the panel stays empty", kFairyJson);
        return;
    }
    _fairySkeleton->setPosition(_winSize.width - 50, _winSize.height * 0.75f - 30);
    _fairySkeleton->setUserString(kClosedPosition);
    addChild(_fairySkeleton, kFairyZOrder);
    // Must come after setPosition, because the place saved here is the closed one that both
    // flights use. In a 1024 x 768 window that is (974, 546).
    _fairySkeleton->saveCurrentProperties();
    _fairySkeleton->noClickMoveEffect();
    _fairySkeleton->setOnClick([this](engine::Node*, ZKTouchEvent*) { fairyOnClick(); });
    _fairySkeleton->playAnimation("aniIdle", true, 0);
    createFrameBG(style);
}

// The first call creates the frame; later calls only swap its picture, so the sprite keeps its
// parent and place. On success it ends hidden, and showSelectFrame makes it visible again.
// _panelStyle changes even when the picture cannot be loaded.
void SelectUILayer::createFrameBG(UIStyle style) {
    _panelStyle = style;
    const char* path = framePath(style);
    if (_frameSprite) {
        _frameSprite->loadSpriteTexture(path, false, true);
    } else if (_fairySkeleton) {
        _frameSprite = ZKSprite::create(path, true);
        if (!_frameSprite) {
            ZKLog("SelectUILayer::createFrameBG", "cannot load %s; the panel has no frame", path);
            return;
        }
        _frameSprite->setAnchorPoint({0, 1});
        _frameSprite->setPosition(50, 50);
        _fairySkeleton->addChild(_frameSprite);
    }
    if (_frameSprite) _frameSprite->setVisible(false);
    purgeCachedData();
}

// Every flight disables her until it ends (its own last step enables her), whoever started it.
void SelectUILayer::fairyOnClick() {
    if (_fairySkeleton->getUserString() == kOpenPosition)
        hideSelectFrame(true, {});
    else
        showSelectFrame(true, {});
}

void SelectUILayer::showSelectFrame(bool, const DoneCallback&) {
    if (!_fairySkeleton || !_frameSprite) return;
    // Closed for the show, the group has no icons: the frame would open empty and shift the scenery.
    if (int(_panelStyle) == kShowStyle) return;
    // This call both builds the icon list and tests for an open panel: false means a list is
    // already there. The reopening runs after removeLists has cleared that list, so the second
    // pass can build a new one.
    if (!createFirstScrollLayer()) {
        // Open already: close first, then open on the new tables.
        if (_frameSprite->isVisible()) hideSelectFrame(true, [this] { showSelectFrame(true, {}); });
        return;
    }
    const engine::Vec2 saved = _fairySkeleton->getSavedPosition();
    // With a saved x of 974 and a frame 400 wide, she flies to 974 - 350 = 624. The frame's own
    // slide adds 50, so it travels 400 in all, its full width.
    const engine::Vec2 target{saved.x - (_frameSprite->getContentSize().width - 50), saved.y};
    // No second take-off while the opening flight runs, or when she is already at the target or
    // left of it.
    if (_fairySkeleton->getActionByTag(kOpeningActionTag) || target.x >= _fairySkeleton->getPositionX())
        return;

    if (_onShownBegin) _onShownBegin(this);
    _fairySkeleton->setEnabled(false, true);
    _fairySkeleton->playAnimation("aniaAtion", true, 0);
    Common::sound.play("Game:006");
    _frameSprite->setVisible(true);
    _frameSprite->runAction(engine::MoveBy::create(kFlightSeconds, {-kFrameSlide, 0}));
    engine::Action* flight = engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(kFlightSeconds, target), 1.0f),
        engine::CallFunc::create([this] {
            // Called before she is enabled and marked open, so a listener that reads her user
            // string here still finds the closed one.
            if (_onShownEnded) _onShownEnded(this);
            _fairySkeleton->playAnimation("aniIdle", true, 0);
            _fairySkeleton->setEnabled(true, true);
            _fairySkeleton->setUserString(kOpenPosition);
        }));
    flight->setTag(kOpeningActionTag);
    _fairySkeleton->runAction(flight);
}

void SelectUILayer::hideSelectFrame(bool, const DoneCallback& callback) {
    if (!_fairySkeleton) return;
    engine::Action* closing = _fairySkeleton->getActionByTag(kClosingActionTag);
    // No new flight starts while one is closing or when she is already at or right of her saved
    // place. The callback still runs, as an action of its own, so a group change from a closed
    // panel goes on to open.
    if ((closing && !closing->isDone()) ||
        _fairySkeleton->getPositionX() >= _fairySkeleton->getSavedPosition().x) {
        if (callback) _fairySkeleton->runAction(engine::CallFunc::create(callback));
        return;
    }
    if (_onClosedBegin) _onClosedBegin(this);
    _fairySkeleton->setEnabled(false, true);
    _fairySkeleton->playAnimation("aniaAtion", true, 0);
    std::vector<engine::FiniteTimeAction*> steps{
        engine::MoveTo::create(kFlightSeconds, _fairySkeleton->getSavedPosition()),
        engine::CallFunc::create([this] {
            _fairySkeleton->playAnimation("aniIdle", true, 0);
            _fairySkeleton->setEnabled(true, true);
            _fairySkeleton->setUserString(kClosedPosition);
            // The lists stay in the frame during the flight and go only on landing. The listener
            // and then the callback run after this, so both find the lists gone and the frame
            // hidden.
            removeLists();
            if (_frameSprite) _frameSprite->setVisible(false);
            if (_onClosedEnded) _onClosedEnded(this);
            purgeCachedData();
        })};
    if (callback) steps.push_back(engine::CallFunc::create(callback));
    engine::Action* flight = engine::Sequence::create(steps);
    flight->setTag(kClosingActionTag);
    _fairySkeleton->runAction(flight);
    // Undoes the opening slide in the same time as the flight. The frame's x goes 50, 0, 50, so
    // repeated openings do not make it drift.
    if (_frameSprite) _frameSprite->runAction(engine::MoveBy::create(kFlightSeconds, {kFrameSlide, 0}));
}

// Resets what an opening built. _firstScroll must become null, or the next createFirstScrollLayer
// would report an existing list and build nothing.
void SelectUILayer::removeLists() {
    hideSecondFrame();
    setVisbleWithCloneSelectSprite(false);
    if (_firstScroll) {
        _firstScroll->removeFromParentAndCleanup(true);
        _firstScroll = nullptr;
    }
    _firstSelectIndex = -1;
}

// The callback is used only for kShowStyle; for a group the reopening takes its place. A call
// within the one-second limit does nothing at all. The kShowStyle path leaves _panelStyle as it
// is, since setUIStyle is what stores that value.
void SelectUILayer::changeThisStyle(int style, const DoneCallback& callback) {
    if (!_fairySkeleton || !_frameSprite) return;
    if (!ZKUtils::canClick("styleChanging", 1000)) return;
    if (style == kShowStyle) {
        hideSelectFrame(true, callback);
        return;
    }
    // The picture is swapped after the closing step, so the old frame is not seen changing, and
    // _panelStyle is set before showSelectFrame builds its icons.
    hideSelectFrame(true, [this, style] {
        createFrameBG(UIStyle(style));
        showSelectFrame(true, {});
    });
}

void SelectUILayer::setScorllLayerEnabled(bool enabled) {
    if (_firstScroll) _firstScroll->setEnabled(enabled, true);
    if (_secondScroll) _secondScroll->setEnabled(enabled, true);
    if (_selectedClone) _selectedClone->setEnabled(enabled, true);
}

void SelectUILayer::playFairySpriteAnimation(const char* name, bool loop, int track) {
    if (_fairySkeleton) _fairySkeleton->playAnimation(name, loop, track);
}
