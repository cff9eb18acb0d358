// ZKScrollLayer.h — the one-axis scrolling list: a touchable layer whose items (touchable nodes)
// sit in a row (ZKHScrollLayer) or a column (ZKVScrollLayer). Dragging moves the list layer itself
// under a view rectangle fixed in the parent's space; a release flings and bounces at the ends, or
// snaps to a page. Also: pages with lazy loading, a selected item, animated insertion and removal,
// a still background, a pause switch and a hard scroll limit. Built by the item panel and the
// layout readers; scenes set the callbacks.
#pragma once

#include "engine/base/RefVector.h"
#include "framework/touch/ZKLayer.h"
#include "framework/touch/ZKScrollItem.h"

#include <cstdint>
#include <functional>
#include <vector>

class ZKPageIndicator;

namespace engine {
class FiniteTimeAction;
}

class ZKScrollLayer : public ZKLayer {
public:
    using ItemClickCallback = std::function<void(engine::Node*, ZKTouchEvent*)>;
    // (the list, page, previous page)
    using PageChangeCallback = std::function<void(engine::Node*, int, int)>;
    using ScrollCallback = std::function<void(ZKScrollLayer*)>;

    // Tag of every settle and page animation; a new touch stops it.
    static constexpr int kScrollActionTag = 3101;
    // Children of the protected node with this tag stay in the middle of the view.
    static constexpr int kLockedBackgroundTag = 32020;

    ~ZKScrollLayer() override;

    // ----- Building -----
    // Lays the items out along the axis from the view's start. `touchRect` null: the view.
    // `effectOpacity` 255 with white means no pressed look.
    virtual bool initWithItems(const engine::RefVector<ZKScrollItem>& items, const engine::Rect& scrollRect,
                               const engine::Rect* touchRect, bool lazyLoad, uint8_t effectOpacity,
                               const engine::Color3B& effectColor, bool clickable, bool itemTouchRectFromList,
                               bool clip, float spacing, float startOffset);
    // Makes items of the list's own ZKBase children, in the order they sit along the axis.
    virtual bool initWithSubNodes(bool clip);

    // ----- Touch (reached through ZKBase as well) -----
    bool doEventTouchAble(engine::Node* node, ZKTouchEvent* event) override;
    bool doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event) override;
    void doEventMoveEnded(engine::Node* node, ZKTouchEvent* event) override;
    // Pages are extents along the axis; the indices are of the first and last item it shows and
    // the position where the first starts. `first` stays -1 when no item qualifies.
    virtual void getPageItems(float page, int* first, int* last, float* pagePosition);
    virtual void doEventScrollStoped(engine::Node* node);
    virtual bool isHScrollbox() const = 0;
    // The list position that brings the item's end into view, kept inside the range.
    virtual float getItemScrollPosition(int index) = 0;
    // With the custom rectangle (always after an initialiser) the point is in the parent's space.
    bool containsTouchLocation(engine::Touch* touch) override;

    // ----- Queries -----
    const engine::RefVector<ZKScrollItem>& getItems() const { return _items; }
    // No range check: callers keep 0 <= index < count.
    ZKScrollItem* getItem(int index) const { return _items.at(size_t(index)); }
    // By the node's tag; null when out of range.
    ZKScrollItem* getItem(const engine::Node* node) const;
    int getItemIndex(const engine::Node* node) const;
    int getItemCount() const { return int(_items.size()); }
    int getSelectedItem() const { return _selectedItem; }
    int getPreSelectedItem() const { return _preSelectedItem; }
    float getPageCount() const { return _pageCount; }
    float getCurrentPage();
    // Null when the list has no items.
    ZKScrollItem* getCurrentPageFirstItem();
    float getMinPosition() const;
    float getMaxPosition() const;
    const engine::Vec2& getFirstPagePosition() const { return _firstPagePosition; }
    engine::Vec2 getLastPagePosition() const;
    const engine::Rect& getScrollRect() const { return _scrollRect; }
    const engine::Rect& getTouchRect() const { return _touchRect; }
    ZKPageIndicator* getPageChangedTrackbar() const { return _pageChangedTrackbar; }
    bool getIsPageScrollAni() const { return _pageScrollAni; }
    bool isScrollPaused() const { return _scrollPaused; }
    // Not rounded: between two pages the page is fractional; capped at the last page.
    float getPageFromPosition(float position) const;

    // ----- Settings -----
    // Also switches dragging: a list without page animation cannot be dragged.
    void setIsPageScrollAni(bool on);
    void setFirstPageLoaded(bool loaded) { _firstPageLoaded = loaded; }
    void setScrollRect(const engine::Rect& rect);
    void resetScrollRectWithBoundingBox();
    void setScrollFirstLastSpace(float first, float last);
    void setScrollContentLength(float length);
    // `after` and `before`: extra travel past the end and the start of the range.
    void setLimitScroll(bool on, float after, float before);
    // Not retained: the indicator lives in the scene.
    void setPageChangedTrackbar(ZKPageIndicator* indicator);
    // Replaces the background (null removes it); it scrolls with the items.
    void setBackground(ZKBase* background, float x, float y);
    // Both texts are kept as pointers: literals. Applied by the next initWithItems.
    void setSpriteItemSelectedSuffix(const char* suffix, const char* file);
    void setSelectedItem(int index);
    void lockLayerJsonBackground();
    void pauseScroll();
    // Takes effect 0.1 s later.
    void resumeScroll();

    // ----- Callbacks (an empty function clears the slot) -----
    void setOnItemClick(ItemClickCallback callback) { _onItemClick = std::move(callback); }
    void setOnPageChange(PageChangeCallback callback) { _onPageChange = std::move(callback); }
    void setOnScrollStoped(ScrollCallback callback) { _onScrollStoped = std::move(callback); }

    // ----- Paging and settling -----
    virtual void showPage(float page, bool lazy, bool animate);
    void showCurrPage(bool animate);
    void showNextPage();
    void showPrevPage();
    void showLast(bool lazy, bool animate);
    void loadFirstPageOnce(bool lazy, bool animate);
    void showPageAndHideOther(float page);
    // Loads and shows the items of the page and its neighbours, hides the others.
    void lazyLoadPage(float page, bool async);
    // `distance`: world points of the release's swipe; `durationMs` since the touch began.
    void updateScrollPosition(float distance, int64_t durationMs);
    void refreshScrollContent();

    // ----- Editing (durations and delays in seconds) -----
    // `done` runs after the following items slid into place; never for an index out of range.
    void removeItem(int index, float duration, bool removeNode, ScrollCallback done);
    void removeItem(ZKScrollItem* item, float duration, bool removeNode, ScrollCallback done);
    void removeItem(engine::Node* node, float duration, bool removeNode, ScrollCallback done);
    // The index is clamped into [0, count]; returns where the new node will be placed.
    engine::Vec2 insertItem(int index, ZKScrollItem* item, float duration, ScrollCallback done, float delay);
    engine::Vec2 addItem(ZKScrollItem* item, float duration, ScrollCallback done, float delay);

    // Read by the layout readers: a release snaps to pages.
    bool _pageMode;

    // ----- Engine node -----
    void onEnter() override;
    void update(float delta) override;

protected:
    ZKScrollLayer();

    void onItemClick(engine::Node* node, ZKTouchEvent* event);
    void onScrollActionEndCallback();
    void onResumeScrollTimer(float delta);

    float getAxisPosition() const;
    void setAxisPosition(float position);
    engine::Vec2 withAxis(float position) const;
    float getAxisScale() const;
    float getPageSize() const;
    float getItemExtent(const ZKScrollItem* item) const;
    float getWindowExtent() const;
    void updatePageCount(float contentExtent);
    // Stops the running settle and runs `steps`, then the stop step, under the scroll tag.
    void runScrollAction(std::vector<engine::FiniteTimeAction*> steps);
    void applyTouchRectToBase();

    bool _lazyLoad;
    engine::RefVector<ZKScrollItem> _items;
    bool _initedWithSubNodes;
    float _contentWidth;
    float _contentHeight;
    float _pageCount;
    float _currentPage;
    float _lastNotifiedPage;
    engine::Rect _scrollRect;  // parent's space
    engine::Rect _touchRect;   // parent's space
    int _selectedItem;
    int _preSelectedItem;
    float _spacing;                         // never negative
    ZKPageIndicator* _pageChangedTrackbar;  // not retained
    ZKBase* _background;                    // a child of the list
    ItemClickCallback _onItemClick;
    PageChangeCallback _onPageChange;
    ScrollCallback _onScrollStoped;
    bool _pageScrollAni;
    bool _firstPageLoaded;
    const char* _itemSelectedSuffix;  // not owned
    const char* _itemSelectedFile;    // not owned
    bool _scrollPaused;
    bool _limitScroll;
    engine::Vec2 _firstPagePosition;
    engine::Vec2 _lastTouchPoint;  // parent's space
    float _firstSpace;
    float _lastSpace;
    bool _lockedBackground;

    // Makes the timer keys of the pending edits unique.
    static int s_scheduleNo;
};

class ZKHScrollLayer : public ZKScrollLayer {
public:
    static ZKHScrollLayer* create();
    bool isHScrollbox() const override { return true; }
    float getItemScrollPosition(int index) override;

protected:
    ZKHScrollLayer();
};

class ZKVScrollLayer : public ZKScrollLayer {
public:
    static ZKVScrollLayer* create();
    bool isHScrollbox() const override { return false; }
    float getItemScrollPosition(int index) override;

protected:
    ZKVScrollLayer();
};
