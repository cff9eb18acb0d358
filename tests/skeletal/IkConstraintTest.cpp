// IK on a chain of two bones of length 10 along x: softness easing near full reach, the parent
// stretching out of reach, one bone compressing (uniformly or not), and the IK timeline.
#include "skeletal/Animation.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// Builds the skeleton's JSON around the target's place. The ik text lands inside the constraint
// object after a comma, so it is a plain property list; more follows the closed "ik" array and
// must bring its own leading comma. The hand sits at the tip of lower, so its world position shows
// where the chain reaches, (20, 0) in the setup pose.
std::string chain(float targetX, float targetY, const std::string& ik, const std::string& more = "") {
    return R"({"bones": [{"name": "root"},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "hand", "parent": "lower", "x": 10},
        {"name": "target", "parent": "root", "x": )" +
           std::to_string(targetX) + R"(, "y": )" + std::to_string(targetY) + R"(}],
      "ik": [{"name": "reach", "target": "target", )" +
           ik + "}]" + more + "}";
}

}  // namespace

TEST(IkConstraint, SoftnessEasesTheLastStretchOfReach) {
    // Reach 20, softness 2: from 18 on the hand lags, 18 + d - d^2 / 8 for d past 18, and is
    // straight (at 20) once the target is 22 or more away.
    struct Case {
        // With d the distance past 18: a target at 19 gives 18 + 1 - 1 / 8 = 18.875, one at 20
        // gives 18 + 2 - 4 / 8 = 19.5, and one at 22 gives 18 + 4 - 2 = 20, where the easing ends
        // level with full reach.
        float target, hand;
    } cases[] = {{17, 17}, {18, 18}, {19, 18.875f}, {20, 19.5f}, {22, 20}, {30, 20}};
    for (const Case& c : cases) {
        auto loaded = loadSkeleton(chain(c.target, 0, R"("bones": ["upper", "lower"], "softness": 2)"));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        const Bone& hand = *skeleton.findBone("hand");
        EXPECT_NEAR(hand.worldX, c.hand, 1e-2f) << c.target;
        // A lagging hand means bent bones, yet it must stay on the line from the root to the
        // target, here the x axis.
        EXPECT_NEAR(hand.worldY, 0, 1e-2f) << c.target;
    }
}

TEST(IkConstraint, StretchScalesTheParentToReachAndMixBlendsIt) {
    // Reach 20, target 30 away: the straight chain grows by 1.5, the child with its parent.
    auto loaded = loadSkeleton(chain(0, 30, R"("bones": ["upper", "lower"], "stretch": true)"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("upper")->getWorldScaleX(), 1.5f, 1e-3f);
    // The lower bone gets its 1.5 through its parent. Scaled once more itself, it would show 2.25
    // and the hand would overshoot.
    EXPECT_NEAR(skeleton.findBone("lower")->getWorldScaleX(), 1.5f, 1e-3f);
    const Bone& hand = *skeleton.findBone("hand");
    EXPECT_NEAR(hand.worldX, 0, 1e-2f);
    EXPECT_NEAR(hand.worldY, 30, 1e-2f);

    // The live constraint is changed and the same skeleton solved again: 1 + (1.5 - 1) * 0.5 =
    // 1.25. A stretch left behind by the first solve would compound here.
    skeleton.findIkConstraint("reach")->mix = 0.5f;
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("upper")->getWorldScaleX(), 1.25f, 1e-3f) << "half the stretch";
    // With stretch off and the mix full, the scale has to fall back to 1, which it does only if
    // the earlier solves left the bone's local scale alone.
    skeleton.findIkConstraint("reach")->stretch = false;
    skeleton.findIkConstraint("reach")->mix = 1;
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("upper")->getWorldScaleX(), 1, 1e-4f) << "the pose itself was not scaled";
}

TEST(IkConstraint, OneBoneCompressesToACloseTargetUniformlyWhenAsked) {
    struct Case {
        const char* flags;
        // The bone is 10 long and the target 5 away, so compressing scales it by 5 / 10 = 0.5, on
        // y too only when uniform. Stretch acts only on targets out of reach, so here it changes
        // nothing, uniform or not.
        float scaleX, scaleY;
    } cases[] = {{R"("compress": true)", 0.5f, 1},
                 {R"("compress": true, "uniform": true)", 0.5f, 0.5f},
                 {R"("stretch": true)", 1, 1},
                 {R"("stretch": true, "uniform": true)", 1, 1}};
    for (const Case& c : cases) {
        // The bones list ends in a comma, so flags must hold at least one property for the JSON to
        // stay valid.
        auto loaded = loadSkeleton(chain(0, 5, std::string(R"("bones": ["upper"], )") + c.flags));
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        const Bone& upper = *skeleton.findBone("upper");
        // The target is straight above the root, so the bone turns to 90 degrees whichever flags
        // are set.
        EXPECT_NEAR(upper.getWorldRotationX(), 90, 1e-3f) << c.flags;
        EXPECT_NEAR(upper.getWorldScaleX(), c.scaleX, 1e-4f) << c.flags;
        EXPECT_NEAR(upper.getWorldScaleY(), c.scaleY, 1e-4f) << c.flags;
    }
}

TEST(IkConstraint, TimelineBlendsMixAndSoftnessAndSwitchesTheFlags) {
    auto loaded = loadSkeleton(
        chain(19, 0, R"("bones": ["upper", "lower"])", R"(, "animations": {"a": {"ik": {"reach": [
        {"time": 0, "mix": 0, "softness": 0, "bendPositive": true},
        {"time": 1, "mix": 1, "softness": 4, "stretch": true}]}}})"));
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    const Animation& animation = *loaded.data->findAnimation("a");
    // Halfway between the keys: mix goes from 0 to 1 and gives 0.5, softness from 0 to 4 and gives
    // 2. The test reads the constraint's own fields, so no world transform is needed.
    animation.apply(skeleton, 0.5f, false, 1, MixMode::First);
    // A reference into the skeleton, so the second apply below shows through it without another
    // lookup.
    const IkConstraint& ik = *skeleton.findIkConstraint("reach");
    EXPECT_FLOAT_EQ(ik.mix, 0.5f);
    EXPECT_FLOAT_EQ(ik.softness, 2);
    EXPECT_FALSE(ik.stretch) << "flags hold until the next key";
    animation.apply(skeleton, 1, false, 1, MixMode::First);
    EXPECT_TRUE(ik.stretch);
    EXPECT_EQ(ik.bendDirection, -1) << "a key without bendPositive bends negatively";
}
