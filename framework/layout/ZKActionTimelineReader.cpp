// ZKActionTimelineReader.cpp — the timeline section of version-2 layout files: named ranges,
// timelines and every frame kind with its values, tween flag and easing.
#include "framework/layout/ZKActionTimeline.h"

#include "engine/io/FileUtils.h"
#include "engine/timeline/EventFrame.h"
#include "engine/timeline/PropertyFrames.h"
#include "engine/timeline/TextureFrame.h"
#include "engine/timeline/Timeline.h"
#include "framework/layout/ZKInnerActionFrame.h"
#include "framework/layout/ZKLayerJson2x.h"
#include "framework/platform/ZKLog.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using FrameReader = engine::Frame* (*)(const JsonValue*);

// A reader sets only the kind's own value. The frame index, tween flag and easing are the same for
// every kind and are filled in by readTimeline afterwards, so a new kind needs one read function
// and one table row.
struct PropertyReader {
    std::string_view property;
    FrameReader read;
};

// Compared exactly, as the editor writes them.
constexpr PropertyReader kFrameReaders[] = {
    {"VisibleForFrame", ZKActionTimeline::readVisibleFrame},
    {"Position", ZKActionTimeline::readPositionFrame},
    {"Scale", ZKActionTimeline::readScaleFrame},
    {"RotationSkew", ZKActionTimeline::readRotationSkewFrame},
    {"CColor", ZKActionTimeline::readColorFrame},
    {"FrameEvent", ZKActionTimeline::readEventFrame},
    {"FileData", ZKActionTimeline::readTextureFrame},
    {"Alpha", ZKActionTimeline::readAlphaFrame},
    {"AnchorPoint", ZKActionTimeline::readAnchorPointFrame},
    {"ZOrder", ZKActionTimeline::readZOrderFrame},
    {"ActionValue", ZKActionTimeline::readInnerActionFrame},
};

// Null means that no reader exists for the property; readTimeline then reports the frames instead
// of failing the whole file.
FrameReader frameReaderFor(std::string_view property) {
    for (const PropertyReader& reader : kFrameReaders)
        if (reader.property == property) return reader.read;
    return nullptr;
}

// The coordinates lie directly in the frame object. Each is cut to two decimals and a missing one
// reads as 0, for scale frames too: {"X": 2.567} gives (2.56, 0).
engine::Vec2 pointOf(const JsonValue* object) {
    return {Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0)};
}

// `Kind` is named by the caller and `Value` is deduced. `Kind` must derive from engine::Frame and
// offer a static create() and a setValue() that takes the value.
template <class Kind, class Value>
engine::Frame* valueFrame(const Value& value) {
    Kind* frame = Kind::create();
    frame->setValue(value);
    return frame;
}

// Bounds for the check in readFrameEasingData, which accepts every integer between them. The enum
// must therefore stay without gaps in this range, and a type added outside it would be read as
// linear until these constants move.
constexpr int kFirstTweenType = static_cast<int>(engine::TweenType::kCustomEasing);
constexpr int kLastTweenType = static_cast<int>(engine::TweenType::kBounceEaseInOut);

}  // namespace

// Returns null when there is nothing to play, so callers must check. A missing "Animation" needs
// no test of its own: the getters treat null as an object without members, "Duration" falls back
// to 0 and the check below ends the read. A fraction such as 0.9 is truncated to 0 and ends it
// too.
ZKActionTimeline* ZKActionTimeline::createActionTimeline(const JsonValue* content) {
    const JsonValue* animation = Json_getItem(content, "Animation");
    int duration = Json_getInt(animation, "Duration", 0);
    if (duration < 1) return nullptr;
    ZKActionTimeline* timeline = create();
    timeline->setDuration(duration);
    timeline->setTimeSpeed(Json_getFloat(animation, "Speed", 1));

    const JsonValue* ranges = Json_getItem(content, "AnimationList");
    // A missing list has size 0, so a file without named ranges still yields a playable timeline.
    for (std::size_t i = 0; i < Json_getSize(ranges); ++i) {
        const JsonValue* range = Json_getItemAt(ranges, i);
        engine::AnimationInfo info{Json_getString(range, "Name", ""), Json_getInt(range, "StartIndex", 0),
                                   Json_getInt(range, "EndIndex", 0)};
        // A later range of a name already taken is ignored, as the editor plays the first.
        if (!timeline->isAnimationInfoExists(info.name)) timeline->addAnimationInfo(info);
    }

    // Editors of other versions name every timeline's property differently: one line for them all.
    std::map<std::string, int> unknown;
    // A timeline that is not an object comes back null and is left out; the others are still
    // added.
    const JsonValue* timelines = Json_getItem(animation, "Timelines");
    for (std::size_t i = 0; i < Json_getSize(timelines); ++i)
        if (engine::Timeline* read = readTimeline(Json_getItemAt(timelines, i), &unknown))
            timeline->addTimeline(read);
    // The numbers count timelines, not frames, and the map sorts by name. Three timelines of "Foo"
    // and one of "Bar", each with frames, give one log line ending in "Bar" (1), "Foo" (3).
    if (!unknown.empty()) {
        std::string properties;
        for (const auto& [property, count] : unknown)
            properties += (properties.empty() ? "\"" : ", \"") + property + "\" (" + std::to_string(count) + ")";
        ZKLog("createActionTimeline", "frames of properties not known skipped, by timelines: %s", properties.c_str());
    }
    return timeline;
}

// Null only when `object` is not an object. An unknown property still returns a timeline, with its
// tag but without frames, and createActionTimeline adds it like the others. `unknownProperties`
// may be null; the skipped property is then logged at once instead of being counted for the
// caller.
engine::Timeline* ZKActionTimeline::readTimeline(const JsonValue* object,
                                                 std::map<std::string, int>* unknownProperties) {
    if (!object || !object->IsObject()) {
        ZKLog("readTimeline", "a timeline is not an object, skipped");
        return nullptr;
    }
    engine::Timeline* timeline = engine::Timeline::create();
    timeline->setActionTag(Json_getInt(object, "ActionTag", 0));
    const char* property = Json_getString(object, "Property", "");
    FrameReader read = frameReaderFor(property);
    const JsonValue* frames = Json_getItem(object, "Frames");
    if (!read) {
        // Nothing is lost when an unknown property has no frames, so this case is neither counted
        // nor logged.
        if (Json_getSize(frames) == 0) return timeline;
        if (unknownProperties)
            ++(*unknownProperties)[property];
        else
            ZKLog("readTimeline", "frames of property \"%s\" are not known, skipped", property);
        return timeline;
    }
    // Frames are added in file order; they are not sorted by "FrameIndex" here.
    for (std::size_t i = 0; i < Json_getSize(frames); ++i) {
        const JsonValue* frameObject = Json_getItemAt(frames, i);
        engine::Frame* frame = read(frameObject);
        if (!frame) continue;
        // The index has to be set before the easing is read, because readFrameEasingData names the
        // frame by getFrameIndex() in its log line.
        frame->setFrameIndex(Json_getInt(frameObject, "FrameIndex", 0));
        frame->setTween(Json_getBool(frameObject, "Tween", true));
        readFrameEasingData(frame, frameObject);
        timeline->addFrame(frame);
    }
    return timeline;
}

// Without "EasingData" the frame keeps the tween type it was created with, and points written
// beside it are not looked at either.
void ZKActionTimeline::readFrameEasingData(engine::Frame* frame, const JsonValue* object) {
    const JsonValue* easing = Json_getItem(object, "EasingData");
    if (!frame || !easing) return;
    int type = Json_getInt(easing, "Type", 0);
    // Checked while still an int, so that a number from the file outside the known types never
    // becomes a TweenType. Type 0 is linear, which is also what a missing "Type" gives.
    if (type < kFirstTweenType || type > kLastTweenType) {
        ZKLog("readFrameEasingData", "tween type %d at frame %d is not known, linear instead", type,
              frame->getFrameIndex());
        type = 0;
    }
    frame->setTweenType(static_cast<engine::TweenType>(type));
    // The editor writes the curve's points inside "EasingData"; older files beside it.
    const JsonValue* points = Json_getItem(easing, "Points");
    // The outer "Points" is used only when the inner one is absent. An inner "Points" that is not
    // an array still counts as present and ends the read without parameters.
    if (!points) points = Json_getItem(object, "Points");
    if (!points || !points->IsArray()) return;
    // Flattened to x, y pairs in file order: the points (0.2, 0) and (0.5, 1) become 0.2, 0, 0.5,
    // 1. This happens for every tween type that has points, not just the custom one.
    std::vector<float> params;
    for (std::size_t i = 0; i < Json_getSize(points); ++i) {
        const JsonValue* point = Json_getItemAt(points, i);
        params.push_back(Json_getFloat(point, "X", 0));
        params.push_back(Json_getFloat(point, "Y", 0));
    }
    frame->setEasingParams(std::move(params));
}

// A missing "Value" means visible, but a present one of another type, such as the string "True",
// reads as false through Json_getBool.
engine::Frame* ZKActionTimeline::readVisibleFrame(const JsonValue* object) {
    return valueFrame<engine::VisibleFrame>(Json_getBool(object, "Value", true));
}

engine::Frame* ZKActionTimeline::readPositionFrame(const JsonValue* object) {
    return valueFrame<engine::PositionFrame>(pointOf(object));
}

engine::Frame* ZKActionTimeline::readScaleFrame(const JsonValue* object) {
    return valueFrame<engine::ScaleFrame>(pointOf(object));
}

engine::Frame* ZKActionTimeline::readRotationSkewFrame(const JsonValue* object) {
    return valueFrame<engine::RotationSkewFrame>(pointOf(object));
}

// Unlike the point kinds, a colour sits one level down in its own "Color" object.
engine::Frame* ZKActionTimeline::readColorFrame(const JsonValue* object) {
    return valueFrame<engine::ColorFrame>(ZKLayerJson2x::parseJsonColor(Json_getItem(object, "Color")));
}

// Built by hand because an event frame takes its text through setEvent, which valueFrame does not
// call.
engine::Frame* ZKActionTimeline::readEventFrame(const JsonValue* object) {
    engine::EventFrame* frame = engine::EventFrame::create();
    frame->setEvent(Json_getString(object, "Value", ""));
    return frame;
}

engine::Frame* ZKActionTimeline::readTextureFrame(const JsonValue* object) {
    const JsonValue* file = Json_getItem(object, "TextureFile");
    engine::TextureFrame* frame = engine::TextureFrame::create();
    // Member names are matched without regard to case, but this value is compared exactly, so
    // "normal" does not take the file branch.
    if (std::strcmp(Json_getString(file, "Type", ""), "Normal") == 0) {
        const char* path = Json_getString(file, "Path", "");
        // A missing picture is logged by the file utilities; the frame keeps the name and logs again when shown.
        std::string fullPath = *path ? engine::FileUtils::getInstance()->fullPathForFilename(path) : "";
        frame->setTextureName(fullPath.empty() ? path : fullPath);
    } else {
        frame->setTextureName(Json_getString(file, "Plist", ""));
    }
    return frame;
}

// A missing "Value" reads as 255, fully opaque.
engine::Frame* ZKActionTimeline::readAlphaFrame(const JsonValue* object) {
    return valueFrame<engine::OpacityFrame>(static_cast<std::uint8_t>(Json_getInt(object, "Value", 255)));
}

engine::Frame* ZKActionTimeline::readAnchorPointFrame(const JsonValue* object) {
    return valueFrame<engine::AnchorPointFrame>(pointOf(object));
}

engine::Frame* ZKActionTimeline::readZOrderFrame(const JsonValue* object) {
    return valueFrame<engine::ZOrderFrame>(Json_getInt(object, "Value", 0));
}

// The span to play is given by name, so no start or end frame index is read here. A missing name
// selects the nested layout's whole animation. "SingleFrameIndex" is read for each type, although
// its name ties it to the single-frame one.
engine::Frame* ZKActionTimeline::readInnerActionFrame(const JsonValue* object) {
    using Type = engine::InnerActionFrame::InnerActionType;
    ZKInnerActionFrame* frame = ZKInnerActionFrame::create();
    std::string_view type = Json_getString(object, "InnerActionType", "");
    // Compared exactly; a missing or unknown word falls through to showing a single frame.
    frame->setInnerActionType(type == "LoopAction"     ? Type::kLoopAction
                              : type == "NoLoopAction" ? Type::kNoLoopAction
                                                       : Type::kSingleFrame);
    frame->setSingleFrameIndex(Json_getInt(object, "SingleFrameIndex", 0));
    frame->setEnterWithName(true);
    // The editor's spelling.
    frame->setAnimationName(
        Json_getString(object, "CurrentAniamtionName", engine::InnerActionFrame::kWholeAnimationName));
    return frame;
}
