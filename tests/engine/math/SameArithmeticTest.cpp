// SameArithmeticTest.cpp — the engine's geometry rounds every product before adding it, on every
// processor. arm64 has a fused multiply-add, and GCC fuses a * b + c into it unless told not to;
// the last bits it changes move sprites by a hair and, through animations, change later pixels.
// Natively this file is built with the x86-64 fused instruction allowed too, so dropping the
// project's -ffp-contract=off fails here as well.
#include "engine/math/AffineTransform.h"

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
        {"transform of a vector", AffineTransform{q, 0, one, 1, 0, 0}.applyToVector(Vec2{q, -one}).x},
        {"composed transforms", (AffineTransform{q, 0, one, 1, 0, 0} * AffineTransform{q, -one, 0, 1, 0, 0}).a},
        {"dot product, first", Vec2{q, one}.dot(Vec2{q, -one})},
        {"dot product, second", Vec2{one, q}.dot(Vec2{-one, q})},
        {"cross product", Vec2{q, one}.cross(Vec2{one, q})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, rounded) << c.what << ": " << std::hexfloat << c.value;
}

}  // namespace
