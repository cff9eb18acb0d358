// GeometryTest.cpp — angles between points, rectangles in world space, design-to-screen
// conversion and node searches.
#include "tests/support/SkipOutsideCI.h"
#include "framework/platform/ZKUtils.h"

#include "engine/nodes/Node.h"
#include "tests/support/AutoreleaseTest.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

// Checks the ZKUtils geometry helpers against values worked out by hand. The angle cases are plain
// tables of numbers, while the box, search and anchor cases build small node trees and ask for
// results in world space. Such trees hold their root in a RefPtr and hand the other nodes over
// with addChild, so that the fixture's autorelease handling cannot free them mid-test. The screen
// case needs a real view, since the conversions read its scale and viewport.
constexpr float kPi = 3.1415927f;

// The nodes a test makes are released when it ends.
class ZKUtilsRects : public test::AutoreleaseTest {};
class ZKUtilsNodes : public test::AutoreleaseTest {};

// Angles run counter-clockwise from the positive x axis with y pointing up, so a point straight
// below comes out as 3π/2 rather than -π/2. Two coinciding points have no direction, and the last
// table entry fixes their answer at π.
TEST(ZKUtilsAngles, DirectionFromBToAIsInZeroToTwoPi) {
    struct Case { Vec2 a; float radians; };
    for (auto c : {Case{{0, 1}, kPi / 2}, Case{{-1, 0}, kPi}, Case{{0, -1}, 3 * kPi / 2}, Case{{1, -1}, 7 * kPi / 4},
                   Case{{1, 1}, kPi / 4}, Case{{1, 0}, 0}, Case{{-1, 1}, 3 * kPi / 4}, Case{{-1, -1}, 5 * kPi / 4},
                   Case{{0, 0}, kPi}}) {
        EXPECT_NEAR(ZKUtils::twoPointRadianNormal(c.a, {0, 0}), c.radians, 1e-5) << c.a.x << "," << c.a.y;
    }
    // The difference is (1, 1), hence 45 degrees; taking the points in the other order would give
    // 225.
    EXPECT_NEAR(ZKUtils::twoPointDegreeNormal({3, 5}, {2, 4}), 45, 1e-3);
    EXPECT_NEAR(ZKUtils::twoPointRadian({5, 7}, {5, 2}), kPi / 2, 1e-6);
    EXPECT_NEAR(ZKUtils::radianToDegree(kPi), 180, 1e-3);
    EXPECT_NEAR(ZKUtils::degreeToRadian(90), kPi / 2, 1e-6);
}

// The difference goes the short way round the circle: 350 and 10 lie 340 apart by subtraction,
// which becomes 360 - 340 = 20. Swapping the arguments changes nothing, and 180 is the largest
// value in the table.
TEST(ZKUtilsAngles, SubDegreeIsTheUnsignedDifferenceOfDirections) {
    struct Case { float a, b, difference; };
    for (auto c : {Case{10, 350, 20}, Case{350, 10, 20}, Case{10, 30, 20}, Case{30, 10, 20}, Case{0, 180, 180},
                   Case{90, 90, 0}}) {
        EXPECT_FLOAT_EQ(ZKUtils::subDegree(c.a, c.b), c.difference) << c.a << " " << c.b;
    }
}

TEST_F(ZKUtilsRects, ZoomKeepsTheCentre) {
    struct Case { engine::Rect before; float factor; engine::Rect after; };
    // In the first case the centre is (20, 30). Doubling the size to 40 by 80 puts the origin at
    // (20 - 20, 30 - 40) = (0, -10).
    for (auto c : {Case{{10, 10, 20, 40}, 2, {0, -10, 40, 80}}, Case{{0, 0, 10, 10}, 0.5f, {2.5f, 2.5f, 5, 5}},
                   Case{{1, 2, 3, 4}, 1, {1, 2, 3, 4}}}) {
        engine::Rect rect = c.before;
        ZKUtils::zoomRect(rect, c.factor);
        EXPECT_EQ(rect, c.after);
    }
}

TEST_F(ZKUtilsRects, WorldBoxesGoThroughTheParentsAndUnite) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    root->addChild(parent);
    engine::Node* a = engine::Node::create();
    a->setContentSize({10, 10});
    a->setPosition(5, 5);
    parent->addChild(a);
    engine::Node* b = engine::Node::create();
    b->setContentSize({4, 4});
    b->setPosition(-10, 0);
    parent->addChild(b);

    // The parent doubles the local offset and adds its own position: 100 + 2 * 5 = 110 and 50 + 2
    // * 5 = 60, with the size of 10 growing to 20.
    EXPECT_EQ(ZKUtils::calculateAABBInWorld(a), engine::Rect(110, 60, 20, 20));
    // A node's box covers its own content size and not its children, so the root, which has no
    // size, gives an empty box.
    EXPECT_EQ(ZKUtils::calculateAABBInWorld(root.get()), engine::Rect(0, 0, 0, 0));
    // The box of b is (80, 50, 8, 8) and a reaches to (130, 80), so the union is 50 wide and 30
    // high.
    EXPECT_EQ(ZKUtils::combineAABBInWorld({a, b}), engine::Rect(80, 50, 50, 30));
    EXPECT_EQ(ZKUtils::combineAABBInWorld(std::vector<const engine::Node*>{}), engine::Rect());
    EXPECT_EQ(ZKUtils::combineAABBInWorld(engine::Rect(0, 0, 1, 1), a), engine::Rect(0, 0, 130, 80));
}

TEST(ZKUtilsScreen, DesignToRuntimeFollowsTheAlignment) {
    // The whole design shown at scale 2 leaves 40 pixels of border left and right.
    test::GLTestEnvironment gl(1616, 2726, engine::ResolutionPolicy::SHOW_ALL);
    if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    ASSERT_FLOAT_EQ(gl.view()->getScaleX(), 2);
    ASSERT_FLOAT_EQ(gl.view()->getViewPortRect().origin.x, 40);
    struct Case { int alignment, pixels; };
    // 100 design units are 200 pixels at scale 2. Left alignment adds no border, centre adds one
    // of 40, and right adds both, 80.
    for (auto c : {Case{ZKAlignmentLeftBottom, 200}, Case{ZKAlignmentCenter, 240}, Case{ZKAlignmentRightTop, 280}})
        EXPECT_EQ(ZKUtils::design2RuntimeX(100, c.alignment), c.pixels) << c.alignment;
    // Pixel results drop their fraction: 21.4 becomes 21, and the width below, 200.6, becomes 200
    // where rounding would give 201. The way back to design units keeps fractions, as 3 / 2 = 1.5
    // shows.
    EXPECT_EQ(ZKUtils::design2RuntimeY(10.7f, ZKAlignmentLeftBottom), 21);
    EXPECT_EQ(ZKUtils::design2RuntimeW(100.3f), 200);
    EXPECT_EQ(ZKUtils::design2RuntimeH(50), 100);
    EXPECT_FLOAT_EQ(ZKUtils::runtime2DesignW(200), 100);
    EXPECT_FLOAT_EQ(ZKUtils::runtime2DesignH(3), 1.5f);
}

TEST_F(ZKUtilsNodes, SearchesLookAtDirectChildrenFirstThenDepthFirst) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* first = engine::Node::create();
    engine::Node* deep = engine::Node::create();
    engine::Node* second = engine::Node::create();
    first->setName("panel");
    deep->setName("button_deep");
    deep->setTag(7);
    second->setName("button_top");
    second->setTag(7);
    root->addChild(first);
    first->addChild(deep);
    root->addChild(second);

    // Both deep and second carry tag 7. A plain depth-first walk would meet deep first, so getting
    // second shows that the direct children are tried before any descent.
    EXPECT_EQ(ZKUtils::findChildByTag(root.get(), 7), second);
    EXPECT_EQ(ZKUtils::findChildByTag(first, 7), deep);
    EXPECT_EQ(ZKUtils::findChildByTag(root.get(), 8), nullptr);
    EXPECT_EQ(ZKUtils::findChildByNameStartWith(root.get(), "button"), second);
    // No direct child of the root starts with "button_d", so the search goes down through the
    // panel.
    EXPECT_EQ(ZKUtils::findChildByNameStartWith(root.get(), "button_d"), deep);
    EXPECT_EQ(ZKUtils::findChildByNameStartWith(nullptr, "x"), nullptr);

    EXPECT_TRUE(ZKUtils::isVisibleInParent(deep));
    // Hiding a parent hides what is below it, although the child's own flag is untouched; the
    // sibling is unaffected, and a null node counts as visible.
    first->setVisible(false);
    EXPECT_FALSE(ZKUtils::isVisibleInParent(deep));
    EXPECT_TRUE(ZKUtils::isVisibleInParent(second));
    EXPECT_TRUE(ZKUtils::isVisibleInParent(nullptr));
}

TEST_F(ZKUtilsNodes, WorldScaleAndRotationMultiplyAndAddUpTheChain) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* child = engine::Node::create();
    root->addChild(child);
    root->setScale(2, 3);
    root->setRotationSkewX(10);
    root->setRotationSkewY(20);
    child->setScale(0.5f, 2);
    child->setRotation(5);
    // Scales multiply per axis, 2 * 0.5 and 3 * 2. Rotations add per axis, 10 + 5 and 20 + 5, and
    // the single-value form below returns the x sum.
    EXPECT_EQ(ZKUtils::getNodeToWorldScale(child), Vec2(1, 6));
    EXPECT_FLOAT_EQ(ZKUtils::getNodeToWorldRotation(child), 15);
    EXPECT_EQ(ZKUtils::getNodeToWorldRotationXY(child), Vec2(15, 25));
}

TEST_F(ZKUtilsNodes, AnchorChangesKeepThePictureInPlace) {
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    parent->setPosition(30, 40);
    parent->setScale(2);
    // Both variants must give the same result, so each pass starts from a fresh node with the same
    // values.
    for (bool throughWorld : {false, true}) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({100, 50});
        node->setScale(2, 1);
        node->setAnchorPoint({0, 0});
        node->setPosition(10, 20);
        parent->addChild(node);
        const engine::Rect before = ZKUtils::calculateAABBInWorld(node);
        if (throughWorld)
            ZKUtils::setNodeAnchorPoint2(node, {0.5f, 1});
        else
            ZKUtils::setNodeAnchorPoint(node, {0.5f, 1});
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 1));
        // The new anchor lies (50, 50) into the content, which the node's own scale turns into
        // (100, 50). Added to (10, 20) that gives (110, 70); the parent's scale stays out of it,
        // because positions are in the parent's space.
        EXPECT_EQ(node->getPosition(), Vec2(110, 70)) << throughWorld;
        EXPECT_EQ(ZKUtils::calculateAABBInWorld(node), before) << throughWorld;
    }
}

}  // namespace
