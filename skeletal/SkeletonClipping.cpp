// SkeletonClipping.cpp — the clip polygon in skeleton space split into convex parts, and each
// triangle cut against every part, the pieces fanned into triangles with UVs interpolated.
#include "skeletal/SkeletonClipping.h"

#include "skeletal/Attachment.h"
#include "skeletal/PolygonClipping.h"
#include "skeletal/Slot.h"

#include <cmath>

namespace skeletal {

void SkeletonClipping::clipStart(const Slot& slot, const ClippingAttachment& clip) {
    if (_active) return;
    int length = clip.getWorldVerticesLength();
    if (length < 6) return;
    _polygon.resize(std::size_t(length));
    clip.computeWorldVertices(slot, _polygon.data());
    _partCount = decomposeConvex(_polygon.data(), std::size_t(length) / 2, _points, _indexScratch, _parts);
    if (_partCount == 0) return;
    _active = true;
    // An end slot that is the clipping slot itself means "to the end".
    _endSlot = clip.endSlot == &slot.getData() ? nullptr : clip.endSlot;
}

void SkeletonClipping::clipEnd(const Slot& slot) {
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
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        std::size_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const float triangle[6] = {positions[2 * i0],     positions[2 * i0 + 1], positions[2 * i1],
                                   positions[2 * i1 + 1], positions[2 * i2],     positions[2 * i2 + 1]};
        // Barycentric weights of a point in the triangle give its UVs.
        float x0 = triangle[0], y0 = triangle[1];
        float e1x = triangle[2] - x0, e1y = triangle[3] - y0, e2x = triangle[4] - x0, e2y = triangle[5] - y0;
        float det = e1x * e2y - e2x * e1y;
        if (std::fabs(det) < 1e-12f) continue;
        for (std::size_t p = 0; p < _partCount; ++p) {
            if (!clipToConvex(triangle, 3, _parts[p], _clipped, _scratch)) continue;
            std::size_t count = _clipped.size() / 2;
            if (_positions.size() / 2 + count > 65535) return !_indices.empty();
            auto base = uint16_t(_positions.size() / 2);
            for (std::size_t k = 0; k < count; ++k) {
                float x = _clipped[2 * k], y = _clipped[2 * k + 1];
                float s = ((x - x0) * e2y - e2x * (y - y0)) / det,
                      r = (e1x * (y - y0) - (x - x0) * e1y) / det;
                float w = 1 - s - r;
                _positions.insert(_positions.end(), {x, y});
                _uvs.insert(_uvs.end(), {uvs[2 * i0] * w + uvs[2 * i1] * s + uvs[2 * i2] * r,
                                         uvs[2 * i0 + 1] * w + uvs[2 * i1 + 1] * s + uvs[2 * i2 + 1] * r});
            }
            for (std::size_t k = 1; k + 1 < count; ++k)
                _indices.insert(_indices.end(), {base, uint16_t(base + k), uint16_t(base + k + 1)});
        }
    }
    return !_indices.empty();
}

}  // namespace skeletal
