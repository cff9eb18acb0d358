// The update order: IK, transform and path constraints in one sequence by their `order`, and
// 3.8 skin bones and constraints that only count while their skin is set.
#include "skeletal/Animation.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

// The tests build small skeletons from JSON, run updateWorldTransform and compare world positions
// and angles with values worked out by hand. The first swaps the order of a move and an aim, so
// that the arm's angle tells which of them ran first. The second repeats one pose sequence with no
// skin set, with the "hatted" skin and with none again, since what a skin switches on must also
// switch off.
TEST(SkeletonUpdateCache, ConstraintsRunInTheirSharedOrder) {
    // A transform constraint moves "target" from (0, 50) to the marker at (100, 0); the IK aims
    // "arm" at "target": at its new place when the move comes first, at its old one otherwise.
    struct Case {
        // Seen from the arm at (0, 0), the moved target at (100, 0) lies at 0 degrees and the
        // unmoved one at (0, 50) lies at 90.
        int moveOrder, aimOrder;
        float rotation;
    } cases[] = {{0, 1, 0}, {1, 0, 90}};
    for (const Case& c : cases) {
        auto loaded = loadSkeleton(
            R"({"bones": [{"name": "root"}, {"name": "marker", "parent": "root", "x": 100},
            {"name": "target", "parent": "root", "y": 50}, {"name": "arm", "parent": "root", "length": 10}],
          "ik": [{"name": "aim", "order": )" +
            std::to_string(c.aimOrder) +
            R"(, "bones": ["arm"], "target": "target"}],
          "transform": [{"name": "move", "order": )" +
            std::to_string(c.moveOrder) +
            R"(, "bones": ["target"], "target": "marker", "rotateMix": 0, "scaleMix": 0, "shearMix": 0}]})");
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        // The target ends at 100 in both cases: the order changes only which position the IK sees.
        EXPECT_NEAR(skeleton.findBone("target")->worldX, 100, 1e-3f);
        EXPECT_NEAR(skeleton.findBone("arm")->getWorldRotationX(), c.rotation, 1e-3f) << c.moveOrder;
    }
}

TEST(SkeletonUpdateCache, SkinBonesAndConstraintsCountOnlyWhileTheirSkinIsSet) {
    auto loaded = loadSkeleton(R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}, {"name": "hat", "parent": "root", "y": 10, "skin": true},
                {"name": "feather", "parent": "hat", "x": 5}, {"name": "arm", "parent": "root", "x": 7}],
      "slots": [{"name": "hat", "bone": "hat", "attachment": "hat"}],
      "transform": [{"name": "lift", "skin": true, "bones": ["arm"], "target": "hat",
                     "rotateMix": 0, "scaleMix": 0, "shearMix": 0}],
      "skins": [{"name": "default"},
                {"name": "hatted", "bones": ["hat"], "transform": ["lift"],
                 "attachments": {"hat": {"hat": {"path": "box", "width": 64, "height": 32}}}}],
      "animations": {"tip": {"bones": {"hat": {"rotate": [{"time": 0, "angle": 45}]}},
                             "transform": {"lift": [{"time": 0, "translateMix": 0.5}]}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    const Animation& tip = *loaded.data->findAnimation("tip");
    // The timelines must be applied between the reset and the update: a later reset would wipe
    // their values, and the constraint needs its translateMix when the world transforms are worked
    // out.
    auto pose = [&] {
        skeleton.setToSetupPose();
        tip.apply(skeleton, 0, false, 1, MixMode::First);
        skeleton.updateWorldTransform();
    };
    pose();
    EXPECT_FALSE(skeleton.findBone("hat")->active);
    EXPECT_FALSE(skeleton.findBone("feather")->active) << "below an inactive bone";
    EXPECT_FALSE(skeleton.findTransformConstraint("lift")->active);
    // Had the key at time 0 been applied, this would be 45.
    EXPECT_EQ(skeleton.findBone("hat")->rotation, 0) << "timelines leave inactive bones alone";
    EXPECT_NEAR(skeleton.findBone("arm")->worldX, 7, 1e-4f);
    EXPECT_TRUE(skeleton.getBounds().size.width == 0) << "slots on inactive bones show nothing";

    ASSERT_TRUE(skeleton.setSkin("hatted"));
    pose();
    EXPECT_TRUE(skeleton.findBone("feather")->active);
    EXPECT_NEAR(skeleton.findBone("hat")->getWorldRotationX(), 45, 1e-3f);
    // The 0.5 comes from the timeline; at the default mix of 1 the arm would land on the hat at
    // (0, 10).
    EXPECT_NEAR(skeleton.findBone("arm")->worldX, 3.5f, 1e-4f) << "halfway from 7 to the hat at 0";
    EXPECT_NEAR(skeleton.findBone("arm")->worldY, 5, 1e-4f);
    EXPECT_GT(skeleton.getBounds().size.width, 0);

    skeleton.setSkin(nullptr);
    pose();
    EXPECT_FALSE(skeleton.findBone("hat")->active);
    // The timeline still has a key for "lift", but the constraint no longer counts, so the arm is
    // back at its own x.
    EXPECT_NEAR(skeleton.findBone("arm")->worldX, 7, 1e-4f);
}
