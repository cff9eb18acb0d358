// PolygonClipping.cpp — ear clipping into triangles, triangles merged back into convex parts
// where they share an edge and stay convex, and Sutherland–Hodgman against each part.
#include "skeletal/PolygonClipping.h"

#include <algorithm>
#include <cmath>

namespace skeletal {
namespace {

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b, zero
// when the three are in line. (0, 0), (1, 0), (0, 1) gives 1.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Expects counter-clockwise points and looks for a right turn at each corner, wrapping round the
// end. Points in line give 0 and still count as convex.
bool isConvex(const std::vector<float>& polygon) {
    std::size_t n = polygon.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n, k = (i + 2) % n;
        if (cross(polygon[2 * i], polygon[2 * i + 1], polygon[2 * j], polygon[2 * j + 1], polygon[2 * k],
                  polygon[2 * k + 1]) < 0)
            return false;
    }
    return true;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(const float* p, int a, int b, int c, int q) {
    float qx = p[2 * q], qy = p[2 * q + 1];
    return cross(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1], qx, qy) >= 0 &&
           cross(p[2 * b], p[2 * b + 1], p[2 * c], p[2 * c + 1], qx, qy) >= 0 &&
           cross(p[2 * c], p[2 * c + 1], p[2 * a], p[2 * a + 1], qx, qy) >= 0;
}

// Tries to add triangle (a, b, c) to `part` across a shared edge; keeps it only if still convex.
bool mergeInto(std::vector<float>& part, const float* p, const int (&triangle)[3]) {
    std::size_t n = part.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        for (int e = 0; e < 3; ++e) {
            // The part's edge i -> j is the triangle's edge in the other direction.
            int from = triangle[(e + 1) % 3], to = triangle[e], apex = triangle[(e + 2) % 3];
            // Exact comparison of floats works because the part's coordinates are unchanged copies
            // of those in `p`.
            if (part[2 * i] != p[2 * from] || part[2 * i + 1] != p[2 * from + 1] ||
                part[2 * j] != p[2 * to] || part[2 * j + 1] != p[2 * to + 1])
                continue;
            // Puts the apex between i and j. When j has wrapped to 0 it goes to the front, which
            // is the same place in the ring.
            part.insert(part.begin() + long(2 * j), {p[2 * apex], p[2 * apex + 1]});
            if (isConvex(part)) return true;
            // Takes the apex out again so the part is as it was. The first shared edge decides; no
            // other edge is tried.
            part.erase(part.begin() + long(2 * j), part.begin() + long(2 * j + 2));
            return false;
        }
    }
    return false;
}

}  // namespace

// Returns how many entries of `parts` are in use. The vector may be longer, holding old parts from
// earlier calls, so callers must stop at that count. `points` and `remaining` are working buffers
// whose old contents are dropped.
std::size_t decomposeConvex(const float* polygon, std::size_t count, std::vector<float>& points,
                            std::vector<int>& remaining, std::vector<std::vector<float>>& parts) {
    if (count < 3) return 0;
    points.assign(polygon, polygon + 2 * count);
    float area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = (i + 1) % count;
        // The shoelace sum, twice the signed area. Only its sign matters: negative means
        // clockwise, and the tests below rely on counter-clockwise order.
        area += points[2 * i] * points[2 * j + 1] - points[2 * j] * points[2 * i + 1];
    }
    if (area < 0) {  // make it counter-clockwise
        // Swaps whole points from both ends; with an odd count the middle one stays where it is.
        for (std::size_t i = 0; i < count / 2; ++i) {
            std::swap(points[2 * i], points[2 * (count - 1 - i)]);
            std::swap(points[2 * i + 1], points[2 * (count - 1 - i) + 1]);
        }
    }
    std::size_t used = 0;
    // Reuses vectors left from earlier calls to save allocations. Adding an entry can move the
    // others, so a returned reference must not be kept across another call.
    auto newPart = [&]() -> std::vector<float>& {
        if (parts.size() <= used) parts.emplace_back();
        parts[used].clear();
        return parts[used++];
    };
    if (isConvex(points)) {
        newPart() = points;
        return used;
    }

    const float* p = points.data();
    remaining.resize(count);
    for (std::size_t i = 0; i < count; ++i) remaining[i] = int(i);
    // Each pass removes one vertex, even when its triangle is dropped, so the loop ends. For (0,
    // 0), (4, 0), (1, 1), (0, 4) the corner at (0, 0) is blocked by (1, 1), so (4, 0) is cut
    // first. The two triangles cannot merge over the inward corner and stay separate parts.
    while (remaining.size() >= 3) {
        std::size_t n = remaining.size(), ear = n;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            int a = remaining[(i + n - 1) % n], b = remaining[i], c = remaining[(i + 1) % n];
            // A corner that turns right or runs straight cannot be an ear.
            if (cross(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1], p[2 * c], p[2 * c + 1]) <= 0) continue;
            bool blocked = false;
            for (int q : remaining)
                if (q != a && q != b && q != c && insideTriangle(p, a, b, c, q)) {
                    blocked = true;
                    break;
                }
            if (!blocked) ear = i;
        }
        // Only a self-touching or degenerate polygon has no ear; cut anywhere rather than stop.
        if (ear == n) ear = 0;
        // Read before the erase below, which shifts the indexes in `remaining`.
        const int triangle[3] = {remaining[(ear + n - 1) % n], remaining[ear], remaining[(ear + 1) % n]};
        remaining.erase(remaining.begin() + long(ear));
        if (cross(p[2 * triangle[0]], p[2 * triangle[0] + 1], p[2 * triangle[1]], p[2 * triangle[1] + 1],
                  p[2 * triangle[2]], p[2 * triangle[2] + 1]) <= 0)
            continue;  // no area
        bool merged = false;
        // Tries the parts made so far before starting a new one, since fewer parts mean fewer
        // clips for each subject.
        for (std::size_t k = 0; k < used && !merged; ++k) merged = mergeInto(parts[k], p, triangle);
        if (merged) continue;
        std::vector<float>& part = newPart();
        for (int v : triangle) part.insert(part.end(), {p[2 * v], p[2 * v + 1]});
    }
    return used;
}

// `clip` must be convex and counter-clockwise, because a negative cross product is taken as
// outside. `out` holds the result only for `Clipped`; for `Inside` the subject itself is the
// answer. `subject` must not point into `out` or `scratch`, which are resized before it is copied.
ClipResult clipToConvex(const float* subject, std::size_t subjectCount, const std::vector<float>& clip,
                        std::vector<float>& out, std::vector<float>& scratch) {
    std::size_t clipCount = clip.size() / 2;
    // Most triangles lie wholly inside or wholly beyond one edge: settle those without cutting.
    bool inside = true;
    for (std::size_t e = 0; e < clipCount; ++e) {
        float ax = clip[2 * e], ay = clip[2 * e + 1];
        float bx = clip[2 * ((e + 1) % clipCount)], by = clip[2 * ((e + 1) % clipCount) + 1];
        std::size_t outsideCount = 0;
        for (std::size_t i = 0; i < subjectCount; ++i)
            outsideCount += cross(ax, ay, bx, by, subject[2 * i], subject[2 * i + 1]) < 0;
        // One edge with the whole subject beyond it proves there is no overlap. A subject off a
        // corner can escape this test, and the cutting below then settles it.
        if (outsideCount == subjectCount) return ClipResult::Outside;
        inside = inside && outsideCount == 0;
    }
    if (inside) return ClipResult::Inside;

    // Each edge adds at most one point.
    std::size_t capacity = 2 * (subjectCount + clipCount);
    // Sized up front because the loop writes through raw pointers and never grows the buffer.
    out.resize(capacity);
    scratch.resize(capacity);
    std::copy(subject, subject + 2 * subjectCount, out.begin());
    std::size_t count = subjectCount;
    for (std::size_t e = 0; e < clipCount && count >= 3; ++e) {
        float ax = clip[2 * e], ay = clip[2 * e + 1];
        float bx = clip[2 * ((e + 1) % clipCount)], by = clip[2 * ((e + 1) % clipCount) + 1];
        // The last edge's output becomes this edge's input. The pointers are taken after the swap,
        // since it exchanges the buffers.
        out.swap(scratch);
        const float* in = scratch.data();
        float* kept = out.data();
        std::size_t n = count;
        count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            float px = in[2 * i], py = in[2 * i + 1];
            std::size_t j = i + 1 == n ? 0 : i + 1;
            float qx = in[2 * j], qy = in[2 * j + 1];
            float sideP = cross(ax, ay, bx, by, px, py), sideQ = cross(ax, ay, bx, by, qx, qy);
            // Points on the edge count as inside and are kept.
            if (sideP >= 0) {
                kept[2 * count] = px;
                kept[2 * count + 1] = py;
                ++count;
            }
            if ((sideP >= 0) != (sideQ >= 0)) {
                // With sides 3 and -1, t is 0.75, three quarters of the way from p to q. The sides
                // fall on different sides of the test here, so the divisor cannot be zero.
                float t = sideP / (sideP - sideQ);
                kept[2 * count] = px + (qx - px) * t;
                kept[2 * count + 1] = py + (qy - py) * t;
                ++count;
            }
        }
    }
    // Drops the spare capacity so that the size of `out` tells the number of points. Fewer than
    // three enclose no area, which is reported as outside.
    out.resize(2 * count);
    return count >= 3 ? ClipResult::Clipped : ClipResult::Outside;
}

}  // namespace skeletal
