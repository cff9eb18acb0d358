// TweenFunction.h — the easing curves: Penner's equations over normalised time, the rate and
// bezier curves, and the table by tween-type number that the layout timeline's frames use.
// Called by the easing actions and by the timeline every frame; pure functions.
#pragma once

#include <span>

namespace engine {

// The numbers are the ones layout files store for a frame's easing.
enum class TweenType : int {
    kCustomEasing = -1,  // cubic bezier through the frame's easing points
    kLinear = 0,
    kSineEaseIn, kSineEaseOut, kSineEaseInOut,
    kQuadEaseIn, kQuadEaseOut, kQuadEaseInOut,
    kCubicEaseIn, kCubicEaseOut, kCubicEaseInOut,
    kQuartEaseIn, kQuartEaseOut, kQuartEaseInOut,
    kQuintEaseIn, kQuintEaseOut, kQuintEaseInOut,
    kExpoEaseIn, kExpoEaseOut, kExpoEaseInOut,
    kCircEaseIn, kCircEaseOut, kCircEaseInOut,
    kElasticEaseIn, kElasticEaseOut, kElasticEaseInOut,
    kBackEaseIn, kBackEaseOut, kBackEaseInOut,
    kBounceEaseIn, kBounceEaseOut, kBounceEaseInOut,
};

namespace tween {

constexpr float kDefaultElasticPeriod = 0.3f;

// `time` runs from 0 to 1; so does the result, apart from the overshoot of back and elastic.
float ease(TweenType type, float time);
float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);
// One coordinate of a cubic bezier with control values a..d at parameter t.
float bezierAt(float a, float b, float c, float d, float t);
// The curve y(x) drawn by the cubic bezier through the points (x0 y0 x1 y1 x2 y2 x3 y3), as the
// layout editor's curve editor shows it, at x = time.
float customEase(float time, std::span<const float, 8> points);

}  // namespace tween

// The timeline's entry: the curve for a frame's tween type. Elastic types take their period from
// easingParams[0] when it is positive; the custom type needs eight values (four points) and is
// linear without them. Unknown types are linear.
float tweenTo(float time, TweenType type, std::span<const float> easingParams = {});

}  // namespace engine
