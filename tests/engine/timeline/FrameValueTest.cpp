// What each keyframe kind does to its node: exact values on keyframes, tweened values between
// them with the frame's curve, held values, and the order of frames in a timeline.
#include "TimelineFixture.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace engine::test {
namespace {

using FrameValueTest = TimelineFixture;

// The first stretch moves only x and the second only y, so a value taken from the wrong pair of
// keyframes shows up: frame 15 is halfway through the second, giving (100, 25).
TEST_F(FrameValueTest, PositionIsExactOnKeyframesAndLinearBetween) {
    run(action(20, {timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{0, 0}),
                                         keyframe<PositionFrame>(10, Vec2{100, 0}),
                                         keyframe<PositionFrame>(20, Vec2{100, 50})})}))
        ->gotoFrameAndPlay(0, false);
    // Starting a play shows its first frame at once, before any step.
    EXPECT_EQ(child->getPosition(), (Vec2{0, 0}));
    struct Case {
        int frame;
        Vec2 position;
    };
    // The cases give absolute frames while stepFrames moves on from the current one, so the frame
    // shown last is subtracted. The cases must therefore be in ascending order.
    int shown = 0;
    for (Case c :
         {Case{1, {10, 0}}, {5, {50, 0}}, {9, {90, 0}}, {10, {100, 0}}, {15, {100, 25}}, {20, {100, 50}}}) {
        stepFrames(c.frame - shown);
        shown = c.frame;
        EXPECT_NEAR(child->getPositionX(), c.position.x, 1e-4f) << c.frame;
        EXPECT_NEAR(child->getPositionY(), c.position.y, 1e-4f) << c.frame;
    }
    // Keyframes land exactly, not within rounding.
    EXPECT_EQ(child->getPosition(), (Vec2{100, 50}));
}

// Each curve is checked halfway, where its fraction is multiplied by the 200 points of the way,
// and again on the second keyframe, which must be exact whatever the curve.
TEST_F(FrameValueTest, TweenCurvesShapeTheWayBetweenKeyframes) {
    std::vector<float> custom = {0, 0, 0.9f, 0, 1, 0.1f, 1, 1};  // slow start, steep end
    struct Case {
        TweenType type;
        std::vector<float> params;
        float atFive;  // fraction of the way at frame 5 of 10
    };
    // The sine row is 1 - cos(0.5 * pi / 2), about 0.293 or x = 58.6; the quadratic row is 1 - 0.5
    // * 0.5 = 0.75 or x = 150. The custom row takes its value from tweenTo, so it only checks that
    // the frame passes its parameters on.
    const Case cases[] = {
        {TweenType::kLinear, {}, 0.5f},
        {TweenType::kSineEaseIn, {}, 1 - std::cos(std::numbers::pi_v<float> / 4)},
        {TweenType::kQuadEaseOut, {}, 0.75f},
        {TweenType::kCubicEaseInOut, {}, 0.5f},
        {TweenType::kCustomEasing, custom, tweenTo(0.5f, TweenType::kCustomEasing, custom)},
    };
    for (const Case& c : cases) {
        PositionFrame* from = keyframe<PositionFrame>(0, Vec2{0, 0}, c.type);
        from->setEasingParams(c.params);
        ActionTimeline* play =
            run(action(10, {timeline(kChildTag, {from, keyframe<PositionFrame>(10, Vec2{200, 0})})}));
        play->gotoFrameAndPlay(0, false);
        stepFrames(5);
        EXPECT_NEAR(child->getPositionX(), 200 * c.atFive, 1e-3f) << static_cast<int>(c.type);
        stepFrames(5);
        EXPECT_EQ(child->getPositionX(), 200) << static_cast<int>(c.type);
        // A play that has ended stays on its node, so it is stopped before the next case drives
        // the same child.
        root->stopAction(play);
    }
    // A straight line would give 0.5 here. Without this check the custom row would also pass with
    // a curve that ignored its parameters.
    EXPECT_LT(tweenTo(0.5f, TweenType::kCustomEasing, custom), 0.3f)
        << "the custom curve is not a straight line";
}

// Each row has two keyframes, at 0 and 10, and two checks, run at frames 5 and 10 of its own
// action.
TEST_F(FrameValueTest, EveryPropertyKindSetsItsNode) {
    struct Case {
        const char* kind;
        Frame* first;
        Frame* second;
        std::function<void()> expectMidway;  // at frame 5 of 10
        std::function<void()> expectEnd;
    };
    // A lambda cannot capture a member of the fixture by name, so the pointer is copied into a
    // local for the checks below.
    Node* n = child;
    const Case cases[] = {
        {"scale", keyframe<ScaleFrame>(0, Vec2{1, 2}), keyframe<ScaleFrame>(10, Vec2{3, 0}),
         [n] {
             // Halfway, x is between 1 and 3 and y between 2 and 0, so one axis grows while the
             // other shrinks.
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1);
         },
         [n] {
             EXPECT_EQ(n->getScaleX(), 3);
             EXPECT_EQ(n->getScaleY(), 0);
         }},
        {"rotation skew", keyframe<RotationSkewFrame>(0, Vec2{0, 10}),
         keyframe<RotationSkewFrame>(10, Vec2{90, 30}),
         [n] {
             EXPECT_FLOAT_EQ(n->getRotationSkewX(), 45);
             EXPECT_FLOAT_EQ(n->getRotationSkewY(), 20);
         },
         [n] {
             EXPECT_EQ(n->getRotationSkewX(), 90);
             EXPECT_EQ(n->getRotationSkewY(), 30);
         }},
        {"anchor point", keyframe<AnchorPointFrame>(0, Vec2{0, 0}),
         keyframe<AnchorPointFrame>(10, Vec2{1, 0.5f}),
         [n] {
             // The halves 0.5 and 0.25 have exact float values, so the tweened point can be
             // compared with equality.
             EXPECT_EQ(n->getAnchorPoint(), (Vec2{0.5f, 0.25f}));
         },
         [n] {
             EXPECT_EQ(n->getAnchorPoint(), (Vec2{1, 0.5f}));
         }},
        {"colour", keyframe<ColorFrame>(0, Color3B{0, 100, 255}),
         keyframe<ColorFrame>(10, Color3B{200, 100, 55}),
         [n] {
             // Red rises from 0 to 200 and blue falls from 255 to 55, giving 100 and 155; green is
             // the same in both keyframes and must not drift.
             EXPECT_EQ(n->getColor(), (Color3B{100, 100, 155}));
         },
         [n] {
             EXPECT_EQ(n->getColor(), (Color3B{200, 100, 55}));
         }},
        {"opacity", keyframe<OpacityFrame>(0, std::uint8_t{255}), keyframe<OpacityFrame>(10, std::uint8_t{0}),
         [n] { EXPECT_EQ(n->getOpacity(), 128); },  // 127.5 rounds up
         [n] { EXPECT_EQ(n->getOpacity(), 0); }},
        // Held kinds keep the first value until the next keyframe, tween or not.
        {"visibility", keyframe<VisibleFrame>(0, false), keyframe<VisibleFrame>(10, true),
         [n] { EXPECT_FALSE(n->isVisible()); }, [n] { EXPECT_TRUE(n->isVisible()); }},
        {"z-order", keyframe<ZOrderFrame>(0, 3), keyframe<ZOrderFrame>(10, -4),
         [n] { EXPECT_EQ(n->getLocalZOrder(), 3); }, [n] { EXPECT_EQ(n->getLocalZOrder(), -4); }},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the loop runs the same lines for every kind.
        SCOPED_TRACE(c.kind);
        ActionTimeline* play = run(action(10, {timeline(kChildTag, {c.first, c.second})}));
        play->gotoFrameAndPlay(0, false);
        stepFrames(5);
        c.expectMidway();
        stepFrames(5);
        c.expectEnd();
        root->stopAction(play);
    }
}

// The tweened value leaves 0..255 on both sides and has to be clamped before it becomes a byte. A
// plain wrap would turn a value just below 0 into one near 255, and one just above 255 into one
// near 0.
TEST_F(FrameValueTest, OvershootingCurvesStayInsideTheByteRange) {
    // Back-in dips below the start early on, back-out rises above the end late.
    run(action(10, {timeline(kChildTag, {keyframe<OpacityFrame>(0, std::uint8_t{0}, TweenType::kBackEaseIn),
                                         keyframe<OpacityFrame>(10, std::uint8_t{255})}),
                    timeline(kChildTag, {keyframe<ColorFrame>(0, Color3B{0, 0, 0}, TweenType::kBackEaseOut),
                                         keyframe<ColorFrame>(10, Color3B{255, 255, 255})})}))
        ->gotoFrameAndPlay(0, false);
    stepFrames(2);
    EXPECT_EQ(child->getOpacity(), 0);
    // Frame 8 is late enough for the back-out colour to be above its end value; the opacity was
    // checked at frame 2, early in its dip.
    stepFrames(6);
    EXPECT_EQ(child->getColor(), (Color3B{255, 255, 255}));
}

// The curve type is still linear, so only the tween flag holds the value. With the tween on, x
// would already be 5 + 95 * 0.9 = 90.5 at frame 9.
TEST_F(FrameValueTest, TweenOffHoldsUntilTheNextKeyframe) {
    run(action(10, {timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{5, 5}, TweenType::kLinear, false),
                                         keyframe<PositionFrame>(10, Vec2{100, 0})})}))
        ->gotoFrameAndPlay(0, false);
    stepFrames(9);
    EXPECT_EQ(child->getPosition(), (Vec2{5, 5}));
    stepFrames(1);
    EXPECT_EQ(child->getPosition(), (Vec2{100, 0}));
}

TEST_F(FrameValueTest, AHeldValueIsSetOnceSoOtherChangesStand) {
    ActionTimeline* play = run(action(30, {timeline(kChildTag, {keyframe<PositionFrame>(10, Vec2{5, 5})})}));
    // Before its first keyframe a timeline shows that keyframe's value.
    play->gotoFrameAndPlay(0, 30, true);
    EXPECT_EQ(child->getPosition(), (Vec2{5, 5}));
    // Stands for a change made by other code while the timeline holds its value.
    child->setPosition(40, 40);
    // This passes the keyframe at 10, but the value in force has been that keyframe's since frame
    // 0, so nothing is written again.
    stepFrames(20);
    EXPECT_EQ(child->getPosition(), (Vec2{40, 40}));
    // A new pass sets it again.
    stepFrames(11);
    // Ten of the eleven steps went from frame 20 to the end frame 30, and the last one started the
    // next pass.
    EXPECT_EQ(play->getCurrentFrame(), 0);
    EXPECT_EQ(child->getPosition(), (Vec2{5, 5}));
}

// The frames are added as 20, 0, 10, so the sorted result cannot come from the order of adding.
TEST_F(FrameValueTest, FramesStaySortedByIndex) {
    PositionFrame* late = keyframe<PositionFrame>(20, Vec2{20, 0});
    PositionFrame* early = keyframe<PositionFrame>(0, Vec2{0, 0});
    PositionFrame* middle = keyframe<PositionFrame>(10, Vec2{10, 0});
    Timeline* line = timeline(kChildTag, {late, early, middle});
    auto order = [line] {
        std::vector<int> indexes;
        for (const Frame* frame : line->getFrames()) indexes.push_back(frame->getFrameIndex());
        return indexes;
    };
    EXPECT_EQ(order(), (std::vector<int>{0, 10, 20}));
    // Changing the index of a frame that is already in a timeline moves it to its new place there.
    middle->setFrameIndex(30);
    EXPECT_EQ(order(), (std::vector<int>{0, 20, 30}));
    middle->setFrameIndex(-1);
    // The refused index leaves the frame at 30, the value it had before.
    EXPECT_EQ(order(), (std::vector<int>{0, 20, 30}));
    EXPECT_NE(logged.find("negative index -1"), std::string::npos) << logged;

    // A frame belongs to one timeline; removing it frees it.
    Timeline* other = timeline(3, {});
    other->addFrame(early);
    // The refusal leaves the frame where it was, which is why the removal below still finds it in
    // line.
    EXPECT_TRUE(other->getFrames().empty());
    EXPECT_NE(logged.find("already in a timeline"), std::string::npos) << logged;
    line->removeFrame(early);
    other->addFrame(early);
    EXPECT_EQ(early->getTimeline(), other);
    EXPECT_EQ(order(), (std::vector<int>{20, 30}));
}

}  // namespace
}  // namespace engine::test
