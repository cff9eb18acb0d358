// FillArea.cpp — triangles cut to a box (one half-plane at a time) and measured.
#include "engine/renderer/FillArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A corner in frame-buffer pixels, y growing upwards as glViewport counts it.
struct Point {
    float x, y;
};

// A triangle cut by four half-planes has at most seven corners.
constexpr int kMaxCorners = 7;

// Shoelace sum over the edges from corner j to corner i, starting with the closing edge. The
// absolute value makes either winding count as positive. For (0,0), (4,0), (0,3) the sum is 12 and
// the area 6.
double polygonArea(const Point* corners, int count) {
    double twice = 0;
    for (int i = 0, j = count - 1; i < count; j = i++)
        twice += double(corners[j].x) * corners[i].y - double(corners[i].x) * corners[j].y;
    return std::abs(twice) / 2;
}

// Keeps the part of the polygon where `distance(p)` >= 0 (signed, along one axis).
template <class Distance>
int clipPolygon(const Point* in, int count, Point* out, Distance distance) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % count];
        float da = distance(a), db = distance(b);
        if (da >= 0) out[kept++] = a;
        // The edge crosses the line, so the crossing becomes a corner. The signs differ, so da -
        // db is never zero: distances 2 and -2 give t = 0.5. A corner exactly on the line may be
        // written twice, which adds no area.
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            out[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return kept;
}

double clippedTriangleArea(const Point (&triangle)[3], const PixelBox& box) {
    const float left = box.x, bottom = box.y, right = box.x + box.width, top = box.y + box.height;
    float minX = std::min({triangle[0].x, triangle[1].x, triangle[2].x});
    float maxX = std::max({triangle[0].x, triangle[1].x, triangle[2].x});
    float minY = std::min({triangle[0].y, triangle[1].y, triangle[2].y});
    float maxY = std::max({triangle[0].y, triangle[1].y, triangle[2].y});
    // Most of the work is skipped for triangles wholly outside, or merely touching, the box; the
    // next line does the same for those wholly inside.
    if (maxX <= left || minX >= right || maxY <= bottom || minY >= top) return 0;
    if (minX >= left && maxX <= right && minY >= bottom && maxY <= top) return polygonArea(triangle, 3);
    Point a[kMaxCorners], b[kMaxCorners];
    // The two buffers take turns as input and output, so after four cuts the result is in b.
    // Cutting (0,0), (4,0), (0,4) to a box 2 wide and 4 high leaves (0,0), (2,0), (2,2), (0,4),
    // area 6 instead of 8.
    int count = clipPolygon(triangle, 3, a, [left](Point p) { return p.x - left; });
    count = clipPolygon(a, count, b, [right](Point p) { return right - p.x; });
    count = clipPolygon(b, count, a, [bottom](Point p) { return p.y - bottom; });
    count = clipPolygon(a, count, b, [top](Point p) { return top - p.y; });
    return count < 3 ? 0 : polygonArea(b, count);
}

Point toPixels(const Vec2& point, const Mat4& projection, const PixelBox& viewport) {
    const Vec2 pixel = toViewportPixels(point, projection, viewport);
    return {pixel.x, pixel.y};
}

}  // namespace

Vec2 toViewportPixels(const Vec2& point, const Mat4& projection, const PixelBox& viewport) {
    const float* m = projection.m;
    // The matrix is column-major and the point has z = 0, so the third column drops out.
    float w = m[3] * point.x + m[7] * point.y + m[15];
    if (w == 0) w = 1;
    float x = (m[0] * point.x + m[4] * point.y + m[12]) / w;
    float y = (m[1] * point.x + m[5] * point.y + m[13]) / w;
    // Clip space runs from -1 to 1 across the viewport: x = 0.5 on a viewport 800 wide starting at
    // 0 gives pixel 600.
    return {viewport.x + (x + 1) * 0.5f * viewport.width, viewport.y + (y + 1) * 0.5f * viewport.height};
}

double filledPixels(const V2F_C4B_T2F* vertices, const uint16_t* indices, unsigned indexCount,
                    const Mat4& projection, const PixelBox& viewport, const PixelBox& cut) {
    // Triangles are summed separately, so pixels covered twice count twice, which is what makes
    // overdraw visible.
    double pixels = 0;
    // Indices left over after the last full three are ignored.
    for (unsigned i = 0; i + 2 < indexCount; i += 3) {
        const Point triangle[3] = {toPixels(vertices[indices[i]].vertices, projection, viewport),
                                   toPixels(vertices[indices[i + 1]].vertices, projection, viewport),
                                   toPixels(vertices[indices[i + 2]].vertices, projection, viewport)};
        pixels += clippedTriangleArea(triangle, cut);
    }
    return pixels;
}

}  // namespace engine
