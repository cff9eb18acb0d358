// PropertyFrames.h — the frame kinds that set one property of their node: visibility, position,
// scale, rotation skew, anchor point, local z-order, colour and opacity. Values in the node's
// own units (points, degrees, 0..255). Layout readers create them; timelines apply them.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/timeline/ValueFrame.h"

#include <cstdint>

namespace engine {

class Node;

class VisibleFrame : public ValueFrame<VisibleFrame, bool, false> {
public:
    VisibleFrame() : ValueFrame(true) {}
    static void show(Node& node, const bool& visible);
};

class PositionFrame : public ValueFrame<PositionFrame, Vec2, true> {
public:
    static void show(Node& node, const Vec2& position);
};

// x and y scale.
class ScaleFrame : public ValueFrame<ScaleFrame, Vec2, true> {
public:
    ScaleFrame() : ValueFrame(Vec2{1, 1}) {}
    static void show(Node& node, const Vec2& scale);
};

// Rotation skew x and y, in degrees.
class RotationSkewFrame : public ValueFrame<RotationSkewFrame, Vec2, true> {
public:
    static void show(Node& node, const Vec2& skew);
};

class AnchorPointFrame : public ValueFrame<AnchorPointFrame, Vec2, true> {
public:
    static void show(Node& node, const Vec2& anchor);
};

// Local z-order; held, and set only when it differs (a change resorts the parent's children).
class ZOrderFrame : public ValueFrame<ZOrderFrame, int, false> {
public:
    static void show(Node& node, const int& zOrder);
};

class ColorFrame : public ValueFrame<ColorFrame, Color3B, true> {
public:
    static void show(Node& node, const Color3B& color);
};

class OpacityFrame : public ValueFrame<OpacityFrame, std::uint8_t, true> {
public:
    OpacityFrame() : ValueFrame(std::uint8_t{255}) {}
    static void show(Node& node, const std::uint8_t& opacity);
};

}  // namespace engine
