// SelectUILayerCategories.cpp — the first list of the panel: the category icons of the group,
// the group's voice line, and opening a category (its icon lifted to the top, the others sent
// away, the thumbnails slid in) and closing it again.
#include "game/SelectUILayer.h"

#include "app/Common.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"

namespace {

constexpr float kIconX = 140, kIconY = 62;
constexpr float kIconsSeconds = 0.5f;
constexpr float kOpenIconFrameY = 650;  // where the open category's icon rests, in the frame
constexpr int kCloneZOrder = 50;
const engine::Color3B kPressedGrey{166, 166, 166};

// The ease carries an icon slightly past its target before it settles. All icon moves share one
// duration, so they end together.
engine::FiniteTimeAction* iconMove(const engine::Vec2& to) {
    return engine::EaseBackOut::create(engine::MoveTo::create(kIconsSeconds, to));
}

}  // namespace

// Needs _frameSprite, which showSelectFrame checks first. The result doubles as the "was closed"
// answer for that caller, and the group's voice line is played only when a list is really built.
bool SelectUILayer::createFirstScrollLayer() {
    if (_firstScroll) return false;
    playGroupVoiceOnce();
    std::vector<std::string> files;
    for (const std::string& category : getNameVectorWithFirstFrame()) files.push_back(getIconPath(category));
    // Icons that do not load are left out by the item builder.
    engine::RefVector<ZKScrollItem> items = ZKScrollItem::create(files, kIconX, kIconY, 1.0f);
    const engine::Size frame = _frameSprite->getContentSize();
    _firstScroll = ZKVScrollLayer::create();
    // The list leaves 80 points free at the frame's bottom and top: in a frame 800 high it runs
    // from 80 to 720, 640 points.
    _firstScroll->initWithItems(items, {35, 80, frame.width, frame.height - 160}, nullptr, false, 180,
                                kPressedGrey, true, false, true, 25, 0);
    _frameSprite->addChild(_firstScroll);
    for (ZKScrollItem* item : items) {
        ZKBase* icon = item->getContentBase();
        icon->noClickMoveEffect();
        icon->setOnClick(
            [this](engine::Node* node, ZKTouchEvent* event) { firstFrameItemOnClick(node, event); });
    }
    return true;
}

void SelectUILayer::playGroupVoiceOnce() const {
    // Each group's voice line plays the first time its list is built in the application's run.
    static bool dressDesignFirst = true, makeUpFirst = true, dressUpFirst = true;
    static const char* const kGreetings[] = {"FlowerPrincess:001", "LeafPrincess:001",
                                             "ButterflyPrincess:001"};
    switch (_panelStyle) {
        case DressDesign:
            if (!dressDesignFirst) return;
            dressDesignFirst = false;
            Common::sound.play("Game:001");
            // The other groups' lines are stopped so that two voices do not talk over each other.
            for (const char* key : {"Game:002", "Game:003"}) Common::sound.stop(key);
            // The range test guards the table index: princess 2 stops kGreetings[1],
            // "LeafPrincess:001", and a value outside 1-3 stops no greeting.
            if (g_selectPrincess >= 1 && g_selectPrincess <= 3)
                Common::sound.stop(kGreetings[g_selectPrincess - 1]);
            break;
        case MakeUp:
            if (!makeUpFirst) return;
            makeUpFirst = false;
            Common::sound.play("Game:002");
            for (const char* key : {"Game:001", "Game:003"}) Common::sound.stop(key);
            break;
        case DressUp:
            if (!dressUpFirst) return;
            dressUpFirst = false;
            Common::sound.play("Game:003");
            for (const char* key : {"Game:001", "Game:002"}) Common::sound.stop(key);
            break;
    }
}

// Toggles a category. Both the icons in the list and the copy made by
// setVisbleWithCloneSelectSprite lead here, and touches outside the list's area are ignored.
void SelectUILayer::firstFrameItemOnClick(engine::Node* icon, ZKTouchEvent* event) {
    if (!_firstScroll || !_firstScroll->containsTouchLocation(event->touch)) return;
    // The tag is used as the item's position in the list, by getItem and by the loops that compare
    // it with i.
    const int index = icon->getTag();
    Common::sound.play("Game:011");
    // The scroll's pause is the open state: hideFirstItemWithoutSelect pauses it and
    // showAllFirstItem resumes it once the icons are back.
    if (_firstScroll->isScrollPaused())
        showAllFirstItem(index);
    else
        hideFirstItemWithoutSelect(index);
}

float SelectUILayer::getSelectSpritePosYWithShowSecondFrame(const engine::Node* icon) const {
    // Going through world space takes the list's scroll offset into account. Unscaled, with the
    // icon's parent 80 points above the frame's origin, 650 in the frame becomes 570 for the icon.
    const engine::Vec2 world = _frameSprite->convertToWorldSpace({0, kOpenIconFrameY});
    return icon->getParent()->convertToNodeSpace(world).y;
}

void SelectUILayer::hideFirstItemWithoutSelect(int index) {
    _firstSelectIndex = index;
    // Scrolling stops and touches are off before positions are read, so the targets and saved
    // places computed below stay right during the move.
    _firstScroll->pauseScroll();
    setScorllLayerEnabled(false);
    engine::Node* chosen = _firstScroll->getItem(index)->getContentNode();
    const engine::Vec2 target{chosen->getPositionX(), getSelectSpritePosYWithShowSecondFrame(chosen)};
    // All places are saved before the first move starts; showAllFirstItem sends the icons back to
    // them.
    for (ZKScrollItem* item : _firstScroll->getItems()) item->getContentBase()->saveCurrentPosition();
    const float chosenY = _firstScroll->getItem(index)->getContentBase()->getSavedPosition().y;
    for (int i = 0; i < _firstScroll->getItemCount(); ++i) {
        if (i == index) continue;
        ZKScrollItem* item = _firstScroll->getItem(i);
        const float d = item->getContentBase()->getSavedPosition().y - chosenY;
        // Icons above leave upwards; icons below drop by the height of the list that replaces them.
        const float y = i < index ? target.y + d : target.y - (_secondScrollRect.size.height - d);
        // Hidden only after the move, so the icon is seen leaving; showAllFirstItem makes it
        // visible again before it returns.
        item->getContentNode()->runAction(
            engine::Sequence::create(iconMove({target.x, y}), engine::Hide::create()));
    }
    // The chosen icon's sequence carries the next stage. The copy must exist before it can be
    // disabled, and it is disabled so that a tap cannot close the category while the thumbnails
    // come in.
    chosen->runAction(engine::Sequence::create(iconMove(target), engine::CallFunc::create([this, index] {
                                                   setVisbleWithCloneSelectSprite(true);
                                                   if (_selectedClone)
                                                       _selectedClone->setEnabled(false, true);
                                                   showSecondFrame(index);
                                               })));
}

// Reverses hideFirstItemWithoutSelect: every icon returns to its saved position, and the touched
// one's sequence also does the work before and after the move.
void SelectUILayer::showAllFirstItem(int index) {
    _firstSelectIndex = -1;
    setScorllLayerEnabled(false);
    for (int i = 0; i < _firstScroll->getItemCount(); ++i) {
        ZKScrollItem* item = _firstScroll->getItem(i);
        engine::Node* icon = item->getContentNode();
        const engine::Vec2 saved = item->getContentBase()->getSavedPosition();
        if (i != index) {
            icon->setVisible(true);
            icon->runAction(iconMove(saved));
            continue;
        }
        // The copy's own click can lead here, so it is removed in an action step and not directly
        // in the handler's call. The real icon was never hidden and moves down from the same
        // place.
        icon->runAction(engine::Sequence::create(engine::CallFunc::create([this] {
                                                     hideSecondFrame();
                                                     setVisbleWithCloneSelectSprite(false);
                                                 }),
                                                 iconMove(saved), engine::CallFunc::create([this] {
                                                     // Scrolling and touches come back only at the end of
                                                     // the move; a tap before that would save positions
                                                     // taken in mid-flight.
                                                     _firstScroll->resumeScroll();
                                                     setScorllLayerEnabled(true);
                                                 })));
    }
}

void SelectUILayer::setVisbleWithCloneSelectSprite(bool visible) {
    // The old copy goes first in both cases, so at most one exists and a call with true replaces
    // it.
    if (_selectedClone) {
        _selectedClone->removeFromParentAndCleanup(true);
        _selectedClone = nullptr;
    }
    if (!visible || !_firstScroll || _firstSelectIndex < 0) return;
    // Copied for the click handler below, because showAllFirstItem and removeLists set
    // _firstSelectIndex to -1.
    const int index = _firstSelectIndex;
    // The cast relies on the icon's content node being a ZKSprite; its file name is what the copy
    // is made from.
    auto* icon = static_cast<ZKSprite*>(_firstScroll->getItem(index)->getContentNode());
    _selectedClone = ZKSprite::create(icon->getSpriteFileName().c_str(), true);
    if (!_selectedClone) return;
    _selectedClone->setAnchorPoint({0.5f, 1.0f});
    // The icon's position is in its own parent's space and the copy becomes a child of the frame,
    // so it is converted through world space.
    _selectedClone->setPosition(
        _frameSprite->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())));
    _frameSprite->addChild(_selectedClone, kCloneZOrder);
    _selectedClone->noClickMoveEffect();
    _selectedClone->setOnClick([this, index](engine::Node*, ZKTouchEvent* event) {
        // Passes the real icon on, whose tag firstFrameItemOnClick reads; the copy itself is given
        // no tag here.
        if (_firstScroll) firstFrameItemOnClick(_firstScroll->getItem(index)->getContentNode(), event);
    });
}
