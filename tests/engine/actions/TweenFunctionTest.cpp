// TweenFunctionTest.cpp — the easing curves at their ends and middle, the tween-type table and
// the curves with parameters.
#include "engine/actions/TweenFunction.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

TEST(TweenFunction, EveryTweenTypeAtStartMiddleAndEnd) {
    struct Case {
        TweenType type;
        // The curve's value at 0.5; the ends need no column because every curve runs from 0 to 1.
        float middle;
    };
    // Some of the middles by hand: sine in is 1 - cos(45°) = 0.29289, circle in 1 - sqrt(0.75) =
    // 0.13397, exponential in 2^-5 = 0.03125. Each in-out curve passes through 0.5 by symmetry.
    // The elastic and back curves leave the range 0..1, so results may not be clamped.
    const Case cases[] = {
        {TweenType::kLinear, 0.5f},
        {TweenType::kSineEaseIn, 0.29289322f},
        {TweenType::kSineEaseOut, 0.70710678f},
        {TweenType::kSineEaseInOut, 0.5f},
        {TweenType::kQuadEaseIn, 0.25f},
        {TweenType::kQuadEaseOut, 0.75f},
        {TweenType::kQuadEaseInOut, 0.5f},
        {TweenType::kCubicEaseIn, 0.125f},
        {TweenType::kCubicEaseOut, 0.875f},
        {TweenType::kCubicEaseInOut, 0.5f},
        {TweenType::kQuartEaseIn, 0.0625f},
        {TweenType::kQuartEaseOut, 0.9375f},
        {TweenType::kQuartEaseInOut, 0.5f},
        {TweenType::kQuintEaseIn, 0.03125f},
        {TweenType::kQuintEaseOut, 0.96875f},
        {TweenType::kQuintEaseInOut, 0.5f},
        {TweenType::kExpoEaseIn, 0.03125f},
        {TweenType::kExpoEaseOut, 0.96875f},
        {TweenType::kExpoEaseInOut, 0.5f},
        {TweenType::kCircEaseIn, 0.13397460f},
        {TweenType::kCircEaseOut, 0.86602540f},
        {TweenType::kCircEaseInOut, 0.5f},
        {TweenType::kElasticEaseIn, -0.015625f},
        {TweenType::kElasticEaseOut, 1.015625f},
        {TweenType::kElasticEaseInOut, 0.5f},
        {TweenType::kBackEaseIn, -0.0876975f},
        {TweenType::kBackEaseOut, 1.0876975f},
        {TweenType::kBackEaseInOut, 0.5f},
        {TweenType::kBounceEaseIn, 0.234375f},
        {TweenType::kBounceEaseOut, 0.765625f},
        {TweenType::kBounceEaseInOut, 0.5f},
    };
    for (const Case& c : cases) {
        // The number names the row in a failure message.
        int number = static_cast<int>(c.type);
        EXPECT_NEAR(tweenTo(0, c.type), 0, 1e-6) << number;
        EXPECT_NEAR(tweenTo(0.5f, c.type), c.middle, 1e-5) << number;
        EXPECT_NEAR(tweenTo(1, c.type), 1, 1e-6) << number;
    }
}

TEST(TweenFunction, InAndOutCurvesMirrorEachOther) {
    // Relies on the order of the enum: from sine to bounce the types stand in groups of three, in,
    // out, in-out. A type put between them would pair the wrong curves here.
    for (int in = static_cast<int>(TweenType::kSineEaseIn); in <= static_cast<int>(TweenType::kBounceEaseIn);
         in += 3) {
        auto inType = static_cast<TweenType>(in), outType = static_cast<TweenType>(in + 1);
        // Turning the in curve by half a turn gives the out curve. For the quadratic pair at 0.3:
        // 1 - 0.7 * 0.7 = 0.51, the same as 1 - (1 - 0.3)^2.
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(tweenTo(t, outType), 1 - tweenTo(1 - t, inType), 1e-5) << in << " at " << t;
    }
}

TEST(TweenFunction, UnknownTypesAreLinear) {
    // A number that names no curve gives the time back unchanged, so such a tween still moves
    // evenly from start to end.
    for (int number : {31, 1000, -2})
        EXPECT_FLOAT_EQ(tweenTo(0.3f, static_cast<TweenType>(number)), 0.3f) << number;
}

TEST(TweenFunction, CustomEasingFollowsTheCurveThroughItsPoints) {
    // Eight floats are four points as x, y pairs. Points evenly spaced on the diagonal give a
    // curve that returns its input.
    const std::array<float, 8> straight = {0, 0, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3, 1, 1};
    const std::array<float, 8> easeInOut = {0, 0, 0.5f, 0, 0.5f, 1, 1, 1};
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(tweenTo(t, TweenType::kCustomEasing, straight), t, 1e-5) << t;
    EXPECT_NEAR(tweenTo(0.5f, TweenType::kCustomEasing, easeInOut), 0.5f, 1e-5);  // symmetric
    // The inner points pull the curve flat at both ends, so it lags behind the time before the
    // middle and leads it after.
    EXPECT_LT(tweenTo(0.2f, TweenType::kCustomEasing, easeInOut), 0.2f);
    EXPECT_GT(tweenTo(0.8f, TweenType::kCustomEasing, easeInOut), 0.8f);
    // Without its four points the custom curve is linear.
    const std::array<float, 2> tooFew = {0.5f, 0.5f};
    EXPECT_FLOAT_EQ(tweenTo(0.3f, TweenType::kCustomEasing, tooFew), 0.3f);
}

TEST(TweenFunction, ElasticPeriodComesFromTheFirstParameterWhenPositive) {
    const float period = 0.45f;
    const float zero = 0;
    // The parameters are passed as a pointer and a count, so the period has to be a named variable
    // that lives through the call.
    EXPECT_FLOAT_EQ(tweenTo(0.3f, TweenType::kElasticEaseOut, {&period, 1}),
                    tween::elasticEaseOut(0.3f, 0.45f));
    // A period of 0 would mean a division by zero in the sine, so it counts as not given and the
    // default is used.
    EXPECT_FLOAT_EQ(tweenTo(0.3f, TweenType::kElasticEaseOut, {&zero, 1}),
                    tweenTo(0.3f, TweenType::kElasticEaseOut));
    // Shows that 0.45 is not the default; otherwise the first check would pass even if the
    // parameter were ignored.
    EXPECT_NE(tween::elasticEaseOut(0.3f, 0.45f), tweenTo(0.3f, TweenType::kElasticEaseOut));
}

TEST(TweenFunction, RateCurves) {
    // The in-out curve applies the rate to each half: at 0.25 it is 0.5 * 0.5^2 = 0.125, and at
    // 0.75 it is 1 - 0.125 = 0.875. The out curve uses the inverse power: 0.25^(1/2) = 0.5.
    EXPECT_FLOAT_EQ(tween::easeIn(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(tween::easeOut(0.25f, 2), 0.5f);
    EXPECT_FLOAT_EQ(tween::easeInOut(0.25f, 2), 0.125f);
    EXPECT_FLOAT_EQ(tween::easeInOut(0.75f, 2), 0.875f);
    for (float t : {0.2f, 0.6f}) {  // rate 1 is linear
        EXPECT_FLOAT_EQ(tween::easeIn(t, 1), t);
        EXPECT_FLOAT_EQ(tween::easeOut(t, 1), t);
        EXPECT_NEAR(tween::easeInOut(t, 1), t, 1e-6);
    }
}

}  // namespace
}  // namespace engine
