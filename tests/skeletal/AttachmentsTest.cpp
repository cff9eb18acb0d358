// Attachments beyond regions and meshes: points readable in skeleton space, deform keys on
// (weighted) bounding boxes and clipping polygons, two deformed attachments of one slot kept
// apart, and events carrying their audio.
#include "skeletal/AnimationState.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

// The point sits at x 5 on a bone at (10, 20) that is turned 90 degrees and doubled. 5 * 2 = 10
// along the bone's x axis goes straight up, giving (10, 30), and the directions add up to 90 + 30
// = 120.
TEST(Attachments, PointGivesItsPlaceAndDirectionInSkeletonSpace) {
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"},
        {"name": "arm", "parent": "root", "x": 10, "y": 20, "rotation": 90, "scaleX": 2, "scaleY": 2}],
      "slots": [{"name": "s", "bone": "arm", "attachment": "muzzle"}],
      "skins": {"default": {"s": {"muzzle": {"type": "point", "x": 5, "rotation": 30}}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    // Position and direction are read through the bone's world transform, so it has to be computed
    // first.
    skeleton.updateWorldTransform();
    const Slot& slot = *skeleton.findSlot("s");
    // The type is checked before the static_cast, which checks nothing itself.
    ASSERT_TRUE(slot.getAttachment() && slot.getAttachment()->getType() == AttachmentType::Point);
    const auto& point = static_cast<const PointAttachment&>(*slot.getAttachment());
    engine::Vec2 place = point.computeWorldPosition(slot.getBone());
    EXPECT_NEAR(place.x, 10, 1e-4f);
    EXPECT_NEAR(place.y, 30, 1e-4f) << "5 along the doubled bone, which points up";
    EXPECT_NEAR(point.computeWorldRotation(slot.getBone()), 120, 1e-3f);
}

// A weighted vertex is listed as its number of bones, then bone index, x, y and weight for each.
// The first one reads: 2 bones, root at (0, 0) and up at (0, -10), half each. As up stands 10
// higher, both place the vertex at (0, 0).
TEST(Attachments, DeformKeysMoveBoundingBoxesAndClippingPolygonsWeightedOrNot) {
    // "box" hangs on the root; "clip" is weighted half and half on the root and "up", 10 higher.
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 10}],
      "slots": [{"name": "hit", "bone": "root", "attachment": "box"},
                {"name": "cut", "bone": "root", "attachment": "clip"}],
      "skins": {"default": {
        "hit": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}},
        "cut": {"clip": {"type": "clipping", "vertexCount": 3, "vertices": [
            2, 0, 0, 0, 0.5, 1, 0, -10, 0.5,  2, 0, 10, 0, 0.5, 1, 10, -10, 0.5,  2, 0, 0, 10, 0.5, 1, 0, 0, 0.5]}}}},
      "animations": {"move": {"deform": {"default": {
        "hit": {"box": [{"time": 0, "offset": 2, "vertices": [4, 0]}]},
        "cut": {"clip": [{"time": 0, "offset": 2, "vertices": [0, 6]}]}}}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    loaded.data->findAnimation("move")->apply(skeleton, 0, false, 1, MixMode::First);
    skeleton.updateWorldTransform();
    std::vector<float> world(6);
    const Slot& hit = *skeleton.findSlot("hit");
    // Offset 2 skips the first vertex's x and y, so (4, 0) moves the second corner from 10 to 14
    // and leaves the others.
    asVertexAttachment(hit.getAttachment())->computeWorldVertices(hit, world.data());
    const float box[6] = {0, 0, 14, 0, 0, 10};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(world[std::size_t(i)], box[i], 1e-4f) << i;
    const Slot& cut = *skeleton.findSlot("cut");
    asVertexAttachment(cut.getAttachment())->computeWorldVertices(cut, world.data());
    // The first vertex's root influence moves up 6 in root space: half of that shows.
    EXPECT_NEAR(world[0], 0, 1e-4f);
    EXPECT_NEAR(world[1], 3, 1e-4f);
    EXPECT_NEAR(world[2], 10, 1e-4f);
    EXPECT_NEAR(world[3], 0, 1e-4f);
}

// Plays keys for two meshes on one slot while smile is shown. grin's (5, 5) must not reach the
// slot, and applying smile's (2, 0) again must start from the setup vertices, not from the last
// frame's result.
TEST(Attachments, TwoDeformedMeshesOfOneSlotDoNotAddUpAcrossFrames) {
    // Both mouths are keyed; only the shown one moves, and it stays where its keys put it.
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "mouth", "bone": "root", "attachment": "smile"}],
      "skins": {"default": {"mouth": {
        "grin": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 1,0, 1,1]},
        "smile": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 1,0, 1,1]}}}},
      "animations": {"talk": {"deform": {"default": {"mouth": {
        "grin": [{"time": 0, "vertices": [5, 5]}, {"time": 1, "vertices": [5, 5]}],
        "smile": [{"time": 0, "vertices": [2, 0]}, {"time": 1, "vertices": [2, 0]}]}}}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    Skeleton skeleton(*loaded.data);
    AnimationStateData stateData(*loaded.data);
    AnimationState state(stateData);
    state.setAnimation(0, "talk", true);
    for (int frame = 0; frame < 10; ++frame) {
        state.update(1 / 30.f);
        state.apply(skeleton);
    }
    // The deform holds finished positions, not differences: (0, 0) + (2, 0), then the untouched
    // (1, 0) and (1, 1). Adding up over ten frames would have given 20 in place of 2.
    EXPECT_EQ(skeleton.findSlot("mouth")->deform, (std::vector<float>{2, 0, 1, 0, 1, 1}));
}

// A key takes the event's value for whatever it leaves out: the first one sets volume 0.8 and
// keeps balance -0.25, the second sets neither. The audio path is not keyed here; it is reached
// through the key's pointer to the event data.
TEST(Attachments, EventsCarryTheirAudioWithKeyedVolumeAndBalance) {
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"}],
      "events": {"step": {"audio": "sounds/step.mp3", "volume": 0.5, "balance": -0.25, "string": "left"}},
      "animations": {"walk": {"events": [{"time": 0.2, "name": "step", "volume": 0.8}, {"time": 0.4, "name": "step"}]}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    const EventData& step = *loaded.data->findEvent("step");
    EXPECT_EQ(step.audioPath, "sounds/step.mp3");
    const auto& events = loaded.data->findAnimation("walk")->getEventTimelines().front()->getEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(events[0].balance, -0.25f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.5f) << "unkeyed values come from the event";
    EXPECT_EQ(events[1].stringValue, "left");
    EXPECT_EQ(events[1].data->audioPath, "sounds/step.mp3");
}
