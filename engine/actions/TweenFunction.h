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
    kSineEaseIn = 1,
    kSineEaseOut = 2,
    kSineEaseInOut = 3,
    kQuadEaseIn = 4,
    kQuadEaseOut = 5,
    kQuadEaseInOut = 6,
    kCubicEaseIn = 7,
    kCubicEaseOut = 8,
    kCubicEaseInOut = 9,
    kQuartEaseIn = 10,
    kQuartEaseOut = 11,
    kQuartEaseInOut = 12,
    kQuintEaseIn = 13,
    kQuintEaseOut = 14,
    kQuintEaseInOut = 15,
    kExpoEaseIn = 16,
    kExpoEaseOut = 17,
    kExpoEaseInOut = 18,
    kCircEaseIn = 19,
    kCircEaseOut = 20,
    kCircEaseInOut = 21,
    kElasticEaseIn = 22,
    kElasticEaseOut = 23,
    kElasticEaseInOut = 24,
    kBackEaseIn = 25,
    kBackEaseOut = 26,
    kBackEaseInOut = 27,
    kBounceEaseIn = 28,
    kBounceEaseOut = 29,
    kBounceEaseInOut = 30,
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
