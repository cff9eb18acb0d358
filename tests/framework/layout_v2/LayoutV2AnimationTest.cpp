// LayoutV2AnimationTest.cpp — the timelines of version-2 layouts as the layer plays them: frame 0
// shown at load, every frame kind applied, durations, plays by name looping or once, stopping
// earlier plays, only-this-range and frames-only plays, plays relative to a node, frame events
// and inner actions that start a nested layout's own timeline.
#include "tests/framework/layout_v2/LayoutV2Fixture.h"

#include "engine/timeline/EventFrame.h"
#include "engine/timeline/PropertyFrames.h"
#include "engine/timeline/Timeline.h"
#include "framework/touch/ZKSprite.h"

#include <string>
#include <vector>

namespace layout_v2 {
namespace {

using engine::Vec2;

// Joins JSON elements with a comma only between them, so an empty list gives an empty text and the
// brackets written around it still hold valid JSON. It serves for keyframes and for whole
// timelines alike.
std::string frames(const std::vector<std::string>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + list[i];
    return text;
}

// A timeline finds its node through the tag, which has to equal the "ActionTag" member of a node
// object. The property name is passed through unchecked, so that tests can also write unknown
// ones.
std::string timeline(int tag, const std::string& property, const std::vector<std::string>& list) {
    return "{\"ActionTag\": " + std::to_string(tag) + ", \"Property\": \"" + property + "\", \"Frames\": [" +
           frames(list) + "]}";
}

// The duration counts frames, not seconds. std::to_string writes the speed with six decimals, 2 as
// 2.000000, which is a valid JSON number.
std::string animation(int duration, const std::vector<std::string>& timelines, float speed = 1) {
    return "{\"Duration\": " + std::to_string(duration) + ", \"Speed\": " + std::to_string(speed) +
           ", \"Timelines\": [" + frames(timelines) + "]}";
}

// Gives one bare element of "AnimationList". Callers with several ranges put ", " between them,
// since file() adds only the enclosing brackets.
std::string range(const std::string& name, int start, int end) {
    return "{\"Name\": \"" + name + "\", \"StartIndex\": " + std::to_string(start) +
           ", \"EndIndex\": " + std::to_string(end) + "}";
}

// The value is one or more JSON members without braces. It must not be empty, or the object would
// end in a comma.
std::string at(int index, const std::string& value) {
    return "{\"FrameIndex\": " + std::to_string(index) + ", " + value + "}";
}

// A sprite "mover" (tag 1) going from (10, 10) to (40, 10) over frames 0-30, and a sprite "late"
// (tag 2) animated only in frames 40-60.
class LayoutV2Timeline : public LayoutV2 {
protected:
    ZKLayerJson2x* loadMover(bool loopRange = false) {
        // The positions in the node objects, (0, 0) and (7, 7), differ from both first keyframes,
        // so a test can tell a node placed by the timeline from one left as its object describes
        // it.
        std::string nodes = screen({node("SpriteObjectData", "mover", R"("ActionTag": 1, "Position": {"X": 0, "Y": 0})"),
                                    node("SpriteObjectData", "late", R"("ActionTag": 2, "Position": {"X": 7, "Y": 7})")});
        // The mover covers 30 units in 30 frames, one unit per frame.
        std::string a = animation(60, {timeline(1, "Position", {at(0, R"("X": 10, "Y": 10)"), at(30, R"("X": 40, "Y": 10)")}),
                                       timeline(2, "Position", {at(40, R"("X": 100, "Y": 0)"), at(60, R"("X": 200, "Y": 0)")})});
        return load(file(nodes, a, range("move", 0, 30) + ", " + range("late", 40, 60)));
    }
};

// Loading has to put the nodes where frame 0 wants them without starting an action, so positions
// are checked before and after some steps.
TEST_F(LayoutV2Timeline, FrameZeroIsShownAtLoadWithoutPlaying) {
    ZKLayerJson2x* layer = loadMover();
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->getActionTimeline());
    EXPECT_EQ(layer->getActionTimeline()->getTag(), 32019);
    EXPECT_EQ(layer->getSubNode("mover")->getPosition(), Vec2(10, 10));
    EXPECT_EQ(layer->getSubNode("late")->getPosition(), Vec2(100, 0)) << "before its first keyframe: that keyframe";
    // Forty steps would carry the mover through all 30 frames to (40, 10) if anything were
    // running.
    gl.step(40);
    EXPECT_EQ(layer->getSubNode("mover")->getPosition(), Vec2(10, 10)) << "the stored timeline never runs";
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

// A duration is the frames of the range divided by 60 and by the speed: 30 frames take 0.5 seconds
// at speed 1 and 0.25 at speed 2. A null or empty name means the whole 60 frames, 1 second, and an
// unknown name gives 0.
TEST_F(LayoutV2Timeline, DurationsFollowTheRangeAndTheSpeed) {
    struct Case {
        float speed;
        const char* name;
        float seconds;
    };
    const Case cases[] = {{1, "aniShow", 0.5f}, {2, "aniShow", 0.25f}, {1, nullptr, 1}, {1, "", 1}, {1, "none", 0}};
    for (const Case& c : cases) {
        // Two ranges share the name on purpose. The expected 0.5 seconds belongs to the first,
        // 0-30; the second, 0-60, would give 1 second.
        ZKLayerJson2x* layer =
            load(file(screen({}), animation(60, {}, c.speed), range("aniShow", 0, 30) + ", " + range("aniShow", 0, 60)));
        ASSERT_TRUE(layer);
        // Streaming a null char pointer is undefined behaviour, so the message puts a word in its
        // place.
        EXPECT_FLOAT_EQ(layer->getAnimationDuration(c.name), c.seconds) << c.speed << " " << (c.name ? c.name : "null");
    }
}

TEST_F(LayoutV2Timeline, FilesWithoutFramesHaveNoTimelineAndPlayNothing) {
    // The empty text makes file() leave out the "Animation" member altogether, while the second
    // case has a keyframe but a duration of 0. Both must end without a timeline.
    for (const std::string& a : {std::string(), animation(0, {timeline(1, "Position", {at(0, R"("X": 1)")})})}) {
        ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s", R"("ActionTag": 1)")}), a));
        ASSERT_TRUE(layer);
        EXPECT_FALSE(layer->getActionTimeline());
        EXPECT_FALSE(layer->playAllAnimation(true, true, nullptr, {}));
        EXPECT_FALSE(layer->playAnimation("x", true, true, nullptr, {}));
        EXPECT_FALSE(layer->playAnimationOnly("x", true, true, nullptr, {}));
        EXPECT_FALSE(layer->playAnimationRelative(layer->getSubNode("s"), "x", true, true, {}));
        EXPECT_FLOAT_EQ(layer->getAnimationDuration(nullptr), 0);
        // The keyframe with X 1 must not have been applied either, as a duration of 0 drops the
        // whole section.
        EXPECT_EQ(layer->getSubNode("s")->getPosition(), Vec2(0, 0));
    }
}

TEST_F(LayoutV2Timeline, APlayOnceEndsOnItsLastFrameCallsBackOnceAndLeavesTheLayer) {
    ZKLayerJson2x* layer = loadMover();
    ASSERT_TRUE(layer);
    int lastFrames = 0;
    // The two flags are "stop earlier plays" and "loop", here both off. The last argument is
    // handed the clone about to run, which is the place to attach callbacks to this one play.
    ZKActionTimeline* play = layer->playAnimation("move", false, false, nullptr, [&](ZKActionTimeline* running) {
        running->setLastFrameCallback([&] { ++lastFrames; });
    });
    ASSERT_TRUE(play);
    EXPECT_EQ(play->getTag(), 32019);
    EXPECT_NE(play, layer->getActionTimeline()) << "a clone runs, not the stored timeline";
    // About half of the 30 frames have passed, so x is near 25. The bounds are wide so that the
    // test does not depend on the exact frame reached.
    gl.step(15);
    float halfway = layer->getSubNode("mover")->getPositionX();
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 40);
    // This makes 45 steps for 30 frames. The surplus shows that the node rests on the last
    // keyframe, that the callback is not repeated and that the finished action is removed.
    gl.step(30);
    EXPECT_EQ(layer->getSubNode("mover")->getPosition(), Vec2(40, 10));
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

// Running actions are counted after each play: a play that does not ask for a stop is added to
// those already running, and one that asks replaces them all.
TEST_F(LayoutV2Timeline, ALoopingPlayStartsOverAndEarlierPlaysStopOnlyWhenAsked) {
    ZKLayerJson2x* layer = loadMover();
    ASSERT_TRUE(layer);
    int lastFrames = 0;
    layer->playAnimation("move", false, true, nullptr,
                         [&](ZKActionTimeline* running) { running->setLastFrameCallback([&] { ++lastFrames; }); });
    // Seventy steps hold the 30-frame range twice with ten to spare, so the last frame comes up at
    // least two times.
    gl.step(70);
    EXPECT_GE(lastFrames, 2);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    layer->playAnimation("move", false, true, nullptr, {});
    EXPECT_EQ(layer->getNumberOfRunningActions(), 2u);
    // With the stop flag set both earlier loops go and only the new one is left, hence 1 and not
    // 3.
    layer->playAnimation("move", true, true, nullptr, {});
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    layer->stopAllAnimation();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutV2Timeline, OnlyThisRangeLeavesTheOtherTimelinesNodesAlone) {
    for (bool only : {true, false}) {
        ZKLayerJson2x* layer = loadMover();
        ASSERT_TRUE(layer);
        engine::Node* late = layer->getSubNode("late");
        // No keyframe has this position, so it survives only if the play leaves the node alone.
        late->setPosition(999, 0);
        if (only)
            layer->playAnimationOnly("move", false, false, nullptr, {});
        else
            layer->playAnimation("move", false, false, nullptr, {});
        // Both keyframes of "late" lie at 40 and 60, outside "move". A plain play still applies
        // that timeline and puts the node on its first keyframe, (100, 0), whereas the
        // only-this-range play does not touch it.
        gl.step(5);
        EXPECT_EQ(late->getPosition(), only ? Vec2(999, 0) : Vec2(100, 0)) << only;
    }
}

// Of the keyframes 0, 20 and 50 only 20 lies within the range 10-30.
TEST_F(LayoutV2Timeline, FramesOnlyDropsTheFramesOutsideTheRange) {
    ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s", R"("ActionTag": 1)")}),
                                     animation(60, {timeline(1, "Alpha", {at(0, R"("Value": 0)"), at(20, R"("Value": 100)"),
                                                                          at(50, R"("Value": 200)")})}),
                                     range("mid", 10, 30)));
    ASSERT_TRUE(layer);
    std::vector<int> kept;
    // The clone arrives here already trimmed, so its frames can be read without a single step.
    layer->playAnimationFramesOnly("mid", false, false, nullptr, [&](ZKActionTimeline* running) {
        for (engine::Timeline* t : running->getTimelines())
            for (engine::Frame* f : t->getFrames()) kept.push_back(f->getFrameIndex());
    });
    EXPECT_EQ(kept, std::vector<int>{20});
    // Trimming must work on the clone's own frame lists; if it reached the stored timeline, later
    // plays of other ranges would lack their keyframes.
    ASSERT_EQ(layer->getActionTimeline()->getTimelines().size(), 1u);
    EXPECT_EQ(layer->getActionTimeline()->getTimelines().at(0)->getFrames().size(), 3u) << "the stored one keeps all";
}

TEST_F(LayoutV2Timeline, ARelativePlayMovesANodeFromWhereItStands) {
    // No node of this layout carries tag 1, so the timeline has nothing to move until a play
    // supplies a node.
    ZKLayerJson2x* layer = load(file(screen({}),
                                     animation(30, {timeline(1, "Position", {at(0, R"("X": 0, "Y": 0)"), at(30, R"("X": 50, "Y": 0)")})})));
    ASSERT_TRUE(layer);
    ZKSprite* other = ZKSprite::create();
    scene->addChild(other);
    // The position has to be set before the play, which takes it as the origin: the keyframes run
    // from x 0 to 50, so 100 becomes 150 and y stays 200.
    other->setPosition(100, 200);
    // The null name selects the whole timeline, 30 frames, and the 35 steps below run past its
    // end.
    ASSERT_TRUE(layer->playAnimationRelative(other, nullptr, true, false, {}));
    gl.step(35);
    EXPECT_EQ(other->getPosition(), Vec2(150, 200));
}

TEST_F(LayoutV2Timeline, FrameEventsReachTheCallback) {
    ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s", R"("ActionTag": 3)")}),
                                     animation(20, {timeline(3, "FrameEvent", {at(10, R"("Value": "boom")")})})));
    ASSERT_TRUE(layer);
    std::vector<std::string> events;
    layer->playAllAnimation(false, false, nullptr, [&](ZKActionTimeline* running) {
        // The callback gets the base frame type, so the event text is reached through a cast. Both
        // lambdas hold references to locals, which is fine as the play ends within the 25 steps.
        running->setFrameEventCallback([&](engine::Frame* frame) {
            if (auto* event = dynamic_cast<engine::EventFrame*>(frame)) events.push_back(event->getEvent());
        });
    });
    // The steps pass frame 10 and the end at frame 20, so the single entry also shows that the
    // event fires once per play.
    gl.step(25);
    EXPECT_EQ(events, std::vector<std::string>{"boom"});
}

TEST_F(LayoutV2Timeline, EveryPropertyKindIsAppliedAtFrameZero) {
    // The size differs from the 16 by 8 of pic.png, which lets the content size tell which picture
    // the sprite shows.
    writePicture("second.png", 4, 4);
    // Each timeline has a single keyframe at 0, so loading alone applies them all and the test
    // needs no step.
    ZKLayerJson2x* layer = load(file(
        screen({node("SpriteObjectData", "s", fileData("FileData", "pic.png") + R"(, "ActionTag": 4)"),
                node("SpriteObjectData", "z", R"("ActionTag": 0)")}),
        animation(10, {timeline(4, "VisibleForFrame", {at(0, R"("Value": false)")}),
                       timeline(4, "Scale", {at(0, R"("X": 2.345, "Y": 3)")}),
                       timeline(4, "RotationSkew", {at(0, R"("X": 10, "Y": 20)")}),
                       timeline(4, "CColor", {at(0, R"("Color": {"R": 1, "G": 2, "B": 3})")}),
                       timeline(4, "Alpha", {at(0, R"("Value": 77)")}),
                       timeline(4, "AnchorPoint", {at(0, R"("X": 0.5, "Y": 0.25)")}),
                       timeline(4, "ZOrder", {at(0, R"("Value": 99)")}),
                       timeline(4, "FileData", {at(0, R"("TextureFile": {"Type": "Normal", "Path": "second.png"})")}),
                       timeline(4, "NoSuchProperty", {at(0, R"("Value": 1)")}),
                       timeline(0, "Alpha", {at(0, R"("Value": 1)")})})));
    ASSERT_TRUE(layer);
    engine::Node* s = layer->getSubNode("s");
    EXPECT_FALSE(s->isVisible());
    // The file says 2.345: scales are cut to two decimals, not rounded, which would give 2.35.
    EXPECT_FLOAT_EQ(s->getScaleX(), 2.34f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 3);
    EXPECT_FLOAT_EQ(s->getRotationSkewX(), 10);
    EXPECT_FLOAT_EQ(s->getRotationSkewY(), 20);
    EXPECT_EQ(s->getColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_EQ(s->getOpacity(), 77);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(s->getLocalZOrder(), 99);
    EXPECT_EQ(s->getContentSize(), engine::Size(4, 4)) << "the texture frame's picture";
    EXPECT_EQ(layer->getSubNode("z")->getOpacity(), 255) << "action tag 0 is never animated";
    // Ten are the eight properties checked on "s", the unknown one and the one for tag 0; the last
    // two are kept though they change nothing.
    EXPECT_EQ(layer->getActionTimeline()->getTimelines().size(), 10u) << "unknown properties keep an empty timeline";
}

// Members left out have defaults too: the second frame has no "Tween" and still tweens, and the
// third has no "EasingData" and is linear.
TEST_F(LayoutV2Timeline, TweenTypesAndCurvePointsAreRead) {
    ZKLayerJson2x* layer = load(file(
        screen({node("SpriteObjectData", "s", R"("ActionTag": 1)")}),
        animation(30, {timeline(1, "Position",
                                {at(0, R"("X": 0, "Tween": false, "EasingData": {"Type": 26})"),
                                 at(10, R"("X": 5, "EasingData": {"Type": -1}, "Points": [{"X": 0, "Y": 0}, {"X": 0.5, "Y": 1}])"),
                                 at(20, R"("X": 5)")})})));
    ASSERT_TRUE(layer);
    const auto& list = layer->getActionTimeline()->getTimelines().at(0)->getFrames();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.at(0)->isTween());
    EXPECT_EQ(list.at(0)->getTweenType(), engine::TweenType::kBackEaseOut);
    EXPECT_TRUE(list.at(1)->isTween());
    EXPECT_EQ(list.at(1)->getTweenType(), engine::TweenType::kCustomEasing);
    // The points are flattened to x, y pairs in file order, so two points make four numbers.
    EXPECT_EQ(list.at(1)->getEasingParams(), (std::vector<float>{0, 0, 0.5f, 1}));
    EXPECT_EQ(list.at(2)->getTweenType(), engine::TweenType::kLinear);
}

TEST_F(LayoutV2Timeline, AnInnerActionFramePlaysTheNestedRangeWithinWhatIsLeftOfTheOuterTimeline) {
    // The inner file has to exist before the outer layout is loaded, because the nested node names
    // it by path.
    folder.write("inner.json",
                 file(screen({node("SpriteObjectData", "innerSprite", R"("ActionTag": 5)")}),
                      animation(60, {timeline(5, "Position", {at(0, R"("X": 0, "Y": 0)"), at(30, R"("X": 30, "Y": 0)")})}),
                      range("spin", 0, 30)));
    ZKLayerJson2x* layer = load(file(
        screen({node("ProjectNodeObjectData", "nested", fileData("FileData", "inner.json") + R"(, "ActionTag": 9)")}),
        animation(60, {timeline(9, "ActionValue",
                                {at(50, R"("InnerActionType": "NoLoopAction", "CurrentAniamtionName": "spin")")}),
                       // The same tag as the inner sprite: the outer timeline must not reach inside.
                       timeline(5, "Position", {at(0, R"("X": 500, "Y": 500)")})})));
    ASSERT_TRUE(layer);
    ZKLayerJson* nested = layer->getSubLayerJson("nested");
    ASSERT_TRUE(nested);
    engine::Node* innerSprite = nested->getSubNode("innerSprite");
    ASSERT_TRUE(innerSprite);
    // The outer keyframe at (500, 500) for tag 5 would show here if it were applied to the nested
    // sprite.
    EXPECT_EQ(innerSprite->getPosition(), Vec2(0, 0));
    layer->playAllAnimation(false, false, nullptr, {});
    // Still short of frame 50, where the inner action sits, so the nested layer has nothing
    // running yet.
    gl.step(45);
    EXPECT_EQ(innerSprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(nested->getNumberOfRunningActions(), 0u);
    // After 85 steps both plays are over. The outer timeline has 60 - 50 = 10 frames left when the
    // inner action starts, and the sprite moves one unit per frame, so it stops at x 10 instead of
    // the 30 that "spin" would reach.
    gl.step(40);
    EXPECT_EQ(innerSprite->getPosition(), Vec2(10, 0)) << "frames 0-10 of the nested range only";
}

}  // namespace
}  // namespace layout_v2
