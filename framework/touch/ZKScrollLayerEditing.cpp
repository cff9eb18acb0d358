// ZKScrollLayerEditing.cpp — animated removal and insertion of scroll list items, and the
// recomputation of the content extent once the items have slid into place. Each edit leaves a
// one-shot timer of its own, so several may be pending at once.
#include "framework/touch/ZKScrollLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "framework/platform/ZKUtils.h"

namespace {

// Moves a following item by `shift` after `delay`, then makes its new place the saved one.
void slideItem(ZKBase* base, const engine::Vec2& shift, float duration, float delay) {
    std::vector<engine::FiniteTimeAction*> steps;
    // Removal passes a delay of 0, so its sequence starts directly with the move.
    if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::MoveBy::create(duration, shift));
    // Comes last in the sequence, since saving any earlier would record a place partway along the
    // slide.
    steps.push_back(engine::CallFunc::create([base] { base->saveCurrentPosition(); }));
    base->nodeInstance()->runAction(engine::Sequence::create(steps));
}

}  // namespace

// An index out of range changes nothing, and `done` is then not called. Otherwise the item leaves
// the list at once, while the new content extent and `done` wait for a timer as long as the
// slides.
void ZKScrollLayer::removeItem(int index, float duration, bool removeNode, ScrollCallback done) {
    if (index < 0 || index >= getItemCount()) return;
    engine::RefPtr<ZKScrollItem> removed(getItem(index));
    if (index < getItemCount() - 1) {
        // Later items of a column lie lower, so they close the gap upwards: with a height of 80
        // and a spacing of 10 they rise by 90.
        const engine::Vec2 shift = isHScrollbox() ? engine::Vec2{-(removed->getWidth() + _spacing), 0}
                                                  : engine::Vec2{0, removed->getHeight() + _spacing};
        for (int i = index + 1; i < getItemCount(); ++i) {
            engine::Node* node = getItem(i)->getContentNode();
            // Tags mirror list indexes, and removal by node relies on that. The loop runs before
            // the erase, so it still reads the old indexes.
            node->setTag(node->getTag() - 1);
            slideItem(getItem(i)->getContentBase(), shift, duration, 0);
        }
    }
    if (removeNode) removed->getContentNode()->removeFromParentAndCleanup(true);
    _items.erase(size_t(index));

    const std::string key = ZKUtils::stringAddInt("scrollRemoveItemKey", ++s_scheduleNo, 1);
    scheduleOnce(
        [this, done = std::move(done)](float) {
            refreshScrollContent();
            if (done) done(this);
        },
        duration, key);
}

void ZKScrollLayer::removeItem(ZKScrollItem* item, float duration, bool removeNode, ScrollCallback done) {
    removeItem(int(_items.indexOf(item)), duration, removeNode, std::move(done));
}

// A null node becomes index -1, which the range check of the index overload turns away.
void ZKScrollLayer::removeItem(engine::Node* node, float duration, bool removeNode, ScrollCallback done) {
    removeItem(node ? node->getTag() : -1, duration, removeNode, std::move(done));
}

// The item joins the list at once, but its node is placed only when the timer fires after delay +
// duration. The returned position is that future place. A null item yields a zero vector and no
// `done`.
engine::Vec2 ZKScrollLayer::insertItem(int index, ZKScrollItem* item, float duration, ScrollCallback done,
                                       float delay) {
    if (!item) return {};
    const int i = index < 0 ? 0 : index > getItemCount() ? getItemCount() : index;
    _items.insert(size_t(i), item);
    engine::RefPtr<engine::Node> node(item->getContentNode());  // until the timer places it
    ZKBase* base = item->getContentBase();
    const bool horizontal = isHScrollbox();

    engine::Vec2 origin;
    if (horizontal)
        origin = _initedWithSubNodes ? engine::Vec2{} : engine::Vec2{_scrollRect.origin.x, 0};
    else
        origin = {0, _initedWithSubNodes ? _contentHeight : _scrollRect.getMaxY()};
    float widths = 0, heights = 0;
    for (int k = 0; k < i; ++k) {
        widths += getItem(k)->getWidth();
        heights += getItem(k)->getHeight();
    }
    const engine::Size content = base->getContentScaleSize();
    const float width = item->getWidth(), height = item->getHeight();
    // The first item's content is aligned to the near edge of its slot, the last one's to the far
    // edge, and others are centred. For a row slot 100 wide and content 60 wide, the centre lies
    // 30, 70 or 50 into the slot. Across the scroll axis the node keeps its own coordinate.
    engine::Vec2 position;
    if (i == 0)
        position = {origin.x + content.width / 2, origin.y - content.height / 2};
    else if (i == getItemCount() - 1)
        position = {origin.x + widths + width - content.width / 2,
                    origin.y - heights - height + content.height / 2};
    else
        position = {origin.x + widths + width / 2, origin.y - heights - height / 2};
    (horizontal ? position.y : position.x) = horizontal ? node->getPositionY() : node->getPositionX();
    node->setTag(i);

    if (i < getItemCount() - 1) {
        const engine::Vec2 shift = horizontal ? engine::Vec2{width, 0} : engine::Vec2{0, -height};
        for (int k = i + 1; k < getItemCount(); ++k) {
            engine::Node* following = getItem(k)->getContentNode();
            following->setTag(following->getTag() + 1);
            slideItem(getItem(k)->getContentBase(), shift, duration, delay);
        }
    }

    const std::string key = ZKUtils::stringAddInt("scrollInsertItemKey", ++s_scheduleNo, 1);
    scheduleOnce(
        [this, node, base, position, horizontal, done = std::move(done)](float) {
            // The node may sit under another parent while the others slide. It moves over without
            // cleanup, and the captured reference keeps it alive between the two parents.
            if (node->getParent() != this) {
                if (node->getParent()) node->removeFromParentAndCleanup(false);
                addChild(node.get());
            }
            node->setPosition(horizontal ? engine::Vec2{position.x, node->getPositionY()}
                                         : engine::Vec2{node->getPositionX(), position.y});
            base->saveCurrentPosition();
            // The extent is refreshed before `done`, so the callback already sees the new one.
            refreshScrollContent();
            if (done) done(this);
        },
        delay + duration, key);
    return position;
}

engine::Vec2 ZKScrollLayer::addItem(ZKScrollItem* item, float duration, ScrollCallback done, float delay) {
    return insertItem(getItemCount(), item, duration, std::move(done), delay);
}

void ZKScrollLayer::refreshScrollContent() {
    float sum = 0;
    // The last item brings its spacing too: three items of 100 with spacing 10 give 330 before
    // scaling.
    for (ZKScrollItem* item : _items) sum += getItemExtent(item) + _spacing;
    (isHScrollbox() ? _contentWidth : _contentHeight) = sum * getAxisScale();
    // A zero swipe cannot fling. It snaps to the current page in page mode, and otherwise only
    // brings a list beyond its limits back.
    if (!_scrollPaused) updateScrollPosition(0, 0);
}
