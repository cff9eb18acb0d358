// SkeletonClipping.cpp — the clip polygon in skeleton space split into convex parts, and each
// triangle cut against every part, the pieces fanned into triangles with UVs interpolated.
#include "skeletal/SkeletonClipping.h"

#include "skeletal/Attachment.h"
#include "skeletal/PolygonClipping.h"
#include "skeletal/Slot.h"

#include <cmath>

namespace skeletal {

// Clipping is switched on only after the polygon has been split; each early return leaves _active
// and _endSlot as they were.
void SkeletonClipping::clipStart(const Slot& slot, const ClippingAttachment& clip) {
    if (_active) return;
    int length = clip.getWorldVerticesLength();
    // The length counts floats, so 6 means three points, the least that has an area.
    if (length < 6) return;
    _polygon.resize(std::size_t(length));
    clip.computeWorldVertices(slot, _polygon.data());
    _partCount = decomposeConvex(_polygon.data(), std::size_t(length) / 2, _points, _indexScratch, _parts);
    // With no parts, clipTriangles would drop every triangle, so clipping stays off instead.
    if (_partCount == 0) return;
    _active = true;
    // An end slot that is the clipping slot itself means "to the end".
    _endSlot = clip.endSlot == &slot.getData() ? nullptr : clip.endSlot;
}

void SkeletonClipping::clipEnd(const Slot& slot) {
    // Slots are matched by the address of their data. When _endSlot is null nothing matches, and
    // only the clipEnd without arguments stops the clipping; until then clipStart ignores new
    // polygons.
    if (_active && _endSlot == &slot.getData()) clipEnd();
}

void SkeletonClipping::clipEnd() {
    _active = false;
    _endSlot = nullptr;
}

bool SkeletonClipping::clipTriangles(const float* positions, const float* uvs, const uint16_t* indices,
                                     std::size_t indexCount) {
    _positions.clear();
    _uvs.clear();
    _indices.clear();
    // One or two leftover indices are ignored: 7 indices make two triangles.
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::size_t corners[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const float triangle[6] = {positions[2 * corners[0]], positions[2 * corners[0] + 1],
                                   positions[2 * corners[1]], positions[2 * corners[1] + 1],
                                   positions[2 * corners[2]], positions[2 * corners[2] + 1]};
        for (std::size_t p = 0; p < _partCount; ++p) {
            ClipResult result = clipToConvex(triangle, 3, _parts[p], _clipped, _scratch);
            if (result == ClipResult::Outside) continue;
            std::size_t count = result == ClipResult::Inside ? 3 : _clipped.size() / 2;
            // Indices have 16 bits, so output stops before it passes 65535 vertices. What was cut
            // so far is kept and the remaining triangles are dropped.
            if (_positions.size() / 2 + count > 65535) return !_indices.empty();
            auto base = uint16_t(_positions.size() / 2);
            if (result == ClipResult::Inside) {
                _positions.insert(_positions.end(), triangle, triangle + 6);
                for (std::size_t corner : corners)
                    _uvs.insert(_uvs.end(), {uvs[2 * corner], uvs[2 * corner + 1]});
                _indices.insert(_indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
                // The parts do not overlap: a triangle inside one is outside the others.
                break;
            }
            // No break here: the rest of the triangle may lie in other parts, each adding its own
            // piece.
            appendClipped(triangle, uvs, corners, base);
        }
    }
    return !_indices.empty();
}

void SkeletonClipping::appendClipped(const float* triangle, const float* uvs, const std::size_t* corners,
                                     uint16_t base) {
    // Barycentric weights of each new point in the triangle give its UVs.
    float x0 = triangle[0], y0 = triangle[1];
    float e1x = triangle[2] - x0, e1y = triangle[3] - y0, e2x = triangle[4] - x0, e2y = triangle[5] - y0;
    float det = e1x * e2y - e2x * e1y;
    // A triangle with almost no area gets 0 here, which avoids dividing by zero and gives every
    // new point the UVs of the first corner.
    float inverse = std::fabs(det) > 1e-12f ? 1 / det : 0;
    const float* uv0 = &uvs[2 * corners[0]];
    const float* uv1 = &uvs[2 * corners[1]];
    const float* uv2 = &uvs[2 * corners[2]];
    std::size_t count = _clipped.size() / 2;
    for (std::size_t k = 0; k < count; ++k) {
        float x = _clipped[2 * k], y = _clipped[2 * k + 1];
        // For corners (0, 0), (10, 0), (0, 10) det is 100, and the point (5, 2) gets s = 0.5, r =
        // 0.2 and w = 0.3. The three always add up to 1.
        float s = ((x - x0) * e2y - e2x * (y - y0)) * inverse,
              r = (e1x * (y - y0) - (x - x0) * e1y) * inverse;
        float w = 1 - s - r;
        _positions.insert(_positions.end(), {x, y});
        _uvs.insert(_uvs.end(), {uv0[0] * w + uv1[0] * s + uv2[0] * r, uv0[1] * w + uv1[1] * s + uv2[1] * r});
    }
    // A fan from the first point works because a triangle cut by a convex part stays convex. Five
    // points give 0 1 2, 0 2 3 and 0 3 4, each shifted by base.
    for (std::size_t k = 1; k + 1 < count; ++k)
        _indices.insert(_indices.end(), {base, uint16_t(base + k), uint16_t(base + k + 1)});
}

}  // namespace skeletal
