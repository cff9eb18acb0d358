// ZKUtilsGeometry.cpp — angles between points, rectangles in world space and the conversion
// between design points and screen pixels (through the view's scale and viewport).
#include "framework/platform/ZKUtils.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/math/Trigonometry.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace {

// Works out angles between points, world-space boxes of nodes, and conversions between design
// units and pixels. The conversions ask the director for the view on each call, so they follow a
// changed scale or viewport; without a view they use scale 1 and origin (0, 0). Angles between
// points are in radians, but subDegree takes degrees.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
float scaleX() { return view() ? view()->getScaleX() : 1; }
float scaleY() { return view() ? view()->getScaleY() : 1; }
engine::Vec2 viewportOrigin() { return view() ? view()->getViewPortRect().origin : engine::Vec2{}; }

// The viewport origin counts once for the centred design area, twice from the far edge, not at
// all from the near edge.
float alignedOffset(float origin, int alignment) {
    if (alignment == ZKAlignmentRightTop) return 2 * origin;
    if (alignment == ZKAlignmentLeftBottom) return 0;
    return origin;
}

}  // namespace

float ZKUtils::twoPointRadian(const engine::Vec2& a, const engine::Vec2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    // Handled apart to avoid dividing by zero; the result is +pi/2 whether a lies above or below
    // b.
    if (dx == 0 && dy != 0) return kHalfPi;
    if (dy == 0) return 0;
    return engine::atan(dy / dx);
}

// Widens the half-turn result to the full direction from b to a, from 0 up to 2 pi. With a = (0,
// 0) and b = (1, 1) the slope gives pi/4, and a lying to the lower left adds pi: 5 pi/4. Equal
// points give pi.
float ZKUtils::twoPointRadianNormal(const engine::Vec2& a, const engine::Vec2& b) {
    float r = twoPointRadian(a, b);
    if (a.x > b.x) return (a.y > b.y || r >= 0) ? r : r + kTwoPi;
    return (a.y > b.y && r >= 0) ? r : r + kPi;
}

// The smaller angle between two directions: 10 and 350 differ by -340, which becomes 20. The
// inputs must lie within 360 degrees of each other, or the result turns negative.
float ZKUtils::subDegree(float a, float b) {
    float d = a - b;
    if (d < -180) return d + 360;
    if (d < 0) return -d;
    if (d > 180) return 360 - d;
    return d;
}

void ZKUtils::zoomRect(engine::Rect& rect, float factor) {
    // The origin moves first because it needs the old size. With x 10, width 100 and factor 2, x
    // becomes -40 and width 200, so the centre stays at 60.
    rect.origin.x -= rect.size.width * (factor - 1) / 2;
    rect.origin.y -= rect.size.height * (factor - 1) / 2;
    rect.size.width *= factor;
    rect.size.height *= factor;
}

engine::Rect ZKUtils::calculateAABBInWorld(const engine::Node* node) {
    if (!node) return {};
    engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().apply(box) : box;
}

engine::Rect ZKUtils::combineAABBInWorld(const engine::Rect& rect, const engine::Node* node) {
    return rect.unionWithRect(calculateAABBInWorld(node));
}

engine::Rect ZKUtils::combineAABBInWorld(const std::vector<const engine::Node*>& nodes) {
    if (nodes.empty()) return {};
    engine::Rect box = calculateAABBInWorld(nodes.front());
    for (size_t i = 1; i < nodes.size(); ++i) box = combineAABBInWorld(box, nodes[i]);
    return box;
}

int ZKUtils::design2RuntimeX(float v, int alignment) {
    float origin = viewportOrigin().x;
    // With scale 2 and origin 30, a v of 100 gives 230 centred, 260 for right/top and 200 for
    // left/bottom. The cast cuts off the fraction.
    return static_cast<int>(scaleX() * v + alignedOffset(origin, alignment));
}

int ZKUtils::design2RuntimeY(float v, int alignment) {
    float origin = viewportOrigin().y;
    return static_cast<int>(scaleY() * v + alignedOffset(origin, alignment));
}

// Lengths take the scale only; the viewport origin matters just for positions.
int ZKUtils::design2RuntimeW(float v) { return static_cast<int>(scaleX() * v); }
int ZKUtils::design2RuntimeH(float v) { return static_cast<int>(scaleY() * v); }
float ZKUtils::runtime2DesignW(float v) { return v / scaleX(); }
float ZKUtils::runtime2DesignH(float v) { return v / scaleY(); }
