// FillArea.h — how many pixels a draw asks the GPU to fill: its triangles taken through the
// projection onto the viewport, each cut to the viewport's box. The renderer sums it per frame so
// that benchmarks can report overdraw; it costs a few multiplications per vertex.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/renderer/Vertex.h"

#include <cstdint>

namespace engine {

struct PixelBox {
    float x = 0, y = 0, width = 0, height = 0;  // in frame-buffer pixels, as glViewport takes them
};

// Where a point `projection` takes to clip space lands on the viewport, in frame-buffer pixels.
Vec2 toViewportPixels(const Vec2& point, const Mat4& projection, const PixelBox& viewport);

// Indices in threes; vertices in the points `projection` takes to clip space, then onto the
// viewport, each triangle cut to `cut` (the viewport, or the part of it a scissor leaves).
double filledPixels(const V2F_C4B_T2F* vertices, const uint16_t* indices, unsigned indexCount,
                    const Mat4& projection, const PixelBox& viewport, const PixelBox& cut);

}  // namespace engine
