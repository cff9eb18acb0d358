// SameArithmeticTest.cpp — the engine's arithmetic gives the same bits on every processor.
// arm64 has a fused multiply-add, and GCC fuses a * b + c into it unless told not to; natively
// this file is built with the x86-64 fused instruction allowed too, so dropping the project's
// -ffp-contract=off fails here as well. The C library's float inverse trigonometry rounds some
// results one way on x86-64 and the other on arm64; the table holds inputs of both kinds.
// The last bits either changes move sprites and bones by a hair and, through animations, pixels.
#include "engine/math/AffineTransform.h"
#include "engine/math/Trigonometry.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Vec2;

// 1 + 2^-12: its square, 1 + 2^-11 + 2^-24, rounds to 1 + 2^-11 (a tie, to even), so a rounded
// square minus 1 is 2^-11 and a fused one 2^-11 + 2^-24.
volatile float q = 0x1.001p0f, one = 1;

TEST(SameArithmetic, ProductsAreRoundedBeforeTheyAreAdded) {
    const float rounded = 0x1p-11f;
    // Both orders of each sum, since a compiler may fuse either product with the other term.
    const struct {
        const char* what;
        float value;
    } cases[] = {
        {"transform, first product", AffineTransform{q, 0, one, 1, 0, 0}.apply(Vec2{q, -one}).x},
        {"transform, second product", AffineTransform{one, 0, q, 1, 0, 0}.apply(Vec2{-one, q}).x},
        {"composed transforms", (AffineTransform{q, 0, one, 1, 0, 0} * AffineTransform{q, -one, 0, 1, 0, 0}).a},
        {"dot product, first", Vec2{q, one}.dot(Vec2{q, -one})},
        {"dot product, second", Vec2{one, q}.dot(Vec2{-one, q})},
        {"cross product", Vec2{q, one}.cross(Vec2{one, q})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, rounded) << c.what << ": " << std::hexfloat << c.value;
}

// Read at run time, so the compiler cannot work the result out with its own exact arithmetic.
float atRunTime(float v) {
    volatile float held = v;
    return held;
}

TEST(SameArithmetic, InverseTrigonometryRoundsAlikeOnEveryProcessor) {
    // The first input of each pair is one that x86-64's float function rounds the other way, the
    // second one that arm64's does.
    const struct {
        const char* what;
        float value, expected;
    } cases[] = {
        {"atan2", engine::atan2(atRunTime(-0x1.00d7e4p+2f), 1.3f), -0x1.41ed7ap+0f},
        {"atan2", engine::atan2(atRunTime(-0x1.00b6dcp+2f), 1.3f), -0x1.41e3d2p+0f},
        {"atan", engine::atan(atRunTime(-0x1.001b3cp+1f)), -0x1.1b78fep+0f},
        {"atan", engine::atan(atRunTime(-0x1.00a9e8p+2f)), -0x1.5390aap+0f},
        {"acos", engine::acos(atRunTime(-0x1.000e8cp-1f)), 0x1.0c1956p+1f},
        {"acos", engine::acos(atRunTime(-0x1.00355ap-1f)), 0x1.0c248ap+1f},
        {"tan", engine::tan(atRunTime(-0x1.00041p+1f)), 0x1.1797fp+1f},
        {"tan", engine::tan(atRunTime(-0x1.003f4p+0f)), -0x1.8f8b44p+0f},
        {"vector angle", Vec2{1.3f, atRunTime(-0x1.00d7e4p+2f)}.angle(), -0x1.41ed7ap+0f},
        {"vector angle", Vec2{1.3f, atRunTime(-0x1.00b6dcp+2f)}.angle(), -0x1.41e3d2p+0f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.what << ": " << std::hexfloat << c.value;
}

}  // namespace
