// CompositeActionTest.cpp — timing of sequences, spawns and repeats, nested and with instants;
// repeat-forever, speed, easing wrappers, clones and reverses.
#include "ActionFixture.h"

#include <functional>
#include <string>

namespace engine::test {
namespace {

using CompositeAction = ActionFixture;

// An instant that writes a letter into a log when it fires.
CallFunc* mark(std::string& marks, char letter) {
    // The lambda holds the string by reference and the letter by value, so the string has to
    // outlive every step of the action that fires this instant.
    return CallFunc::create([&marks, letter] { marks += letter; });
}

TEST_F(CompositeAction, SequenceRunsChildrenInTurnAndFiresInstantsWhenPassed) {
    std::string marks;
    // Each move lasts 30 frames of 1/60 s. The marks have no length and sit at 0 s, at 0.5 s (two
    // of them) and at 1 s, so the frame that reaches such a point fires whatever stands there.
    run(Sequence::create(mark(marks, 'a'), MoveBy::create(0.5f, {10, 0}), mark(marks, 'b'), mark(marks, 'c'),
                         MoveBy::create(0.5f, {0, 10}), mark(marks, 'd')));
    // The step that passes the leading instant also spends its time on the first move: 1 + 29 = 30
    // frames are enough to land exactly on (10, 0).
    stepFrames(1);
    EXPECT_EQ(marks, "a");
    stepFrames(29);
    EXPECT_EQ(marks, "abc");
    EXPECT_EQ(node->getPosition(), (Vec2{10, 0}));
    // 59 frames in all, one short of 1 s, so the closing mark has to wait although the second move
    // is nearly done.
    stepFrames(29);
    EXPECT_EQ(marks, "abc");
    stepFrames(1);
    EXPECT_EQ(marks, "abcd");
    EXPECT_EQ(node->getPosition(), (Vec2{10, 10}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeAction, LongFrameFinishesEverythingItPasses) {
    std::string marks;
    // The two moves need 0.4 s, so a single step of 0.5 s ends both and leaves 0.1 s for the
    // delay. The second move must still apply its end position, although no step ever falls inside
    // it.
    run(Sequence::create(MoveTo::create(0.2f, {5, 5}), mark(marks, 'a'), MoveTo::create(0.2f, {9, 9}),
                         mark(marks, 'b'), DelayTime::create(1)));
    stepFrames(1, 0.5f);
    EXPECT_EQ(marks, "ab");
    EXPECT_EQ(node->getPosition(), (Vec2{9, 9}));
}

TEST_F(CompositeAction, ZeroLengthAndEmptySequencesCompleteInOneStep) {
    std::string marks;
    // None of these children takes time, so progress cannot be worked out by dividing by the total
    // length. Nested instants keep their place in the order: b and c fire between a and d.
    run(Sequence::create(mark(marks, 'a'), Sequence::create(mark(marks, 'b'), mark(marks, 'c')),
                         mark(marks, 'd')));
    // A sequence without children has nothing to wait for and must be gone after the same step,
    // which the zero count below checks.
    run(Sequence::create(std::vector<FiniteTimeAction*>{}));
    // All three rounds of a repeated instant run in one step, after the e that stands before them
    // in the spawn.
    run(Spawn::create(mark(marks, 'e'), Repeat::create(mark(marks, 'r'), 3)));
    stepFrames(1);
    EXPECT_EQ(marks, "abcderrr");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One more step shows that completed instants do not fire a second time.
    stepFrames(1);
    EXPECT_EQ(marks, "abcderrr");
}

TEST_F(CompositeAction, NestedCompositesKeepTheirTiming) {
    // Repeat 2 x (spawn of a 0.5 s move and a 0.25 s sequence of fades), then a mark: 1 s in all.
    std::string marks;
    // A spawn lasts as long as its longest child: 0.5 s here, although the sequence of fades is
    // over after 0.25 s. The shorter child must not cut the round short.
    auto* round = Spawn::create(
        MoveBy::create(0.5f, {10, 0}),
        Sequence::create(FadeTo::create(0.125f, 0), FadeTo::create(0.125f, 255), mark(marks, 'r')));
    // Two rounds of 0.5 s and a mark of no length give the 1 s checked next.
    auto* whole = run(Sequence::create(Repeat::create(round, 2), mark(marks, 'e')));
    EXPECT_FLOAT_EQ(whole->getDuration(), 1);
    stepFrames(15);  // 0.25 s: first round's fades are done
    EXPECT_EQ(marks, "r");
    EXPECT_EQ(node->getOpacity(), 255);
    // Half of the 0.5 s move has passed, so half of its 10 points.
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    stepFrames(15);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({10, 0}, 1e-4f));
    // Round two starts on frame 30 and its fades take 15 frames. 15 + 15 + 14 = 44 frames have run
    // after this step, so the second r is still one frame away.
    stepFrames(14);  // the second round's fades end on frame 45
    EXPECT_EQ(marks, "r");
    stepFrames(1);
    EXPECT_EQ(marks, "rr");
    // Frame 60 ends the last round, and the mark behind the repeat fires in that same step.
    stepFrames(15);
    EXPECT_EQ(marks, "rre");
    EXPECT_EQ(node->getPosition(), (Vec2{20, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeAction, RepeatRestartsRelativeActionsFromWhereTheyEnded) {
    // Four rounds of 15 frames. After 59 frames three rounds are complete and the fourth is 14/15
    // through: 3 + 0.9333 = 3.9333. If a round kept the start position of the first, x would never
    // get past 1.
    run(Repeat::create(MoveBy::create(0.25f, {1, 0}), 4));
    stepFrames(59);
    EXPECT_NEAR(node->getPositionX(), 3.9333f, 1e-3f);
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A delay that takes the next of its durations each time it starts and notes the frame it ends on.
struct ChangingDelay : DelayTime {
    // Must hold at least one entry before the action starts, because the index is taken modulo the
    // size. The list begins again when there are more starts than entries.
    std::vector<float> durations;
    std::size_t next = 0;
    // Points at the test's own frame counter, which therefore has to stay alive while the action
    // runs.
    const int* frame = nullptr;
    std::vector<int> ends;
    void startWithTarget(Node* target) override {
        // The new length is set before the base class starts, so the round begins with its own
        // duration and not with that of the round before.
        setDuration(durations[next++ % durations.size()]);
        DelayTime::startWithTarget(target);
    }
    void update(float time) override {
        // The exact comparison works because a finished action is given a time of exactly 1; any
        // update before the end is ignored.
        if (time == 1) ends.push_back(*frame);
    }
};

TEST_F(CompositeAction, RepeatGivesEachRoundTheDurationItStartsWith) {
    int frame = 0;
    // The delay has length 0 when the repeat is made around it, so a total computed at that moment
    // would be wrong. The repeat has to take the length anew at each start.
    auto* delay = createAutoreleased<ChangingDelay>(0.0f);
    delay->durations = {0.5f, 1.0f, 0.25f};
    delay->frame = &frame;
    run(Repeat::create(delay, 3));
    // The loop counter is the variable the delay reads. The rounds end at 0.5 s, 1.5 s and 1.75 s,
    // which are frames 30, 90 and 105. When the loop exits, the counter already stands at 105, so
    // the single step below records the right number.
    for (frame = 1; frame <= 104; ++frame) stepFrames(1);
    EXPECT_EQ(delay->ends, (std::vector<int>{30, 90}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(delay->ends, (std::vector<int>{30, 90, 105}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeAction, RepeatForeverLoopsOnExactRoundsAndCarriesLeftoverTime) {
    std::string marks;
    auto* forever =
        run(RepeatForever::create(Sequence::create(MoveBy::create(1, {10, 0}), mark(marks, 'x'))));
    stepFrames(60);
    EXPECT_EQ(marks, "x");
    EXPECT_EQ(node->getPositionX(), 10);
    // Four more rounds of 60 frames must end exactly on 50: neither rounding nor lost time at the
    // joins may build up.
    stepFrames(60 * 4);
    EXPECT_EQ(marks, "xxxxx");
    EXPECT_EQ(node->getPositionX(), 50);
    stepFrames(1, 2.5f);  // a long frame runs two more rounds and half of the next
    EXPECT_EQ(marks, "xxxxxxx");
    EXPECT_NEAR(node->getPositionX(), 75, 1e-3f);
    // It has no last round, so it does not report itself done and stays on the node however many
    // rounds have run.
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeAction, RepeatForeverOfAnInstantRunsOncePerStep) {
    std::string marks;
    // A round of no length uses up none of the frame's time, so looping until that time is spent
    // would never end. One round a step is the rule: three steps, three letters.
    run(RepeatForever::create(Sequence::create(mark(marks, 'i'))));
    stepFrames(3);
    EXPECT_EQ(marks, "iii");
}

TEST_F(CompositeAction, SpeedScalesTime) {
    // Doubling the time turns 15 frames (0.25 s) into 0.5 s of the move, so x is 5, and the 1 s
    // move is over after 30 frames.
    run(Speed::create(MoveBy::create(1, {10, 0}), 2));
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    stepFrames(15);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeAction, EasingBendsTimeButKeepsTheEnds) {
    // Rate 2 squares the time: halfway gives 0.5 * 0.5 = 0.25, so x is 25 of 100.
    auto* eased = run(EaseIn::create(MoveBy::create(1, {100, 0}), 2));
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_TRUE(eased->isDone());

    // An overshooting curve around a sequence may go back into an earlier child and out again.
    std::string marks;
    // The moves below are relative, so the node has to go back to the origin; the first half of
    // the test left it at x = 100.
    node->setPosition(0, 0);
    run(EaseBackInOut::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), mark(marks, 'm'), MoveBy::create(0.5f, {0, 10}))));
    stepFrames(60);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({10, 10}, 1e-4f));
    // Asks only that the mark fired, not how often, since a curve that runs back over it may pass
    // it more than once.
    EXPECT_FALSE(marks.empty());
}

TEST_F(CompositeAction, EachEaseClassBendsTimeByItsCurve) {
    struct Case {
        const char* name;
        // Returning the common base lets one table hold every ease class. The move comes in as an
        // argument, so each row wraps an action of its own.
        std::function<ActionEase*(ActionInterval*)> wrap;
        float middle;  // the eased time at 0.5
    };
    // The middles follow from the formulas: EaseOut with rate 2 gives 0.5^(1/2) = 0.7071, the
    // quadratic out curve 1 - 0.5^2 = 0.75, the exponential one 1 - 2^-5 = 0.96875. EaseBackOut
    // goes above 1 and EaseElasticIn below 0, so holding the eased time within 0..1 would break
    // those rows.
    const Case cases[] = {
        {"EaseOut rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70710678f},
        {"EaseInOut rate 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289322f},
        {"EaseQuadraticActionOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); },
         0.75f},
        {"EaseCubicActionIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }, 0.125f},
        {"EaseQuarticActionOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }, 0.9375f},
        {"EaseQuinticActionIn", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); }, 0.03125f},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.96875f},
        {"EaseCircleActionIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); }, 0.1339746f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.234375f},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.015625f},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }, 0.5f},
    };
    for (const Case& c : cases) {
        // A new node for each row starts at x = 0, so the position is simply 100 times the eased
        // time.
        Node* target = Node::create();
        run(c.wrap(MoveBy::create(1, {100, 0})), target);
        stepFrames(30);
        EXPECT_NEAR(target->getPositionX(), 100 * c.middle, 1e-3f) << c.name;
        stepFrames(30);
        // The end is compared exactly, since every curve has to hand the move a time of 1 at the
        // end, whatever its formula rounds to.
        EXPECT_EQ(target->getPositionX(), 100) << c.name;
    }

    auto* bezier = EaseBezierAction::create(MoveBy::create(1, {100, 0}));
    // With these values the curve is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // hence x = 15.625.
    bezier->setBezierParameters(0, 0, 1, 1);  // smooth step
    run(bezier);
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15.625f, 1e-3f);
}

TEST_F(CompositeAction, ReversedEasingMirrorsInAndOut) {
    // One move can serve all the wrappers because none of them is run; only the type and settings
    // of what reverse() returns are looked at.
    auto* move = MoveBy::create(1, {10, 0});
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceIn*>(EaseBounceOut::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackInOut*>(EaseBackInOut::create(move)->reverse()), nullptr);
    // The period has to travel to the mirrored class; without it the reverse would swing with
    // another period. The assertion stops the test before a failed cast is dereferenced.
    auto* elastic = dynamic_cast<EaseElasticOut*>(EaseElasticIn::create(move, 0.5f)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_EQ(elastic->getPeriod(), 0.5f);
    // The rate is passed on as it is, 3 and not 1/3, because the switch from in to out already
    // inverts the curve.
    auto* out = dynamic_cast<EaseOut*>(EaseIn::create(move, 3)->reverse());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getRate(), 3);
}

TEST_F(CompositeAction, ReverseAndReverseTimePlayBackwards) {
    auto* there = Sequence::create(MoveBy::create(0.5f, {10, 0}), ScaleBy::create(0.5f, 2));
    // The reverse plays the children in the opposite order and each one backwards: first the scale
    // back to 1, then the move back to 0. Both halves last 1 s, so 120 frames bring the node back
    // to where it began.
    run(Sequence::create(there, there->reverse()));
    stepFrames(120);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({0, 0}, 1e-4f));
    EXPECT_FLOAT_EQ(node->getScale(), 1);

    Node* other = Node::create();
    auto* forwards = MoveBy::create(1, {10, 0});
    // The child sees 1 minus the time: after 15 frames it is given 0.75 and stands at 7.5 on its
    // way back to 0.
    run(ReverseTime::create(forwards), other);
    stepFrames(15);
    EXPECT_NEAR(other->getPositionX(), 7.5f, 1e-4f);

    // Absolute actions have no reverse; composites holding one give none either.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    // One child without a reverse is enough to make the whole result null, so callers have to
    // check it before use.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), FadeTo::create(1, 3))->reverse(), nullptr);
    // FadeIn and Show do have opposites, so a sequence of them can be reversed.
    EXPECT_NE(Sequence::create(FadeIn::create(1), Show::create())->reverse(), nullptr);
}

TEST_F(CompositeAction, ClonesRunOnTheirOwn) {
    auto* original = Sequence::create(MoveBy::create(0.5f, {10, 0}), DelayTime::create(0.5f));
    original->setTag(7);
    Node* other = Node::create();
    run(original);
    stepFrames(30);
    // The clone is taken while the original is halfway, yet it starts from its own beginning: it
    // needs 30 frames of its own to move the other node by 10.
    auto* copy = run(original->clone(), other);
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 10);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getTag(), Action::kInvalidTag);  // a clone is a fresh action
    // The copy has only reached its delay, while the original has used up both of its halves.
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeAction, NullChildrenFailCreation) {
    // A null child is not skipped: creation fails as a whole and returns null, even when the other
    // children are good. The cast gives the null the type of a child.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
}

}  // namespace
}  // namespace engine::test
