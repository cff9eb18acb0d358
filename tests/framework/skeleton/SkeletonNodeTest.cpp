// SkeletonNodeTest.cpp — the skeleton node's bound nodes (position, rotation and scale through the
// node chains), slot opacity and fades, animation helpers, bounds, hit tests, slot and bone
// positions, and clones.
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/framework/skeleton/SkeletonTestFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "skeletal/Animation.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Drives one skeleton node, built from files written for the test, through binding, slot fades,
// animation control, geometry and cloning, and compares what it reports with numbers worked out
// from the small skeleton: body at (200, 300), arm at (300, 300). SetUp writes the files, loads
// the node at scale 1 and puts it in the running scene. Tests then change the node and call update
// with a chosen time step, because bindings, fades and animations move on only in that pass. An
// update of 0 refreshes the result without moving time.
class SkeletonNode : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the scene is used.
        if (IsSkipped()) return;
        files = skeletontest::writeSkeleton(folder);
        scene = gl.runScene();
        node = ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the node
        // without checking it.
        ASSERT_TRUE(node);
        scene->addChild(node);
    }
    // The data cache is a singleton and would carry this test's skeleton into the next one. It is
    // emptied first, then the pool lets go of the autoreleased objects.
    void TearDown() override {
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::AutoreleasePool::current().clear();
    }
    // The pointer returned is not owned by the caller. The parent's reference keeps the node alive
    // once the pool has been cleared.
    engine::Node* child(engine::Node* parent) {
        engine::Node* n = engine::Node::create();
        parent->addChild(n);
        return n;
    }
    // The touch begins and stands at the same point, so a test can ask about one world position.
    static bool hits(ZKSkeletonAnimation* skeleton, Vec2 world) {
        return skeleton->containsTouchLocation(engine::Touch::create(0, world, world));
    }

    test::TempFolder folder;
    skeletontest::Files files;
    engine::Scene* scene = nullptr;
    // Held by the scene, not by the fixture, so a test that takes it out of its parent has to
    // retain it first.
    ZKSkeletonAnimation* node = nullptr;
};

// Allows 0.01 on either axis, and the text is printed only when a check fails.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << what;
}

TEST_F(SkeletonNode, ABoundNodeFollowsTheBonesPositionRotationAndScaleOnScreen) {
    node->setPosition(50, 60);
    engine::Node* bound = child(scene);
    ASSERT_TRUE(node->bindNodeToBone(bound, "arm", {5, 0}, true, 0, true, 1));
    node->update(0);
    expectNear(bound->getPosition(), {355, 360}, "the bone's world position plus the offset");

    // The "turn" animation takes the arm from 0 to 30 degrees in one second, so one update of 1
    // reaches the last key.
    node->playAnimation("turn", false, 0);
    node->update(1);
    EXPECT_NEAR(bound->getRotation(), -30, 1e-3) << "30 degrees counter-clockwise, clockwise-positive";
    // The bone's -30 and the node's 10 give -20. The update is needed because setting the node's
    // rotation does not by itself move the bound node.
    node->setRotation(10);
    node->update(0);
    EXPECT_NEAR(bound->getRotation(), -20, 1e-3) << "the skeleton's own rotation adds";
    node->setRotation(0);

    // "grow" holds the arm at scale 2 by 3, and the node's own 2 makes that 4 by 6. The offset of
    // 5 is not stretched by the bone: x is 50 + 2 * (300 + 5), not 50 + 2 * (300 + 10).
    node->playAnimation("grow", false, 0);
    node->setScale(2);
    node->update(0.5f);
    EXPECT_NEAR(bound->getScaleX(), 4, 1e-3);
    EXPECT_NEAR(bound->getScaleY(), 6, 1e-3);
    expectNear(bound->getPosition(), {50 + 2 * 305, 60 + 2 * 300}, "positions go through the node's scale");

    // Inside a turned, scaled parent the node's own transform makes up for the parent's.
    engine::Node* holder = child(scene);
    holder->setRotation(5);
    holder->setScale(2);
    engine::Node* nested = child(holder);
    // Here 15 is added to the rotation and 0.5 multiplies the scale. The holder's 5 degrees are
    // taken off again, and the scale becomes bone 2 * node 2 / holder 2 * 0.5 = 1.
    ASSERT_TRUE(node->bindNodeToBone(nested, "arm", {0, 0}, true, 15, true, 0.5f));
    node->update(0);
    EXPECT_NEAR(nested->getRotation(), -node->findBone("arm")->getWorldRotationX() + 15 - 5, 1e-3);
    EXPECT_NEAR(nested->getScaleX(), 2 * 2 / 2 * 0.5f, 1e-3);
    expectNear(holder->convertToWorldSpace(nested->getPosition()), node->getBoneWorldPosition("arm"),
               "lands on the bone on screen");
}

TEST_F(SkeletonNode, BindingsToSlotAttachmentsAndTheirFailures) {
    // The attachment has to be on show before it is bound, and "swap" puts the arm's small box
    // into the slot at time 0.
    node->playAnimation("swap", false, 0);
    node->update(0);
    engine::Node* bound = child(scene);
    ASSERT_TRUE(node->bindNodeToSlotAttachment(bound, "arm", "box", true, true, {0, 0}, 0, 1));
    gl.step();  // the scheduler's frame runs the binding pass too
    // The box lies at (10, 20) from the arm's bone and is turned by 90 degrees, which gives 300 +
    // 10, 300 + 20 and a rotation of -90.
    expectNear(bound->getPosition(), {310, 320}, "the attachment's place on the bone");
    EXPECT_NEAR(bound->getRotation(), -90, 1e-3) << "minus the attachment's rotation";
    // A second binding of the same node is accepted and kept beside the first, so it takes two
    // removals to free the node.
    ASSERT_TRUE(node->bindNodeToSlotAttachment(bound, "body", false, false, {0, 0}, 0, 1));

    // A failed binding must leave nothing behind. If one of these were kept, the node would still
    // be moved after the two removals below.
    EXPECT_FALSE(node->bindNodeToBone(bound, "nosuchbone", {0, 0}, false, 0, false, 1));
    EXPECT_FALSE(node->bindNodeToSlotAttachment(bound, "nosuchslot", false, false, {0, 0}, 0, 1));
    EXPECT_FALSE(node->bindNodeToSlotAttachment(bound, "empty", false, false, {0, 0}, 0, 1));

    node->removeBindNode(bound);  // the first binding goes; the body binding stays
    node->update(0);
    expectNear(bound->getPosition(), {200, 300}, "the remaining binding");
    node->removeBindNode(bound);
    // Puts the node away from the bones, so that a binding still in place would show by pulling it
    // back.
    bound->setPosition(1, 1);
    node->update(0);
    expectNear(bound->getPosition(), {1, 1}, "unbound");

    // A node bound to a slot picture follows the slot's bone once that picture is replaced.
    std::string picture =
        skeletontest::writePng(folder, "piece.png", 8, 8, skeletontest::kRed, skeletontest::kRed);
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    ASSERT_TRUE(node->bindNodeToSlotAttachment(bound, "body", true, false, {0, 0}, 0, 1));
    // The slot's picture changes twice after the binding was made, first to another picture and
    // then to none, so the binding cannot count on the attachment it started with.
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    node->clearSlotTexture("body");
    node->update(0);
    expectNear(bound->getPosition(), {200, 300}, "the body bone");
    EXPECT_NEAR(bound->getRotation(), 0, 1e-3);
    node->removeBindNode(bound);

    // The RefPtr is the owner here, as no parent holds the node. Without a parent there is no
    // space to convert into, so it stays at (0, 0) although the arm is at (300, 300).
    engine::RefPtr<engine::Node> orphan(engine::Node::create());
    ASSERT_TRUE(node->bindNodeToBone(orphan.get(), "arm", {0, 0}, true, 0, true, 1));
    node->update(0);
    expectNear(orphan->getPosition(), {0, 0}, "a node without a parent is left alone");
    node->removeBindNode(orphan.get());
}

// Destroyed without being unbound, in either order: the skeleton keeps no pointer to a dead node,
// nor the node a call into a dead skeleton (AddressSanitizer catches either).
TEST_F(SkeletonNode, ABoundNodeDestroyedWhileBoundIsUnbound) {
    engine::Node* kept = child(scene);
    engine::Node* doomed = child(scene);
    // Two bindings of different kinds on the doomed node: its destruction has to drop both, while
    // the binding of the other node stays.
    ASSERT_TRUE(node->bindNodeToBone(doomed, "arm", {0, 0}, true, 0, true, 1));
    ASSERT_TRUE(node->bindNodeToSlotAttachment(doomed, "body", false, false, {0, 0}, 0, 1));
    ASSERT_TRUE(node->bindNodeToBone(kept, "arm", {5, 0}, false, 0, false, 1));
    // Leaving the parent gives up one reference and clearing the pool gives up the other. Both are
    // needed for the node to die before the next update walks the bindings.
    doomed->removeFromParentAndCleanup(true);
    engine::AutoreleasePool::current().clear();  // its last reference goes
    node->update(0);
    gl.step();
    expectNear(kept->getPosition(), {305, 300}, "the other binding goes on");

    engine::RefPtr<engine::Node> survivor(engine::Node::create());
    // This skeleton is never added to a scene, so clearing the pool destroys it while the RefPtr
    // still holds the bound node. Setting the RefPtr to null then destroys the node after its
    // skeleton.
    ZKSkeletonAnimation* other = ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->bindNodeToBone(survivor.get(), "arm", {0, 0}, false, 0, false, 1));
    engine::AutoreleasePool::current().clear();  // the skeleton goes first
    survivor = nullptr;
}

TEST_F(SkeletonNode, SlotOpacityAndFades) {
    EXPECT_EQ(node->getSlotOpacity("body"), 255);
    // An unknown slot reads as fully opaque, so 255 does not prove that a slot exists.
    EXPECT_EQ(node->getSlotOpacity("nosuchslot"), 255);
    node->setSlotOpacity("body", 128);
    EXPECT_EQ(node->getSlotOpacity("body"), 128);

    node->slotFadeTo("body", 1, 128);  // already there: nothing starts
    node->slotFadeTo("arm", 0, 0);     // no duration: nothing starts
    // Moves the opacity off the fade's target after the call. Had a fade towards 128 started, the
    // update would change the 90. The arm staying at 255 shows that a duration of 0 does not jump
    // to the target either.
    node->setSlotOpacity("body", 90);
    node->update(0.5f);
    EXPECT_EQ(node->getSlotOpacity("body"), 90);
    EXPECT_EQ(node->getSlotOpacity("arm"), 255);

    node->slotFadeOut("arm", 0.5f);
    // Thirty steps of 1/60 add up to about 0.5 and may fall just short in floating point. The
    // thirty-first passes the end for certain.
    for (int frame = 0; frame < 31; ++frame) node->update(1 / 60.f);
    EXPECT_EQ(node->getSlotOpacity("arm"), 0) << "within 31 frames at 60 a second";
    // A fade that was still registered would write 0 again on the next update.
    node->setSlotOpacity("arm", 200);
    node->update(1 / 60.f);
    EXPECT_EQ(node->getSlotOpacity("arm"), 200) << "the finished fade is gone";

    node->slotFadeIn("body", 1);
    node->update(0);
    EXPECT_EQ(node->getSlotOpacity("body"), 90) << "no time, no change";
    node->update(0.5f);
    uint8_t halfway = node->getSlotOpacity("body");
    // The fade runs from the current 90 to 255, so half of it lies at 172.5. The tolerance of 1
    // leaves the rounding open, and the value read is kept for the exact checks below.
    EXPECT_NEAR(halfway, (90 + 255) / 2, 1);
    node->stopSlotFadeTo("body");
    node->update(0.5f);
    EXPECT_EQ(node->getSlotOpacity("body"), halfway) << "a stopped fade leaves the alpha where it was";

    node->slotFadeOut("body", 1);
    node->slotFadeOut("arm", 1);
    // Stops the fades of both slots at once. No update ran since they began, so both keep the
    // values they had before.
    node->clearSlotFadeTo();
    node->update(0.5f);
    EXPECT_EQ(node->getSlotOpacity("body"), halfway);
    EXPECT_EQ(node->getSlotOpacity("arm"), 200);
}

TEST_F(SkeletonNode, AnimationEventTimesAsATable) {
    // The place of the event timeline in the list is looked up rather than assumed, as it depends
    // on how the loader orders the timelines.
    const auto& timelines = node->getAnimation("turn")->getTimelines();
    int eventIndex = -1;
    for (std::size_t i = 0; i < timelines.size(); ++i)
        if (dynamic_cast<const skeletal::EventTimeline*>(timelines[i].get())) eventIndex = int(i);
    ASSERT_GE(eventIndex, 0);
    // Some index that is not the event timeline. "turn" also has a rotate timeline, so there is
    // one.
    int otherIndex = eventIndex == 0 ? 1 : 0;
    // An index of -1 leaves the timeline open, a null text accepts any string, and an expected -1
    // seconds means not found.
    struct Case {
        const char *animation, *event, *text;
        int index;
        float seconds;
    };
    // Without a text the first "blink" at 0.25 is found, and "right" picks the one at 0.5. "tap"
    // is defined in the skeleton but not keyed in "turn", "grow" has no events, and "fly" is no
    // animation at all; all three give -1.
    for (const Case& c :
         {Case{"turn", "blink", nullptr, -1, 0.25f}, Case{"turn", "blink", "right", -1, 0.5f},
          Case{"turn", "blink", "middle", -1, -1}, Case{"turn", "tap", nullptr, -1, -1},
          Case{"turn", "blink", nullptr, eventIndex, 0.25f}, Case{"turn", "blink", nullptr, otherIndex, -1},
          Case{"grow", "blink", nullptr, -1, -1}, Case{"fly", "blink", nullptr, -1, -1}})
        EXPECT_EQ(node->getAnimationEventTime(c.animation, c.event, c.text, c.index), c.seconds)
            << c.animation << " " << c.event << " " << (c.text ? c.text : "-") << " " << c.index;
    // Asks for the event's definition, which exists even though no animation uses it.
    EXPECT_TRUE(node->getEvent("tap"));
    EXPECT_FALSE(node->getEvent("nosuchevent"));
}

TEST_F(SkeletonNode, PlayingReversedStandsAtTheEndAndRunsBack) {
    ASSERT_TRUE(node->playAnimationReverse("turn", false));
    // Running backwards is done with the node's time scale, so it also holds for other tracks
    // until it is set again.
    EXPECT_EQ(node->getTimeScale(), -1);
    // Read before any update: the end pose is already applied when the call returns. Half a second
    // back from 30 degrees then gives 15.
    EXPECT_NEAR(node->findBone("arm")->getWorldRotationX(), 30, 0.5f);
    node->update(0.5f);
    EXPECT_NEAR(node->findBone("arm")->getWorldRotationX(), 15, 0.5f) << "backwards";
    // A normal start has to put the time scale back to 1, or this animation would run backwards
    // too.
    node->playAnimation("turn", false, 0);
    EXPECT_EQ(node->getTimeScale(), 1);
    EXPECT_FALSE(node->playAnimationReverse("fly", false));
}

TEST_F(SkeletonNode, TrackQueries) {
    EXPECT_TRUE(node->isSkeletonAniCompleted(0)) << "nothing plays";
    EXPECT_EQ(node->getAnimationName(0), "");
    EXPECT_EQ(node->getPlayingAnimationName(3), "");
    node->playAnimation("turn", false, 0);
    // "grow" is queued with a delay of 0.5 seconds. At 0.2 "turn" still plays, and at 0.2 + 0.4 =
    // 0.6 the change has happened.
    node->addAnimation("grow", true, 0, 0.5f);
    node->update(0.2f);
    EXPECT_EQ(node->getAnimationName(0), "turn") << "told by the start notification";
    EXPECT_EQ(node->getPlayingAnimationName(0), "turn");
    EXPECT_FALSE(node->isSkeletonAniCompleted(0));
    EXPECT_FALSE(node->isAnimationLoop(0));
    node->update(0.4f);
    EXPECT_EQ(node->getAnimationName(0), "grow");
    EXPECT_TRUE(node->isAnimationLoop(0));
    // Stopping separates the two names: the playing name comes from the track and becomes empty,
    // while the other is remembered from the last start.
    node->stopAnimation(0);
    EXPECT_EQ(node->getPlayingAnimationName(0), "");
    EXPECT_EQ(node->getAnimationName(0), "grow") << "the last one that started";

    node->pauseAllAnimation();
    EXPECT_EQ(node->getTimeScale(), 0);
    // Resuming takes the speed to go on with and does not bring back the one from before the
    // pause.
    node->resumeAllAnimation(1.5f);
    EXPECT_EQ(node->getTimeScale(), 1.5f);
    skeletal::TrackEntry* entry = node->playAnimation("turn", false, 1);
    // This pause acts on the one track entry and leaves the node's time scale as it is.
    node->pauseAnimation(entry);
    EXPECT_EQ(entry->getTimeScale(), 0);
    node->resumeAnimation(entry, 2);
    node->seekAnimation(entry, 0.75f);
    EXPECT_EQ(entry->getTrackTime(), 0.75f);
    node->stopAllAnimation();
    EXPECT_FALSE(node->getCurrent(1));

    const char* const names[] = {"turn", "grow", "swap"};
    node->setAnimationMix(names, 3, 0.25f, 0);
    const skeletal::AnimationStateData& mixes = node->getState()->getData();
    // This pair runs from the last name to the first, so it covers more than mixes between
    // neighbours in list order.
    EXPECT_EQ(mixes.getMix(node->getAnimation("swap"), node->getAnimation("turn")), 0.25f);
    EXPECT_EQ(mixes.getMix(node->getAnimation("turn"), node->getAnimation("turn")), 0)
        << "pairs of different names only";
}

TEST_F(SkeletonNode, BoundsAndHitTests) {
    node->update(0);
    engine::Rect inNode = node->getContentRectInNode();
    // The body covers x 180 to 220 and the arm 280 to 320, both y 280 to 320. Together that is 140
    // by 40 from (180, 280), and the empty slot adds nothing.
    expectNear(inNode.origin, {180, 280}, "the body's box and the arm's disc");
    expectNear({inNode.size.width, inNode.size.height}, {140, 40}, "size");
    node->setPosition(50, 60);
    // The negative x scale mirrors the node, so the right edge at 320 becomes the left one: 50 - 2
    // * 320 = -590. The bottom is 60 + 2 * 280 = 620, and the size stays positive.
    node->setScale(-2, 2);
    expectNear(node->getContentRectInNode().origin, {180, 280}, "node space ignores the node's transform");
    engine::Rect box = node->getBoundingBox();
    expectNear(box.origin, {50 - 640, 60 + 560}, "parent space");
    engine::Size scaled = node->getContentScaleSize();
    expectNear({scaled.width, scaled.height}, {280, 80}, "the bounding box's size");
    EXPECT_TRUE(hits(node, {50 - 2 * 200, 60 + 2 * 300}));
    EXPECT_FALSE(hits(node, {50 + 2 * 200, 60 + 2 * 300})) << "mirrored";

    engine::Node* holder = child(scene);
    holder->setPosition(10, 0);
    // The scene's reference goes with the removal, so the node is retained until the new parent
    // holds it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    holder->addChild(node);
    node->release();
    EXPECT_NEAR(node->getContentRectInWorld().getMinX(), 10 + 50 - 640, 1e-3);

    node->setScale(1);
    node->setPosition(0, 0);
    // The given size takes the place of the measured bounds. World (30, 20) is far from any
    // picture and hits, while (210, 300) is the middle of the body and misses.
    node->setTouchAbleSize({40, 40});
    EXPECT_TRUE(hits(node, {10 + 20, 20})) << "the given size around the anchor point";
    EXPECT_FALSE(hits(node, {10 + 200, 300}));
}

TEST_F(SkeletonNode, SlotAndBonePositions) {
    node->setPosition(50, 60);
    node->update(0);
    expectNear(node->getBonePosition("arm"), {300, 300}, "node space");
    expectNear(node->getSlotPosition("arm"), {300, 300}, "the slot's bone");
    expectNear(node->getSlotWorldPosition("arm"), {350, 360}, "world");
    expectNear(node->getBoneWorldPosition("body"), {250, 360}, "world");
    // An unknown name gives (0, 0), which cannot be told from a real position at the origin.
    expectNear(node->getBoneWorldPosition("nosuchbone"), {0, 0}, "unknown");
    expectNear(node->getSlotWorldPosition("nosuchslot"), {0, 0}, "unknown");
    expectNear(node->getSlotAnchorPoint("body"), {0.5f, 0.5f}, "centred on its bone");
    expectNear(node->getSlotAnchorPoint("empty"), {0, 0}, "nothing shown");

    node->playAnimation("swap", false, 0);
    node->update(0);
    // The anchor is the bone's place within the unturned box. From the box's centre the bone is at
    // (-10, -20); turned back by 90 degrees that is (-20, 10), divided by the size of 20 it is
    // (-1, 0.5), and adding one half gives (-0.5, 1).
    expectNear(node->getSlotAnchorPoint("arm"), {-0.5f, 1}, "the box is moved and turned on the arm");
    Vec2 anchor, position;
    engine::Size size;
    // Starts at a value that is not expected, so the 0 below must have been written by the call.
    float rotation = -1;
    ASSERT_TRUE(node->getSlotInfo("arm", anchor, position, size, rotation));
    // Position and rotation are the bone's. The box's own (10, 20) and 90 degrees are left out,
    // and here they show only in the anchor.
    expectNear(position, {350, 360}, "node position + bone");
    EXPECT_EQ(size, (engine::Size{20, 20}));
    EXPECT_EQ(rotation, 0);
    EXPECT_FALSE(node->getSlotInfo("empty", anchor, position, size, rotation));
}

TEST_F(SkeletonNode, ClonesShareTheDataButNotThePictures) {
    ZKSkeletonData* record = ZKSkeletonDataCache::getInstance()->getSkeletonData(files.json.c_str());
    ASSERT_TRUE(record);
    EXPECT_EQ(ZKBase::nodeZKInstanceType(node), ZKInstanceTypeSkeletonAnimation);
    node->setOpacity(100);
    node->setUserString("princess");
    // Changes only this node's slot; the copy made next must still show the arm's setup picture.
    node->clearSlotTexture("arm");
    auto* copy = static_cast<ZKSkeletonAnimation*>(node->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getSkeletonData(), node->getSkeletonData());
    // An exact count, so anything that takes a further reference to the record before this line
    // changes it.
    EXPECT_EQ(record->getReferenceCount(), 3u);
    EXPECT_EQ(copy->getSkeletonDataFile(), files.json);
    EXPECT_EQ(copy->getAtlasFile(), files.atlas);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_TRUE(copy->findSlot("arm")->getAttachment()) << "slot changes are not carried over";

    ZKSkeletonAnimation* plain = node->cloneWithSkeletonData(false, false);
    ASSERT_TRUE(plain);
    // With the first flag false only the skeleton is taken over and the opacity stays at the
    // default 255. With true the 100 is copied as well.
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_EQ(plain->getAtlasFile(), files.atlas);
    EXPECT_EQ(node->cloneWithSkeletonData(true, false)->getOpacity(), 100);

    // A node that read its own data clones through the cache, so the copy does not depend on it.
    std::string error;
    auto atlas = skeletal::Atlas::createFromFile(files.atlas, true, error);
    ASSERT_TRUE(atlas) << error;
    // Given an atlas object instead of a file name, the node reads the JSON itself and owns the
    // result. At scale 2 the body's x of 200 becomes 400.
    ZKSkeletonAnimation* own = ZKSkeletonAnimation::createWithFile(files.json.c_str(), atlas.get(), 2);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isOwnsSkeletonData());
    EXPECT_EQ(own->getSkeletonDataFile(), files.json);
    EXPECT_NEAR(own->getBonePosition("body").x, 400, 1e-3) << "read at its own scale";
    // A node made from an atlas object was given no atlas file name, so it is told one here before
    // cloning goes through the cache.
    own->setAtlasFile(files.atlas);
    auto* ownCopy = static_cast<ZKSkeletonAnimation*>(own->clone(false, false));
    ASSERT_TRUE(ownCopy);
    EXPECT_FALSE(ownCopy->isOwnsSkeletonData());
    EXPECT_EQ(ownCopy->getSkeletonData(), record->getSkeletonData());
    // The cast picks the overload that takes an atlas, since a bare null would also fit the one
    // taking a file name.
    EXPECT_FALSE(ZKSkeletonAnimation::createWithFile(files.json.c_str(),
                                                     static_cast<const skeletal::Atlas*>(nullptr), 1));
}

}  // namespace
