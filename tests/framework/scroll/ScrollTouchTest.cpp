// Scroll lists under real touches: dragging, the rubber band, flings with overshoot, page mode,
// clicks on items against scrolls and drag-outs, taps on a list in motion, and the pause switch.
#include "ScrollFixture.h"

#include "engine/actions/MoveActions.h"

#include <cmath>

using scrolltest::ScrollTest;
using touchtest::Calls;

namespace {
// Ten items of 100 points make a row of 1000, and this view shows 300 of it, so the row scrolls
// between 0 and -700. The end positions expected further down come from that range.
const engine::Rect kRowView{0, 500, 300, 100};
// Lies 250 points into the view, so a leftward swipe of 200 still ends inside it, at x 50.
const engine::Vec2 kInRow{250, 550};
}  // namespace

TEST_F(ScrollTest, DragMovesTheListAlongItsAxisOnlyAndASlowReleaseStopsAtOnce) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    int stops = 0;
    list->setOnScrollStoped([&](ZKScrollLayer* stopped) {
        EXPECT_EQ(stopped, list);
        ++stops;
    });
    // Clears whatever was counted up to here, so that the expected 1 comes from the release alone.
    stops = 0;
    press(kInRow);
    move(kInRow + engine::Vec2{-120, 30});
    EXPECT_FLOAT_EQ(list->getPositionX(), -120);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0);
    // A drag of 400 ms gets a fling multiplier of 200 / 400 = 0, so the release starts no scroll
    // action and reports the stop at once.
    waitMs(400);
    release(kInRow + engine::Vec2{-120, 30});
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(list->getActionByTag(ZKScrollLayer::kScrollActionTag), nullptr);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(list->getPositionX(), -120);
}

TEST_F(ScrollTest, TouchesOutsideTheTouchRectangleDoNotScroll) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    press({250, 700});
    move({100, 700});
    release({100, 700});
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
}

// Starting at 50, the edge of the band, a move of 10 adds only 5 and gives 55. The 400 ms wait
// rules out a fling, so what moves the list afterwards is the bounce alone: still above 0 after 6
// frames, home after 15.
TEST_F(ScrollTest, RubberBandHalvesTheFollowFiftyPointsBeyondTheEndAndBouncesBack) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->setPositionX(50);
    press(kInRow);
    move(kInRow + engine::Vec2{10, 0});
    EXPECT_FLOAT_EQ(list->getPositionX(), 55);
    waitMs(400);
    release(kInRow + engine::Vec2{10, 0});
    seconds(0.1f);
    EXPECT_GT(list->getPositionX(), 0);  // on its way back in 0.2 s
    seconds(0.15f);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
}

TEST_F(ScrollTest, LimitedListIsClampedWhileDraggingWithoutRubberBand) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->setLimitScroll(true, 0, 0);
    press({50, 550});
    // Pulling right by 200 at the start of the range would open the rubber band on an unlimited
    // list; zero margins hold it at 0. The way back covers 900 points, more than the 700
    // available, and the list stops at the far end.
    move({250, 550});
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
    move({-650, 550});
    EXPECT_FLOAT_EQ(list->getPositionX(), -700);
    release({-650, 550});
}

// The settled position is the release position plus the swipe times the multiplier. At 100 ms that
// is -200 + 2 * -200 = -600; at 150 ms the multiplier truncates to 1 and gives -400; from 250 ms
// on it is 0 and the list stays at -200.
TEST_F(ScrollTest, QuickReleasesFlingByTwoHundredOverTheDuration) {
    struct Case {
        double ms;
        float settled;
    };
    // Swipe of -200 from a list at 0: the fling multiplier is 200 / ms in whole numbers.
    for (const Case& c : {Case{100, -600}, Case{150, -400}, Case{250, -200}, Case{400, -200}}) {
        ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
        swipe(kInRow, {-200, 0}, c.ms);
        // Checked before a frame runs, so it sees the drag without the fling.
        EXPECT_FLOAT_EQ(list->getPositionX(), -200) << c.ms;
        seconds(0.35f);
        EXPECT_NEAR(list->getPositionX(), c.settled, 0.01) << c.ms;
        list->removeFromParent();
    }
}

// At 50 ms the multiplier is 4, and -200 + 4 * -200 gives the -1000 aimed at. An unlimited list
// runs on to about -750 and comes back to -700; a limited one goes no further than -700.
TEST_F(ScrollTest, FlingPastTheEndOvershootsFiftyPointsUnlessLimited) {
    for (bool limited : {false, true}) {
        ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
        if (limited) list->setLimitScroll(true, 1000, 1000);  // wide enough not to clamp the drag
        int stops = 0;
        list->setOnScrollStoped([&](ZKScrollLayer*) { ++stops; });
        swipe(kInRow, {-200, 0}, 50);  // aims at -1000, past the end at -700
        // The overshoot is gone once the list has settled, so the lowest position is tracked frame
        // by frame; 30 frames also cover the way back.
        float lowest = list->getPositionX();
        for (int frame = 0; frame < 30; ++frame) {
            gl.step();
            lowest = std::fmin(lowest, list->getPositionX());
        }
        if (limited)
            EXPECT_NEAR(lowest, -700, 0.01);
        else
            EXPECT_NEAR(lowest, -750, 1);
        EXPECT_NEAR(list->getPositionX(), -700, 0.01) << limited;
        // Overshoot and return count as one scroll, with a single stop.
        EXPECT_EQ(stops, 1) << limited;
        list->removeFromParent();
    }
}

// A page is as wide as the view, 300 points, so page 1 rests at -300. Exactly 100 points is not
// enough and the list goes back to its page; a swipe of 101 the other way finds no earlier page
// and reports no change.
TEST_F(ScrollTest, PageModeTurnsAPageOnlyPastOneHundredPoints) {
    struct Case {
        float swipe;
        int page;
    };
    for (const Case& c : {Case{-101, 1}, Case{-100, 0}, Case{101, 0}}) {
        ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
        list->_pageMode = true;
        std::vector<std::pair<int, int>> changes;
        list->setOnPageChange(
            [&](engine::Node*, int page, int previous) { changes.emplace_back(page, previous); });
        swipe(kInRow, {c.swipe, 0}, 500);
        seconds(0.35f);
        EXPECT_EQ(list->getCurrentPage(), c.page) << c.swipe;
        EXPECT_FLOAT_EQ(list->getPositionX(), -300.f * c.page) << c.swipe;
        if (c.page == 1)
            EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}}));
        else
            EXPECT_TRUE(changes.empty()) << c.swipe;
        list->removeFromParent();
    }
}

// Items run downward from the top of the view, so later pages need a positive y: page 1 is at 300,
// one view height up. Both swipes cover 150 points, past the threshold of 100.
TEST_F(ScrollTest, ColumnPageModeGoesToLaterPagesWithAnUpwardSwipe) {
    ZKVScrollLayer* list = addColumn(same(10, 100), {0, 300, 100, 300});
    list->_pageMode = true;
    swipe({50, 400}, {0, 150}, 500);
    seconds(0.35f);
    EXPECT_EQ(list->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(list->getPositionY(), 300);
    swipe({50, 400}, {0, -150}, 500);
    seconds(0.35f);
    EXPECT_EQ(list->getCurrentPage(), 0);
}

TEST_F(ScrollTest, ItemClickStaysAClickOnlyWithinFifteenPoints) {
    struct Case {
        float drift;
        bool clicked;
    };
    for (const Case& c : {Case{0, true}, Case{14.9f, true}, Case{15, false}, Case{-40, false}}) {
        ZKVScrollLayer* list = addColumn(same(10, 100), {0, 300, 100, 300}, true);
        std::vector<int> clicks;
        list->setOnItemClick([&](engine::Node* node, ZKTouchEvent*) { clicks.push_back(node->getTag()); });
        press({50, 550});  // the first item: 500..600
        move({50, 550 + c.drift});
        release({50, 550 + c.drift});
        EXPECT_EQ(clicks, c.clicked ? std::vector<int>{0} : std::vector<int>{}) << c.drift;
        // Read straight after the release, before a frame can start a bounce. At -40 the list is
        // past its start yet follows in full, because the halving begins 50 points beyond the end.
        EXPECT_NEAR(list->getPositionY(), c.drift, 0.01) << "the list follows from the first movement";
        list->removeFromParent();
        seconds(0.5f);
    }
}

TEST_F(ScrollTest, ATapOnAMovingListChoosesTheItemThatWasUnderTheFingerWhenItWentDown) {
    // A flinging list stops at the touch; one moved by its owner goes on, one item further by the
    // release, so the finger is then over the neighbour.
    enum class Motion { Fling, MovedByItsOwner };
    for (Motion motion : {Motion::Fling, Motion::MovedByItsOwner}) {
        ZKVScrollLayer* list = addColumn(same(10, 100), {0, 300, 100, 300}, true);
        std::vector<int> clicks;
        list->setOnItemClick([&](engine::Node* node, ZKTouchEvent*) { clicks.push_back(node->getTag()); });
        if (motion == Motion::Fling) {
            // The multiplier of 200 / 40 = 5 makes a fling that is still running 0.1 s later,
            // which the tag lookup confirms.
            swipe({50, 350}, {0, 150}, 40);
            seconds(0.1f);
            ASSERT_NE(list->getActionByTag(ZKScrollLayer::kScrollActionTag), nullptr);
        } else {
            // Runs without the scroll action's tag, and the touch does not stop it. About three
            // quarters of its 100 points remain at the press, which leaves room for the margin of
            // 50 checked below.
            list->runAction(engine::MoveBy::create(0.2f, {0, 100}));
            seconds(0.05f);
        }
        const engine::Vec2 finger{50, 440};
        int under = -1;
        // Works out the expected item before the press, from where the list stands now. The boxes
        // need the list's transform before they can be compared with a finger in world
        // coordinates.
        for (ZKScrollItem* item : list->getItems()) {
            const engine::Node* node = item->getContentNode();
            const engine::Rect box = list->getNodeToWorldTransform().apply(node->getBoundingBox());
            if (box.containsPoint(finger)) under = node->getTag();
        }
        ASSERT_GE(under, 0);
        const float downAt = list->getPositionY();
        press(finger);
        seconds(0.25f);
        release(finger);
        EXPECT_EQ(clicks, std::vector<int>{under}) << int(motion);
        if (motion == Motion::Fling)
            EXPECT_FLOAT_EQ(list->getPositionY(), downAt) << "the touch stopped the fling";
        else
            EXPECT_GT(list->getPositionY(), downAt + 50) << "the list went on under the finger";
        list->removeFromParent();
        seconds(0.5f);
    }
}

// Item i spans 500 - 100i to 600 - 100i, so item 3 covers 200 to 300, just under the view's lower
// edge.
TEST_F(ScrollTest, ClicksOnItemsOutsideTheTouchRectangleAreDropped) {
    ZKVScrollLayer* list = addColumn(same(10, 100), {0, 300, 100, 300}, true);
    std::vector<int> clicks;
    list->setOnItemClick([&](engine::Node* node, ZKTouchEvent*) { clicks.push_back(node->getTag()); });
    tap({50, 250});  // item 3 hangs below the view
    tap({50, 350});  // item 2 is in it
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ScrollTest, SidewaysDragOutOfAnItemLeavesTheListInPlace) {
    ZKVScrollLayer* list = addColumn(same(10, 100), {0, 300, 100, 300}, true);
    ZKBase* thumbnail = list->getItem(0)->getContentBase();
    thumbnail->setMoveAble(true);
    int dragOuts = 0, clicks = 0;
    // The thumbnail never moves itself; a leftward drag-out takes the touch away from the list.
    thumbnail->setOnWillMoveTo([&](engine::Node*, ZKTouchEvent* event) {
        // The counter lets the cancel happen once, though the finger goes on moving left.
        if (dragOuts == 0 && event->isDragOutLeft(1, 20, 40)) {
            ++dragOuts;
            list->cancelThisTouch(event->touch);
        }
        // Refusing the move keeps the thumbnail at its x of 50 while the callback still sees the
        // finger's path.
        return false;
    });
    list->setOnItemClick([&](engine::Node*, ZKTouchEvent*) { ++clicks; });
    press({80, 550});
    move({60, 552});
    move({20, 553});
    move({-100, 556});
    release({-100, 556});
    EXPECT_EQ(dragOuts, 1);
    EXPECT_EQ(clicks, 0);
    // The finger rises 6 points in all, from 550 to 556; staying within 3 shows that the list had
    // stopped following before the last move.
    EXPECT_LE(std::fabs(list->getPositionY()), 3);  // followed the little vertical drift only
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
    EXPECT_FLOAT_EQ(list->getItem(0)->getContentNode()->getPositionX(), 50);
}

TEST_F(ScrollTest, PausedListIgnoresTouchesUntilTheResumeTimerFires) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->pauseScroll();
    EXPECT_TRUE(list->isScrollPaused());
    swipe(kInRow, {-100, 0}, 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);

    // Resuming does not take effect at once: a swipe made right away is still ignored, and the
    // 0.15 s of frames after it carry the list past the delay.
    list->resumeScroll();
    swipe(kInRow, {-100, 0}, 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0) << "still paused within 0.1 s";
    seconds(0.15f);
    EXPECT_FALSE(list->isScrollPaused());
    swipe(kInRow, {-100, 0}, 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), -100);

    // A pause right after a resume holds.
    list->resumeScroll();
    list->pauseScroll();
    // Runs past the 0.1 s delay, so a timer left over from the resume would have unpaused the list
    // by now.
    seconds(0.15f);
    EXPECT_TRUE(list->isScrollPaused());
}

// With page animation left on, the same swipe puts the list at -100, as in the pause test above.
TEST_F(ScrollTest, ListWithoutPageAnimationCannotBeDragged) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->setIsPageScrollAni(false);
    swipe(kInRow, {-100, 0}, 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
}

TEST_F(ScrollTest, ItemTakenOutOfAFreedListStillTakesClicksSafely) {
    ZKVScrollLayer* list = addColumn(same(3, 100), {0, 300, 100, 300}, true);
    int clicks = 0;
    list->setOnItemClick([&](engine::Node*, ZKTouchEvent*) { ++clicks; });
    engine::Node* item = list->getItem(0)->getContentNode();
    // Keeps the node alive between leaving the list and joining the scene.
    engine::RefPtr<engine::Node> held(item);
    item->removeFromParentAndCleanup(false);
    scene->addChild(item);
    list->removeFromParent();
    gl.step();  // the list is gone
    // Lands on the item, whose list has been destroyed; the click must not reach the callback that
    // was set on that list.
    tap({50, 550});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollTest, ListWithFixedPriorityPutsItsItemsOneStepAhead) {
    ZKVScrollLayer* list = ZKVScrollLayer::create();
    // Set before initWithItems, so the priority is known when the items join the list; theirs is
    // one less, -11.
    list->setTouchPriority(-10);
    engine::RefVector<ZKScrollItem> items = makeItems(same(5, 100), false);
    for (ZKScrollItem* item : items) item->getContentNode()->setPositionX(50);
    list->initWithItems(items, {0, 300, 100, 300}, nullptr, false, 180, {166, 166, 166}, true, false, false,
                        0, 0);
    scene->addChild(list);
    EXPECT_EQ(list->getItem(0)->getContentBase()->getTouchPriority(), -11);
    std::vector<int> clicks;
    list->setOnItemClick([&](engine::Node* node, ZKTouchEvent*) { clicks.push_back(node->getTag()); });
    tap({50, 450});
    EXPECT_EQ(clicks, std::vector<int>{1});
    // The drag begins on item 1, which is ahead of the list in priority, yet the list scrolls the
    // full 60 and no second click is counted.
    swipe({50, 450}, {0, 60}, 400);
    EXPECT_NEAR(list->getPositionY(), 60, 0.01);
    EXPECT_EQ(clicks, std::vector<int>{1});
}
