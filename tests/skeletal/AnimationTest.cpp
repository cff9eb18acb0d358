// Timelines applied straight from an animation: attachment keys, deform, draw order, colour,
// rotation the short way round, and what happens before the first key.
#include "skeletal/Animation.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// Applies animations directly, without a state, so a test picks the exact time it looks at. The
// slots give the setup order s, m, top. The arm's setup rotation of 5 is added to the keyed
// angles.
const char* const kTimelines = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 5}],
  "slots": [{"name": "s", "bone": "arm", "attachment": "a", "color": "ffffffff"},
            {"name": "m", "bone": "arm", "attachment": "shape"},
            {"name": "top", "bone": "root"}],
  "skins": {"default": {
    "s": {"a": {"path": "box", "width": 4, "height": 4}, "b": {"path": "disc", "width": 4, "height": 4}},
    "m": {"shape": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
                    "vertices": [0,0, 10,0, 10,10]},
          "other": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
                    "vertices": [0,0, 1,0, 1,1]}}}},
  "animations": {
    "blink": {"slots": {"s": {"attachment": [{"time": 0.2, "name": "b"}, {"time": 0.6, "name": null},
                                             {"time": 1, "name": "a"}]}}},
    "bulge": {"deform": {"default": {"m": {"shape": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 4]}]}}}},
    "shuffle": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 2}]}, {"time": 1}]},
    "fade": {"slots": {"s": {"color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "0000ffff"}]}}},
    "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}}
  }})";

class Timelines : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = loadSkeleton(kTimelines);
        ASSERT_TRUE(loaded.data) << loaded.error;
        skeleton = std::make_unique<Skeleton>(*loaded.data);
    }
    // Poses at an absolute time and carries nothing over from the previous call but the skeleton
    // itself, so two calls in a row show what the second one restores or leaves. The name must be
    // one of the animations in kTimelines.
    void pose(const char* animation, float time, MixMode mode = MixMode::First) {
        loaded.data->findAnimation(animation)->apply(*skeleton, time, false, 1, mode);
        skeleton->updateWorldTransform();
    }
    std::string shown(const char* slot) {
        const Attachment* attachment = skeleton->findSlot(slot)->getAttachment();
        return attachment ? attachment->getName() : "(none)";
    }
    skeletal::testing::Loaded loaded;
    std::unique_ptr<Skeleton> skeleton;
};

}  // namespace

TEST_F(Timelines, AttachmentKeysSwitchAtTheirTimes) {
    // The times straddle the keys: 0.19 and 0.2 show that the switch happens on the key itself.
    // 0.19 lies before the first key and yields the setup attachment, 5 lies past the last and
    // holds it.
    for (auto [time, name] : {std::pair{0.f, "a"},
                              {0.19f, "a"},
                              {0.2f, "b"},
                              {0.59f, "b"},
                              {0.6f, "(none)"},
                              {0.99f, "(none)"},
                              {1.f, "a"},
                              {5.f, "a"}}) {
        pose("blink", time);
        EXPECT_EQ(shown("s"), name) << time;
    }
    pose("blink", 0.3f);
    // 0.1 is before the first key at 0.2. MixMode::Lerp leaves the b of the previous pose in
    // place, where MixMode::First would bring back a.
    pose("blink", 0.1f, MixMode::Lerp);
    EXPECT_EQ(shown("s"), "b") << "before the first key only a setup application restores";
}

TEST_F(Timelines, DeformMovesMeshVerticesAndOnlyItsOwnMesh) {
    Slot& slot = *skeleton->findSlot("m");
    float world[6];
    // The key at 0 has no vertices and stands for the setup shape, so time 0.5 gives half of (4,
    // 4): the vertex (10, 0) becomes (12, 2) in bone space.
    pose("bulge", 0.5f);
    auto* mesh = static_cast<MeshAttachment*>(slot.getAttachment());
    mesh->computeWorldVertices(slot, world);
    // The second vertex (offset 2) moves half of (4, 4); the bone turns everything by 5 degrees.
    engine::Vec2 expected = skeleton->findBone("arm")->localToWorld({12, 2});
    EXPECT_NEAR(world[2], expected.x, 1e-4f);
    EXPECT_NEAR(world[3], expected.y, 1e-4f);
    EXPECT_EQ(slot.deform.size(), 6u);

    pose("bulge", -1);
    EXPECT_TRUE(slot.deform.empty()) << "before the first key the setup shape returns";

    pose("bulge", 1);
    skeleton->setAttachment("m", "other");
    EXPECT_TRUE(slot.deform.empty()) << "a different mesh drops the deform";
    pose("bulge", 1);
    EXPECT_TRUE(slot.deform.empty()) << "keys of one mesh never deform another";
}

TEST_F(Timelines, DrawOrderKeysMoveSlotsAndRestoreTheSetupOrder) {
    auto names = [&] {
        std::string order;
        for (const Slot* slot : skeleton->getDrawOrder()) order += slot->getData().name + " ";
        return order;
    };
    // From s m top, s moves 2 places on and ends last. The key at 1 has no offsets and brings the
    // setup order back.
    pose("shuffle", 0.5f);
    EXPECT_EQ(names(), "m top s ");
    pose("shuffle", 1);
    EXPECT_EQ(names(), "s m top ");
}

TEST_F(Timelines, ColourAndRotationInterpolate) {
    // A quarter of the way from ff000000 to 0000ffff: red falls from 1 to 0.75, blue and alpha
    // rise from 0 to 0.25.
    pose("fade", 0.25f);
    const engine::Color4F& color = skeleton->findSlot("s")->color;
    EXPECT_NEAR(color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(color.b, 0.25f, 1e-5f);
    EXPECT_NEAR(color.a, 0.25f, 1e-5f);

    // From 170 to -170 goes through 180, not back through 0.
    pose("spin", 0.5f);
    // Takes off the setup 5 and wraps the rest into one turn, so both 185 and -175, the same
    // direction, come out as 180.
    float turned = std::fmod(skeleton->findBone("arm")->rotation - 5 + 360, 360.f);
    EXPECT_NEAR(turned, 180, 1e-3f);
}
