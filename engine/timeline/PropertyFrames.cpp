// PropertyFrames.cpp — how each property frame sets its node, and the blends of byte values.
#include "engine/timeline/PropertyFrames.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace frame_values {

// Blends byte values and hands finished values to nodes. ValueFrame calls a kind's show with the
// stored value when a keyframe is applied, or with a mix of two keyframes while tweening, and
// nothing is remembered between calls. Clamping comes before the narrowing cast because overshoot
// would wrap: 200 to 255 at progress 1.2 gives 266, stored as 255 instead of 10.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float progress) {
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * progress;
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Channels are clamped independently, so one may sit at its limit while the others keep moving.
Color3B mix(Color3B from, Color3B to, float progress) {
    return {mix(from.r, to.r, progress), mix(from.g, to.g, progress), mix(from.b, to.b, progress)};
}

}  // namespace frame_values

void VisibleFrame::show(Node& node, const bool& visible) { node.setVisible(visible); }

void PositionFrame::show(Node& node, const Vec2& position) { node.setPosition(position); }

void ScaleFrame::show(Node& node, const Vec2& scale) {
    node.setScaleX(scale.x);
    node.setScaleY(scale.y);
}

void RotationSkewFrame::show(Node& node, const Vec2& skew) {
    node.setRotationSkewX(skew.x);
    node.setRotationSkewY(skew.y);
}

void AnchorPointFrame::show(Node& node, const Vec2& anchor) { node.setAnchorPoint(anchor); }

void ZOrderFrame::show(Node& node, const int& zOrder) {
    // Reapplying a held keyframe brings the same order again, as do neighbouring keyframes with
    // equal values.
    if (node.getLocalZOrder() != zOrder) node.setLocalZOrder(zOrder);
}

void ColorFrame::show(Node& node, const Color3B& color) { node.setColor(color); }

void OpacityFrame::show(Node& node, const std::uint8_t& opacity) { node.setOpacity(opacity); }

}  // namespace engine
