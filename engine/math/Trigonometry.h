// Trigonometry.h — the float inverse functions and tangent, the same to the bit on every processor.
// glibc's atan2f, atanf, acosf and tanf take other paths on x86-64 than on arm64 and round some
// results the other way; its double functions agree there, and one rounding of their result gives
// the same float on both. Skeleton bone angles go through these on every frame.
#pragma once

#include <cmath>

namespace engine {

inline float atan2(float y, float x) { return static_cast<float>(std::atan2(double(y), double(x))); }
inline float atan(float v) { return static_cast<float>(std::atan(double(v))); }
inline float acos(float v) { return static_cast<float>(std::acos(double(v))); }
inline float tan(float v) { return static_cast<float>(std::tan(double(v))); }

}  // namespace engine
