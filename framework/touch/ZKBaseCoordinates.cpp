// ZKBaseCoordinates.cpp — positions, scales and rotations of a touchable node measured against
// other nodes, and following another node every frame (pieces that ride on the princess).
#include "framework/touch/ZKBase.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"
#include "framework/platform/ZKUtils.h"

namespace {

// A node's position is given in its parent's space, so the parent does the conversion. Without a
// parent the position itself counts as the world position.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 divided(engine::Vec2 a, engine::Vec2 b) { return {a.x / b.x, a.y / b.y}; }

}  // namespace

engine::Vec2 ZKBase::getPositionWorld() const { return worldPositionOf(nodeInstance()); }

// Does nothing for a node without a parent, although getPositionWorld still answers for one.
void ZKBase::setPositionWorld(const engine::Vec2& world) {
    engine::Node* node = nodeInstance();
    if (node->getParent()) node->setPosition(node->getParent()->convertToNodeSpace(world));
}

// Tells where this node lies in the space of the given node, which is what it needs as a child of
// that node. The FromNode methods go the other way: they give the values this node needs under its
// present parent to match the given node.
engine::Vec2 ZKBase::getPositionInNode(const engine::Node* node) const {
    return node->convertToNodeSpace(getPositionWorld());
}

engine::Vec2 ZKBase::getPositionFromNode(const engine::Node* node) const {
    engine::Vec2 world = worldPositionOf(node);
    const engine::Node* parent = nodeInstance()->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void ZKBase::setPositionFromNode(const engine::Node* node) {
    if (node->getParent()) setPositionWorld(worldPositionOf(node));
}

// Example: if the given node has world scale 1 and this node's parent has world scale 2, the
// result is 0.5. The parent's world scale must not be zero on either axis, because it is the
// divisor.
engine::Vec2 ZKBase::getScaleFromNode(const engine::Node* node) const {
    return divided(ZKUtils::getNodeToWorldScale(node), ZKUtils::getNodeToWorldScale(nodeInstance()->getParent()));
}

engine::Vec2 ZKBase::getScaleInNode(const engine::Node* node) const {
    return divided(ZKUtils::getNodeToWorldScale(nodeInstance()), ZKUtils::getNodeToWorldScale(node));
}

float ZKBase::getRotationFromNode(const engine::Node* node) const {
    return ZKUtils::getNodeToWorldRotation(node) - ZKUtils::getNodeToWorldRotation(nodeInstance()->getParent());
}

// World angles are subtracted as they are and not wrapped: 10 seen from 350 gives -340, the same
// direction as 20.
float ZKBase::getRotationInNode(const engine::Node* node) const {
    return ZKUtils::getNodeToWorldRotation(nodeInstance()) - ZKUtils::getNodeToWorldRotation(node);
}

// The two axes are kept apart here, so a skewed node can be matched too; update relies on this.
engine::Vec2 ZKBase::getRotationFromNodeXY(const engine::Node* node) const {
    return ZKUtils::getNodeToWorldRotationXY(node) - ZKUtils::getNodeToWorldRotationXY(nodeInstance()->getParent());
}

engine::Vec2 ZKBase::getRotationInNodeXY(const engine::Node* node) const {
    return ZKUtils::getNodeToWorldRotationXY(nodeInstance()) - ZKUtils::getNodeToWorldRotationXY(node);
}

void ZKBase::followNode(engine::Node* node, const engine::Vec2& offset, bool followScale, bool followRotation) {
    // The update is keyed on this part, not on the node: the destructor can still stop it.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Scheduling happens only on the change from no target to a target. Moving on to another
    // target just swaps the pointer, and a null node stops the updates.
    if (node && !_followingNode)
        scheduler->scheduleUpdate(this, 0, false, [this](float delta) { update(delta); });
    else if (!node && _followingNode)
        scheduler->unscheduleUpdate(this);
    _followingNode = node;
    _followOffset = offset;
    _followScale = followScale;
    _followRotation = followRotation;
}

void ZKBase::update(float) {
    engine::Node* node = nodeInstance();
    // While either node is not running the frame is skipped, but the schedule stays, so following
    // goes on once both run again.
    if (!_followingNode || !_followingNode->isRunning() || !node->isRunning()) return;
    engine::Vec2 world = worldPositionOf(_followingNode);
    // The offset is added after the conversion, so it counts in the units of this node's parent: a
    // target at (100, 50) there with offset (0, 20) gives (100, 70).
    engine::Vec2 target = (node->getParent() ? node->getParent()->convertToNodeSpace(world) : world) + _followOffset;
    // The setters are called only when a value differs, so a resting target causes no needless
    // transform changes in each frame.
    if (target != node->getPosition()) node->setPosition(target);
    if (_followScale) {
        engine::Vec2 scale = getScaleFromNode(_followingNode);
        if (scale.x != node->getScaleX() || scale.y != node->getScaleY()) node->setScale(scale.x, scale.y);
    }
    if (_followRotation) {
        engine::Vec2 rotation = getRotationFromNodeXY(_followingNode);
        if (rotation.x != node->getRotationSkewX()) node->setRotationSkewX(rotation.x);
        if (rotation.y != node->getRotationSkewY()) node->setRotationSkewY(rotation.y);
    }
}
