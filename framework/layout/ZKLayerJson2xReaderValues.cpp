// ZKLayerJson2xReaderValues.cpp — the value objects the node readers take from version-2 layouts:
// points, scales, anchors, sizes (each to two decimals), colours, files, blend functions, text
// alignments.
#include "framework/layout/ZKLayerJson2x.h"

#include <cstring>

// Turns the small objects and words of a version-2 layout into engine values. The functions keep
// no state and do not depend on each other; each member has its own default, so a partly filled
// object still gives a complete value.
engine::Vec2 ZKLayerJson2x::parseJsonPosition(const JsonValue* object) {
    return {Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0)};
}

engine::Vec2 ZKLayerJson2x::parseJsonScale(const JsonValue* object) {
    return {Json_getFloatRound2(object, "ScaleX", 1), Json_getFloatRound2(object, "ScaleY", 1)};
}

// Shares the member names of a scale but defaults to 0 instead of 1: ScaleX 0.5 alone gives 0.5,
// 0.
engine::Vec2 ZKLayerJson2x::parseJsonAnchorPoint(const JsonValue* object) {
    return {Json_getFloatRound2(object, "ScaleX", 0), Json_getFloatRound2(object, "ScaleY", 0)};
}

// The flag tells a missing size from one of zero; both return 0, 0.
engine::Size ZKLayerJson2x::parseJsonSize(const JsonValue* object, bool* given) {
    if (given) *given = object != nullptr;
    return {Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0)};
}

std::string ZKLayerJson2x::parseJsonFilePath(const JsonValue* object) { return Json_getString(object, "Path", ""); }

engine::BlendFunc ZKLayerJson2x::parseJsonBlendFunc(const JsonValue* object) {
    return {static_cast<GLenum>(Json_getInt(object, "Src", 1)), static_cast<GLenum>(Json_getInt(object, "Dst", 771))};
}

// Null stands for a missing member. Any word other than HT_Center means right.
engine::TextHAlignment ZKLayerJson2x::parseJsonTextHAlignment(const char* value) {
    if (!value) return engine::TextHAlignment::LEFT;
    return std::strcmp(value, "HT_Center") == 0 ? engine::TextHAlignment::CENTER : engine::TextHAlignment::RIGHT;
}

// Same rule: missing is top, unknown words are bottom.
engine::TextVAlignment ZKLayerJson2x::parseJsonTextVAlignment(const char* value) {
    if (!value) return engine::TextVAlignment::TOP;
    return std::strcmp(value, "VT_Center") == 0 ? engine::TextVAlignment::CENTER : engine::TextVAlignment::BOTTOM;
}

// Channels wrap rather than clamp: 256 becomes 0.
engine::Color3B ZKLayerJson2x::parseJsonColor(const JsonValue* object) {
    auto channel = [object](const char* key) { return static_cast<uint8_t>(Json_getInt(object, key, 255) & 0xff); };
    return {channel("R"), channel("G"), channel("B")};
}
