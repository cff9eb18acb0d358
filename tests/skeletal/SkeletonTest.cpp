// Live skeletons: world transforms under each inheritance mode (with and without a mirrored
// skeleton), IK, skins and attachments by name, and bounds from attachment vertices.
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// The root turned 90 degrees and doubled; one child per inheritance mode, 5 along the root.
const char* const kChain = R"({
  "bones": [
    {"name": "root", "x": 10, "rotation": 90, "scaleX": 2, "scaleY": 2},
    {"name": "normal", "parent": "root", "x": 5},
    {"name": "translation", "parent": "root", "x": 5, "transform": "onlyTranslation"},
    {"name": "noRotation", "parent": "root", "x": 5, "transform": "noRotationOrReflection"},
    {"name": "noScale", "parent": "root", "x": 5, "transform": "noScale"},
    {"name": "noScaleOrReflection", "parent": "root", "x": 5, "transform": "noScaleOrReflection"},
    {"name": "grandchild", "parent": "normal", "x": 1, "rotation": 10}
  ]})";

// A single scale serves both axes, because the bones checked with this struct are scaled evenly.
struct Expected {
    const char* bone;
    float rotation, scale;
};

// Compares world values, so updateWorldTransform must have run on the skeleton beforehand.
// Rotation is in degrees and gets a wider tolerance than position and scale. The bone's name is
// streamed because several bones pass through the same lines.
void expectBone(const Skeleton& skeleton, const Expected& e, float worldX, float worldY) {
    const Bone& bone = *skeleton.findBone(e.bone);
    EXPECT_NEAR(bone.worldX, worldX, 1e-4f) << e.bone;
    EXPECT_NEAR(bone.worldY, worldY, 1e-4f) << e.bone;
    EXPECT_NEAR(bone.getWorldRotationX(), e.rotation, 1e-3f) << e.bone;
    EXPECT_NEAR(bone.getWorldScaleX(), e.scale, 1e-4f) << e.bone;
    EXPECT_NEAR(bone.getWorldScaleY(), e.scale, 1e-4f) << e.bone;
}

// The sign tells whether a bone's world matrix mirrors: negative if it does, positive if not.
// Signs multiply along a chain, so two mirrors give a positive result again.
float determinant(const Bone& b) { return b.a * b.d - b.b * b.c; }

}  // namespace

// The five children share one position, since the mode affects only rotation and scale. The parent
// offers a turn of 90 and a scale of 2: "translation" takes neither, "noRotation" takes only the
// scale, and the two noScale modes take only the turn. They look alike here because the parent has
// no reflection; the next test separates them.
TEST(Skeleton, ChildrenInheritWhatTheirModeSays) {
    auto loaded = loadSkeleton(kChain);
    ASSERT_TRUE(loaded.data) << loaded.error;
    // The skeleton is built on the loaded data, so that data has to stay alive as long as the
    // skeleton is used.
    Skeleton skeleton(*loaded.data);
    // World values are brought up to date by this call. Changes to a pose or to the skeleton's own
    // fields need another one before they show.
    skeleton.updateWorldTransform();
    // The root's x axis points up with length 2: 5 along it is (10, 10).
    for (Expected e : {Expected{"normal", 90, 2},
                       {"translation", 0, 1},
                       {"noRotation", 0, 2},
                       {"noScale", 90, 1},
                       {"noScaleOrReflection", 90, 1}})
        expectBone(skeleton, e, 10, 10);
    // 1 along "normal" (turned 90, doubled) goes up by 2; rotations add.
    expectBone(skeleton, {"grandchild", 100, 2}, 10, 12);
}

TEST(Skeleton, MirroredSkeletonKeepsOrDropsReflectionByMode) {
    auto loaded = loadSkeleton(R"({
      "bones": [
        {"name": "root"},
        {"name": "mirror", "parent": "root", "scaleY": -1},
        {"name": "keeps", "parent": "mirror", "transform": "noScale"},
        {"name": "drops", "parent": "mirror", "transform": "noScaleOrReflection"},
        {"name": "plain", "parent": "mirror", "x": 3, "y": 4}
      ]})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    EXPECT_LT(determinant(*skeleton.findBone("keeps")), 0);
    EXPECT_GT(determinant(*skeleton.findBone("drops")), 0);
    // The parent's scaleY of -1 turns the local y of 4 into -4.
    EXPECT_FLOAT_EQ(skeleton.findBone("plain")->worldY, -4);

    // A mirrored skeleton mirrors every mode that keeps reflection, and the position of all.
    skeleton.scaleX = -1;
    // The skeleton's position is added after mirroring, so it is not negated itself: the bone's x
    // of 3 becomes -3, and 100 - 3 gives 97.
    skeleton.x = 100;
    skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.findBone("plain")->worldX, 100 - 3);
    EXPECT_GT(determinant(*skeleton.findBone("plain")), 0) << "two mirrors cancel";
    EXPECT_LT(determinant(*skeleton.findBone("drops")), 0) << "the skeleton's own mirror still applies";

    auto chain = loadSkeleton(kChain);
    Skeleton flipped(*chain.data);
    flipped.scaleX = -1;
    flipped.updateWorldTransform();
    // Unflipped, this bone is at (10, 10) as in the first test. Mirroring x moves it to -10 and
    // leaves y alone.
    EXPECT_NEAR(flipped.findBone("normal")->worldX, -10, 1e-4f);
    EXPECT_NEAR(flipped.findBone("normal")->worldY, 10, 1e-4f);
    // These two modes take no reflection from the parent bone, but the skeleton's mirror is
    // applied on top of the mode and so reaches them as well.
    EXPECT_LT(determinant(*flipped.findBone("translation")), 0);
    EXPECT_LT(determinant(*flipped.findBone("noRotation")), 0);
}

TEST(Skeleton, LocalAndWorldConversionsAreInverse) {
    auto loaded = loadSkeleton(kChain);
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    // This bone is a good subject because its world matrix combines an offset, a turn of 100
    // degrees and a scale of 2. An inverse that missed any of these would not return the starting
    // point.
    const Bone& bone = *skeleton.findBone("grandchild");
    engine::Vec2 local{3, -7};
    engine::Vec2 back = bone.worldToLocal(bone.localToWorld(local));
    EXPECT_NEAR(back.x, 3, 1e-4f);
    EXPECT_NEAR(back.y, -7, 1e-4f);
}

TEST(Skeleton, OneBoneIkAimsAtTheTargetBlendedByMix) {
    auto loaded = loadSkeleton(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10},
                {"name": "target", "parent": "root", "x": 0, "y": 20}],
      "ik": [{"name": "aim", "bones": ["arm"], "target": "target", "stretch": true}]})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    const Bone& arm = *skeleton.findBone("arm");
    // The target is straight above the arm's origin, so full aim means 90 degrees. The constraint
    // in the text names no mix, which leaves it at full strength.
    EXPECT_NEAR(arm.getWorldRotationX(), 90, 1e-3f);
    EXPECT_NEAR(arm.getWorldScaleX(), 2, 1e-4f) << "stretched to reach 20 with length 10";
    // The solver writes its result to the world transform and leaves the local rotation at 0. The
    // next update therefore starts from the pose again and not from the last solution.
    EXPECT_EQ(arm.rotation, 0) << "the pose itself is untouched";

    skeleton.findIkConstraint("aim")->mix = 0.5f;
    skeleton.findIkConstraint("aim")->stretch = false;
    skeleton.updateWorldTransform();
    // Half of the way from the pose at 0 to the aim at 90. Had the first update changed the pose,
    // the arm would already point at the target and stay at 90.
    EXPECT_NEAR(arm.getWorldRotationX(), 45, 1e-3f);
}

TEST(Skeleton, TwoBoneIkReachesTheTargetWithEitherBend) {
    // The %s takes the bendPositive flag. The "hand" bone marks the tip of the chain, 10 along the
    // lower bone, and so shows where the chain ends.
    const char* json = R"({
      "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
                {"name": "lower", "parent": "upper", "x": 10, "length": 10},
                {"name": "hand", "parent": "lower", "x": 10},
                {"name": "target", "parent": "root", "x": 12, "y": 6}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target", "bendPositive": %s}]})";
    float side[2];  // which side of the line to the target the elbow is on
    // Index 0 bends negative and index 1 positive. The skeleton is loaded again for each, so
    // neither run sees the state of the other.
    for (int bend = 0; bend < 2; ++bend) {
        char text[1024];
        std::snprintf(text, sizeof text, json, bend ? "true" : "false");
        auto loaded = loadSkeleton(text);
        ASSERT_TRUE(loaded.data) << loaded.error;
        Skeleton skeleton(*loaded.data);
        skeleton.updateWorldTransform();
        const Bone& hand = *skeleton.findBone("hand");
        // The target is about 13.4 away, the root of 12 * 12 + 6 * 6, and the two bones reach 20
        // together. The chain can therefore get there, but only with a bent elbow.
        EXPECT_NEAR(hand.worldX, 12, 1e-3f) << "children of the chain follow it";
        EXPECT_NEAR(hand.worldY, 6, 1e-3f);
        const Bone& elbow = *skeleton.findBone("lower");
        // The cross product of the target direction (12, 6) with the elbow's position. It is
        // positive to the left of the line, negative to the right and 0 on it.
        side[bend] = 12 * elbow.worldY - 6 * elbow.worldX;
    }
    EXPECT_LT(side[0] * side[1], 0) << "the two bends put the elbow on opposite sides";
    // To reach the target with a counter-clockwise turn at the elbow, the upper bone must first
    // swing to the right of the line, which makes the value negative.
    EXPECT_LT(side[1], 0) << "bending positive turns the lower bone counter-clockwise";
}

TEST(Skeleton, TwoBoneIkOutOfReachPointsStraightAtTheTarget) {
    auto loaded = loadSkeleton(R"({
      "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
                {"name": "lower", "parent": "upper", "x": 10, "length": 10},
                {"name": "target", "parent": "root", "x": 0, "y": 100}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})");
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    // The bones reach 20 and the target is 100 away. Both must line up at 90 degrees; an unclamped
    // acos would turn the angles into NaN here, and EXPECT_NEAR would fail on that.
    EXPECT_NEAR(skeleton.findBone("upper")->getWorldRotationX(), 90, 1e-2f);
    EXPECT_NEAR(skeleton.findBone("lower")->getWorldRotationX(), 90, 1e-2f);
}

namespace {

// The slots are set up to differ: "hat" has attachments in the two named skins but not in the
// default one, "face" is in the default skin and in "green", and "bare" names no setup attachment
// although the default skin holds a "spot" for it.
const char* const kSkins = R"({
  "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 100, "y": 50}],
  "slots": [{"name": "hat", "bone": "head", "attachment": "hat"},
            {"name": "face", "bone": "head", "attachment": "face"},
            {"name": "bare", "bone": "head"}],
  "skins": [
    {"name": "default", "attachments": {"face": {"face": {"path": "box", "width": 20, "height": 10}},
                                        "bare": {"spot": {"path": "disc", "width": 4, "height": 4}}}},
    {"name": "blue", "attachments": {"hat": {"hat": {"name": "blue/hat", "path": "box", "width": 8, "height": 8}}}},
    {"name": "green", "attachments": {"hat": {"hat": {"name": "green/hat", "path": "disc", "width": 8, "height": 8}},
                                      "face": {"face": {"name": "green/face", "path": "disc", "width": 20, "height": 10}}}}
  ]})";

}  // namespace

TEST(Skeleton, SkinsAndAttachmentsByName) {
    auto loaded = loadSkeleton(kSkins);
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    // References to the live slots, which stay in place when the skin changes, so the same two can
    // be checked throughout the test.
    Slot& hat = *skeleton.findSlot("hat");
    Slot& face = *skeleton.findSlot("face");
    EXPECT_EQ(hat.getAttachment(), nullptr) << "no skin: only the default skin's attachments show";
    ASSERT_TRUE(face.getAttachment());
    EXPECT_EQ(face.getAttachment()->getName(), "face");

    ASSERT_TRUE(skeleton.setSkin("blue"));
    ASSERT_TRUE(hat.getAttachment()) << "from no skin the setup attachments come from the new skin";
    EXPECT_EQ(hat.getAttachment()->getName(), "blue/hat");

    // The switch looks at what is showing now. The hat came from "blue" and has a counterpart in
    // "green", so it is replaced. The face came from the default skin, as "blue" has none, so it
    // is left alone even though "green" offers one.
    ASSERT_TRUE(skeleton.setSkin("green"));
    EXPECT_EQ(hat.getAttachment()->getName(), "green/hat") << "what the old skin showed is swapped";
    EXPECT_EQ(face.getAttachment()->getName(), "face") << "default-skin attachments stay";
    EXPECT_EQ(skeleton.getAttachment("face", "face")->getName(), "green/face") << "lookups prefer the skin";

    // An unknown name is refused, and the current skin stays in place.
    EXPECT_FALSE(skeleton.setSkin("purple"));
    EXPECT_EQ(skeleton.getSkin(), loaded.data->findSkin("green"));

    // The active skin "green" has nothing for this slot, so the lookup falls back to the default
    // skin.
    EXPECT_TRUE(skeleton.setAttachment("bare", "spot"));
    EXPECT_EQ(skeleton.findSlot("bare")->getAttachment()->getName(), "spot");
    EXPECT_FALSE(skeleton.setAttachment("bare", "ghost"));
    EXPECT_FALSE(skeleton.setAttachment("nowhere", "spot"));
    // An empty name is a valid request that clears the slot, unlike the unknown attachment and
    // slot names above, which return false.
    EXPECT_TRUE(skeleton.setAttachment("bare", ""));
    EXPECT_EQ(skeleton.findSlot("bare")->getAttachment(), nullptr);

    skeleton.setSkin(nullptr);
    // Returning to the setup pose looks the setup attachments up again. With no skin set, "hat" is
    // not found in the default skin and the slot ends up empty.
    skeleton.setToSetupPose();
    EXPECT_EQ(hat.getAttachment(), nullptr);
    EXPECT_EQ(skeleton.findBone("nobody"), nullptr);
    EXPECT_EQ(skeleton.findSlot("nothing"), nullptr);
}

TEST(Skeleton, BoundsEncloseRegionAndMeshVertices) {
    auto loaded = loadSkeleton(kSkins);
    Skeleton skeleton(*loaded.data);
    skeleton.updateWorldTransform();
    engine::Rect bounds = skeleton.getBounds();  // the 20 x 10 face at (100, 50)
    // The face is centred on its bone, so the left edge is 100 - 10 and the lower edge 50 - 5.
    EXPECT_FLOAT_EQ(bounds.origin.x, 90);
    EXPECT_FLOAT_EQ(bounds.origin.y, 45);
    EXPECT_FLOAT_EQ(bounds.size.width, 20);
    EXPECT_FLOAT_EQ(bounds.size.height, 10);

    skeleton.findBone("head")->rotation = 90;
    // Bounds are taken from world positions, so the new rotation has to pass through an update
    // first. A quarter turn swaps width and height: the box becomes 10 x 20 around the same
    // centre, starting at (95, 40). The comparison is tolerant because the sine and cosine of 90
    // degrees are not exact in floats.
    skeleton.updateWorldTransform();
    bounds = skeleton.getBounds();
    EXPECT_NEAR(bounds.origin.x, 95, 1e-4f);
    EXPECT_NEAR(bounds.origin.y, 40, 1e-4f);
    EXPECT_NEAR(bounds.size.width, 10, 1e-4f);
    EXPECT_NEAR(bounds.size.height, 20, 1e-4f);

    skeleton.findSlot("face")->setAttachment(nullptr);
    EXPECT_EQ(skeleton.getBounds(), engine::Rect()) << "nothing shown, no bounds";

    // In the file a weighted vertex is a bone count followed by bone, x, y and weight for each
    // influence. The middle vertex lies at the origin of both bones with weight 0.5 each, so 0.5 *
    // 10 + 0.5 * 30 puts it at 20.
    auto meshes = loadSkeleton(R"({
      "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 10}, {"name": "b", "parent": "root", "x": 30}],
      "slots": [{"name": "s", "bone": "a", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 0,1],
        "triangles": [0, 1, 2], "vertices": [1, 1, 0, 0, 1,  2, 1, 0, 0, 0.5, 2, 0, 0, 0.5,  1, 2, 0, 5, 1]}}}}})");
    ASSERT_TRUE(meshes.data) << meshes.error;
    Skeleton weighted(*meshes.data);
    weighted.updateWorldTransform();
    bounds = weighted.getBounds();  // vertices at (10,0), halfway (20,0), and (30,5)
    // The outer vertices set the box: x runs from 10 to 30 and y from 0 to 5. Reading the vertices
    // as plain pairs would give a different box, so this also checks the weighted path.
    EXPECT_FLOAT_EQ(bounds.origin.x, 10);
    EXPECT_FLOAT_EQ(bounds.size.width, 20);
    EXPECT_FLOAT_EQ(bounds.size.height, 5);
}
