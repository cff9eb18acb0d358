// TimelineReaderTest.cpp — the timeline section of version-2 layouts: every frame kind with its
// values, tween flags and easing, unknown properties and tween types, files without frames,
// named ranges (the first of a name wins) and their durations at different speeds.
#include "framework/layout/ZKActionTimeline.h"

#include "framework/layout/ZKInnerActionFrame.h"
#include "tests/support/LogLines.h"
#include "tests/framework/timeline/TimelineTestSupport.h"

#include "engine/timeline/EventFrame.h"
#include "engine/timeline/PropertyFrames.h"
#include "engine/timeline/TextureFrame.h"
#include "engine/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using timelinetest::content;
using timelinetest::readTimeline;

// Parses JSON snippets into timelines and compares the resulting frames, easing, ranges and
// durations with the text they came from. Tests give each timeline its own action tag, and this
// lookup returns the first timeline of a tag, or nullptr if there is none. frameOf() builds on it
// to reach a single frame as its concrete class. Nothing is played and no node is bound: the
// checks stop at the data the reader leaves behind.
const engine::Timeline* timelineOfTag(const ZKActionTimeline& action, int tag) {
    auto found = action.getTimelinesByActionTag().find(tag);
    return found == action.getTimelinesByActionTag().end() ? nullptr : found->second.front();
}

// Whatever a test leaves autoreleased goes with it.
class TimelineReader : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

// Returns nullptr when the tag has no timeline, when the index is past its last frame, or when the
// frame is of another class. An ASSERT_TRUE on the result therefore checks presence and kind
// together.
template <class Kind>
const Kind* frameOf(const ZKActionTimeline& action, int tag, std::size_t index = 0) {
    const engine::Timeline* timeline = timelineOfTag(action, tag);
    if (!timeline || index >= timeline->getFrames().size()) return nullptr;
    return dynamic_cast<const Kind*>(timeline->getFrames()[index]);
}

TEST_F(TimelineReader, EveryFrameKindCarriesItsValues) {
    test::LogLines log;
    // Many frames leave out a key on purpose to pin its default. Tags 12 to 14 yield no frames:
    // two name a property the reader does not know, and 14 has a "FrameType" but no "Property".
    engine::RefPtr<ZKActionTimeline> action = readTimeline(content(R"(
        "Duration": 60, "Speed": 1.0, "Timelines": [
        {"ActionTag": 1, "Property": "VisibleForFrame", "Frames": [{"FrameIndex": 3, "Value": false}, {"FrameIndex": 4}]},
        {"ActionTag": 2, "Property": "Position", "Frames": [{"FrameIndex": 0, "X": 12.345, "Y": -0.5678}]},
        {"ActionTag": 3, "Property": "Scale", "Frames": [{"FrameIndex": 0, "X": 1.5}]},
        {"ActionTag": 4, "Property": "RotationSkew", "Frames": [{"FrameIndex": 0, "X": 30.129, "Y": 31}]},
        {"ActionTag": 5, "Property": "CColor", "Frames": [{"FrameIndex": 0, "Color": {"R": 10, "G": 266}}, {"FrameIndex": 1}]},
        {"ActionTag": 6, "Property": "FrameEvent", "Frames": [{"FrameIndex": 8, "Value": "sparkle"}]},
        {"ActionTag": 7, "Property": "FileData", "Frames": [
            {"FrameIndex": 0, "TextureFile": {"Type": "PlistSubImage", "Path": "a.png", "Plist": "sheet.plist"}},
            {"FrameIndex": 1, "TextureFile": {"Type": "Normal", "Path": "missing/b.png"}}]},
        {"ActionTag": 8, "Property": "Alpha", "Frames": [{"FrameIndex": 0, "Value": 128}, {"FrameIndex": 1}]},
        {"ActionTag": 9, "Property": "AnchorPoint", "Frames": [{"FrameIndex": 0, "X": 0.5, "Y": 0.25}]},
        {"ActionTag": 10, "Property": "ZOrder", "Frames": [{"FrameIndex": 0, "Value": -3}]},
        {"ActionTag": 11, "Property": "ActionValue", "Frames": [
            {"FrameIndex": 5, "InnerActionType": "LoopAction", "CurrentAniamtionName": "aniIdle"},
            {"FrameIndex": 6, "InnerActionType": "NoLoopAction"},
            {"FrameIndex": 7, "InnerActionType": "SingleFrame", "SingleFrameIndex": 9}]},
        {"ActionTag": 12, "Property": "BlendFunc", "Frames": [{"FrameIndex": 0}]},
        {"ActionTag": 13, "Property": "BlendFunc", "Frames": [{"FrameIndex": 0}]},
        {"ActionTag": 14, "FrameType": "PositionFrame", "Frames": [{"FrameIndex": 0}]}
    ])"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->getDuration(), 60);
    EXPECT_EQ(action->getTimelines().size(), 14u) << "a timeline of an unknown property stays, empty";

    ASSERT_TRUE(frameOf<engine::VisibleFrame>(*action, 1));
    EXPECT_FALSE(frameOf<engine::VisibleFrame>(*action, 1)->getValue());
    EXPECT_EQ(frameOf<engine::VisibleFrame>(*action, 1)->getFrameIndex(), 3);
    EXPECT_TRUE(frameOf<engine::VisibleFrame>(*action, 1, 1)->getValue()) << "visible by default";
    // Coordinates are cut to two decimals toward zero, not rounded: -0.5678 becomes -0.56, where
    // rounding or flooring would give -0.57.
    EXPECT_EQ(frameOf<engine::PositionFrame>(*action, 2)->getValue(), engine::Vec2(12.34f, -0.56f));
    EXPECT_EQ(frameOf<engine::ScaleFrame>(*action, 3)->getValue(), engine::Vec2(1.5f, 0)) << "a missing Y is 0";
    EXPECT_EQ(frameOf<engine::RotationSkewFrame>(*action, 4)->getValue(), engine::Vec2(30.12f, 31));
    // G is 266, and 266 - 256 = 10 remains in the low byte; the missing B falls back to 255.
    EXPECT_EQ(frameOf<engine::ColorFrame>(*action, 5)->getValue(), engine::Color3B(10, 10, 255)) << "low 8 bits";
    // A frame without "Color" is white, in line with the per-channel default of 255.
    EXPECT_EQ(frameOf<engine::ColorFrame>(*action, 5, 1)->getValue(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(frameOf<engine::EventFrame>(*action, 6)->getEvent(), "sparkle");
    // For a PlistSubImage the texture name is the sheet from "Plist", not the picture from "Path".
    EXPECT_EQ(frameOf<engine::TextureFrame>(*action, 7)->getTextureName(), "sheet.plist");
    EXPECT_EQ(frameOf<engine::TextureFrame>(*action, 7, 1)->getTextureName(), "missing/b.png")
        << "a picture that cannot be found keeps its name";
    EXPECT_EQ(frameOf<engine::OpacityFrame>(*action, 8)->getValue(), 128);
    // Without "Value" a frame is fully opaque.
    EXPECT_EQ(frameOf<engine::OpacityFrame>(*action, 8, 1)->getValue(), 255);
    EXPECT_EQ(frameOf<engine::AnchorPointFrame>(*action, 9)->getValue(), engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(frameOf<engine::ZOrderFrame>(*action, 10)->getValue(), -3);

    using Type = engine::InnerActionFrame::InnerActionType;
    const auto* loop = frameOf<ZKInnerActionFrame>(*action, 11, 0);
    const auto* once = frameOf<ZKInnerActionFrame>(*action, 11, 1);
    const auto* single = frameOf<ZKInnerActionFrame>(*action, 11, 2);
    ASSERT_TRUE(loop && once && single);
    EXPECT_EQ(loop->getInnerActionType(), Type::kLoopAction);
    EXPECT_EQ(loop->getAnimationName(), "aniIdle");
    EXPECT_TRUE(loop->isEnterWithName());
    EXPECT_EQ(once->getInnerActionType(), Type::kNoLoopAction);
    // An inner action without a name gets this marker, which stands for the whole nested timeline
    // and not for a range called that.
    EXPECT_EQ(once->getAnimationName(), "-- ALL --");
    EXPECT_EQ(single->getInnerActionType(), Type::kSingleFrame);
    EXPECT_EQ(single->getSingleFrameIndex(), 9);

    ASSERT_TRUE(timelineOfTag(*action, 12));
    EXPECT_TRUE(timelineOfTag(*action, 12)->getFrames().empty());
    EXPECT_TRUE(timelineOfTag(*action, 14)->getFrames().empty());
    // Tags 12, 13 and 14 are all skipped, yet the reader gathers them into a single line.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("not known") != std::string::npos; }),
              1)
        << "one line for all timelines skipped";
    // Skipped timelines are counted by property: tag 14 has none and counts under the empty name,
    // 12 and 13 share "BlendFunc".
    EXPECT_TRUE(log.contains(R"(not known skipped, by timelines: "" (1), "BlendFunc" (2))"));
}

TEST_F(TimelineReader, TweenFlagsAndEasingFromEitherPlaceOfThePoints) {
    test::LogLines log;
    // The frames differ only in their tween keys, and "FrameIndex" equals the position in the
    // list, so index 3 below is also frame 3.
    engine::RefPtr<ZKActionTimeline> action = readTimeline(content(R"(
        "Duration": 10, "Timelines": [{"ActionTag": 1, "Property": "Position", "Frames": [
            {"FrameIndex": 0, "Tween": false},
            {"FrameIndex": 1, "EasingData": {"Type": 26}},
            {"FrameIndex": 2, "EasingData": {"Type": -1, "Points": [{"X": 0.1, "Y": 0.2}, {"X": 0.3, "Y": 0.4}]}},
            {"FrameIndex": 3, "EasingData": {"Type": -1}, "Points": [{"X": 0.5, "Y": 0.6}]},
            {"FrameIndex": 4, "EasingData": {"Type": 99}},
            {"FrameIndex": 5}]}])"));
    ASSERT_TRUE(action);
    const auto* plain = frameOf<engine::Frame>(*action, 1, 0);
    EXPECT_FALSE(plain->isTween());
    EXPECT_EQ(plain->getTweenType(), engine::TweenType::kLinear);
    // Tweening is on unless "Tween" says false; this frame has no such key.
    EXPECT_TRUE(frameOf<engine::Frame>(*action, 1, 1)->isTween());
    EXPECT_EQ(frameOf<engine::Frame>(*action, 1, 1)->getTweenType(), engine::TweenType::kBackEaseOut);
    EXPECT_EQ(frameOf<engine::Frame>(*action, 1, 2)->getTweenType(), engine::TweenType::kCustomEasing);
    // Points are flattened to x, y, x, y in file order.
    EXPECT_EQ(frameOf<engine::Frame>(*action, 1, 2)->getEasingParams(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // Here "Points" sits beside "EasingData" in the frame instead of inside it, and is read just
    // the same.
    EXPECT_EQ(frameOf<engine::Frame>(*action, 1, 3)->getEasingParams(), (std::vector<float>{0.5f, 0.6f}));
    // An unknown type falls back to linear, and the log line names both the type and the frame.
    EXPECT_EQ(frameOf<engine::Frame>(*action, 1, 4)->getTweenType(), engine::TweenType::kLinear);
    EXPECT_TRUE(log.contains("tween type 99 at frame 4 is not known"));
    EXPECT_TRUE(frameOf<engine::Frame>(*action, 1, 5)->getEasingParams().empty());
}

TEST_F(TimelineReader, NoFramesMeansNoTimeline) {
    // In turn: a duration of 0 despite a timeline being listed, no duration, no "Animation"
    // object, an empty document, and a duration given as a string, which is not converted to a
    // number.
    for (const std::string& text :
         {content(R"("Duration": 0, "Timelines": [{"ActionTag": 1, "Property": "Position", "Frames": [{}]}])"),
          content(R"("Speed": 2)"), std::string(R"({"AnimationList": []})"), std::string("{}"),
          content(R"("Duration": "60")")}) {
        test::LogLines quiet;
        EXPECT_EQ(readTimeline(text), nullptr) << text;
    }
    // A positive duration alone is enough for a timeline: "Timelines" is missing here and
    // content() supplies an empty range list.
    auto noLists = readTimeline(content(R"("Duration": 5)"));
    ASSERT_TRUE(noLists) << "ranges and timelines are optional";
    EXPECT_TRUE(noLists->getTimelines().empty());
    EXPECT_TRUE(noLists->getAnimationInfos().empty());
}

TEST_F(TimelineReader, RangesKeepTheFirstOfANameAndLastTheirFramesAtTheFileSpeed) {
    // `seconds` is the length of 30 frames at the given speed: 30 / 60 / 1 = 0.5 and 30 / 60 / 2 =
    // 0.25. The expectations below are multiples of it.
    for (auto [speed, seconds] : {std::pair{"1", 0.5f}, {"2", 0.25f}}) {
        engine::RefPtr<ZKActionTimeline> action = readTimeline(
            content(std::string(R"("Duration": 90, "Speed": )") + speed,
                    R"([{"Name": "aniShow", "StartIndex": 0, "EndIndex": 30},
                        {"Name": "aniShow", "StartIndex": 40, "EndIndex": 90},
                        {"Name": "aniClose", "StartIndex": 30, "EndIndex": 90}])"));
        ASSERT_TRUE(action);
        // The first "aniShow" spans 30 frames; had the second one (40 to 90) won, speed 1 would
        // give 50 / 60, about 0.83 s.
        EXPECT_FLOAT_EQ(action->getAnimationDuration("aniShow"), seconds) << speed;
        // Frames 30 to 90 are 60 frames, twice the base length.
        EXPECT_FLOAT_EQ(action->getAnimationDuration("aniClose"), 2 * seconds) << speed;
        // Null and the empty name both select all 90 frames, three times the base length.
        EXPECT_FLOAT_EQ(action->getAnimationDuration(nullptr), 3 * seconds) << "the whole timeline";
        EXPECT_FLOAT_EQ(action->getAnimationDuration(""), 3 * seconds);
        // An unknown name has duration 0 and does not fall back to the whole timeline.
        EXPECT_FLOAT_EQ(action->getAnimationDuration("aniNone"), 0);
        EXPECT_EQ(action->getAnimationInfo("aniShow")->startIndex, 0);
    }
}

}  // namespace
