// Transforms, anchors, skew and the conversions between node and world space.
#include "engine/nodes/Node.h"
#include "tests/support/AutoreleaseTest.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Checks a node's transform by mapping points through it and comparing them with coordinates
// worked out by hand, to within 0.001 per axis. makeNode fixes position, size and anchor, and each
// test then changes rotation, scale, skew or the anchor mode on top of that. Nested nodes are
// converted to world space and back, and also compared with the parent's and child's transforms
// applied in turn, because a round trip alone would still pass if both directions shared the same
// error.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

Node* makeNode(Vec2 position, Size size, Vec2 anchor) {
    Node* node = Node::create();
    node->setPosition(position);
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    return node;
}

// The nodes a test makes are released when it ends.
class NodeTransform : public test::AutoreleaseTest {};

}  // namespace

TEST_F(NodeTransform, AnchorPlacesTheNodeAndIgnoreAnchorPlacesItsOrigin) {
    // The anchor sits half the size in from the origin, so the origin lands at (100 - 10, 50 - 5)
    // = (90, 45). The AR conversion measures from the anchor instead, so its zero is the position
    // itself.
    Node* node = makeNode({100, 50}, {20, 10}, {0.5f, 0.5f});
    expectNear(node->convertToWorldSpace({0, 0}), {90, 45});
    expectNear(node->convertToWorldSpaceAR({0, 0}), {100, 50});
    EXPECT_EQ(node->getBoundingBox(), (Rect{90, 45, 20, 10}));

    node->setIgnoreAnchorPointForPosition(true);
    expectNear(node->convertToWorldSpace({0, 0}), {100, 50});
}

TEST_F(NodeTransform, RotationIsClockwiseAroundTheAnchorAndScaleStretchesFromIt) {
    Node* node = makeNode({100, 100}, {20, 20}, {0.5f, 0.5f});
    node->setRotation(90);
    // The node's right-hand middle (20, 10) turns to below the anchor.
    expectNear(node->convertToWorldSpace({20, 10}), {100, 90});

    // Rotation is cleared so that only scale acts. The corner (20, 20) is (10, 10) from the
    // anchor, which scales to (20, 30) and lands at (120, 130); the box starts at (80, 70) for the
    // same reason.
    node->setRotation(0);
    node->setScale(2, 3);
    expectNear(node->convertToWorldSpace({20, 20}), {120, 130});
    EXPECT_EQ(node->getBoundingBox(), (Rect{80, 70, 40, 60}));
}

TEST_F(NodeTransform, SkewShearsAlongTheOtherAxis) {
    Node* node = makeNode({0, 0}, {10, 10}, {0, 0});
    // A 45 degree skew shifts x by y times tan 45, so (0, 10) moves to (10, 10) while points at y
    // = 0 stay put.
    node->setSkewX(45);
    expectNear(node->convertToWorldSpace({0, 10}), {10, 10});
    node->setSkewX(0);
    node->setSkewY(45);
    expectNear(node->convertToWorldSpace({10, 0}), {10, 10});
}

TEST_F(NodeTransform, ConversionsRoundTripThroughNestedTransforms) {
    struct Case {
        Vec2 anchor;
        bool ignoreAnchor;
        float rotation, skewX, skewY, scaleX, scaleY;
    };
    // The cases mix both anchor modes, both skews and a mirrored x axis. No scale is zero, since a
    // flattened node has no inverse to convert back through.
    const Case cases[] = {
        {{0.5f, 0.5f}, false, 30, 0, 0, 1, 1},
        {{0, 0}, true, -45, 10, 0, 2, 0.5f},
        {{1, 0.25f}, false, 0, 20, -15, 1.5f, 1},
        {{0.3f, 0.7f}, true, 200, 5, 5, -1, 2},
    };
    for (const Case& c : cases) {
        Node* parent = makeNode({300, 400}, {200, 100}, {0.5f, 0.5f});
        parent->setRotation(15);
        parent->setScale(1.25f);
        Node* child = makeNode({40, -20}, {60, 30}, c.anchor);
        child->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        child->setRotation(c.rotation);
        child->setSkewX(c.skewX);
        child->setSkewY(c.skewY);
        child->setScale(c.scaleX, c.scaleY);
        parent->addChild(child);

        // The local origin, the opposite corner and a point outside the node's box.
        for (Vec2 point : {Vec2{0, 0}, Vec2{60, 30}, Vec2{-7.5f, 12}}) {
            expectNear(child->convertToNodeSpace(child->convertToWorldSpace(point)), point);
            expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(point)), point);
        }
        // The world transform is the parent's followed by the child's.
        Vec2 viaParent = parent->convertToWorldSpace(child->getNodeToParentTransform().apply({5, 5}));
        expectNear(child->convertToWorldSpace({5, 5}), viaParent);
    }
}

TEST_F(NodeTransform, CachedTransformFollowsEverySetter) {
    Node* node = makeNode({0, 0}, {10, 10}, {0, 0});
    // Converting between setters gives the node a chance to keep a transform, so a setter that
    // failed to refresh it would show the old result below.
    expectNear(node->convertToWorldSpace({1, 1}), {1, 1});
    node->setPosition(5, 5);
    expectNear(node->convertToWorldSpace({1, 1}), {6, 6});
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    // The anchor (10, 10) now sits at (5, 5), and (1, 1) is (-9, -9) from it, giving (-4, -4).
    // Doubling the x scale turns -9 into -18, hence -13 below.
    expectNear(node->convertToWorldSpace({1, 1}), {-4, -4});
    node->setScaleX(2);
    expectNear(node->convertToWorldSpace({1, 1}), {-13, -4});
}

TEST_F(NodeTransform, NormalizedPositionFollowsTheParentSize) {
    Node* parent = makeNode({0, 0}, {200, 100}, {0, 0});
    Node* child = Node::create();
    // The fractions are set while there is no parent to measure against; afterwards they give half
    // of 200 and a quarter of 100.
    child->setNormalizedPosition({0.5f, 0.25f});
    parent->addChild(child);
    EXPECT_EQ(child->getPosition(), (Vec2{100, 25}));
}
