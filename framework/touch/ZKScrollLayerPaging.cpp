// ZKScrollLayerPaging.cpp — the scroll list's pages: which items a page shows, showing a page
// (animated or at once) with its notifications, lazy loading around the shown page, and settling
// after a release (fling with overshoot and bounce, or a snap in page mode).
#include "framework/touch/ZKScrollLayer.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "framework/touch/ZKPageIndicator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPageSwipe = 100;       // world points a release must pass to turn a page
constexpr float kFlingDistance = 30;    // world points a quick release must pass to fling
constexpr int64_t kFlingMaxMs = 299;    // a release later than this after the touch began does not fling
constexpr int64_t kFlingScaleMs = 200;  // the fling multiplies the swipe by this / duration (integer)
constexpr float kOvershoot = 50;        // points a fling overshoots an end before bouncing back
constexpr float kOvershootSeconds = 0.1f;
constexpr float kSettleSeconds = 0.3f;
constexpr float kBounceBackSeconds = 0.2f;

}  // namespace

// One walk over the items finds both ends of the page. If no item starts it, `first` stays -1 and
// `pagePosition` is left untouched, so callers must initialise it. `last` falls back to the final
// item, which is -1 for an empty list.
void ZKScrollLayer::getPageItems(float page, int* first, int* last, float* pagePosition) {
    const float pageSize = getPageSize();
    const float scale = getAxisScale();
    // The 1 leaves a point of slack: with a page size of 300, items adding up to 299.5 still close
    // page 0 instead of drawing in the next item.
    const float end = pageSize * (page + 1) - 1;
    const float start = pageSize * page;
    const int count = getItemCount();
    float withSpacing = 0, withoutSpacing = 0;
    *first = -1;
    *last = -1;
    for (int i = 0; i < count; ++i) {
        const float extent = getItemExtent(getItem(i));
        withSpacing += (extent + _spacing) * scale;
        withoutSpacing += extent * scale;
        // An item starts the page when more than half of it lies past the page start, with spacing
        // left out of the sum. With pages of 300 and items of 100 without spacing, page 1 skips
        // item 2 (300 - 300 = 0) and starts at item 3 (400 - 300 = 100, above 50).
        if (*first < 0 && withoutSpacing - start > extent * scale * 0.5f) {
            *first = i;
            // Takes the item's own extent and gap off the running sum again, which gives its
            // leading edge. The signs below fit showPage, which negates the result for a row.
            const float itemStart = withSpacing - (extent + _spacing) * scale;
            *pagePosition =
                isHScrollbox() ? itemStart - _firstPagePosition.x : itemStart + _firstPagePosition.y;
        }
        if (*last < 0 && end <= withSpacing) *last = i;
    }
    if (*last < 0) *last = count - 1;
}

void ZKScrollLayer::showPage(float page, bool lazy, bool animate) {
    if (_pageCount < 1) return;  // nothing laid out yet
    // Out-of-range pages stop at the ends when _pageScrollAni is set and wrap around otherwise.
    // With five pages, page 5 becomes 4 in the first case and 0 in the second.
    if (page < 0) page = _pageScrollAni ? 0 : _pageCount - 1;
    if (page >= _pageCount) page = _pageScrollAni ? _pageCount - 1 : 0;
    _currentPage = page;
    int first = -1, last = -1;
    float position = 0;
    getPageItems(page, &first, &last, &position);
    if (_lazyLoad) lazyLoadPage(page, lazy);

    // No item starts the page (a spacing larger than the items): the list stays where it is.
    if (first >= 0) {
        const engine::Vec2 target = withAxis(isHScrollbox() ? -position : position);
        // The animated path ends in onScrollActionEndCallback once the move is over, while the
        // immediate one reports the stop right here.
        if (_pageScrollAni && animate) {
            runScrollAction({engine::EaseSineOut::create(engine::MoveTo::create(kSettleSeconds, target))});
        } else {
            setPosition(target);
            doEventScrollStoped(this);
        }
    }

    // Showing the same page again notifies nobody. Listeners hear of a change when the move
    // starts, not when it ends, and _lastNotifiedPage is updated afterwards because the callback
    // receives it as the old page.
    if (_currentPage != _lastNotifiedPage) {
        if (_pageChangedTrackbar) _pageChangedTrackbar->setSelectIndex(int(_currentPage));
        if (_onPageChange) _onPageChange(this, int(_currentPage), int(_lastNotifiedPage));
    }
    _lastNotifiedPage = _currentPage;
    _firstPageLoaded = true;
}

void ZKScrollLayer::showCurrPage(bool animate) { showPage(_currentPage, true, animate); }

void ZKScrollLayer::showNextPage() { showPage(_currentPage + 1, true, true); }

void ZKScrollLayer::showPrevPage() { showPage(_currentPage - 1, true, true); }

void ZKScrollLayer::showLast(bool lazy, bool animate) {
    if (_pageMode) {
        showPage(_pageCount - 1, lazy, animate);
        return;
    }
    // Later items of a row lie towards -x, so its end is the minimum position; for a column it is
    // the maximum.
    setAxisPosition(isHScrollbox() ? getMinPosition() : getMaxPosition());
    updateScrollPosition(0, 0);
}

void ZKScrollLayer::loadFirstPageOnce(bool lazy, bool animate) {
    // showPage sets the flag only after getting past its check for an empty layout, so a call made
    // before there are pages can be repeated later.
    if (!_firstPageLoaded) showPage(_currentPage, lazy, animate);
}

void ZKScrollLayer::showPageAndHideOther(float page) {
    showPage(page, _lazyLoad, false);
    int first = -1, last = -1;
    float position = 0;
    getPageItems(page, &first, &last, &position);
    // Also hides the neighbouring pages that lazyLoadPage has just made visible.
    for (int i = 0; i < getItemCount(); ++i)
        if (i < first || i > last) getItem(i)->getContentNode()->setVisible(false);
}

// Loads and shows the items from the start of the previous page to the end of the next, so page 2
// of 5 covers pages 1 to 3. At either end the page itself stands in for the missing neighbour.
// Items outside the range are hidden but not unloaded.
void ZKScrollLayer::lazyLoadPage(float page, bool async) {
    if (_items.empty()) return;
    int first = -1, last = -1, unused = -1;
    float position = 0;
    // getPageItems resets both of its indexes on each call, so the unwanted one goes to `unused`
    // to keep the other result intact.
    getPageItems(page > 0 ? page - 1 : page, &first, &unused, &position);
    getPageItems(page < _pageCount - 1 ? page + 1 : page, &unused, &last, &position);
    first = std::max(first, 0);
    for (int i = 0; i < getItemCount(); ++i) {
        ZKScrollItem* item = getItem(i);
        if (i >= first && i <= last) {
            item->getContentBase()->loadSpriteTexture(async);
            item->getContentNode()->setVisible(true);
        } else {
            item->getContentNode()->setVisible(false);
        }
    }
}

void ZKScrollLayer::runScrollAction(std::vector<engine::FiniteTimeAction*> steps) {
    steps.push_back(engine::CallFunc::create([this] { onScrollActionEndCallback(); }));
    // Stopping the previous action by tag keeps two moves from pulling at the position together.
    // The stopped sequence does not reach its end callback.
    stopActionByTag(kScrollActionTag);
    engine::Action* action = engine::Sequence::create(steps);
    action->setTag(kScrollActionTag);
    runAction(action);
}

// `distance` is the signed swipe and `durationMs` the time it took; passing zeros just settles the
// list where it is. Without _pageScrollAni nothing happens.
void ZKScrollLayer::updateScrollPosition(float distance, int64_t durationMs) {
    if (!_pageScrollAni) return;
    const bool horizontal = isHScrollbox();
    if (_pageMode) {
        // Later pages lie towards -x for a row and towards +y for a column.
        const float towardsNext = horizontal ? -distance : distance;
        // For a row, a swipe of -130 gives 130 and turns to the next page. A swipe of exactly 100
        // either way still returns to the current one.
        if (towardsNext > kPageSwipe)
            showNextPage();
        else if (towardsNext < -kPageSwipe)
            showPrevPage();
        else
            showCurrPage(true);
        return;
    }

    const float position = getAxisPosition();
    const float minimum = getMinPosition(), maximum = getMaxPosition();
    float final = position;
    std::vector<engine::FiniteTimeAction*> steps;
    auto moveTo = [this](float seconds, float to) { return engine::MoveTo::create(seconds, withAxis(to)); };
    // The lower bound on the duration also keeps the division below from dividing by zero.
    if (durationMs >= 1 && durationMs <= kFlingMaxMs && std::fabs(distance) > kFlingDistance) {
        const float window = getWindowExtent();
        // The division is done in integers before the cast: 50 ms gives 4, 90 ms gives 2, and 201
        // ms or more gives 0. From position -100, a swipe of -60 in 50 ms aims at -340.
        const auto factor = float(kFlingScaleMs / durationMs);
        const float target = std::clamp(position + factor * distance, minimum - window, maximum + window);
        if (target < minimum || target > maximum) {
            final = target < minimum ? minimum : maximum;
            const float overshoot = target < minimum ? minimum - kOvershoot : maximum + kOvershoot;
            // The overshoot is the same however fast the fling was. With _limitScroll an empty
            // delay takes its place, and the list eases straight to the limit.
            if (_limitScroll)
                steps.push_back(engine::DelayTime::create(0));
            else
                steps.push_back(engine::EaseSineIn::create(moveTo(kOvershootSeconds, overshoot)));
            steps.push_back(engine::EaseSineOut::create(moveTo(kSettleSeconds, final)));
        } else {
            final = target;
            steps.push_back(engine::EaseSineOut::create(moveTo(kSettleSeconds, final)));
        }
    } else if (position < minimum || position > maximum) {
        final = position < minimum ? minimum : maximum;
        steps.push_back(engine::EaseSineOut::create(moveTo(kBounceBackSeconds, final)));
    } else {
        // Nothing will move, so no end callback follows and the stop is reported here.
        doEventScrollStoped(this);
    }
    // Uses the position where the list will come to rest, so the pictures there start loading
    // before the move begins, in the background.
    if (_lazyLoad) lazyLoadPage(getPageFromPosition(final), true);
    if (!steps.empty()) runScrollAction(std::move(steps));
}
