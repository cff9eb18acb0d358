// The one-finger touch model through the engine's dispatcher: claiming, swallowing, priorities,
// the click zone, double clicks, dragging with clamp, veto and rewrite, the one-finger rule,
// hidden ancestors, cancellation and the pressed look.
#include "tests/framework/touch/TouchFixture.h"

#include "engine/base/RefVector.h"

namespace touchtest {
namespace {

using engine::Vec2;

// These tests send presses, moves, releases and taps through the dispatcher and compare the logged
// calls, in order, with the node's state. A touch first has to be claimed by a node that can click
// or move; a release then gives a click if the finger stayed in the zone, or ends the move, and
// "ended" comes last. Where one node is clicked repeatedly, `waitMs(1000)` keeps the clicks
// outside the 250 ms double-click window. `ZKBase::globalMovingTouchId` is shared by all nodes and
// has to be back at -1 once a touch is over.
class TouchModel : public TouchTest {};

TEST_F(TouchModel, OnlyClickOrMoveAbilityClaimsATouch) {
    CallLog below;
    ZKSprite* under = addSprite({300, 300}, {100, 100});
    below.watchAll(under);
    // Added later at the same place, so it lies above `under` and is asked first.
    ZKSprite* inert = addSprite({300, 300}, {100, 100});
    inert->addTouchEventListener(true, true);  // listeners alone do not make it claim

    tap({300, 300});
    EXPECT_EQ(below.take(), (Calls{"click", "ended"}));

    inert->setZoomAble(true, false);  // zooming needs the touch, so it makes the node click-able
    EXPECT_TRUE(inert->isClickAble());
    tap({300, 300});
    EXPECT_TRUE(below.take().empty());
}

TEST_F(TouchModel, ClickAbilityFollowsTheClickCallbacks) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    sprite->setClickAble(true);
    sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    sprite->setOnDoubleClick([](engine::Node*, ZKTouchEvent*) {});
    // The ability lasts as long as one of the two click callbacks is left. Clearing the last one
    // switches it off, even though `setClickAble(true)` had also set it directly.
    sprite->setOnClick({});
    EXPECT_TRUE(sprite->isClickAble());
    sprite->setOnDoubleClick({});
    EXPECT_FALSE(sprite->isClickAble());

    sprite->setOnMoveEnded([](engine::Node*, ZKTouchEvent*) {});
    EXPECT_TRUE(sprite->isMoveAble());
    sprite->setOnMoveEnded({});
    EXPECT_FALSE(sprite->isMoveAble());
}

TEST_F(TouchModel, AClickStaysWithinFifteenPointsOnBothAxes) {
    struct Case {
        std::vector<Vec2> path;  // offsets from the press, the last one is the release
        bool click;
    };
    // The limit itself is outside: 14.9 clicks, 15 does not. Each axis is tested by itself, so
    // (-14.9, 14.9) still clicks although it is about 21 points from the press.
    const Case cases[] = {
        {{{14.9f, 0}}, true},         {{{0, -14.9f}}, true},      {{{-14.9f, 14.9f}}, true},
        {{{15, 0}}, false},           {{{0, 15}}, false},         {{{-15, 0}}, false},
        {{{20, 0}, {0, 0}}, false},  // once out, never a click again
    };
    ZKSprite* sprite = addSprite({300, 300}, {200, 200});
    CallLog log;
    log.watchAll(sprite);
    for (const Case& c : cases) {
        waitMs(1000);  // no double clicks
        press({300, 300});
        // Sends the offsets before the last one; the last is moved to and released below. For {20,
        // 0}, {0, 0} the finger leaves the zone, returns to the press point and is released there,
        // without a click.
        for (std::size_t i = 0; i + 1 < c.path.size(); ++i) move(Vec2{300, 300} + c.path[i]);
        move(Vec2{300, 300} + c.path.back());
        release(Vec2{300, 300} + c.path.back());
        EXPECT_EQ(log.take(), (c.click ? Calls{"click", "ended"} : Calls{"ended"}))
            << c.path.back().x << ", " << c.path.back().y;
    }
}

TEST_F(TouchModel, DoubleClicksComeWithinTheWindowAndOnlyWithTheirCallback) {
    struct Case {
        bool doubleCallback;
        std::vector<double> gapsMs;
        Calls calls;
    };
    // The window includes its limit: 250 ms gives a double click, 251 ms a second click. With gaps
    // of 100 and 100 the third tap is again a double click, so a double click does not restart the
    // count.
    const Case cases[] = {
        {true, {251}, {"click", "click"}},
        {true, {250}, {"click", "double"}},
        {true, {100, 100}, {"click", "double", "double"}},
        {false, {100}, {"click", "click"}},
    };
    for (const Case& c : cases) {
        // A new node for each case, so no last-click time is carried over from the case before.
        ZKSprite* sprite = addSprite({300, 300}, {100, 100});
        Calls calls;
        sprite->setOnClick([&](engine::Node*, ZKTouchEvent*) { calls.push_back("click"); });
        if (c.doubleCallback)
            sprite->setOnDoubleClick([&](engine::Node*, ZKTouchEvent*) { calls.push_back("double"); });
        waitMs(1000);
        tap({300, 300});
        for (double gap : c.gapsMs) {
            waitMs(gap);
            tap({300, 300});
        }
        EXPECT_EQ(calls, c.calls) << c.gapsMs.front() << (c.doubleCallback ? " with" : " without");
        sprite->removeFromParent();
    }
}

TEST_F(TouchModel, TheFirstClickOfANodeIsAClickEvenRightAfterStart) {
    // The engine clock starts near 0, where the last-click time also starts.
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    // Tapped without waiting first: at, say, 50 ms the time since a last click "at 0" is below
    // 250, and a bare comparison would report a double click.
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(TouchModel, AReleaseInsideTheZoneClicksOutsideItEndsTheMove) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    log.watchMoves(sprite);

    press({300, 300});
    // Five points already drag the node, although the touch is still a possible click. The release
    // then gives "click" in place of "moveEnded", and the node keeps its new position.
    move({305, 300});
    release({305, 300});
    EXPECT_EQ(log.take(), (Calls{"moving", "click", "ended"}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{305, 300}));

    waitMs(1000);
    press({305, 300});
    // 40 points along x leave the zone, so this release ends the move and does not click.
    move({345, 320});
    release({345, 320});
    EXPECT_EQ(log.take(), (Calls{"moving", "moveEnded", "ended"}));
    EXPECT_EQ(sprite->getPosition(), (Vec2{345, 320}));
}

TEST_F(TouchModel, DragsFollowTheAxisLocksAndTheMoveAbleRectangle) {
    ZKSprite* sprite = addSprite({150, 120}, {100, 100});
    sprite->setOnMoving([](engine::Node*, ZKTouchEvent*) {});
    // Limits the position to x 100 to 300 and y 100 to 150. The drag below aims at (150 + 250, 120
    // - 30) = (400, 90), which is clamped to (300, 100).
    sprite->setMoveAbleRect({100, 100, 200, 50});
    press({150, 120});
    move({400, 90});
    EXPECT_EQ(sprite->getPosition(), (Vec2{300, 100}));
    release({400, 90});

    sprite->setMoveAbleRect({});
    sprite->setVerticalMove(false);
    press({300, 100});
    // The finger moves by (-50, 200); with the vertical lock only x follows, from 300 to 250.
    move({250, 300});
    EXPECT_EQ(sprite->getPosition(), (Vec2{250, 100}));
    release({250, 300});

    // Absolute moves: began position plus the whole finger offset.
    sprite->setVerticalMove(true);
    sprite->setRelativeMove(false);
    press({250, 100});
    move({260, 110});
    sprite->setPosition(0, 0);  // ignored by the next step
    // The whole offset from the press is (20, 30), added to the starting (250, 100). A relative
    // step would add just the last (10, 20) to the (0, 0) set in between.
    move({270, 130});
    EXPECT_EQ(sprite->getPosition(), (Vec2{270, 130}));
    release({270, 130});
}

TEST_F(TouchModel, WillMoveToVetoesOrRewritesEachStep) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchMoves(sprite);
    bool allow = false;
    sprite->setOnWillMoveTo([&](engine::Node*, ZKTouchEvent* event) {
        if (allow) event->x = 500;  // rewrites x, keeps y
        return allow;
    });
    press({300, 300});
    move({320, 330});
    EXPECT_EQ(sprite->getPosition(), (Vec2{300, 300}));
    EXPECT_TRUE(log.take().empty());

    allow = true;
    move({340, 350});
    // y is 320, not 350: the vetoed step of 30 is lost and not caught up later, so only this
    // step's 20 is added to 300.
    EXPECT_EQ(sprite->getPosition(), (Vec2{500, 320}));
    EXPECT_EQ(log.take(), (Calls{"moving"}));
    release({340, 350});
}

TEST_F(TouchModel, ASecondFingerIsRefusedWhileAnotherNodeIsDraggedUnlessAllowed) {
    ZKSprite* dragged = addSprite({200, 200}, {100, 100});
    dragged->setOnMoving([](engine::Node*, ZKTouchEvent*) {});
    ZKSprite* other = addSprite({500, 500}, {100, 100});
    CallLog log;
    log.watchAll(other);

    press({200, 200}, 0);
    move({220, 200}, 0);
    tap({500, 500}, 1);
    EXPECT_TRUE(log.take().empty());

    // Set on the node that wants the second finger, not on the one being dragged.
    other->setTouchOneNodeOnce(false);
    tap({500, 500}, 1);
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
    release({220, 200}, 0);
    EXPECT_EQ(ZKBase::globalMovingTouchId, -1);
}

TEST_F(TouchModel, AHiddenNodeOrAncestorIsNotTouchableUnlessAllowed) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    ZKSprite* sprite = addSprite({300, 300}, {100, 100}, parent);
    CallLog log;
    log.watchAll(sprite);

    parent->setVisible(false);
    tap({300, 300});
    EXPECT_TRUE(log.take().empty());
    sprite->setInvisibleTouchAble(true);
    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));

    // Now the ancestor is shown and the sprite itself hidden, so each level is tested on its own.
    parent->setVisible(true);
    sprite->setVisible(false);
    sprite->setInvisibleTouchAble(false);
    tap({300, 300});
    EXPECT_TRUE(log.take().empty());
}

TEST_F(TouchModel, DisabledNodesAndRefusingTouchAbleCallbacksLetTheTouchThrough) {
    ZKSprite* under = addSprite({300, 300}, {100, 100});
    CallLog below;
    below.watchAll(under);
    ZKSprite* top = addSprite({300, 300}, {100, 100});
    CallLog above;
    above.watchAll(top);

    top->setEnabled(false, false);
    tap({300, 300});
    EXPECT_TRUE(above.take().empty());
    EXPECT_EQ(below.take(), (Calls{"click", "ended"}));

    top->setEnabled(true, false);
    // A false return refuses the claim, so the touch goes on to `under` just as it does with a
    // disabled node.
    top->setOnTouchAble([](engine::Node*, ZKTouchEvent*) { return false; });
    waitMs(1000);
    tap({300, 300});
    EXPECT_TRUE(above.take().empty());
    EXPECT_EQ(below.take(), (Calls{"click", "ended"}));
}

TEST_F(TouchModel, SwallowingAndPrioritiesDecideWhoSeesATouch) {
    ZKSprite* under = addSprite({300, 300}, {100, 100});
    ZKSprite* top = addSprite({300, 300}, {100, 100});
    CallLog below, above;
    below.watchAll(under);
    above.watchAll(top);

    tap({300, 300});
    EXPECT_EQ(above.take(), (Calls{"click", "ended"}));
    EXPECT_TRUE(below.take().empty());

    top->setTouchSwallowsTouches(false);
    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(above.take(), (Calls{"click", "ended"}));
    EXPECT_EQ(below.take(), (Calls{"click", "ended"}));

    // A node registered in scene-graph order keeps it; one with a fixed priority goes first.
    under->setTouchPriority(-5);
    EXPECT_EQ(under->getTouchPriority(), 0);
    ZKSprite* early = ZKSprite::create();
    early->setContentSize({100, 100});
    early->setPosition(300, 300);
    // Has to be set before the node joins the scene. The z order of -10 puts it beneath the
    // others, so only the priority can explain that it hears the tap first.
    early->setTouchPriority(-5);
    scene->addChild(early, -10);
    CallLog first;
    first.watchAll(early);
    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(first.take(), (Calls{"click", "ended"}));
    EXPECT_TRUE(above.take().empty());

    // Priority 0 puts it back into scene-graph order, where it lies below the others.
    early->setTouchPriority(0);
    waitMs(1000);
    tap({300, 300});
    // `top` no longer swallows touches, but `under` does, and so the tap ends there before it
    // reaches `early`.
    EXPECT_TRUE(first.take().empty());
    EXPECT_EQ(above.take(), (Calls{"click", "ended"}));
}

TEST_F(TouchModel, ACustomRectangleReplacesTheContent) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    // With true the rectangle is in the sprite's own space. The sprite spans 250 to 350 on both
    // axes, so the rectangle covers 250 to 260 in the world: (255, 255) hits and the centre
    // misses.
    sprite->setCustomizeTouchRect({0, 0, 10, 10}, true);  // the sprite's lower left corner
    tap({300, 300});
    EXPECT_TRUE(log.take().empty());
    tap({255, 255});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));

    sprite->setCustomizeTouchRect({600, 600, 10, 10}, false);  // in world space, off the sprite
    waitMs(1000);
    tap({605, 605});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
    sprite->cancelCustomizeTouchRect();
    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(TouchModel, ACancelledTouchInsideTheZoneStillClicks) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    press({300, 300});
    cancel({300, 300});
    // After "cancelled" the touch runs through the same ending as a release, click included.
    EXPECT_EQ(log.take(), (Calls{"cancelled", "click", "ended"}));
}

TEST_F(TouchModel, ANodeThatLeavesTheSceneMidTouchHearsNoMore) {
    // The reference lets the test question the node after it has left the scene.
    engine::RefPtr<ZKSprite> sprite(addSprite({300, 300}, {100, 100}));
    CallLog log;
    log.watchAll(sprite.get());
    press({300, 300});
    sprite->removeFromParent();
    release({300, 300});
    EXPECT_TRUE(log.take().empty());
    // No release reaches the node any more, so leaving the scene has to clear the touch state and
    // the shared id.
    EXPECT_EQ(ZKBase::globalMovingTouchId, -1);
    EXPECT_FALSE(sprite->isTouching());
}

TEST_F(TouchModel, AClickMayRemoveItsOwnNode) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    bool ended = false;
    sprite->setOnClick([](engine::Node* node, ZKTouchEvent*) { node->removeFromParent(); });
    sprite->setOnTouchEnded([&](engine::Node*, ZKTouchEvent*) { ended = true; });
    engine::AutoreleasePool::current().clear();  // the scene holds the only reference
    tap({300, 300});
    // "ended" follows the click, so the node must be kept alive through the rest of the release
    // although its own callback dropped the last reference.
    EXPECT_TRUE(ended);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchModel, ThePressedLookLastsWhilePressedAndStaysWhenSelected) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    engine::Sprite* plain = engine::Sprite::create();
    sprite->addChild(plain);
    sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    const engine::Color3B pressed{166, 166, 166};

    press({300, 300});
    EXPECT_EQ(sprite->getColor(), pressed);
    EXPECT_EQ(sprite->getOpacity(), 200);
    EXPECT_EQ(plain->getDisplayedColor(), pressed);  // by cascading
    // 20 points, beyond the zone of 15.
    move({320, 300});  // a click-only node loses the look outside the zone
    EXPECT_EQ(sprite->getColor(), engine::Color3B::white());
    release({320, 300});

    // Without cascading, the children are set one by one.
    sprite->setCascadeColorEnabled(false);
    sprite->setIsSelected(true);
    // `getColor()` is the child's own colour, unlike the displayed colour checked above: without
    // cascading the look has to be written into the child.
    EXPECT_EQ(plain->getColor(), pressed);
    // The end of a tap restores the look that fits the selected state, which is the pressed one
    // here, not white.
    tap({300, 300});
    EXPECT_EQ(sprite->getColor(), pressed);
    EXPECT_EQ(sprite->getOpacity(), 200);

    sprite->noClickMoveEffect();
    sprite->setIsSelected(false);
    EXPECT_EQ(sprite->getColor(), pressed);  // the effect no longer paints
}

}  // namespace
}  // namespace touchtest
