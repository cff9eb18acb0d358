// Geometry.h — sizes and axis-aligned rectangles in points.
#pragma once

#include "engine/math/Vec2.h"

#include <algorithm>

namespace engine {

// A rectangle is kept as its lower-left corner and a size, and the other edges are worked out from
// those on each call. The tests and combinations compare these edges, so they count on sizes that
// are not negative: with a negative width the right edge lies left of the left one and no point is
// inside. Equality compares the floats exactly.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    constexpr bool containsPoint(Vec2 p) const {
        // Neighbours share their common edge: x = 10 is inside both 0…10 and 10…20.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless one rectangle lies wholly to one side of the other; touching edges count as
    // meeting.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unionWithRect(const Rect& r) const {
        // Empty means that neither side is positive. A rectangle with one positive side, such as a
        // line, still widens the union.
        if (size.width <= 0 && size.height <= 0) return r;
        if (r.size.width <= 0 && r.size.height <= 0) return *this;
        float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    Rect intersection(const Rect& r) const {
        float minX = std::max(getMinX(), r.getMinX()), minY = std::max(getMinY(), r.getMinY());
        float maxX = std::min(getMaxX(), r.getMaxX()), maxY = std::min(getMaxY(), r.getMaxY());
        // Touching rectangles pass this check and give a zero-width or zero-height result at the
        // shared edge; separate ones give the default rectangle at (0, 0).
        if (maxX < minX || maxY < minY) return {};
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace engine
