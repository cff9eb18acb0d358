// TweenFunction.cpp — Penner's easing equations and the tween-type table.
#include "engine/actions/TweenFunction.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace tween {

namespace {

// Maps normalised time to eased progress with stateless functions, so the result depends on the
// arguments alone. Timeline frames enter through tweenTo, which handles the custom and elastic
// types itself because they take parameters, and hands other types to ease, a switch over the
// fixed curves. The piecewise in-out curves double time so that each half spans one unit, then
// scale the halves to meet at 0.5.
constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: with this value backEaseIn dips to about -0.1 near t =
// 0.42 before it rises.
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out curve is scaled by 0.5, which would halve the overshoot too; the larger
// factor keeps it at about 0.1.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Zero would divide by zero in the elastic formulas. NaN also fails the comparison, so it gets the
// default as well.
float checkedPeriod(float period) { return period > 0 ? period : kDefaultElasticPeriod; }

float sineEaseIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineEaseOut(float t) { return std::sin(t * kPi / 2); }
float sineEaseInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// The polynomial family: in = t^n, out mirrors it, in-out joins the two halves.
float powerIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float powerOut(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// For t = 0.75 and n = 2, doubling gives 1.5, powerOut(0.5, 2) is 0.75, and the result is 0.5 +
// 0.375 = 0.875.
float powerInOut(float t, int n) {
    t *= 2;
    if (t < 1) return 0.5f * powerIn(t, n);
    return 0.5f + 0.5f * powerOut(t - 1, n);
}

// The exponential never reaches 0: at t = 0 it would give 2^-10, about 0.001, so the start is
// returned exactly.
float expoEaseIn(float t) { return t == 0 ? 0 : std::exp2(10 * (t - 1)); }
float expoEaseOut(float t) { return t == 1 ? 1 : 1 - std::exp2(-10 * t); }
float expoEaseInOut(float t) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5f * std::exp2(10 * (t - 1));
    return 0.5f * (2 - std::exp2(-10 * (t - 1)));
}

// Needs t within 0..1: beyond 1 the root's argument turns negative and the result is NaN.
float circEaseIn(float t) { return 1 - std::sqrt(1 - t * t); }
float circEaseOut(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float circEaseInOut(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    // Shifts the second half to -1..0, so the root climbs from 0 to 1 and the result from 0.5 to
    // 1.
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}

float backEaseIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backEaseOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backEaseInOut(float t) {
    constexpr float s = kBackInOutOvershoot;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float bounceEaseOut(float t) {
    // This is 2.75 squared, so the first parabola reaches exactly 1 at t = 1 / 2.75. The later
    // arcs are the same parabola, moved sideways and raised so that they also meet at 1.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        // Centres the arc on its lowest point, 0.75. Its edges lie 0.5 / 2.75 away, where k * t *
        // t adds 0.25 and brings it back to 1.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
float bounceEaseIn(float t) { return 1 - bounceEaseOut(1 - t); }
float bounceEaseInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceEaseIn(t * 2);
    return 0.5f * bounceEaseOut(t * 2 - 1) + 0.5f;
}

}  // namespace

float easeIn(float time, float rate) { return std::pow(time, rate); }
// This is the inverse function of easeIn, not its mirror image as in powerOut: at time 0.25 with
// rate 2 it gives 0.5, where powerOut gives 0.4375.
float easeOut(float time, float rate) { return std::pow(time, 1 / rate); }
float easeInOut(float time, float rate) {
    time *= 2;
    if (time < 1) return 0.5f * std::pow(time, rate);
    return 1 - 0.5f * std::pow(2 - time, rate);
}

float elasticEaseIn(float time, float period) {
    // The decaying wave is not exactly 0 at the start, about -0.0005 with the default period, so
    // the ends are returned as they are.
    if (time == 0 || time == 1) return time;
    period = checkedPeriod(period);
    float t = time - 1;
    // The quarter-period shift puts the sine at -1 when t is 0, so the curve arrives at exactly 1.
    return -std::exp2(10 * t) * std::sin((t - period / 4) * 2 * kPi / period);
}

float elasticEaseOut(float time, float period) {
    if (time == 0 || time == 1) return time;
    period = checkedPeriod(period);
    return std::exp2(-10 * time) * std::sin((time - period / 4) * 2 * kPi / period) + 1;
}

float elasticEaseInOut(float time, float period) {
    if (time == 0 || time == 1) return time;
    period = checkedPeriod(period);
    float t = time * 2 - 1;
    float wave = std::sin((t - period / 4) * 2 * kPi / period);
    // At t = 0 the wave is -1, so both branches give 0.5 there and the halves join without a jump.
    if (t < 0) return -0.5f * std::exp2(10 * t) * wave;
    return 0.5f * std::exp2(-10 * t) * wave + 1;
}

float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

float customEase(float time, std::span<const float, 8> p) {
    // Find the curve parameter whose x is `time` by bisection (x runs from x0 to x3), then take y.
    float low = 0, high = 1;
    // If x falls from x0 to x3, the comparison below must flip, or the search would walk away from
    // the target.
    bool rising = p[6] >= p[0];
    // 32 halvings shrink the interval past float precision at a fixed cost. A time outside the x
    // range drives the search to the nearer end of the curve, giving roughly y0 or y3.
    for (int i = 0; i < 32; ++i) {
        float middle = (low + high) / 2;
        bool below = bezierAt(p[0], p[2], p[4], p[6], middle) < time;
        if (below == rising)
            low = middle;
        else
            high = middle;
    }
    return bezierAt(p[1], p[3], p[5], p[7], (low + high) / 2);
}

float ease(TweenType type, float t) {
    switch (type) {
        // No control points reach this function, so the custom type is linear here; tweenTo
        // evaluates the real curve.
        case TweenType::kCustomEasing:
        case TweenType::kLinear:
            return t;
        case TweenType::kSineEaseIn:
            return sineEaseIn(t);
        case TweenType::kSineEaseOut:
            return sineEaseOut(t);
        case TweenType::kSineEaseInOut:
            return sineEaseInOut(t);
        case TweenType::kQuadEaseIn:
            return powerIn(t, 2);
        case TweenType::kQuadEaseOut:
            return powerOut(t, 2);
        case TweenType::kQuadEaseInOut:
            return powerInOut(t, 2);
        case TweenType::kCubicEaseIn:
            return powerIn(t, 3);
        case TweenType::kCubicEaseOut:
            return powerOut(t, 3);
        case TweenType::kCubicEaseInOut:
            return powerInOut(t, 3);
        case TweenType::kQuartEaseIn:
            return powerIn(t, 4);
        case TweenType::kQuartEaseOut:
            return powerOut(t, 4);
        case TweenType::kQuartEaseInOut:
            return powerInOut(t, 4);
        case TweenType::kQuintEaseIn:
            return powerIn(t, 5);
        case TweenType::kQuintEaseOut:
            return powerOut(t, 5);
        case TweenType::kQuintEaseInOut:
            return powerInOut(t, 5);
        case TweenType::kExpoEaseIn:
            return expoEaseIn(t);
        case TweenType::kExpoEaseOut:
            return expoEaseOut(t);
        case TweenType::kExpoEaseInOut:
            return expoEaseInOut(t);
        case TweenType::kCircEaseIn:
            return circEaseIn(t);
        case TweenType::kCircEaseOut:
            return circEaseOut(t);
        case TweenType::kCircEaseInOut:
            return circEaseInOut(t);
        case TweenType::kElasticEaseIn:
            return elasticEaseIn(t, kDefaultElasticPeriod);
        case TweenType::kElasticEaseOut:
            return elasticEaseOut(t, kDefaultElasticPeriod);
        case TweenType::kElasticEaseInOut:
            return elasticEaseInOut(t, kDefaultElasticPeriod);
        case TweenType::kBackEaseIn:
            return backEaseIn(t);
        case TweenType::kBackEaseOut:
            return backEaseOut(t);
        case TweenType::kBackEaseInOut:
            return backEaseInOut(t);
        case TweenType::kBounceEaseIn:
            return bounceEaseIn(t);
        case TweenType::kBounceEaseOut:
            return bounceEaseOut(t);
        case TweenType::kBounceEaseInOut:
            return bounceEaseInOut(t);
    }
    // An enum can hold any int cast to it, so an unlisted number falls out of the switch and is
    // treated as linear.
    return t;  // a number no type has
}

}  // namespace tween

float tweenTo(float time, TweenType type, std::span<const float> easingParams) {
    switch (type) {
        case TweenType::kCustomEasing:
            // first<8>() requires at least eight values, so this check must come before it; values
            // past the eighth are ignored.
            if (easingParams.size() < 8) return time;
            return tween::customEase(time, easingParams.first<8>());
        case TweenType::kElasticEaseIn:
        case TweenType::kElasticEaseOut:
        case TweenType::kElasticEaseInOut: {
            // The period is passed on unchecked, since the elastic functions replace a
            // non-positive one with the default.
            float period = easingParams.empty() ? tween::kDefaultElasticPeriod : easingParams[0];
            if (type == TweenType::kElasticEaseIn) return tween::elasticEaseIn(time, period);
            if (type == TweenType::kElasticEaseOut) return tween::elasticEaseOut(time, period);
            return tween::elasticEaseInOut(time, period);
        }
        default:
            return tween::ease(type, time);
    }
}

}  // namespace engine
