// SelectUILayerThumbnails.cpp — the second list of the panel: the thumbnails of the open category
// with the scene's touch callbacks, their slide into the frame, and the highlight behind the
// chosen one.
#include "game/SelectUILayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"

#include <algorithm>

namespace {

// Builds the thumbnail list of a category outside its resting place, hands each thumbnail the
// scene's touch callbacks, then slides the list in while the panel's lists are disabled. The
// list's saved position is the end of that slide, so it is stored before the list is moved away.
// One highlight sprite is shared by the thumbnails and moves from one to the next; it is dropped
// together with the list.
constexpr float kThumbnailX = 140, kThumbnailY = 62;
constexpr float kSlideSeconds = 1.2f;
constexpr int kSecondListZOrder = 10;
const engine::Color3B kPressedGrey{166, 166, 166};

}  // namespace

bool SelectUILayer::createSecondScrollLayer(int index) {
    if (_secondScroll) return false;
    const std::vector<int> numbers = getSecondScrollSequence(index);
    std::vector<std::string> files;
    for (int number : numbers) files.push_back(getSecondScrollPath(index, number));
    // Thumbnails that do not load are left out; each sprite's tag is still its file's index.
    engine::RefVector<ZKScrollItem> items = ZKScrollItem::create(files, kThumbnailX, kThumbnailY, 1.0f);
    std::vector<int> listed;
    // The tag indexes the file list, not the loaded items. With numbers 3, 7, 9 and the file for 7
    // failing, the items carry tags 0 and 2, and listed becomes 3, 9. Indexing numbers by item
    // position would give the second thumbnail 7.
    for (ZKScrollItem* item : items) listed.push_back(numbers[size_t(item->getContentNode()->getTag())]);

    const engine::Size frame = _frameSprite->getContentSize();
    // For a frame 800 high the view is 580 high and runs from y 80 to 660.
    _secondScrollRect = {75, 80, frame.width, frame.height - 220};
    _secondScroll = ZKVScrollLayer::create();
    _secondScroll->initWithItems(items, _secondScrollRect, nullptr, false, 180, kPressedGrey, true, false,
                                 true, 25, 60);
    clipSecondScrollBelowSelectedClone();
    _frameSprite->addChild(_secondScroll, kSecondListZOrder);
    _secondScroll->setScrollFirstLastSpace(0, 50);
    for (size_t i = 0; i < items.size(); ++i) {
        ZKBase* thumbnail = items.at(i)->getContentBase();
        thumbnail->noClickMoveEffect();
        thumbnail->setUserTag(float(listed[i]));
        if (_onSecondTouchAble) thumbnail->setOnTouchAble(_onSecondTouchAble);
        if (_onSecondWillMoveTo) thumbnail->setOnWillMoveTo(_onSecondWillMoveTo);
        if (_onSecondTouchEnded) thumbnail->setOnTouchEnded(_onSecondTouchEnded);
    }
    // Must precede the move below: updateSecondScrollVisbleRect slides back to this saved place.
    _secondScroll->saveCurrentPosition();
    // With page positions 0 and 900 and a view 580 high, the list starts at y 1480. When both
    // positions are equal it still starts one view height up, at 580. Only y changes, so the slide
    // is vertical.
    const float start = _secondScroll->getLastPagePosition().y - _secondScroll->getFirstPagePosition().y +
                        _secondScrollRect.size.height;
    _secondScrollStart = {_secondScroll->getPositionX(), start};
    _secondScroll->setPosition(_secondScrollStart);
    // The list is filled, wired and at its start here, but the slide has not begun; the listener
    // can already fetch thumbnails.
    if (_onSecondScrollCreated) _onSecondScrollCreated();
    engine::Director::getInstance()->purgeCachedData();
    return true;
}

void SelectUILayer::clipSecondScrollBelowSelectedClone() {
    // The open category's copy reaches down into the top of the view, and its picture does not
    // cover all of its box: thumbnails scrolled up pass out of sight at its lower edge instead
    // of showing around it. The view itself (paging, range, touches) stays as it is.
    engine::Rect clip = _secondScrollRect;
    // The copy and the view are both in the frame's space, so their y values compare directly. A
    // copy whose lower edge is at 590 cuts a 580 high view starting at 80 to 510. The copy must
    // exist before the list is built to have this effect.
    if (_selectedClone)
        clip.size.height =
            std::min(clip.size.height, _selectedClone->getBoundingBox().getMinY() - clip.getMinY());
    _secondScroll->setClipArea(clip, true);
}

// An existing list is neither rebuilt nor slid again; hideSecondFrame has to run before another
// category can appear.
void SelectUILayer::showSecondFrame(int index) {
    if (createSecondScrollLayer(index)) updateSecondScrollVisbleRect();
}

void SelectUILayer::updateSecondScrollVisbleRect() {
    // Icons and copy are disabled too, not just the moving list; the last step of the slide
    // enables them all again.
    setScorllLayerEnabled(false);
    _secondScroll->runAction(
        engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, _secondScroll->getSavedPosition()),
                                 engine::CallFunc::create([this] { setScorllLayerEnabled(true); })));
}

void SelectUILayer::hideSecondFrame() {
    // The highlight is a child of a thumbnail, so it is detached before its list goes. Clearing
    // the pointer makes the next highlight a new sprite.
    if (_selectLight) {
        _selectLight->removeFromParentAndCleanup(true);
        _selectLight = nullptr;
    }
    if (_secondScroll) {
        _secondScroll->removeFromParentAndCleanup(true);
        _secondScroll = nullptr;
    }
}

void SelectUILayer::setVisbleWithSelectStateLight(ZKSprite* thumbnail, bool visible) {
    if (!visible) {
        if (_selectLight) _selectLight->setVisible(false);
        return;
    }
    if (!thumbnail) return;
    // Asked for on each showing, because the path depends on the current group.
    const std::string path = getSelectLightPath();
    if (!_selectLight) {
        _selectLight = ZKSprite::create(path.c_str(), true);
        if (!_selectLight) {
            ZKLog("SelectUILayer::setVisbleWithSelectStateLight", "cannot load %s; no highlight",
                  path.c_str());
            return;
        }
    }
    _selectLight->setVisible(true);
    _selectLight->loadSpriteTexture(path.c_str(), false, true);
    const engine::Size size = thumbnail->getContentSize();
    _selectLight->setPosition(size.width / 2, size.height / 2);
    // A node can have only one parent, so it leaves the old thumbnail first. The panel's own
    // reference keeps it alive in between.
    _selectLight->removeFromParentAndCleanup(false);
    thumbnail->addChild(_selectLight.get(), -1);
}

ZKSprite* SelectUILayer::getSecondScrollItemSprite(int position) const {
    // Position 1 is item 0. Thumbnails that failed to load are not counted, so a position is not
    // an item number.
    if (!_secondScroll || position < 1 || position > _secondScroll->getItemCount()) return nullptr;
    return static_cast<ZKSprite*>(_secondScroll->getItem(position - 1)->getContentNode());
}

engine::RefVector<ZKSprite> SelectUILayer::getSecondScrollItems() const {
    engine::RefVector<ZKSprite> sprites;
    if (!_secondScroll) return sprites;
    for (ZKScrollItem* item : _secondScroll->getItems())
        sprites.pushBack(static_cast<ZKSprite*>(item->getContentNode()));
    return sprites;
}
