// IntervalActionTest.cpp — where each interval action leaves its target, the paths of jumps and
// beziers, stacking of relative movers, and exact landing after fixed steps.
#include "ActionFixture.h"

#include "engine/platform/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using IntervalAction = ActionFixture;

TEST_F(IntervalAction, EachActionEndsOnItsEndState) {
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        // Looks at the node after the full second; most rows compare floats exactly, so an end
        // that is only close does not pass.
        std::function<bool(const Node*)> ended;
    };
    // The "By" rows follow from the start state set in the loop: the move gives 10 + 5 and 20 - 5,
    // the scale multiplies to 2 * 3 = 6, and the rotation adds up to 10 + 400 = 410 without being
    // brought back into one turn.
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {30.1f, -7.3f});
         },
         [](const Node* n) {
             return n->getPosition() == Vec2{30.1f, -7.3f};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(1, {5, -5});
         },
         [](const Node* n) {
             return n->getPosition() == Vec2{15, 15};
         }},
        {"ScaleTo", [] { return ScaleTo::create(1, 0.3f, 2.5f); },
         [](const Node* n) { return n->getScaleX() == 0.3f && n->getScaleY() == 2.5f; }},
        {"ScaleBy", [] { return ScaleBy::create(1, 3); },
         [](const Node* n) { return n->getScaleX() == 6 && n->getScaleY() == 6; }},
        {"RotateTo", [] { return RotateTo::create(1, 33.3f, -12); },
         [](const Node* n) { return n->getRotationSkewX() == 33.3f && n->getRotationSkewY() == -12; }},
        {"RotateBy", [] { return RotateBy::create(1, 400); },
         [](const Node* n) { return n->getRotationSkewX() == 410 && n->getRotationSkewY() == 410; }},
        {"SkewTo", [] { return SkewTo::create(1, 15, -20); },
         [](const Node* n) { return n->getSkewX() == 15 && n->getSkewY() == -20; }},
        {"SkewBy", [] { return SkewBy::create(1, 5, 5); },
         [](const Node* n) { return n->getSkewX() == 6 && n->getSkewY() == 7; }},
        {"FadeTo", [] { return FadeTo::create(1, 77); }, [](const Node* n) { return n->getOpacity() == 77; }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](const Node* n) { return n->getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(1); }, [](const Node* n) { return n->getOpacity() == 255; }},
        {"TintTo", [] { return TintTo::create(1, 1, 2, 3); },
         [](const Node* n) {
             return n->getColor() == Color3B{1, 2, 3};
         }},
        {"TintBy (held in range)", [] { return TintBy::create(1, 100, -100, 5); },
         [](const Node* n) {
             // From (100, 50, 250) the sums are 200, -50 and 255. The middle one is held at 0,
             // where a plain byte would wrap round to 206.
             return n->getColor() == Color3B{200, 0, 255};
         }},
        {"JumpTo",
         [] {
             return JumpTo::create(1, {-40, 3.3f}, 50, 3);
         },
         [](const Node* n) {
             // The height of the last hop must be exactly zero at the end, or y would miss 3.3.
             return n->getPosition() == Vec2{-40, 3.3f};
         }},
        {"JumpBy",
         [] {
             return JumpBy::create(1, {10, 0}, 50, 2);
         },
         [](const Node* n) {
             return n->getPosition() == Vec2{20, 20};
         }},
        {"BezierTo",
         [] {
             // The end point comes first in the list and the two control points after it.
             return BezierTo::create(1, {{7.7f, 8.8f}, {100, 100}, {-50, 30}});
         },
         [](const Node* n) {
             return n->getPosition() == Vec2{7.7f, 8.8f};
         }},
        {"BezierBy",
         [] {
             return BezierBy::create(1, {{5, 6}, {100, 100}, {-50, 30}});
         },
         [](const Node* n) {
             // All points count from the start, so the end is (10 + 5, 20 + 6).
             return n->getPosition() == Vec2{15, 26};
         }},
        {"DelayTime", [] { return DelayTime::create(1); },
         [](const Node* n) {
             return n->getPosition() == Vec2{10, 20};
         }},
        {"Blink (restores)", [] { return Blink::create(1, 3); },
         [](const Node* n) { return n->isVisible(); }},
    };
    for (const Case& c : cases) {
        Node* target = Node::create();
        // No value here is a default one, so an action that ignores its start state, or adds where
        // it should set, ends somewhere else.
        target->setPosition(10, 20);
        target->setScale(2);
        target->setRotation(10);
        target->setSkewX(1);
        target->setSkewY(2);
        target->setOpacity(100);
        target->setColor({100, 50, 250});
        run(c.make(), target);
        stepFrames(60);
        EXPECT_TRUE(c.ended(target)) << c.name;
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u) << c.name << " is not finished";
    }
}

TEST_F(IntervalAction, OneSecondMoveOverSixtyStepsLandsExactlyOnTheSixtieth) {
    // Ends such as 0.3 and 0.7 have no exact float form, so start plus difference can miss them by
    // a rounding error. The exact comparisons below demand the end value itself.
    for (Vec2 end : {Vec2{100, 0}, Vec2{0.3f, 0.7f}, Vec2{-123.456f, 789.01f}}) {
        node->setPosition(0.1f, 0.2f);
        MoveTo* move = run(MoveTo::create(1, end));
        // The node lets go of the action once it has finished, and isDone() is still read after
        // that. The extra reference keeps it alive until the release at the end of the loop.
        move->retain();
        // Sixty additions of 1/60 must reach the duration on the sixtieth step: rounding may end
        // the move neither a frame early nor a frame late.
        stepFrames(59);
        EXPECT_FALSE(move->isDone());
        EXPECT_NE(node->getPosition(), end);
        stepFrames(1);
        EXPECT_EQ(node->getPosition(), end);
        EXPECT_TRUE(move->isDone());
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        move->release();
    }
}

TEST_F(IntervalAction, ProgressIsProportionalToElapsedTime) {
    // Two seconds are 120 frames, so 30 frames give 1/4 of the way and 90 frames 3/4.
    run(MoveBy::create(2, {100, -50}));
    stepFrames(30);  // a quarter
    EXPECT_TRUE(node->getPosition().fuzzyEquals({25, -12.5f}, 1e-4f));
    stepFrames(60);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({75, -37.5f}, 1e-4f));
}

TEST_F(IntervalAction, JumpHopsAlongParabolas) {
    // Two hops of 40 points while moving 100 to the right, sampled by stepping the action itself.
    auto* jump = JumpBy::create(1, {100, 0}, 40, 2);
    // The action is driven by hand, without a frame step: the start notes where the node is, and
    // each update then takes a share of the duration from 0 to 1.
    jump->startWithTarget(node);
    // Within a hop the height is 4 * 40 * f * (1 - f), where f is the part of the hop done. Time
    // 0.125 is a quarter of the first hop: 160 * 0.25 * 0.75 = 30. Time 0.5 lies between the hops,
    // on the ground.
    const std::pair<float, Vec2> samples[] = {
        {0.125f, {12.5f, 30}}, {0.25f, {25, 40}}, {0.5f, {50, 0}}, {0.75f, {75, 40}}, {1, {100, 0}}};
    for (auto [time, expected] : samples) {
        jump->update(time);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(expected, 1e-4f)) << time;
    }
}

TEST_F(IntervalAction, BezierFollowsTheCubicCurve) {
    node->setPosition(10, 10);
    auto* curve = BezierTo::create(1, {{110, 10}, {10, 110}, {110, 110}});
    curve->startWithTarget(node);
    // Relative to the start: (0,0) (0,100) (100,100) (100,0).
    const std::pair<float, Vec2> samples[] = {{0, {10, 10}}, {0.5f, {60, 85}}, {0.25f, {25.625f, 66.25f}}};
    for (auto [time, expected] : samples) {
        curve->update(time);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(expected, 1e-4f)) << time;
    }
}

TEST_F(IntervalAction, RelativeMoversStackWithOtherMoves) {
    run(MoveBy::create(1, {100, 0}));
    run(MoveBy::create(1, {0, 50}));
    run(JumpBy::create(1, {10, 10}, 30, 1));
    stepFrames(30);
    // Each mover has to add only its change since the last step. One that wrote start plus
    // progress would undo both the other movers and this shift. The sums are 100 + 10 + 1000 =
    // 1110 and 50 + 10 = 60.
    node->setPosition(node->getPosition() + Vec2{1000, 0});  // dragged meanwhile
    stepFrames(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({1110, 60}, 1e-3f));
}

TEST_F(IntervalAction, RotateToTurnsTheShorterWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, middle;
    };
    // The start moves by whole turns (same look) so that the way is at most half a turn.
    for (Case c : {Case{350, 10, 0}, Case{10, 350, 360}, Case{720, 90, 45}, Case{-170, 170, 180}}) {
        node->setRotation(c.from);
        auto* rotate = RotateTo::create(1, c.to);
        rotate->startWithTarget(node);
        rotate->update(0.5f);
        EXPECT_NEAR(node->getRotation(), c.middle, 1e-3f) << c.from << " -> " << c.to;
        rotate->update(1);
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(IntervalAction, BlinkHidesForTheFirstHalfOfEachSlice) {
    // Two blinks cut the time into slices of 0.5. The node is hidden below 0.25, seen up to 0.5,
    // and then the same again, so the four samples alternate.
    auto* blink = Blink::create(1, 2);
    blink->startWithTarget(node);
    std::string seen;
    for (float time : {0.1f, 0.3f, 0.6f, 0.8f}) {
        blink->update(time);
        seen += node->isVisible() ? 'v' : '-';
    }
    EXPECT_EQ(seen, "-v-v");
    // Goes back into a hidden part before stopping, because an action cut off there must not leave
    // its target invisible.
    blink->update(0.1f);
    blink->stop();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(IntervalAction, BadParametersAreLoggedAndMadeSafe) {
    std::vector<std::string> lines;
    // The function writes into a local list, so the capture has to be ended before the test
    // returns; the call with an empty function below does that.
    setLogCapture(
        [&](const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    // Each of the four calls has one bad value: a negative duration, no blinks, a negative number
    // of jumps and a negative rate. Each still returns an action and logs one line, which makes
    // the four lines counted below.
    auto* move = MoveBy::create(-1, {10, 0});
    auto* blink = Blink::create(1, 0);
    auto* jump = JumpBy::create(1, {10, 0}, 5, -3);
    auto* ease = EaseIn::create(MoveBy::create(1, {10, 0}), -2);
    setLogCapture({});
    ASSERT_TRUE(move && blink && jump && ease);
    EXPECT_EQ(move->getDuration(), 0);
    // A rate that cannot be used becomes 1, which leaves the time unbent.
    EXPECT_EQ(ease->getRate(), 1);
    EXPECT_EQ(lines.size(), 4u);

    run(move);
    stepFrames(1);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 0}));  // a zero-length move completes at once
}

}  // namespace
}  // namespace engine::test
