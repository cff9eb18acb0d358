// TrianglesCommand.cpp — filling triangle and quad commands.
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

// Records what a later draw needs; vertices and indices are kept as pointers, so the arrays must
// stay alive and in place until the frame renders. Quads take the same path after getting an index
// pattern. Each init clears the uniforms, texture and opaque flag, so their setters must be called
// again after it.
void TrianglesCommand::init(float globalZOrder, GLuint textureName, GLProgram* program,
                            const BlendFunc& blend, const Triangles& triangles) {
    _globalZOrder = globalZOrder;
    _textureName = textureName;
    _program = program;
    _blend = blend;
    _uniforms = nullptr;
    _triangles = triangles;
    _quadCount = 0;
    _opaque = false;
    _texture = nullptr;
}

void QuadCommand::init(float globalZOrder, GLuint textureName, GLProgram* program, const BlendFunc& blend,
                       const V2F_C4B_T2F_Quad* quads, unsigned quadCount) {
    static_assert(sizeof(V2F_C4B_T2F_Quad) == 4 * sizeof(V2F_C4B_T2F));
    // The pattern depends only on a quad's position in the array, so a shorter draw uses the front
    // of a longer one.
    if (_indices.size() < quadCount * 6u) {
        _indices.resize(quadCount * 6u);
        for (unsigned q = 0; q < quadCount; ++q) {
            // Quad 2 starts at vertex 8 and gets 8, 9, 10, 10, 9, 11.
            auto base = static_cast<uint16_t>(q * 4);
            uint16_t* index = &_indices[q * 6];
            // bl, br, tl, tr
            index[0] = base;
            index[1] = base + 1;
            index[2] = base + 2;
            index[3] = base + 2;
            index[4] = base + 1;
            index[5] = base + 3;
        }
    }
    TrianglesCommand::init(globalZOrder, textureName, program, blend,
                           {&quads->bl, _indices.data(), quadCount * 4, quadCount * 6});
    // Must follow the base init, which sets the count to 0.
    _quadCount = quadCount;
}

}  // namespace engine
