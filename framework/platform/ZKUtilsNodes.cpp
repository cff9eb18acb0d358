// ZKUtilsNodes.cpp — scene switches, node searches, world scale and rotation, and anchor changes
// that keep a node's picture in place.
#include "framework/platform/ZKUtils.h"

#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "framework/platform/ZKLog.h"

// Hands scenes to the Director and walks the node tree, downwards to search and upwards to gather
// visibility, scale and rotation. The upward walks include the node itself and end at the root, so
// a null node counts as visible and has scale 1. The downward searches never test the starting
// node. Both anchor setters move the position to make up for the new anchor, one from size and
// scale alone, the other through world space.
void ZKUtils::showScene(engine::Scene* scene, float seconds) {
    if (!scene) {
        ZKLog("showScene", "no scene to show");
        return;
    }
    engine::Scene* next = scene;
    // Zero seconds shows the scene at once; otherwise the fade wraps it and is what the Director
    // receives.
    if (seconds != 0) next = engine::TransitionFade::create(seconds, scene);
    engine::Director::getInstance()->replaceScene(next);
}

void ZKUtils::showScene(engine::TransitionScene* transition) {
    if (!transition) {
        ZKLog("showScene", "no transition to show");
        return;
    }
    engine::Director::getInstance()->replaceScene(transition);
}

bool ZKUtils::isVisibleInParent(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Direct children are tested before any deeper node. After that each child's subtree is searched
// to its end in turn, so a deep match under the first child beats a shallower one under the
// second.
engine::Node* ZKUtils::findChildByTag(engine::Node* node, int tag) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (child->getTag() == tag) return child;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findChildByTag(child, tag)) return found;
    return nullptr;
}

// Uses the same search order as findChildByTag; an empty prefix matches the first child.
engine::Node* ZKUtils::findChildByNameStartWith(engine::Node* node, std::string_view prefix) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (startWith(child->getName(), prefix)) return child;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findChildByNameStartWith(child, prefix)) return found;
    return nullptr;
}

// Multiplies the factors from the node up to the root: 0.5 inside a parent at 2 gives 1. Rotation
// plays no part.
engine::Vec2 ZKUtils::getNodeToWorldScale(const engine::Node* node) {
    engine::Vec2 scale{1, 1};
    for (; node; node = node->getParent()) {
        scale.x *= node->getScaleX();
        scale.y *= node->getScaleY();
    }
    return scale;
}

float ZKUtils::getNodeToWorldRotation(const engine::Node* node) { return getNodeToWorldRotationXY(node).x; }

// Adds up the angles along the parents without wrapping, so 270 inside 180 gives 450.
engine::Vec2 ZKUtils::getNodeToWorldRotationXY(const engine::Node* node) {
    engine::Vec2 rotation;
    for (; node; node = node->getParent()) {
        rotation.x += node->getRotationSkewX();
        rotation.y += node->getRotationSkewY();
    }
    return rotation;
}

// Shifts the position by the anchor change times the scaled size: width 100 at scale 1, with the
// anchor going from 0 to 0.5, moves x by +50. Rotation and skew are not taken into account;
// setNodeAnchorPoint2 covers those.
void ZKUtils::setNodeAnchorPoint(engine::Node* node, const engine::Vec2& anchor) {
    if (!node) return;
    const engine::Vec2 old = node->getAnchorPoint();
    const engine::Size& size = node->getContentSize();
    engine::Vec2 position = node->getPosition();
    position.x -= (old.x - anchor.x) * size.width * node->getScaleX();
    position.y -= (old.y - anchor.y) * size.height * node->getScaleY();
    node->setPosition(position);
    node->setAnchorPoint(anchor);
}

void ZKUtils::setNodeAnchorPoint2(engine::Node* node, const engine::Vec2& anchor) {
    if (!node || !node->getParent()) {
        ZKLog("setNodeAnchorPoint2", "the node needs a parent; anchor left as it is");
        return;
    }
    // A node that ignores its anchor for placing does not move when the anchor changes, so its
    // position must stay.
    if (!node->isIgnoreAnchorPointForPosition()) {
        const engine::Size& size = node->getContentSize();
        // The world point of the new anchor has to be found while the old anchor is still set,
        // because the node's transform depends on it.
        engine::Vec2 world = node->convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
        node->setPosition(node->getParent()->convertToNodeSpace(world));
    }
    node->setAnchorPoint(anchor);
}
