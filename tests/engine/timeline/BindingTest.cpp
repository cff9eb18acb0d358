// Which nodes a timeline action drives (action tags under its target), adding and removing
// timelines, and clones that share nothing with their original.
#include "TimelineFixture.h"

#include <vector>

namespace engine::test {
namespace {

using BindingTest = TimelineFixture;

// Keeps its timelines off the nodes below any node named "nested".
struct OwnNestedParts : ActionTimeline {
    // The answer is about a node's children, not the node itself: a node named "nested" can still
    // be bound, but the search for tags goes no deeper below it.
    bool bindsChildrenOf(const Node& node) const override { return node.getName() != "nested"; }
};

// The four timelines cover a direct child, a deeper descendant, the target's own tag and a tag
// that no node has. The last two stay with a null node, which is allowed and moves nothing.
TEST_F(BindingTest, TimelinesDriveTheNodesWithTheirActionTagBelowTheTarget) {
    Node* grandchild = Node::create();
    grandchild->setActionTag(8);
    child->addChild(grandchild);
    Node* untagged = Node::create();
    root->addChild(untagged);
    root->setActionTag(9);  // the target itself is not bound

    Timeline* childLine = timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{1, 1})});
    Timeline* deepLine = timeline(8, {keyframe<PositionFrame>(0, Vec2{2, 2})});
    Timeline* rootLine = timeline(9, {keyframe<PositionFrame>(0, Vec2{3, 3})});
    Timeline* strayLine = timeline(99, {keyframe<PositionFrame>(0, Vec2{4, 4})});
    // Running the action binds the timelines, and showing frame 0 then writes their values. Had
    // rootLine been bound to the target, the root would end up at (3, 3).
    run(action(10, {childLine, deepLine, rootLine, strayLine}))->gotoFrameAndPause(0);

    EXPECT_EQ(childLine->getNode(), child);
    EXPECT_EQ(deepLine->getNode(), grandchild);
    EXPECT_EQ(rootLine->getNode(), nullptr);
    EXPECT_EQ(strayLine->getNode(), nullptr);
    EXPECT_EQ(child->getPosition(), (Vec2{1, 1}));
    EXPECT_EQ(grandchild->getPosition(), (Vec2{2, 2}));
    EXPECT_EQ(root->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(untagged->getPosition(), (Vec2{0, 0}));
}

// The inner node has the same tag as child but sits under "nested", so only the override of
// bindsChildrenOf keeps it apart from childLine.
TEST_F(BindingTest, ASubclassKeepsNestedPartsToThemselves) {
    Node* nested = Node::create();
    nested->setName("nested");
    nested->setActionTag(5);
    Node* inner = Node::create();
    inner->setActionTag(kChildTag);
    nested->addChild(inner);
    root->addChild(nested);

    auto* own = new OwnNestedParts();
    own->autorelease();
    // Timelines without keyframes are enough here, since binding goes by the action tag alone.
    Timeline* nestedLine = timeline(5, {});
    Timeline* childLine = timeline(kChildTag, {});
    own->addTimeline(nestedLine);
    own->addTimeline(childLine);
    run(own);
    EXPECT_EQ(nestedLine->getNode(), nested);  // the nested part itself is bound
    EXPECT_EQ(childLine->getNode(), child);    // not the inner node that comes later with the same tag
}

TEST_F(BindingTest, StartingOnAnotherTargetDropsTheOldNodes) {
    Timeline* line = timeline(kChildTag, {});
    ActionTimeline* first = run(action(10, {line}));
    EXPECT_EQ(line->getNode(), child);
    // The action is stopped on the first root before it runs on another, and it must outlive that
    // stop because the same object is started again.
    root->stopAction(first);
    Node* otherRoot = Node::create();
    // This child gets no action tag, so nothing under the new root matches. The line must then let
    // go of the old child instead of keeping it.
    otherRoot->addChild(Node::create());
    run(first, otherRoot);
    EXPECT_EQ(line->getNode(), nullptr);
}

// The position line moves one point a frame, so x tells how many frames it drove the node: 4 after
// four steps, and still 4 at the end because the line was removed there.
TEST_F(BindingTest, RemovedTimelinesNoLongerDriveTheirNodeNorFireEvents) {
    Timeline* moves = timeline(
        kChildTag, {keyframe<PositionFrame>(0, Vec2{0, 0}), keyframe<PositionFrame>(10, Vec2{10, 0})});
    Timeline* events = timeline(kChildTag, {eventAt(8, "late")});
    Timeline* other = timeline(3, {});
    ActionTimeline* play = run(action(10, {moves, events, other}));
    int fired = 0;
    play->setFrameEventCallback([&](Frame*) { ++fired; });
    play->gotoFrameAndPlay(0, false);
    stepFrames(4);
    play->removeTimeline(moves);
    play->removeTimeline(events);
    // These steps go from frame 4 to frame 10, past the event at 8, which would have fired had its
    // timeline still been in the action.
    stepFrames(6);
    EXPECT_EQ(child->getPositionX(), 4);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(moves->getActionTimeline(), nullptr);
    EXPECT_EQ(play->getTimelines().size(), 1u);
    // The whole entry for the tag goes once its last timeline is removed; no empty list stays
    // behind.
    EXPECT_EQ(play->getTimelinesByActionTag().count(kChildTag), 0u);
    EXPECT_EQ(play->getTimelinesByActionTag().at(3), std::vector<Timeline*>{other});

    // Re-tagging a timeline files it under its new tag.
    other->setActionTag(4);
    EXPECT_EQ(play->getTimelinesByActionTag().count(3), 0u);
    EXPECT_EQ(play->getTimelinesByActionTag().at(4), std::vector<Timeline*>{other});

    // A timeline belongs to one action.
    ActionTimeline* second = action(10, {other});
    // The second action refuses the timeline and logs it, so it ends up empty while the timeline
    // stays with the first.
    EXPECT_TRUE(second->getTimelines().empty());
    EXPECT_NE(logged.find("already in an action"), std::string::npos) << logged;
}

// Both events fall on frame 2, so the callback changes the list of timelines in the middle of the
// step that is firing them. The second event must be dropped, although it was already due.
TEST_F(BindingTest, AnEventMayRemoveTheTimelinesOfItsAction) {
    Timeline* first = timeline(kChildTag, {eventAt(2, "remove")});
    Timeline* second = timeline(kChildTag, {eventAt(2, "never")});
    ActionTimeline* play = run(action(10, {first, second}));
    std::vector<std::string> seen;
    play->setFrameEventCallback([&](Frame* frame) {
        // The name is copied first, so nothing here relies on the frame outliving the removal of
        // its timeline.
        seen.push_back(static_cast<EventFrame*>(frame)->getEvent());
        play->removeTimeline(second);
        play->removeTimeline(first);
    });
    play->gotoFrameAndPlay(0, true);
    stepFrames(30);
    EXPECT_EQ(seen, std::vector<std::string>{"remove"});
    EXPECT_TRUE(play->getTimelines().empty());
    // An action without timelines still plays: it goes on looping over its ten frames.
    EXPECT_TRUE(play->isPlaying());
}

TEST_F(BindingTest, AClonePlaysOnItsOwnTree) {
    PositionFrame* start = keyframe<PositionFrame>(0, Vec2{0, 0});
    ActionTimeline* original =
        action(20, {timeline(kChildTag, {start, keyframe<PositionFrame>(20, Vec2{20, 0})}), timeline(2, {})});
    original->setTimeSpeed(2);
    original->setFramesPerSecond(30);
    original->addAnimationInfo({"aniShow", 0, 10});
    int events = 0;
    original->setFrameEventCallback([&](Frame*) { ++events; });

    ActionTimeline* copy = original->clone();
    EXPECT_EQ(copy->getDuration(), 20);
    EXPECT_EQ(copy->getEndFrame(), 20);
    EXPECT_EQ(copy->getTimeSpeed(), 2);
    EXPECT_EQ(copy->getFramesPerSecond(), 30);
    EXPECT_TRUE(copy->isAnimationInfoExists("aniShow"));
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->getTarget(), nullptr);
    // Asserted rather than expected, because the next lines index into the list.
    ASSERT_EQ(copy->getTimelines().size(), 2u);
    EXPECT_EQ(copy->getTimelines()[0]->getActionTag(), 2);  // clones follow the tag order
    Timeline* copiedLine = copy->getTimelinesByActionTag().at(kChildTag).front();
    ASSERT_EQ(copiedLine->getFrames().size(), 2u);
    // The keyframes are copied too, not only the timelines that hold them.
    EXPECT_NE(copiedLine->getFrames()[0], start);
    EXPECT_EQ(copiedLine->getActionTimeline(), copy);

    // Changing the original afterwards leaves the clone alone, and the other way round.
    start->setValue(Vec2{-50, 0});
    original->addAnimationInfo({"aniClose", 10, 20});
    copy->removeAnimationInfo("aniShow");
    EXPECT_FALSE(copy->isAnimationInfoExists("aniClose"));
    EXPECT_TRUE(original->isAnimationInfoExists("aniShow"));

    Node* otherRoot = Node::create();
    Node* otherChild = Node::create();
    otherChild->setActionTag(kChildTag);
    otherRoot->addChild(otherChild);
    run(original);
    run(copy, otherRoot);
    // Pausing the original shows its changed start value, -50, on child, and the steps below then
    // move only the clone.
    original->gotoFrameAndPause(0);
    copy->play("aniShow", false);  // gone from the clone: nothing plays
    copy->gotoFrameAndPlay(0, false);
    stepFrames(5);  // at speed 2 and 30 frames a second, one frame per 1/60 s step
    // The clone still goes from 0 to 20 in 20 frames, so frame 5 gives 5. Had it shared the
    // changed start frame, x would be -50 + 70 * 5 / 20 = -32.5.
    EXPECT_EQ(otherChild->getPositionX(), 5);
    EXPECT_EQ(child->getPositionX(), -50);
    EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace engine::test
