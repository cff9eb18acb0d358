// Vertex.h — the vertex format every batched draw uses: a world position in points, a colour in
// bytes and texture coordinates. Nodes fill these; the renderer copies them into its batch.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

struct Tex2F {
    float u = 0, v = 0;
    constexpr bool operator==(const Tex2F&) const = default;
};

struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners of a quad; drawn as the triangles (bl, br, tl) and (tl, br, tr).
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

}  // namespace engine
