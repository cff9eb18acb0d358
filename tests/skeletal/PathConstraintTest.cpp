// Path constraints on paths whose curves are straight lines with evenly spaced handles, so that
// every place along them is worked out by hand: position and spacing modes, the three rotate
// modes, open ends, closed wrap-around, constant speed against stored lengths, weighted and
// deformed paths, and the timelines.
#include "skeletal/Animation.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// Along x from (0, 0) to (300, 0): knots (0, 0) and (300, 0), handles a third of the way.
const char* const kStraightVertices = "[-100, 0, 0, 0, 100, 0, 200, 0, 300, 0, 400, 0]";
// The square (0, 0), (100, 0), (100, 100), (0, 100), closed, 400 around.
const char* const kSquareVertices =
    "[0, 33.3333, 0, 0, 33.3333, 0,  66.6667, 0, 100, 0, 100, 33.3333,"
    " 100, 66.6667, 100, 100, 66.6667, 100,  33.3333, 100, 0, 100, 0, 66.6667]";

// Three bones of length 50 straight under the root, first at (0, 100), placed by "p".
std::string pathSkeleton(const std::string& constraint, const std::string& path,
                         const std::string& more = "") {
    // Fits three pieces of JSON into one skeleton. The constraint text goes into the path
    // constraint and the path text into the attachment, each after a comma already written here;
    // more follows the closed skins and must start with its own comma. The bones start at y = 100,
    // off both test paths, so a bone that was not placed is easy to tell.
    return R"({"bones": [{"name": "root"},
        {"name": "b1", "parent": "root", "y": 100, "length": 50},
        {"name": "b2", "parent": "root", "y": 100, "length": 50},
        {"name": "b3", "parent": "root", "y": 100, "length": 50}],
      "slots": [{"name": "curve", "bone": "root", "attachment": "curve"}],
      "path": [{"name": "p", "bones": ["b1", "b2", "b3"], "target": "curve", )" +
           constraint + R"(}],
      "skins": {"default": {"curve": {"curve": {"type": "path", )" +
           path + "}}}}" + more + "}";
}

// Vertices come in threes: handle, knot, handle. The lengths are running totals, one for each
// three vertices. The open line itself is 300 long, so a position of 0.1 means x = 30.
std::string straight(const std::string& extra = "") {
    return std::string(R"("lengths": [300, 600], "vertexCount": 6, "vertices": )") + kStraightVertices +
           extra;
}

// Four knots with their handles, and running totals that end at 400. The last side, from (0, 100)
// back to (0, 0), uses the last handle and the very first one, which is why the list opens with a
// handle at (0, 33.3333).
std::string square() {
    return std::string(
               R"("closed": true, "lengths": [100, 200, 300, 400], "vertexCount": 12, "vertices": )") +
           kSquareVertices;
}

// Where a bone should end up in the world: its origin, the direction of its x axis in degrees, and
// its scale along that axis.
struct Place {
    float x, y, rotation, scaleX;
};

// Checks as many bones as there are expected places, starting at b1, so a case may give one place
// and leave the others unchecked. There are three names, so expected must not hold more than three
// places.
void expectBones(const Skeleton& skeleton, const std::vector<Place>& expected, const std::string& what) {
    const char* names[] = {"b1", "b2", "b3"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Bone& bone = *skeleton.findBone(names[i]);
        EXPECT_NEAR(bone.worldX, expected[i].x, 0.02f) << what << " " << names[i];
        EXPECT_NEAR(bone.worldY, expected[i].y, 0.02f) << what << " " << names[i];
        EXPECT_NEAR(bone.getWorldRotationX(), expected[i].rotation, 0.02f) << what << " " << names[i];
        EXPECT_NEAR(bone.getWorldScaleX(), expected[i].scaleX, 1e-3f) << what << " " << names[i];
    }
}

}  // namespace

TEST(PathConstraint, PositionAndSpacingModesPlaceTheBonesAlongAStraightPath) {
    struct Case {
        std::string constraint;
        // Without a spacing mode the step is the bone's length plus the spacing, 50 + 10 = 60,
        // giving 30, 90, 150. In percent mode the step is a share of the path, 0.25 * 300 = 75,
        // giving 30, 105, 180. The constraint's rotation is added to the path's direction, here 0
        // + 30.
        std::vector<Place> expected;
    } cases[] = {
        {R"("position": 0.1, "spacingMode": "fixed", "spacing": 100)",
         {{30, 0, 0, 1}, {130, 0, 0, 1}, {230, 0, 0, 1}}},
        {R"("positionMode": "fixed", "position": 40, "spacingMode": "fixed", "spacing": 100)",
         {{40, 0, 0, 1}, {140, 0, 0, 1}, {240, 0, 0, 1}}},
        {R"("position": 0.1, "spacing": 10)", {{30, 0, 0, 1}, {90, 0, 0, 1}, {150, 0, 0, 1}}},
        {R"("position": 0.1, "spacingMode": "percent", "spacing": 0.25)",
         {{30, 0, 0, 1}, {105, 0, 0, 1}, {180, 0, 0, 1}}},
        // Past the end of an open path the bones go straight on.
        {R"("positionMode": "fixed", "position": 250, "spacingMode": "fixed", "spacing": 50)",
         {{250, 0, 0, 1}, {300, 0, 0, 1}, {350, 0, 0, 1}}},
        {R"("positionMode": "fixed", "position": -20, "spacingMode": "fixed", "spacing": 0)",
         {{-20, 0, 0, 1}}},
        // Half the translate mix: halfway from (0, 100) to the path.
        {R"("position": 0.1, "translateMix": 0.5, "rotateMix": 0)", {{15, 50, 0, 1}}},
        {R"("position": 0.1, "rotation": 30)", {{30, 0, 30, 1}}},
    };
    for (const Case& c : cases) {
        auto loaded = loadSkeleton(pathSkeleton(c.constraint, straight()));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        expectBones(skeleton, c.expected, c.constraint);
    }
}

TEST(PathConstraint, RotateModesOnAClosedSquareThatWrapsAround) {
    // 360 is 60 down the left side, (0, 40); 410 wraps to (10, 0); 460 is (60, 0); 510 is (100, 10).
    const float gap = std::sqrt(1700.f);  // from (0, 40) to (10, 0), and from (60, 0) to (100, 10)
    // The start is 0.9 * 400 = 360. Tangent takes the direction of the side a bone stands on.
    // Chain points each bone at the next place: from (0, 40) to (10, 0) is atan2(-40, 10) = -75.96
    // degrees, and from (60, 0) to (100, 10) is 14.04. The last bone thus needs a fourth place, at
    // 510. ChainScale also fits the bone's length to the gap, about 41.23 / 50 = 0.82, while the
    // middle gap is exactly 50 and leaves the scale at 1.
    struct Case {
        const char* mode;
        std::vector<Place> expected;
    } cases[] = {
        {"tangent", {{0, 40, -90, 1}, {10, 0, 0, 1}, {60, 0, 0, 1}}},
        {"chain", {{0, 40, -75.9638f, 1}, {10, 0, 0, 1}, {60, 0, 14.0362f, 1}}},
        {"chainScale", {{0, 40, -75.9638f, gap / 50}, {10, 0, 0, 1}, {60, 0, 14.0362f, gap / 50}}},
    };
    for (const Case& c : cases) {
        auto loaded = loadSkeleton(pathSkeleton(
            std::string(R"("position": 0.9, "spacingMode": "fixed", "spacing": 50, "rotateMode": ")") +
                c.mode + "\"",
            square()));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        expectBones(skeleton, c.expected, c.mode);
    }
}

TEST(PathConstraint, ConstantSpeedMeasuresThePathAndOtherwiseTheStoredLengthsCount) {
    // Stored lengths claim the curve is 150 long: 75 is then halfway along it, at x = 150.
    for (bool constantSpeed : {true, false}) {
        // Only the flag differs between the two runs. With constant speed the stored lengths do
        // not matter, and 75 units of the real 300 end at x = 75. Without it 75 / 150 gives the
        // middle of the curve, and as evenly spaced handles make x = 300 * t, that is x = 150.
        auto loaded = loadSkeleton(pathSkeleton(
            R"("positionMode": "fixed", "position": 75)",
            R"("constantSpeed": )" + std::string(constantSpeed ? "true" : "false") +
                R"(, "lengths": [150, 300], "vertexCount": 6, "vertices": )" + kStraightVertices));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(skeleton.findBone("b1")->worldX, constantSpeed ? 75 : 150, 0.02f) << constantSpeed;
    }
}

TEST(PathConstraint, WeightedPathFollowsItsBonesEvenWhenTheyComeLater) {
    // Every vertex hangs fully on "lift", listed after the constrained bones and moved by an animation.
    std::string vertices;
    const float xs[] = {-100, 0, 100, 200, 300, 400};
    // Five numbers for each vertex: one influence, bone index 4, the offset x and 0 from that
    // bone, and weight 1. Index 4 is "lift" by its place in the bones list below, so reordering
    // that list would tie the path to another bone.
    for (float x : xs)
        vertices += (vertices.empty() ? "" : ", ") + std::string("1, 4, ") + std::to_string(x) + ", 0, 1";
    std::string json = R"({"bones": [{"name": "root"},
        {"name": "b1", "parent": "root", "length": 50}, {"name": "b2", "parent": "root"},
        {"name": "b3", "parent": "root"}, {"name": "lift", "parent": "root", "y": 200}],
      "slots": [{"name": "curve", "bone": "root", "attachment": "curve"}],
      "path": [{"name": "p", "bones": ["b1"], "target": "curve", "position": 0.1}],
      "skins": {"default": {"curve": {"curve": {"type": "path", "lengths": [300, 600], "vertexCount": 6,
                                                 "vertices": [)" +
                       vertices + R"(]}}}},
      "animations": {"up": {"bones": {"lift": {"translate": [{"time": 0, "y": 50}]}}}}})";
    auto loaded = loadSkeleton(json);
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    expectBones(skeleton, {{30, 200, 0, 1}}, "setup");
    // The key's 50 is added to the setup y of 200. The constraint has to see the world transform
    // of "lift" from this same update; with the one from the update before, b1 would land at y =
    // 200 again.
    loaded.data->findAnimation("up")->apply(skeleton, 0, false, 1, MixMode::First);
    skeleton.updateWorldTransform();
    expectBones(skeleton, {{30, 250, 0, 1}}, "the bone moved this frame");
}

TEST(PathConstraint, DeformKeysMoveThePathTheBonesFollow) {
    // The offset of 1 skips the first x, so the eleven values fall on the first y, the second x,
    // and so on to the sixth y: each y gets 30 and each x gets 0. The bone keeps x = 0.1 * 300 =
    // 30 and only rises.
    auto loaded =
        loadSkeleton(pathSkeleton(R"("position": 0.1)", straight(),
                                  R"(, "animations": {"bend": {"deform": {"default": {"curve": {"curve": [
                                                {"time": 0, "offset": 1, "vertices": [30, 0, 30, 0, 30, 0, 30, 0, 30, 0, 30]}]}}}}})"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    loaded.data->findAnimation("bend")->apply(skeleton, 0, false, 1, MixMode::First);
    skeleton.updateWorldTransform();
    expectBones(skeleton, {{30, 30, 0, 1}}, "every y raised by 30");
}

TEST(PathConstraint, TimelinesKeyPositionSpacingAndMixes) {
    auto loaded = loadSkeleton(pathSkeleton(R"("spacingMode": "fixed")", straight(),
                                            R"(, "animations": {"a": {"paths": {"p": {
        "position": [{"time": 0}, {"time": 1, "position": 0.2}],
        "spacing": [{"time": 0}, {"time": 1, "spacing": 100}],
        "mix": [{"time": 0, "rotateMix": 0, "translateMix": 0}, {"time": 1}]}}}})"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    // Values left out of a key take defaults: 0 for position and spacing, 1 for the mixes. Halfway
    // that makes 0.1, 50 and 0.5.
    loaded.data->findAnimation("a")->apply(skeleton, 0.5f, false, 1, MixMode::First);
    const PathConstraint& p = *skeleton.findPathConstraint("p");
    EXPECT_FLOAT_EQ(p.position, 0.1f);
    EXPECT_FLOAT_EQ(p.spacing, 50);
    EXPECT_FLOAT_EQ(p.translateMix, 0.5f);
    // The timelines only set the constraint's fields; the bones move in this update. The places on
    // the path are 30, 80 and 130, and the half translate mix brings x to 15, 40 and 65 and y from
    // 100 to 50. The path runs along x, so the rotation is 0 at any rotate mix.
    skeleton.updateWorldTransform();
    // Halfway from (0, 100) to (30, 0), then (80, 0), then (130, 0).
    expectBones(skeleton, {{15, 50, 0, 1}, {40, 50, 0, 1}, {65, 50, 0, 1}}, "at 0.5");
}

TEST(PathConstraint, WithoutAPathInTheSlotTheBonesStay) {
    auto loaded = loadSkeleton(pathSkeleton(R"("position": 0.1)", straight()));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    // Empties the slot the constraint targets. With the path there b1 would go to (30, 0); without
    // it the bone has to keep its setup place, and the update must cope with the missing
    // attachment.
    skeleton.setAttachment("curve", "");
    skeleton.updateWorldTransform();
    expectBones(skeleton, {{0, 100, 0, 1}}, "no path");
}
