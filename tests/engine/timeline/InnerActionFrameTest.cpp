// Inner-action frames: a nested node's own timeline started looping or once, by span or by name,
// never past the end of the outer timeline, or shown on one frame, paused.
#include "TimelineFixture.h"

#include "engine/timeline/InnerActionFrame.h"

namespace engine::test {
namespace {

// Sets up two levels of playback: an outer timeline on the root, whose inner-action frame controls
// the nested timeline on child. The x position of part equals the nested frame number, so the
// tests can read the nested playback from the node.
class InnerActionFrameTest : public TimelineFixture {
protected:
    void SetUp() override {
        // Comes first because the lines below use the child that the base class provides.
        TimelineFixture::SetUp();
        // The nested part: `child` runs a timeline of its own that moves `part` one point a frame.
        part->setActionTag(1);
        child->addChild(part);
        nested = action(60, {timeline(1, {keyframe<PositionFrame>(0, Vec2{0, 0}),
                                          keyframe<PositionFrame>(60, Vec2{60, 0})})});
        nested->addAnimationInfo({"wave", 20, 30});
        // The tag of the running action, not an action tag of a node: it is how an inner-action
        // frame finds this timeline on its node.
        nested->setTag(kNestedTag);
        run(nested, child);
        // Leaves the nested timeline bound but paused, so if it plays later, something in the test
        // started it.
        nested->gotoFrameAndPause(0);
    }

    static constexpr int kNestedTag = 40;

    InnerActionFrame* innerAt(int index, InnerActionFrame::InnerActionType type) {
        InnerActionFrame* frame = InnerActionFrame::create();
        frame->setFrameIndex(index);
        frame->setInnerActionType(type);
        frame->setInnerTimelineTag(kNestedTag);
        return frame;
    }
    // The outer timeline: 60 frames on the root, its one timeline on `child`.
    ActionTimeline* playOuter(InnerActionFrame* frame) {
        // The frame's timeline carries the tag of child, so the frame acts on the node that runs
        // the nested timeline.
        ActionTimeline* outer = run(action(60, {timeline(kChildTag, {frame})}));
        // An inner-action frame at index 0 takes effect inside this call, before any step.
        outer->gotoFrameAndPlay(0, false);
        return outer;
    }

    Node* part = Node::create();
    ActionTimeline* nested = nullptr;
};

using Type = InnerActionFrame::InnerActionType;

// The frame sits at 10, so nine steps must leave the nested timeline paused and the tenth start
// it. Both types get the same span and differ only in whether it repeats.
TEST_F(InnerActionFrameTest, ASpanStartsWhenTheOuterPlaybackReachesTheFrame) {
    struct Case {
        Type type;
        bool loop;
    };
    for (Case c : {Case{Type::kLoopAction, true}, Case{Type::kNoLoopAction, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        InnerActionFrame* frame = innerAt(10, c.type);
        frame->setStartFrameIndex(5);
        frame->setEndFrameIndex(15);
        ActionTimeline* outer = playOuter(frame);
        stepFrames(9);
        EXPECT_FALSE(nested->isPlaying());
        stepFrames(1);
        EXPECT_TRUE(nested->isPlaying());
        EXPECT_EQ(nested->getStartFrame(), 5);
        EXPECT_EQ(nested->getEndFrame(), 15);
        EXPECT_EQ(nested->isLoop(), c.loop);
        // The nested play shows its start frame in the very step that enters it and has not yet
        // moved on.
        EXPECT_EQ(part->getPositionX(), 5);
        // The span is ten frames long, so by now the single play has ended while the loop is still
        // running.
        stepFrames(30);
        EXPECT_EQ(nested->isPlaying(), c.loop);
        root->stopAction(outer);
        // Puts the nested timeline back to paused for the second case, where a loop left running
        // would break the first check.
        nested->gotoFrameAndPause(0);
    }
}

// The frame's own span, 2 to 4, is set for each name, so the first two rows also show that a name
// that is found takes precedence over it. With the frame at 0, the ranges can be checked without a
// step.
TEST_F(InnerActionFrameTest, ANamePicksTheNestedRangeOrTheWholeTimeline) {
    struct Case {
        const char* name;
        int start, end;
    };
    // A name the nested timeline lacks keeps the frame's own span.
    for (Case c :
         {Case{"wave", 20, 30}, Case{InnerActionFrame::kWholeAnimationName, 0, 60}, Case{"none", 2, 4}}) {
        SCOPED_TRACE(c.name);
        InnerActionFrame* frame = innerAt(0, Type::kNoLoopAction);
        frame->setEnterWithName(true);
        frame->setAnimationName(c.name);
        frame->setStartFrameIndex(2);
        frame->setEndFrameIndex(4);
        ActionTimeline* outer = playOuter(frame);
        EXPECT_EQ(nested->getStartFrame(), c.start);
        EXPECT_EQ(nested->getEndFrame(), c.end);
        root->stopAction(outer);
    }
}

// The nested end is the smaller of its own end and its start plus the outer frames left. "wave"
// needs 30 - 20 = 10 frames and just fits, while "long" is cut from 30 to 0 + 10.
TEST_F(InnerActionFrameTest, TheNestedPlayEndsNoLaterThanTheOuterTimeline) {
    nested->addAnimationInfo({"long", 0, 30});
    struct Case {
        const char* name;
        int start, end;
    };
    // Entered at 50 of 60: ten frames are left.
    for (Case c : {Case{"wave", 20, 30}, Case{"long", 0, 10}}) {
        SCOPED_TRACE(c.name);
        InnerActionFrame* frame = innerAt(50, Type::kLoopAction);
        frame->setEnterWithName(true);
        frame->setAnimationName(c.name);
        ActionTimeline* outer = playOuter(frame);
        stepFrames(50);
        // In the second row the loop started by the first is still running, so entering the frame
        // also has to replace its range.
        EXPECT_EQ(nested->getStartFrame(), c.start);
        EXPECT_EQ(nested->getEndFrame(), c.end);
        root->stopAction(outer);
    }
}

// The nested timeline is looping beforehand, so the frame must stop it as well as move it to 25.
TEST_F(InnerActionFrameTest, ASingleFrameShowsThatFramePaused) {
    InnerActionFrame* frame = innerAt(3, Type::kSingleFrame);
    frame->setSingleFrameIndex(25);
    nested->gotoFrameAndPlay(0, true);
    playOuter(frame);
    stepFrames(3);
    EXPECT_FALSE(nested->isPlaying());
    EXPECT_EQ(nested->getCurrentFrame(), 25);
    EXPECT_EQ(part->getPositionX(), 25);
}

TEST_F(InnerActionFrameTest, NoNestedTimelineIsLoggedAndSkipped) {
    InnerActionFrame* frame = innerAt(0, Type::kLoopAction);
    // One more than the tag in use, so the lookup on child finds no action.
    frame->setInnerTimelineTag(kNestedTag + 1);
    playOuter(frame);
    EXPECT_FALSE(nested->isPlaying());
    EXPECT_NE(logged.find("runs no timeline under tag 41"), std::string::npos) << logged;
}

// The numbers differ from one another, so a setting copied into the wrong field would show.
TEST_F(InnerActionFrameTest, ACloneKeepsEverySetting) {
    InnerActionFrame* frame = innerAt(7, Type::kNoLoopAction);
    frame->setSingleFrameIndex(3);
    frame->setStartFrameIndex(4);
    frame->setEndFrameIndex(9);
    frame->setEnterWithName(true);
    frame->setAnimationName("wave");
    frame->setTween(false);
    auto* copy = static_cast<InnerActionFrame*>(frame->clone());
    EXPECT_EQ(copy->getFrameIndex(), 7);
    EXPECT_EQ(copy->getInnerActionType(), Type::kNoLoopAction);
    EXPECT_EQ(copy->getSingleFrameIndex(), 3);
    EXPECT_EQ(copy->getStartFrameIndex(), 4);
    EXPECT_EQ(copy->getEndFrameIndex(), 9);
    EXPECT_TRUE(copy->isEnterWithName());
    EXPECT_EQ(copy->getAnimationName(), "wave");
    EXPECT_EQ(copy->getInnerTimelineTag(), kNestedTag);
    EXPECT_FALSE(copy->isTween());
    EXPECT_EQ(copy->getTimeline(), nullptr);
}

}  // namespace
}  // namespace engine::test
