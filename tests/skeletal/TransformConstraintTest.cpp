// Transform constraints with hand-worked poses: each mix alone and blended, offsets, world and
// local space, absolute and relative, and the mix timeline.
#include "skeletal/Animation.h"
#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// The target sits at (100, 50) turned 90 degrees, scale 2, shear y 30. The constrained bone
// hangs under a parent at (1000, 0), 10 along it, turned 20 degrees.
std::string constraintSkeleton(const std::string& constraint, const std::string& more = "") {
    // Both arguments are spliced in as raw JSON. `constraint` follows a comma inside the
    // constraint object, so it must hold at least one member and no trailing comma; `more` follows
    // the closed "transform" array, so it must be empty or start with its own comma, as the
    // "animations" of the mix timeline test do.
    return R"({"bones": [{"name": "root"},
      {"name": "target", "parent": "root", "x": 100, "y": 50, "rotation": 90, "scaleX": 2, "scaleY": 2, "shearY": 30},
      {"name": "parent", "parent": "root", "x": 1000},
      {"name": "bone", "parent": "parent", "x": 10, "rotation": 20}],
      "transform": [{"name": "t", "bones": ["bone"], "target": "target", )" +
           constraint + "}]" + more + "}";
}

struct Pose {
    float x, y, rotation, scaleX, shearY;  // world position, x axis angle, x scale, axis angle beyond 90
};

// The angle between the axes is wrapped because each axis angle may itself be wrapped. For a bone
// turned 90 with shear 30 the y axis points at 210, which can be reported as -150; -150 - 90 - 90
// is -330, and wrapping gives the 30 that the tables expect.
Pose worldPose(const Bone& b) {
    return {b.worldX, b.worldY, b.getWorldRotationX(), b.getWorldScaleX(),
            wrapDegrees(b.getWorldRotationY() - b.getWorldRotationX() - 90)};
}

// Rotations are compared as plain numbers, so an expected angle must be written in the range the
// getter returns: 270 would not match -90. `what` carries the constraint's JSON, which tells the
// table rows apart when one fails.
void expectPose(const Pose& actual, const Pose& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f) << what;
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-4f) << what;
    EXPECT_NEAR(actual.shearY, expected.shearY, 1e-3f) << what;
}

}  // namespace

// A mix that a row leaves out counts as 1, so each row names the channels it switches off with 0
// and tests the rest. The first row switches off all four and gives the baseline: the parent's
// 1000 plus 10 along it is x 1010, with the bone's own rotation of 20, scale 1 and no shear.
TEST(TransformConstraint, EachChannelCopiesTheTargetBlendedByItsMix) {
    const std::string none = R"("rotateMix": 0, "translateMix": 0, "scaleMix": 0, "shearMix": 0)";
    // An absolute mix goes from the bone's value towards the target's plus the offset. Rotation at
    // 0.5 is 20 + (90 - 20) * 0.5 = 55, and shear with offset 10 at 0.5 is (30 + 10) * 0.5 = 20. A
    // relative rotation adds instead: 20 + 90 = 110. In local space the parent's position still
    // counts, so a local x of 100 becomes 1100 in the world.
    struct Case {
        std::string constraint;
        Pose expected;
    } cases[] = {
        {none, {1010, 0, 20, 1, 0}},
        // World, absolute.
        {R"("translateMix": 0, "scaleMix": 0, "shearMix": 0)", {1010, 0, 90, 1, 0}},
        {R"("rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", {1010, 0, 55, 1, 0}},
        {R"("rotation": 10, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", {1010, 0, 100, 1, 0}},
        {R"("rotateMix": 0, "scaleMix": 0, "shearMix": 0)", {100, 50, 20, 1, 0}},
        {R"("rotateMix": 0, "translateMix": 0.5, "scaleMix": 0, "shearMix": 0)", {555, 25, 20, 1, 0}},
        // The offset is along the target's axes: (5, 0) turned 90 and doubled is (0, 10).
        {R"("x": 5, "rotateMix": 0, "scaleMix": 0, "shearMix": 0)", {100, 60, 20, 1, 0}},
        {R"("rotateMix": 0, "translateMix": 0, "shearMix": 0)", {1010, 0, 20, 2, 0}},
        {R"("scaleX": 0.5, "rotateMix": 0, "translateMix": 0, "shearMix": 0)", {1010, 0, 20, 2.5f, 0}},
        {R"("rotateMix": 0, "translateMix": 0, "scaleMix": 0)", {1010, 0, 20, 1, 30}},
        {R"("shearY": 10, "shearMix": 0.5, "rotateMix": 0, "translateMix": 0, "scaleMix": 0)",
         {1010, 0, 20, 1, 20}},
        // World, relative: the target's values add to the bone's own.
        {R"("relative": true, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", {1010, 0, 110, 1, 0}},
        {R"("relative": true, "rotateMix": 0, "scaleMix": 0, "shearMix": 0)", {1110, 50, 20, 1, 0}},
        {R"("relative": true, "rotateMix": 0, "translateMix": 0, "shearMix": 0)", {1010, 0, 20, 2, 0}},
        // Local: the bone's local pose takes the target's, in its own parent's frame.
        {R"("local": true)", {1100, 50, 90, 2, 30}},
        {R"("local": true, "rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)",
         {1010, 0, 55, 1, 0}},
        {R"("local": true, "relative": true, "scaleMix": 0, "shearMix": 0)", {1110, 50, 110, 1, 0}},
        {R"("local": true, "relative": true, "rotateMix": 0, "translateMix": 0)", {1010, 0, 20, 2, 30}},
    };
    // Each row loads its own data and skeleton, so no pose or mix carries over from the row
    // before.
    for (const Case& c : cases) {
        auto loaded = loadSkeleton(constraintSkeleton(c.constraint));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        expectPose(worldPose(*skeleton.findBone("bone")), c.expected, c.constraint);
    }
}

TEST(TransformConstraint, ChildrenOfTheConstrainedBoneFollowIt) {
    // The rotate and translate mixes stay at 1, so the bone lands on (100, 0) turned 90 degrees.
    // Without the constraint "tip" would be at (10, 0); it reaches (100, 10) only if its world
    // transform is worked out from the bone's constrained one.
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"},
      {"name": "target", "parent": "root", "x": 100, "rotation": 90},
      {"name": "bone", "parent": "root"}, {"name": "tip", "parent": "bone", "x": 10}],
      "transform": [{"name": "t", "bones": ["bone"], "target": "target", "scaleMix": 0, "shearMix": 0}]})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    const Bone& tip = *skeleton.findBone("tip");
    EXPECT_NEAR(tip.worldX, 100, 1e-3f);
    EXPECT_NEAR(tip.worldY, 10, 1e-3f) << "10 along the turned bone is 10 up";
}

TEST(TransformConstraint, MixTimelineBlendsTheMixesBetweenKeys) {
    auto loaded = loadSkeleton(constraintSkeleton(R"("translateMix": 0, "scaleMix": 0, "shearMix": 0)",
                                                  R"(, "animations": {"a": {"transform": {"t": [
        {"time": 0, "rotateMix": 0, "translateMix": 0, "scaleMix": 0, "shearMix": 0},
        {"time": 1, "translateMix": 0, "scaleMix": 0, "shearMix": 0}]}}})"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    const Animation& animation = *loaded.data->findAnimation("a");
    // The second key leaves out rotateMix, which then counts as 1, so halfway between the keys the
    // mix is 0.5. Applying the animation sets only the constraint's mix; the bone turns to 20 + 70
    // * 0.5 = 55 in the world update that follows.
    animation.apply(skeleton, 0.5f, false, 1, MixMode::First);
    EXPECT_FLOAT_EQ(skeleton.findTransformConstraint("t")->rotateMix, 0.5f);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("bone")->getWorldRotationX(), 55, 1e-3f);
    // The mix still holds 0.5 from the call above, so reading 1 afterwards shows that this call
    // wrote the setup value back.
    animation.apply(skeleton, -1, false, 1, MixMode::First);
    EXPECT_FLOAT_EQ(skeleton.findTransformConstraint("t")->rotateMix, 1) << "before the keys: the setup mix";
}
