// Positions, scales and rotations between nodes, following, cloning with children, moving a copy
// to another parent without a visible change, enabling and grey drawing.
#include "tests/framework/touch/TouchFixture.h"

#include "engine/base/Scheduler.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/renderer/GLProgramCache.h"
#include "framework/touch/ZKLayer.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Checks the helpers that relate one node to another: coordinate conversion, following, cloning,
// and passing grey or enabled state to children. The fixture puts two parents with different
// position, scale and rotation in the scene. Expected values come either from the engine's own
// conversions or from those parents' numbers, so changing a parent's transform changes the
// constants in the conversion and following tests. The remaining tests build their own nodes and
// check copied properties, shader programs, drawn pixels or returned types.
class NodeHelpers : public TouchTest {
protected:
    // Two differently transformed parents.
    void SetUp() override {
        TouchTest::SetUp();
        if (IsSkipped()) return;
        left = engine::Node::create();
        left->setPosition(100, 200);
        left->setScale(2);
        left->setRotation(30);
        scene->addChild(left);
        right = engine::Node::create();
        right->setPosition(500, 300);
        right->setScale(0.5f, 0.25f);
        right->setRotation(-45);
        scene->addChild(right);
    }
    // The tolerance absorbs float rounding from going through rotated and scaled parents.
    static void expectNear(Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
};

TEST_F(NodeHelpers, PositionsScalesAndRotationsConvertBetweenNodes) {
    ZKSprite* sprite = addSprite({10, 20}, {10, 10}, left);
    expectNear(sprite->getPositionWorld(), left->convertToWorldSpace({10, 20}));
    expectNear(sprite->getPositionInNode(right), right->convertToNodeSpace(left->convertToWorldSpace({10, 20})));

    sprite->setPositionWorld({300, 300});
    expectNear(sprite->getPositionWorld(), {300, 300});
    ZKSprite* other = addSprite({5, 5}, {10, 10}, right);
    sprite->setPositionFromNode(other);
    expectNear(sprite->getPositionWorld(), other->getPositionWorld());
    // The sprite already stands on the other node, so the position it would need in its own parent
    // is the one it has.
    expectNear(sprite->getPositionFromNode(other), sprite->getPosition());

    // The scale that would match the other node under this parent: 0.5 / 2 = 0.25 and 0.25 / 2 =
    // 0.125.
    expectNear(sprite->getScaleFromNode(other), {0.25f, 0.125f});
    // The opposite direction, this sprite's scale as seen under the right parent: 2 / 0.5 = 4 and
    // 2 / 0.25 = 8.
    expectNear(sprite->getScaleInNode(right), {4, 8});
    // Rotations subtract the same way: -45 - 30 = -75 here, and 30 - (-45) = 75 in the other
    // direction.
    EXPECT_NEAR(sprite->getRotationFromNode(other), -75, 1e-3);
    EXPECT_NEAR(sprite->getRotationInNode(right), 75, 1e-3);
    expectNear(sprite->getRotationInNodeXY(right), {75, 75});
}

TEST_F(NodeHelpers, AFollowerTracksItsTargetWhileBothRun) {
    ZKSprite* target = addSprite({10, 10}, {10, 10}, left);
    ZKSprite* follower = addSprite({0, 0}, {10, 10}, right);
    follower->followNode(target, {1, 2}, true, true);
    EXPECT_EQ(follower->getFollowingNode(), target);
    gl.step();
    // The offset is added after conversion, so it is measured in the follower's parent space and
    // not in world points.
    expectNear(follower->getPosition(), right->convertToNodeSpace(target->getPositionWorld()) + Vec2{1, 2});
    expectNear({follower->getScaleX(), follower->getScaleY()}, {4, 8});
    EXPECT_NEAR(follower->getRotation(), 75, 1e-3);

    // Without this reference, removing the target from its parent could free it, and it is used
    // again below.
    engine::RefPtr<ZKSprite> keep(target);
    target->removeFromParent();
    target->setPosition(400, 400);
    Vec2 before = follower->getPosition();
    gl.step();
    EXPECT_EQ(follower->getPosition(), before);  // the target is not running

    follower->followNode(nullptr, {}, false, false);
    // The target runs again and at a new place, so an unmoved follower shows that following null
    // has stopped the tracking.
    left->addChild(target);
    gl.step();
    EXPECT_EQ(follower->getPosition(), before);
}

TEST_F(NodeHelpers, AFollowerFreedFirstLeavesNoUpdateBehind) {
    ZKSprite* target = addSprite({10, 10}, {10, 10});
    ZKSprite* follower = addSprite({0, 0}, {10, 10});
    follower->followNode(target, {}, false, false);
    // Leaves the scene as the follower's only owner, so the removal below frees it while its
    // target lives on.
    engine::AutoreleasePool::current().clear();
    // Taken before the sprite is freed, as the conversion needs a live object. Later it is only
    // compared as a scheduler key.
    const ZKBase* followerBase = follower;  // what the following update is scheduled for
    follower->removeFromParent();  // freed
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isTargetScheduled(followerBase))
        << "its update would run on freed memory";
    gl.step(2);
}

TEST_F(NodeHelpers, CloneToNodeLooksTheSameUnderAnotherParent) {
    ZKSprite* sprite = addSprite({10, 20}, {40, 30}, left, 4);
    sprite->setTexture(solidTexture("clone-to-node", {255, 0, 0, 255}));
    sprite->setTextureRect({0, 0, 40, 30});
    sprite->setRotation(10);
    sprite->setScale(1.5f);
    sprite->setUserTag(9);
    sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    // A uniformly scaled parent: a rotation under a stretched one would become a skew.
    engine::Node* target = engine::Node::create();
    target->setPosition(500, 300);
    target->setScale(0.5f);
    target->setRotation(-45);
    scene->addChild(target);
    // To look the same, the copy needs scale 2 * 1.5 / 0.5 = 6 and rotation 30 + 10 + 45 = 85.
    // With -99999 as the order argument it ends up with the source's z order, 4.
    auto* copy = dynamic_cast<ZKSprite*>(sprite->cloneToNode(target, -99999, true, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), target);
    EXPECT_EQ(copy->getLocalZOrder(), 4);
    EXPECT_TRUE(copy->isClickAble());
    EXPECT_EQ(copy->getUserTag(), 9);
    // Three corners that are not in line fix position, rotation, scale and skew together, so
    // matching them proves the whole transform.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{40, 0}, Vec2{40, 30}})
        expectNear(copy->convertToWorldSpace(corner), sprite->convertToWorldSpace(corner));
}

TEST_F(NodeHelpers, CloningCopiesTouchSettingsAndPlainChildrenOnRequest) {
    ZKSprite* sprite = addSprite({300, 300}, {40, 40});
    sprite->setTexture(solidTexture("clone-red", {255, 0, 0, 255}));
    sprite->setTextureRect({0, 0, 4, 4});
    sprite->setOnMoving([](engine::Node*, ZKTouchEvent*) {});
    sprite->setMoveAbleRect({0, 0, 100, 100});
    sprite->setSelectedSpriteSuffix("_s", nullptr, false);
    sprite->setName("piece");
    sprite->addChild(engine::Sprite::createWithTexture(solidTexture("clone-blue", {0, 0, 255, 255})), 2, 21);
    sprite->addChild(engine::LayerColor::create({1, 2, 3, 4}, 5, 6), 3, 22);
    sprite->addChild(engine::LayerGradient::create({1, 2, 3, 4}, {5, 6, 7, 8}, {1, 0}), 4, 23);
    sprite->addChild(engine::Scale9Sprite::createWithSpriteFrame(
                         engine::SpriteFrame::create(solidTexture("clone-green", {0, 255, 0, 255}), {0, 0, 8, 8})),
                     5, 24);
    sprite->addChild(engine::Node::create(), 6, 25);  // not copied
    addSprite({0, 0}, {5, 5}, sprite, 7)->setTag(26);

    // Without touch settings and plain children, the name, texture rectangle and touchable child
    // still come along.
    auto* bare = dynamic_cast<ZKSprite*>(sprite->clone(false, false));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->isMoveAble());
    EXPECT_EQ(bare->getChildrenCount(), 1u);  // only the touchable child
    EXPECT_EQ(bare->getName(), "piece");
    EXPECT_EQ(bare->getTextureRect(), (engine::Rect{0, 0, 4, 4}));

    auto* full = dynamic_cast<ZKSprite*>(sprite->clone(true, true));
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isMoveAble());
    EXPECT_EQ(full->getMoveAbleRect(), engine::Rect{});  // not copied
    EXPECT_EQ(full->getTexture(), sprite->getTexture());
    // Six children were added, and the bare Node is the one left out.
    ASSERT_EQ(full->getChildrenCount(), 5u);
    for (int tag : {21, 22, 23, 24, 26}) EXPECT_NE(full->getChildByTag(tag), nullptr) << tag;
    auto* gradient = dynamic_cast<engine::LayerGradient*>(full->getChildByTag(23));
    ASSERT_NE(gradient, nullptr);
    // The end colour is read back without its alpha, so the 8 given above does not appear.
    EXPECT_EQ(gradient->getEndColor(), (engine::Color3B{5, 6, 7}));
    EXPECT_EQ(full->getChildByTag(22)->getContentSize(), (engine::Size{5, 6}));
    EXPECT_EQ(full->getChildByTag(24)->getLocalZOrder(), 5);
}

TEST_F(NodeHelpers, GreyDrawingReachesChildrenAndSharesOneProgram) {
    ZKSprite* sprite = addSprite({200, 200}, {40, 40});
    sprite->setTexture(solidTexture("grey-red", {255, 0, 0, 255}));
    sprite->setTextureRect({0, 0, 8, 8});
    // The 8-point picture becomes 40 points wide and covers 180 to 220 on both axes, which is why
    // (190, 190) is read below.
    sprite->setScale(5);
    engine::Sprite* plain = engine::Sprite::createWithTexture(solidTexture("grey-green", {0, 255, 0, 255}));
    // In world points this is 180 + 4 * 5 = 200 across and 180 + 20 * 5 = 280 up, clear of the
    // parent's square.
    plain->setPosition(4, 20);
    sprite->addChild(plain);
    ZKSprite* child = addSprite({0, 0}, {5, 5}, sprite);

    sprite->setGrayEnabled(true, true);
    EXPECT_TRUE(child->isGrayEnabled());
    engine::GLProgram* gray =
        engine::Director::getInstance()->getGLProgramCache()->getProgram(engine::GLProgramCache::kGray);
    // The same program pointer on both sprites shows that they share the cached program and no
    // copy is made per node.
    EXPECT_EQ(sprite->getGLProgram(), gray);
    EXPECT_EQ(plain->getGLProgram(), gray);
    gl.step();
    // Grey is the weighted brightness: 255 * 0.299 is about 76 for red, and 255 * 0.587 about 150
    // for green.
    EXPECT_TRUE(test::colorNear(gl.readPixel({190, 190}), {76, 76, 76, 255}, 3));   // 0.299 of red
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 280}), {150, 150, 150, 255}, 3));  // 0.587 of green

    sprite->setGrayEnabled(false, true);
    EXPECT_NE(sprite->getGLProgram(), gray);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({190, 190}), {255, 0, 0, 255}));
}

TEST_F(NodeHelpers, EnablingReachesTouchableChildrenWhenAsked) {
    ZKSprite* sprite = addSprite({200, 200}, {40, 40});
    ZKSprite* child = addSprite({0, 0}, {5, 5}, sprite);
    sprite->setEnabled(false, false);
    EXPECT_TRUE(child->isEnabled());
    // The parent is already disabled, so the call must still reach the children when its own state
    // does not change.
    sprite->setEnabled(false, true);
    EXPECT_FALSE(child->isEnabled());
}

TEST_F(NodeHelpers, InstanceTypesTellSpritesFromLayers) {
    ZKSprite* sprite = addSprite({0, 0}, {1, 1});
    ZKLayer* layer = ZKLayer::create();
    EXPECT_EQ(ZKBase::nodeZKInstanceType(nullptr), ZKInstanceTypeNone);
    EXPECT_EQ(ZKBase::nodeZKInstanceType(engine::Node::create()), ZKInstanceTypeNone);
    EXPECT_EQ(sprite->getZKInstanceType(), ZKInstanceTypeSprite);
    EXPECT_EQ(layer->getZKInstanceType(), ZKInstanceTypeLayer);
    // The node and its ZKBase part are different types, so this checks that converting there and
    // back yields the same node.
    EXPECT_EQ(ZKBase::convertToZKBase(layer)->nodeInstance(), layer);
    // A plain engine node has no ZKBase part, so callers get null and must check for it.
    EXPECT_EQ(ZKBase::convertToZKBase(engine::Sprite::create()), nullptr);
}

}  // namespace
}  // namespace touchtest
