// The geometry of clipping: convex parts of concave polygons cover exactly the polygon, and
// triangles cut to a square keep their UVs where they were.
#include "skeletal/PolygonClipping.h"
#include "skeletal/Skeleton.h"
#include "skeletal/SkeletonClipping.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace skeletal;

namespace {

// Shoelace sum, and signed: counterclockwise corners give a positive area and clockwise ones a
// negative one. The square (0, 0), (10, 0), (10, 10), (0, 10) sums to 200 and gives 100; walked
// the other way it gives -100. Callers that only want the size take the absolute value.
float area(const std::vector<float>& polygon) {
    float sum = 0;
    std::size_t n = polygon.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        sum += polygon[2 * i] * polygon[2 * j + 1] - polygon[2 * j] * polygon[2 * i + 1];
    }
    return sum / 2;
}

// Takes each corner with the two after it, wrapping at the end, and wants a left turn: the cross
// product of the vectors to the second and third corner must not be negative. The small tolerance
// lets corners in one line pass.
bool convexCounterClockwise(const std::vector<float>& p) {
    std::size_t n = p.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n, k = (i + 2) % n;
        float cross = (p[2 * j] - p[2 * i]) * (p[2 * k + 1] - p[2 * i + 1]) -
                      (p[2 * j + 1] - p[2 * i + 1]) * (p[2 * k] - p[2 * i]);
        if (cross < -1e-4f) return false;
    }
    return true;
}

}  // namespace

TEST(PolygonClipping, ConvexPartsCoverTheWholePolygonInEitherWinding) {
    struct Case {
        const char* name;
        std::vector<float> polygon;
        std::size_t maxParts;
    } cases[] = {
        {"square", {0, 0, 10, 0, 10, 10, 0, 10}, 1},
        {"square clockwise", {0, 0, 0, 10, 10, 10, 10, 0}, 1},
        {"L", {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20}, 2},
        {"U", {0, 0, 30, 0, 30, 20, 20, 20, 20, 10, 10, 10, 10, 20, 0, 20}, 3},
        {"star", {0, 10, 3, 3, 10, 0, 3, -3, 0, -10, -3, -3, -10, 0, -3, 3}, 5},
    };
    // The three buffers are handed to every call again, so the cases also exercise reuse. Only the
    // first count entries of parts are read, as count is what the call reports for this polygon.
    std::vector<float> scratch;
    std::vector<int> indices;
    std::vector<std::vector<float>> parts;
    for (const Case& c : cases) {
        std::size_t count = decomposeConvex(c.polygon.data(), c.polygon.size() / 2, scratch, indices, parts);
        EXPECT_GE(count, 1u) << c.name;
        // An upper bound, not an exact number: another choice of cuts may pass as long as it needs
        // no more parts.
        EXPECT_LE(count, c.maxParts) << c.name;
        float total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(convexCounterClockwise(parts[i])) << c.name << " part " << i;
            total += area(parts[i]);
        }
        // Every part must be counterclockwise, so the parts add up to a positive area, while the
        // input may be clockwise: the star's own area comes out as -120 and is compared as 120.
        EXPECT_NEAR(total, std::fabs(area(c.polygon)), 1e-3f) << c.name;
    }
    // Only the first two corners of the square are passed, which enclose nothing, so no part may
    // come back.
    EXPECT_EQ(decomposeConvex(cases[0].polygon.data(), 2, scratch, indices, parts), 0u) << "two points";
}

TEST(PolygonClipping, TrianglesCutToASquareKeepTheirUVsInPlace) {
    // A clipping square from (0, 0) to (10, 10) on the root; a triangle reaching past its right side.
    auto loaded = skeletal::testing::loadSkeleton(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"}],
      "skins": {"default": {"clip": {"clip": {"type": "clipping", "vertexCount": 4,
                                              "vertices": [0, 0, 10, 0, 10, 10, 0, 10]}}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    // The root has no offset, so once the world transform is computed the clip vertices stand in
    // the world as written, in the same coordinates as the positions below.
    skeleton.updateWorldTransform();
    const Slot& slot = *skeleton.findSlot("clip");
    SkeletonClipping clipping;
    clipping.clipStart(slot, static_cast<const ClippingAttachment&>(*slot.getAttachment()));
    ASSERT_TRUE(clipping.isClipping());

    const float positions[] = {0, 0, 20, 0, 0, 10};
    const float uvs[] = {0, 0, 1, 0, 0, 1};  // u follows x / 20, v follows y / 10
    const uint16_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(clipping.clipTriangles(positions, uvs, triangle, 3));
    const auto& out = clipping.getPositions();
    float clippedArea = 0;
    // Three indices make one triangle of the output. Each area is taken absolute, so the test does
    // not depend on the winding of the pieces.
    for (std::size_t i = 0; i < clipping.getIndices().size(); i += 3) {
        const auto& idx = clipping.getIndices();
        std::vector<float> t = {out[2 * idx[i]],         out[2 * idx[i] + 1], out[2 * idx[i + 1]],
                                out[2 * idx[i + 1] + 1], out[2 * idx[i + 2]], out[2 * idx[i + 2] + 1]};
        clippedArea += std::fabs(area(t));
    }
    // The slanted edge is y = 10 - x / 2 and meets x = 10 at y = 5. The corner cut off, (10, 0),
    // (20, 0), (10, 5), has area 25.
    EXPECT_NEAR(clippedArea, 75, 1e-3f) << "the triangle's 100 less the corner past x = 10";
    for (std::size_t i = 0; i < out.size(); i += 2) {
        EXPECT_LE(out[i], 10 + 1e-4f);
        // Holds for new vertices on the cut as well as for old ones: (10, 5) must carry u = 0.5
        // and v = 0.5.
        EXPECT_NEAR(clipping.getUVs()[i], out[i] / 20, 1e-5f);
        EXPECT_NEAR(clipping.getUVs()[i + 1], out[i + 1] / 10, 1e-5f);
    }

    const float outside[] = {20, 20, 30, 20, 20, 30};
    EXPECT_FALSE(clipping.clipTriangles(outside, uvs, triangle, 3)) << "nothing left of a triangle outside";
    clipping.clipEnd(slot);
    EXPECT_TRUE(clipping.isClipping()) << "without an end slot it clips to the end of the draw order";
    clipping.clipEnd();
    EXPECT_FALSE(clipping.isClipping());
}
