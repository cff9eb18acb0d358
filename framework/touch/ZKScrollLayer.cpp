// ZKScrollLayer.cpp — the scroll list's construction, the two initialisers, queries, settings,
// hit test and touch handling (rubber band while dragging, settling on release). Paging and
// settling are in ZKScrollLayerPaging.cpp, item insertion and removal in ZKScrollLayerEditing.cpp.
#include "framework/touch/ZKScrollLayer.h"

#include "engine/base/Director.h"
#include "engine/events/Touch.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKPageIndicator.h"

#include <algorithm>
#include <cmath>

namespace {

// Used by doEventWillMoveTo, where the drag slows more the further the list is past its end.
constexpr float kRubberBand = 50;       // points beyond the end at which the list follows at half speed
constexpr float kPageRounding = 0.05f;  // a page fraction up to this adds no page
constexpr const char* kResumeScrollKey = "scrollResumeKey";
constexpr float kResumeDelay = 0.1f;  // seconds

}  // namespace

int ZKScrollLayer::s_scheduleNo = 0;

ZKScrollLayer::ZKScrollLayer()
    : _pageMode(false),
      _lazyLoad(false),
      _initedWithSubNodes(false),
      _contentWidth(0),
      _contentHeight(0),
      _pageCount(0),
      _currentPage(0),
      _lastNotifiedPage(0),
      _selectedItem(-1),
      _preSelectedItem(-2),
      _spacing(0),
      _pageChangedTrackbar(nullptr),
      _background(nullptr),
      _pageScrollAni(true),
      _firstPageLoaded(false),
      _itemSelectedSuffix(nullptr),
      _itemSelectedFile(nullptr),
      _scrollPaused(false),
      _limitScroll(false),
      _firstSpace(0),
      _lastSpace(0),
      _lockedBackground(false) {
    // The list itself only drags; clicks come from the items, which initWithItems makes clickable
    // on request.
    _moveAble = true;
    _clickAble = false;
    _relativeMove = false;
    _moveEffect = false;
    _swallowTouches = true;
}

ZKScrollLayer::~ZKScrollLayer() = default;

ZKHScrollLayer::ZKHScrollLayer() {
    _horizontalMove = true;
    _verticalMove = false;
}

ZKVScrollLayer::ZKVScrollLayer() {
    _horizontalMove = false;
    _verticalMove = true;
}

// Gives an empty list: the items, the view rectangle and the page count come from initWithItems or
// initWithSubNodes, called afterwards.
ZKHScrollLayer* ZKHScrollLayer::create() {
    return zkAutoreleasedOrNull(new ZKHScrollLayer(), [](ZKHScrollLayer* list) { return list->init(); });
}

ZKVScrollLayer* ZKVScrollLayer::create() {
    return zkAutoreleasedOrNull(new ZKVScrollLayer(), [](ZKVScrollLayer* list) { return list->init(); });
}

// ----- Axis helpers -----

float ZKScrollLayer::getAxisPosition() const { return isHScrollbox() ? getPositionX() : getPositionY(); }

void ZKScrollLayer::setAxisPosition(float position) { setPosition(withAxis(position)); }

// Replaces only the coordinate along the scroll axis, so scrolling never shifts the list sideways.
engine::Vec2 ZKScrollLayer::withAxis(float position) const {
    return isHScrollbox() ? engine::Vec2{position, getPositionY()} : engine::Vec2{getPositionX(), position};
}

float ZKScrollLayer::getAxisScale() const { return isHScrollbox() ? getScaleX() : getScaleY(); }

float ZKScrollLayer::getPageSize() const {
    return isHScrollbox() ? _scrollRect.size.width : _scrollRect.size.height;
}

float ZKScrollLayer::getItemExtent(const ZKScrollItem* item) const {
    return isHScrollbox() ? item->getWidth() : item->getHeight();
}

float ZKScrollLayer::getWindowExtent() const {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    return isHScrollbox() ? window.width : window.height;
}

void ZKScrollLayer::updatePageCount(float contentExtent) {
    const float pageSize = getPageSize();
    // Before an initialiser has set the view its size is zero, and the division below needs a
    // positive one.
    if (pageSize <= 0) {
        _pageCount = 0;
        return;
    }
    const float pages = contentExtent / pageSize;
    const float whole = std::floor(pages);
    // A small remainder from rounding or spacing makes no page of its own: with a view of 300,
    // content of 909 gives 3 pages and content of 960 gives 4.
    _pageCount = std::max(0.f, whole + (pages - whole > kPageRounding ? 1 : 0));
}

void ZKScrollLayer::applyTouchRectToBase() { setCustomizeTouchRect(_touchRect, true); }

// ----- Building -----

bool ZKScrollLayer::initWithItems(const engine::RefVector<ZKScrollItem>& items,
                                  const engine::Rect& scrollRect, const engine::Rect* touchRect,
                                  bool lazyLoad, uint8_t effectOpacity, const engine::Color3B& effectColor,
                                  bool clickable, bool itemTouchRectFromList, bool clip, float spacing,
                                  float startOffset) {
    _initedWithSubNodes = false;
    _scrollRect = scrollRect;
    // The touch area may differ from the view, but it is in the same space, the parent's.
    _touchRect = touchRect ? *touchRect : scrollRect;
    _lazyLoad = lazyLoad;
    _preSelectedItem = -2;
    _selectedItem = -1;
    applyTouchRectToBase();
    _spacing = std::max(spacing, 0.f);
    const bool plain = effectOpacity == 255 && effectColor == engine::Color3B{255, 255, 255};

    engine::RefVector<ZKScrollItem> kept(items);  // the caller's vector may be ours
    _items = kept;
    // Items do not hold their nodes, and a list built again may get its own children back.
    std::vector<engine::RefPtr<engine::Node>> nodes;
    for (ZKScrollItem* item : _items) nodes.emplace_back(item->getContentNode());
    removeAllChildrenWithCleanup(true);
    // The background was a child as well, so the call above may have freed it; with the pointer
    // cleared, setBackground will not touch it again.
    _background = nullptr;
    if (_items.empty()) return true;
    if (clip) setClipArea(_scrollRect, true);

    const bool horizontal = isHScrollbox();
    float cx = _scrollRect.origin.x + startOffset;
    // y grows upwards, so a column starts at the view's top edge and runs down: a view at y 100
    // with height 400 and a start offset of 10 puts the first item's top at 490.
    float cy = _scrollRect.getMaxY() - startOffset;
    // Across the axis the content is as large as the view; along it the loop adds up the items.
    _contentWidth = horizontal ? 0 : _scrollRect.size.width;
    _contentHeight = horizontal ? _scrollRect.size.height : 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        ZKScrollItem* item = _items[i];
        engine::Node* node = item->getContentNode();
        ZKBase* base = item->getContentBase();
        node->setTag(int(i));
        float offset;
        if (horizontal) {
            if (_spacing > 0) {
                // With spacing, the anchor is moved to the leading edge, so the position is that
                // edge itself. Without spacing the anchor stays and the offset makes up for it:
                // width 80, anchor 0.5 and cx 20 put the node at 60, covering 20 to 100.
                node->setAnchorPoint({0, node->getAnchorPoint().y});
                offset = 0;
            } else {
                offset = item->getWidth() * node->getAnchorPoint().x;
            }
            node->setPositionX(cx + offset);
            cx += item->getWidth() + _spacing;
            // The gap is counted after the last item too: three items of 100 with spacing 10 make
            // 330. The start offset is not part of the sum.
            _contentWidth += item->getWidth() + _spacing;
        } else {
            if (_spacing > 0) {
                node->setAnchorPoint({node->getAnchorPoint().x, 1});
                offset = 0;
            } else {
                // Distance from the item's top down to its anchor: height 60 with anchor 0.5 gives
                // 30, so an item whose top is at 490 is placed at 460.
                offset = item->getHeight() * (1 - node->getAnchorPoint().y);
            }
            node->setPositionY(cy - offset);
            cy -= item->getHeight() + _spacing;
            _contentHeight += item->getHeight() + _spacing;
        }
        base->saveCurrentProperties();
        // An item must let the touch through, or a drag that starts on it would not reach the
        // list.
        base->setTouchSwallowsTouches(false);
        if (_touchPriority != 0) base->setTouchPriority(_touchPriority - 1);
        base->setClickAble(clickable);
        if (plain) {
            base->noClickMoveEffect();
        } else {
            base->setEffectOpacity(effectOpacity);
            base->setEffectColor(effectColor);
        }
        if (_itemSelectedSuffix) base->setSelectedSpriteSuffix(_itemSelectedSuffix, _itemSelectedFile, false);
        if (itemTouchRectFromList && base->getZKInstanceType() == ZKInstanceTypeLayer) {
            // Across the axis the item gets the list's whole touch area, shifted by the node's
            // position: an area starting at y 100 and a node at y 40 give 60.
            engine::Rect rect = horizontal ? engine::Rect{-offset, _touchRect.origin.y - node->getPositionY(),
                                                          item->getWidth(), _touchRect.size.height}
                                           : engine::Rect{_touchRect.origin.x - node->getPositionX(), -offset,
                                                          _touchRect.size.width, item->getHeight()};
            base->setCustomizeTouchRect(rect, true);
        }
        // The list is found through the item's parent, so an item that outlives its list never
        // reaches a freed one.
        if (clickable)
            base->setOnClick([](engine::Node* clicked, ZKTouchEvent* event) {
                // The cast also yields null for a node without a parent, so a click on a detached
                // item does nothing.
                if (auto* list = dynamic_cast<ZKScrollLayer*>(clicked->getParent()))
                    list->onItemClick(clicked, event);
            });
        // The node may still sit under another parent. `nodes` holds a reference to it, so leaving
        // that parent cannot free it before addChild takes it.
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        addChild(node);
    }
    // Items were measured in the list's own space, but the view and the scroll range are in the
    // parent's: 330 at scale 0.5 counts as 165.
    _contentWidth *= getScaleX();
    _contentHeight *= getScaleY();
    updatePageCount(horizontal ? _contentWidth : _contentHeight);
    _currentPage = _lastNotifiedPage = 0;
    _firstPageLoaded = false;
    return true;
}

bool ZKScrollLayer::initWithSubNodes(bool clip) {
    _initedWithSubNodes = true;
    // The list's present box becomes the view. It is stored once, so it stays in place while the
    // list moves under it.
    _scrollRect = getBoundingBox();
    if (clip) setClipArea(_scrollRect, true);
    _touchRect = _scrollRect;
    applyTouchRectToBase();
    _preSelectedItem = -2;
    _selectedItem = -1;
    _items.clear();

    const bool horizontal = isHScrollbox();
    // Sorting a copy leaves the engine's child list, and with it the drawing order, as it was.
    std::vector<engine::Node*> children(getChildren().begin(), getChildren().end());
    if (horizontal) {
        // Stable, so children at the same x keep their child order and the item indices do not
        // vary between runs.
        std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
            return a->getPositionX() < b->getPositionX();
        });
    } else {
        std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
            return a->getPositionY() < b->getPositionY();
        });
        // The top child has the largest y and must become item 0. Reversing also turns round the
        // order of children at the same y.
        std::reverse(children.begin(), children.end());
    }

    const engine::Size& size = getContentSize();
    float maxX = 0, minY = 100000;
    engine::Rect previous;
    for (size_t c = 0; c < children.size(); ++c) {
        ZKBase* base = ZKBase::convertToZKBase(children[c]);
        // Children that are not touchable stay in the list and scroll with it, but get no item and
        // no index.
        if (!base) continue;
        const engine::Rect box = children[c]->getBoundingBox();
        base->setTouchSwallowsTouches(false);
        if (_touchPriority != 0) base->setTouchPriority(_touchPriority - 1);
        float start, end;
        if (horizontal) {
            // Neighbouring items share the gap between them equally: boxes 0 to 100 and 120 to 200
            // meet at 110, giving widths of 110 and 90. The first item starts at the list's edge,
            // so the margin before it belongs to it.
            start = _items.empty() ? 0 : previous.getMaxX() + (box.getMinX() - previous.getMaxX()) * 0.5f;
        } else {
            start = _items.empty() ? size.height
                                   : previous.getMinY() - (previous.getMinY() - box.getMaxY()) * 0.5f;
        }
        if (c + 1 < children.size()) {
            const engine::Rect next = children[c + 1]->getBoundingBox();
            end = horizontal ? box.getMaxX() + (next.getMinX() - box.getMaxX()) * 0.5f
                             : box.getMinY() - (box.getMinY() - next.getMaxY()) * 0.5f;
        } else {
            // The last child has no neighbour to share with and ends at its own box.
            end = horizontal ? box.getMaxX() : box.getMinY();
        }
        ZKScrollItem* item = horizontal ? ZKScrollItem::create(base, end - start, size.height)
                                        : ZKScrollItem::create(base, size.width, start - end);
        // The index counts items, not children, because getItemIndex reads the tag back as an
        // index into `_items`.
        children[c]->setTag(int(_items.size()));
        _items.pushBack(item);
        maxX = std::max(maxX, box.getMaxX());
        minY = std::min(minY, box.getMinY());
        previous = box;
    }
    if (horizontal) {
        // Measured from the list's left edge, not from the first child, so a leading margin counts
        // as content.
        _contentWidth = maxX * getScaleX();
        _contentHeight = _scrollRect.size.height;
    } else {
        _contentWidth = _scrollRect.size.width;
        // Without items there is nothing to scroll.
        _contentHeight = _items.empty() ? 0 : _scrollRect.size.height - minY * getScaleY();
    }
    // Wherever the list stands now is the start of its range; getMinPosition and getMaxPosition
    // count from here.
    _firstPagePosition = getPosition();
    updatePageCount(horizontal ? _contentWidth : _contentHeight);
    _currentPage = _lastNotifiedPage = 0;
    _firstPageLoaded = false;
    return true;
}

// ----- Touch -----

bool ZKScrollLayer::containsTouchLocation(engine::Touch* touch) {
    if (!_customizeTouchRectOn) return ZKBase::containsTouchLocation(touch);
    engine::Vec2 point = touch->getLocation();
    // Testing in the parent's space keeps the touch area still while the list itself moves under
    // the finger.
    if (_customizeTouchRectInNode && getParent()) point = getParent()->convertToNodeSpace(point);
    return _customizeTouchRect.containsPoint(point);
}

bool ZKScrollLayer::doEventTouchAble(engine::Node* node, ZKTouchEvent* event) {
    // A finger put down catches the list in mid-flight; an animation left running would pull
    // against the drag.
    stopActionByTag(kScrollActionTag);
    _lastTouchPoint = {event->x, event->y};
    return ZKBase::doEventTouchAble(node, event);
}

bool ZKScrollLayer::doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event) {
    if (!_limitScroll) {
        engine::Vec2 point = event->touch->getLocation();
        if (getParent()) point = getParent()->convertToNodeSpace(point);
        const bool horizontal = isHScrollbox();
        const float delta = horizontal ? point.x - _lastTouchPoint.x : point.y - _lastTouchPoint.y;
        // Updated inside the range as well, so that the first step past an end is measured from
        // the previous move and not from the start of the touch.
        _lastTouchPoint = point;
        const float position = getAxisPosition();
        const float minimum = getMinPosition(), maximum = getMaxPosition();
        if (position < minimum || position > maximum) {
            const float edge = position < minimum ? minimum : maximum;
            // Replaces the proposed position once the list is outside its range, slowing movement
            // in both directions. At 25 points past the end, a finger step of 12 moves the list by
            // 12 * 50 / 75 = 8. Inside the range the event is left unchanged.
            const float target = position + delta * kRubberBand / (std::fabs(position - edge) + kRubberBand);
            (horizontal ? event->x : event->y) = target;
        }
    }
    return ZKBase::doEventWillMoveTo(node, event);
}

void ZKScrollLayer::doEventMoveEnded(engine::Node* node, ZKTouchEvent* event) {
    ZKBase::doEventMoveEnded(node, event);
    // A list that was paused or disabled during the drag stays where it is instead of settling.
    if (_enabled && !_scrollPaused)
        updateScrollPosition(isHScrollbox() ? event->offsetWorldX : event->offsetWorldY, event->elapsedMs);
}

void ZKScrollLayer::onItemClick(engine::Node* node, ZKTouchEvent* event) {
    engine::Vec2 point = event->touch->getLocation();
    if (getParent()) point = getParent()->convertToNodeSpace(point);
    // Items can lie partly or wholly outside the touch area, so the click point is checked against
    // it in the parent's space before the callback runs.
    if (!_touchRect.containsPoint(point)) return;
    if (_onItemClick) _onItemClick(node, event);
}

void ZKScrollLayer::doEventScrollStoped(engine::Node*) {
    if (_onScrollStoped) _onScrollStoped(this);
}

void ZKScrollLayer::onScrollActionEndCallback() { doEventScrollStoped(this); }

// ----- Queries -----

ZKScrollItem* ZKScrollLayer::getItem(const engine::Node* node) const {
    // The index is simply the node's tag, hence the range check. Nothing compares the node itself,
    // so a foreign node with a tag in range also finds an item.
    const int index = getItemIndex(node);
    return index >= 0 && index < getItemCount() ? getItem(index) : nullptr;
}

int ZKScrollLayer::getItemIndex(const engine::Node* node) const { return node ? node->getTag() : -1; }

float ZKScrollLayer::getMinPosition() const {
    // A row moves left to show later items, so its end is the smallest x: first position 0,
    // content 900, view 300 and last space 20 give -620. Content shorter than the view adds no
    // travel, as min then keeps the first position.
    if (isHScrollbox())
        return std::min(_firstPagePosition.x,
                        _firstPagePosition.x - (_contentWidth - _scrollRect.size.width)) -
               _lastSpace;
    return _firstPagePosition.y - _firstSpace;
}

float ZKScrollLayer::getMaxPosition() const {
    if (isHScrollbox()) return _firstPagePosition.x + _firstSpace;
    // A column works the other way round: it moves up, so its start is the minimum and its end the
    // maximum. First position 0, content 900 and view 300 give 600.
    return std::max(_firstPagePosition.y, _firstPagePosition.y + (_contentHeight - _scrollRect.size.height)) +
           _lastSpace;
}

engine::Vec2 ZKScrollLayer::getLastPagePosition() const {
    return withAxis(isHScrollbox() ? getMinPosition() : getMaxPosition());
}

float ZKScrollLayer::getPageFromPosition(float position) const {
    const float pageSize = getPageSize();
    if (pageSize <= 0) return 0;
    // Both directions count forward travel as positive: a row moved from 0 to -450 with pages of
    // 300 is at page 1.5. Ahead of the start the result is negative.
    const float distance = isHScrollbox() ? _firstPagePosition.x - position : position - _firstPagePosition.y;
    const float page = distance / pageSize;
    // With a page count of 0, a list at its start gets -1, so callers must not use the result as
    // an index unchecked.
    return page >= _pageCount ? _pageCount - 1 : page;
}

float ZKScrollLayer::getCurrentPage() {
    // In page mode the stored page counts, even while a drag holds the list between pages.
    return _pageMode ? _currentPage : getPageFromPosition(getAxisPosition());
}

ZKScrollItem* ZKScrollLayer::getCurrentPageFirstItem() {
    int first = -1, last = -1;
    float position = 0;
    getPageItems(getCurrentPage(), &first, &last, &position);
    return first >= 0 ? getItem(first) : nullptr;
}

float ZKHScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    // The item at `index` is included in the sum: widths of 100 with spacing 10 and index 1 give
    // -220, or -150 if that is the minimum position. Index -1 gives 0, subject to the same limit.
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getWidth() + _spacing;
    return std::max(-sum * getScaleX(), getMinPosition());
}

float ZKVScrollLayer::getItemScrollPosition(int index) {
    float sum = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i) sum += getItem(i)->getHeight() + _spacing;
    // Positive because a column moves up, and so limited by the maximum instead of the minimum.
    return std::min(sum * getScaleY(), getMaxPosition());
}

// ----- Settings -----

void ZKScrollLayer::setIsPageScrollAni(bool on) {
    _pageScrollAni = on;
    setMoveAble(on);
}

void ZKScrollLayer::setScrollRect(const engine::Rect& rect) {
    _scrollRect = rect;
    // The clipping state is read first and put back after the new area is set, so a list that did
    // not clip still does not.
    const bool clipping = isClipAreaEnabled();
    setClipArea(rect, true);
    setClipEnabled(clipping);
    _touchRect = rect;
    applyTouchRectToBase();
    // The scroll range follows from the view, so the list settles again as after a release without
    // a swipe.
    updateScrollPosition(0, 0);
}

void ZKScrollLayer::resetScrollRectWithBoundingBox() {
    // Must come before setScrollRect, which settles the list in a range counted from this
    // position.
    _firstPagePosition = getPosition();
    setScrollRect(getBoundingBox());
}

void ZKScrollLayer::setScrollFirstLastSpace(float first, float last) {
    _firstSpace = first;
    _lastSpace = last;
    updateScrollPosition(0, 0);
}

void ZKScrollLayer::setScrollContentLength(float length) {
    (isHScrollbox() ? _contentWidth : _contentHeight) = length;
}

void ZKScrollLayer::setLimitScroll(bool on, float after, float before) {
    _limitScroll = on;
    if (!on) {
        setMoveAbleRect({});
        return;
    }
    // The limits are worked out once, from the present range. After a change of content, view or
    // end spaces, call this again to bring them up to date.
    const float minimum = getMinPosition(), maximum = getMaxPosition();
    const float length = maximum - minimum + before + after;
    // The 20000 points across the axis leave that direction practically free; only movement along
    // the axis is limited.
    setMoveAbleRect(isHScrollbox() ? engine::Rect{minimum - before, -10000, length, 20000}
                                   : engine::Rect{-10000, minimum - before, 20000, length});
}

void ZKScrollLayer::setPageChangedTrackbar(ZKPageIndicator* indicator) {
    // Kept as a bare pointer, so pass null before the indicator is destroyed.
    _pageChangedTrackbar = indicator;
    if (!indicator) return;
    indicator->setCount(int(_pageCount));
    // The page may be fractional outside page mode and is cut off, so 1.5 selects 1. With a single
    // page or none the indicator is hidden.
    indicator->setSelectIndex(int(getCurrentPage()));
    indicator->setVisible(_pageCount > 1);
}

void ZKScrollLayer::setBackground(ZKBase* background, float x, float y) {
    if (_background) _background->nodeInstance()->removeFromParentAndCleanup(true);
    _background = nullptr;
    if (!background) return;
    _background = background;
    engine::Node* node = background->nodeInstance();
    node->setPosition(x, y);
    // The very low z keeps the background beneath the items, and being a child it is removed when
    // initWithItems builds the list again.
    addChild(node, -1000);
}

void ZKScrollLayer::setSpriteItemSelectedSuffix(const char* suffix, const char* file) {
    _itemSelectedSuffix = suffix;
    _itemSelectedFile = file;
}

void ZKScrollLayer::setSelectedItem(int index) {
    _preSelectedItem = _selectedItem;
    // The old item is cleared before the new one is set, so choosing the same index twice leaves
    // it selected. An index out of range, such as -1, only clears the selection.
    if (_preSelectedItem >= 0 && _preSelectedItem < getItemCount())
        getItem(_preSelectedItem)->getContentBase()->setIsSelected(false);
    _selectedItem = index;
    if (index >= 0 && index < getItemCount()) getItem(index)->getContentBase()->setIsSelected(true);
}

void ZKScrollLayer::lockLayerJsonBackground() {
    if (!hasProtectedNode()) return;
    _lockedBackground = true;
    // The background has to be put back in every frame, because the list may move at any time.
    scheduleUpdate();
}

void ZKScrollLayer::update(float delta) {
    ZKLayer::update(delta);
    if (!_lockedBackground || !isRunning() || !getParent()) return;
    const engine::Vec2 centre{_scrollRect.getMidX(), _scrollRect.getMidY()};
    // The view's centre is fixed in the parent's space, so its place inside the list changes as
    // the list scrolls: with the centre at x 150, scale 1 and the list's origin at -200 it is 350.
    // Going through world space also covers the list's scale.
    const engine::Vec2 local = convertToNodeSpace(getParent()->convertToWorldSpace(centre));
    for (engine::Node* child : getProtectedNode()->getChildren())
        if (child->getTag() == kLockedBackgroundTag) child->setPosition(local);
}

void ZKScrollLayer::pauseScroll() {
    _scrollPaused = true;
    // A resume still waiting must not undo this pause.
    unschedule(kResumeScrollKey);
    // Both directions are switched off here; onResumeScrollTimer turns on only the one this list
    // scrolls in.
    setHorizontalMove(false);
    setVerticalMove(false);
    setEnabled(false, false);
}

void ZKScrollLayer::resumeScroll() {
    // The list counts as paused until the timer fires. The key is the one pauseScroll cancels, so
    // a pause in the meantime wins.
    scheduleOnce([this](float delta) { onResumeScrollTimer(delta); }, kResumeDelay, kResumeScrollKey);
}

void ZKScrollLayer::onResumeScrollTimer(float) {
    // Undoes each step of pauseScroll, taking the direction from the list's type because the
    // earlier flags were not saved.
    _scrollPaused = false;
    setHorizontalMove(isHScrollbox());
    setVerticalMove(!isHScrollbox());
    setEnabled(true, false);
}

void ZKScrollLayer::onEnter() {
    ZKLayer::onEnter();
    // Waits until the base class has entered, then asks for the first page with lazy loading and
    // without animation.
    loadFirstPageOnce(true, false);
}
