// MathUtil.h — degree trigonometry and angle wrapping shared by bones, constraints and timelines.
#pragma once

#include "engine/math/Trigonometry.h"

#include <cmath>

namespace skeletal {

inline constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;
inline constexpr float kRadiansToDegrees = 180.f / 3.14159265358979323846f;

inline float cosDegrees(float degrees) { return std::cos(degrees * kDegreesToRadians); }
inline float sinDegrees(float degrees) { return std::sin(degrees * kDegreesToRadians); }
inline float atan2Degrees(float y, float x) { return engine::atan2(y, x) * kRadiansToDegrees; }

// The same angle in [-180, 180).
inline float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    return degrees - 360.f * std::floor((degrees + 180.f) / 360.f);
}

}  // namespace skeletal
