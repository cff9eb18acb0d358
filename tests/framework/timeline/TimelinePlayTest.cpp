// TimelinePlayTest.cpp — clones of a layout's timeline at play: by name once (last-frame callback,
// then the clone leaves the node) and looped, trimmed to a range with and without its frames,
// driving one node relative to where it stands, binding by the framework's tags but not inside
// nested layouts, frame events, nested layouts started by inner-action frames, and stopping.
#include "framework/layout/ZKActionTimeline.h"

#include "framework/touch/ZKSprite.h"
#include "tests/support/LogLines.h"
#include "tests/framework/timeline/TimelineTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Scene.h"
#include "engine/timeline/EventFrame.h"
#include "engine/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using timelinetest::content;
using timelinetest::positionTimeline;
using timelinetest::readTimeline;
using timelinetest::StoredTimelineLayer;

// Plays clones of a stored timeline frame by frame and checks where nodes end up and which actions
// still run. A test adds its tagged nodes, calls keep() to parse a timeline and show its frame 0,
// then starts a clone from runClone() and advances it with gl.step(). Nodes have to be in the tree
// before keep(), or that first frame cannot reach them. Keyframe indices count steps: one
// gl.step() unit moves a play at normal speed by one frame.
class TimelinePlay : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (IsSkipped()) return;
        // The layer is created after this call because create() returns an autoreleased node,
        // which a drain before addChild() would destroy.
        engine::Scene* scene = gl.runScene();  // drains the autorelease pool
        layer = StoredTimelineLayer::create();
        scene->addChild(layer);
    }
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    ZKSprite* sprite(int tag, engine::Node* parent = nullptr) {
        ZKSprite* node = ZKSprite::create();
        // This tag is what the "ActionTag" of a timeline is matched against.
        node->setAnimationActionTag(tag);
        (parent ? parent : layer)->addChild(node);
        return node;
    }
    // `timelines` is a comma-separated run of timeline objects without brackets; `duration` is in
    // frames.
    void keep(const std::string& timelines, const std::string& ranges = "[]", int duration = 60) {
        ZKActionTimeline* stored =
            readTimeline(content(R"("Duration": )" + std::to_string(duration) + R"(, "Timelines": [)" + timelines + "]",
                                 ranges));
        // A failed ASSERT returns from keep() only, so the test body would go on with no stored
        // timeline.
        ASSERT_TRUE(stored);
        layer->keepTimeline(stored);
    }

    StoredTimelineLayer* layer = nullptr;
};

TEST_F(TimelinePlay, ANamedRangePlayedOnceCallsBackOnceAndThenLeavesTheNode) {
    ZKSprite* mover = sprite(1);
    keep(positionTimeline(1, {{0, 0, 0}, {30, 300, 0}, {60, 300, 600}}), R"([{"Name": "aniShow", "StartIndex": 0, "EndIndex": 30}])");
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0)) << "the stored timeline shows frame 0";

    int lastFrames = 0;
    ZKActionTimeline* play = layer->runClone();
    play->setLastFrameCallback([&] { ++lastFrames; });
    play->play("aniShow", false);
    gl.step(15);
    // 15 of the 30 frames between x 0 and x 300 are played, so the mover is halfway at 150.
    EXPECT_NEAR(mover->getPositionX(), 150, 1e-3);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    // 35 steps in total run past the range's end at 30 but would also reach into the keys after
    // it, so a play that missed the end would leave y above 0.
    gl.step(20);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(mover->getPosition(), Vec2(300, 0)) << "stays on the end frame of the range";
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u) << "a finished play is done and removed";
}

TEST_F(TimelinePlay, ALoopedPlayStartsOverAfterEachPassAndKeepsRunning) {
    ZKSprite* mover = sprite(1);
    keep(positionTimeline(1, {{0, 0, 0}, {10, 100, 0}}), R"([{"Name": "aniLoop", "StartIndex": 0, "EndIndex": 10}])");
    int passes = 0;
    ZKActionTimeline* play = layer->runClone();
    play->setLastFrameCallback([&] { ++passes; });
    play->play("aniLoop", true);
    // With a range of 10 frames, 35 steps hold three full passes and part of a fourth, which is
    // why the mover is short of 100 below.
    gl.step(35);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(play->isDone());
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    EXPECT_LT(mover->getPositionX(), 100);

    play->pause();
    EXPECT_FALSE(play->isDone()) << "a paused play is not finished";
}

TEST_F(TimelinePlay, PlaysRunTheirOwnClonesAndAnUnknownRangePlaysNothing) {
    ZKSprite* mover = sprite(1);
    keep(positionTimeline(1, {{0, 0, 0}, {60, 600, 0}}), R"([{"Name": "aniAll", "StartIndex": 0, "EndIndex": 60}])");
    ZKActionTimeline* first = layer->runClone();
    first->play("aniAll", true);
    gl.step(30);
    ZKActionTimeline* second = layer->runClone();
    EXPECT_EQ(second->getCurrentFrame(), 0) << "a clone shares no play state";
    EXPECT_EQ(layer->getNumberOfRunningActions(), 2u);
    // Clones share one action tag, and the layer stops by that tag, so a single call ends both
    // plays.
    layer->stopAllAnimation();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);

    test::LogLines log;
    // The position is wherever the stopped plays left it; the unknown range must not write even
    // its first frame over it.
    float before = mover->getPositionX();
    ZKActionTimeline* unknown = layer->runClone();
    unknown->play("aniNone", false);
    gl.step(10);
    EXPECT_FLOAT_EQ(mover->getPositionX(), before);
    EXPECT_FALSE(unknown->isDone()) << "it stays on the node, as started";
}

TEST_F(TimelinePlay, OnlyTheRangeLeavesTimelinesOutsideItAloneAndTrimmingDropsOutsideFrames) {
    ZKSprite* inRange = sprite(1);
    ZKSprite* outside = sprite(2);
    // Against the range 10 to 30, timeline 1 has one key inside (20) and keys on both sides, while
    // timeline 2 starts at 40 and lies wholly outside.
    const std::string timelines = positionTimeline(1, {{0, 0, 0}, {20, 10, 0}, {50, 99, 0}}) + ", " +
                                  positionTimeline(2, {{40, 400, 0}, {60, 600, 0}});
    keep(timelines, R"([{"Name": "aniShow", "StartIndex": 10, "EndIndex": 30}])");
    // Set by hand after keep() has shown frame 0, so that a later write by timeline 2 becomes
    // visible.
    outside->setPosition({7, 7});

    ZKActionTimeline* only = layer->runClone();
    only->removeOtherAnimationTimeline("aniShow", false);
    ASSERT_EQ(only->getTimelines().size(), 1u);
    EXPECT_EQ(only->getTimelines()[0]->getFrames().size(), 3u) << "frames stay without trimming";
    only->play("aniShow", false);
    // The range is 20 frames long, so 25 steps carry the play past its end.
    gl.step(25);
    EXPECT_EQ(outside->getPosition(), Vec2(7, 7));

    ZKActionTimeline* trimmed = layer->runClone();
    trimmed->removeOtherAnimationTimeline("aniShow", true);
    ASSERT_EQ(trimmed->getTimelines().size(), 1u);
    // Of the keys 0, 20 and 50 only 20 lies within 10 to 30.
    ASSERT_EQ(trimmed->getTimelines()[0]->getFrames().size(), 1u);
    EXPECT_EQ(trimmed->getTimelines()[0]->getFrames()[0]->getFrameIndex(), 20);

    ZKActionTimeline* whole = layer->runClone();
    whole->play("aniShow", false);
    EXPECT_EQ(outside->getPosition(), Vec2(400, 0)) << "without trimming to the range it shows its first keyframe";

    ZKActionTimeline* unchanged = layer->runClone();
    // A name without a range removes nothing, even with trimming asked for.
    unchanged->removeOtherAnimationTimeline("aniNone", true);
    EXPECT_EQ(unchanged->getTimelines().size(), 2u);
    inRange->stopAllActions();
}

TEST_F(TimelinePlay, ARelativePlayMovesOnlyItsTargetFromWhereItStands) {
    ZKSprite* owner = sprite(1);
    keep(positionTimeline(1, {{0, 0, 0}, {50, 50, 0}}));
    engine::Node* target = engine::Node::create();
    // The target is a sibling of the layer, outside its subtree, so it can only be driven by being
    // handed to the clone directly.
    layer->getParent()->addChild(target);
    target->setPosition({100, 200});
    // A position no keyframe holds, so a write to the owner would show.
    owner->setPosition({-5, -5});

    ZKActionTimeline* play = layer->runClone(target);
    // Called before the play starts, while the target still stands at its starting point. The keys
    // then count from there: x 0 becomes 100 and x 50 becomes 150, with y staying at 200.
    play->setPositionFrameRelative(target);
    play->gotoFrameAndPlay(0, false);
    EXPECT_EQ(target->getPosition(), Vec2(100, 200));
    gl.step(60);
    EXPECT_EQ(target->getPosition(), Vec2(150, 200));
    EXPECT_EQ(owner->getPosition(), Vec2(-5, -5)) << "the node with the tag is not driven";
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    // Making the clone relative must leave the stored timeline as it was, with its second key
    // still at frame 50.
    EXPECT_EQ(layer->getActionTimeline()->getTimelines()[0]->getFrames()[1]->getFrameIndex(), 50);
}

TEST_F(TimelinePlay, NodesBindByTheirTouchTagOrUserDataButNotInsideNestedLayouts) {
    ZKSprite* outer = sprite(1);
    StoredTimelineLayer* nested = StoredTimelineLayer::create();
    layer->addChild(nested);
    // Carries the same tag as `outer`, so only the nested layout's boundary keeps timeline 1 away
    // from it.
    ZKSprite* insideNested = sprite(1, nested);
    engine::Node* plain = engine::Node::create();
    // The integer 2 itself is stored in the pointer; it points at nothing and must not be
    // dereferenced.
    plain->setUserData(reinterpret_cast<void*>(std::intptr_t{2}));
    outer->addChild(plain);
    ZKSprite* untagged = sprite(0);
    keep(positionTimeline(1, {{0, 10, 10}}) + ", " + positionTimeline(2, {{0, 20, 20}}) + ", " +
         positionTimeline(0, {{0, 30, 30}}));

    EXPECT_EQ(outer->getPosition(), Vec2(10, 10));
    EXPECT_EQ(plain->getPosition(), Vec2(20, 20)) << "a plain node's tag is its user-data integer";
    EXPECT_EQ(insideNested->getPosition(), Vec2(0, 0)) << "a nested layout keeps its nodes to itself";
    EXPECT_EQ(untagged->getPosition(), Vec2(0, 0)) << "tag 0 is never animated";

    // No step follows, so neither five-second delay can run out; a missing one was stopped by
    // stopAllNodeAction().
    outer->runAction(engine::DelayTime::create(5));
    untagged->runAction(engine::DelayTime::create(5));
    layer->getActionTimeline()->stopAllNodeAction(layer);
    EXPECT_EQ(outer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(untagged->getNumberOfRunningActions(), 1u) << "nodes no timeline animates keep their actions";
}

TEST_F(TimelinePlay, FrameEventsArriveOncePerPassInOrder) {
    sprite(3);
    keep(R"({"ActionTag": 3, "Property": "FrameEvent", "Frames": [{"FrameIndex": 2, "Value": "open"},
                                                                {"FrameIndex": 8, "Value": "close"}]})",
         "[]", 10);
    std::vector<std::string> events;
    ZKActionTimeline* play = layer->runClone();
    play->setFrameEventCallback([&](engine::Frame* frame) {
        // The unchecked cast holds because the only timeline here is a FrameEvent one, whose
        // frames are EventFrames.
        events.push_back(static_cast<engine::EventFrame*>(frame)->getEvent());
    });
    play->gotoFrameAndPlay(0, true);
    // Two passes of 10 frames fit into 21 steps, and the third has not yet reached "open" at frame
    // 2.
    gl.step(21);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "open", "close"}));
}

TEST_F(TimelinePlay, AnInnerActionFramePlaysTheNestedRangeNoLongerThanTheOuterTimelineLasts) {
    StoredTimelineLayer* nested = StoredTimelineLayer::create();
    nested->setAnimationActionTag(5);
    layer->addChild(nested);
    ZKSprite* inner = sprite(1, nested);
    ZKActionTimeline* nestedTimeline = readTimeline(content(
        R"("Duration": 30, "Timelines": [)" + positionTimeline(1, {{0, 0, 0}, {30, 300, 0}}) + "]",
        R"([{"Name": "aniSpin", "StartIndex": 0, "EndIndex": 30}])"));
    ASSERT_TRUE(nestedTimeline);
    // The nested play has to come from this stored timeline, as the layer's own playAnimation()
    // and playAllAnimation() only return nullptr.
    nested->keepTimeline(nestedTimeline);
    keep(R"({"ActionTag": 5, "Property": "ActionValue", "Frames": [
            {"FrameIndex": 50, "InnerActionType": "NoLoopAction", "CurrentAniamtionName": "aniSpin"}]})");

    ZKActionTimeline* play = layer->runClone();
    play->gotoFrameAndPlay(0, false);
    gl.step(49);
    EXPECT_EQ(nested->getNumberOfRunningActions(), 0u);
    gl.step(1);
    ASSERT_EQ(nested->getNumberOfRunningActions(), 1u) << "frame 50 starts the nested timeline";
    // The outer timeline has 60 - 50 = 10 frames left. The nested one moves 300 / 30 = 10 units a
    // frame, so it is cut off at x 100 although its range would run on to 300.
    gl.step(30);
    EXPECT_EQ(inner->getPosition(), Vec2(100, 0)) << "frames 0 to 10 only: the outer timeline ends at 60";
    EXPECT_EQ(nested->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelinePlay, ALoopingOuterTimelineKeepsOneNestedPlayAtATime) {
    StoredTimelineLayer* nested = StoredTimelineLayer::create();
    nested->setAnimationActionTag(5);
    layer->addChild(nested);
    sprite(1, nested);
    // Stored on the nested layer directly, since keep() only serves the outer one.
    nested->keepTimeline(readTimeline(content(
        R"("Duration": 30, "Timelines": [)" + positionTimeline(1, {{0, 0, 0}, {30, 300, 0}}) + "]")));
    keep(R"({"ActionTag": 5, "Property": "ActionValue", "Frames": [{"FrameIndex": 0, "InnerActionType": "LoopAction"}]})",
         "[]", 5);
    layer->runClone()->gotoFrameAndPlay(0, true);
    // The outer timeline is 5 frames long, so it passes its frame 0 several times in 40 steps
    // while the nested 30-frame loop never ends by itself. Plays would pile up if a new start did
    // not replace the running one.
    gl.step(40);
    EXPECT_EQ(nested->getNumberOfRunningActions(), 1u);
}

}  // namespace
