// TrianglesCommand.h — indexed triangles already in world space, with the texture, program and
// blend function that decide batching. The vertex and index arrays are the node's own and are
// read when the frame renders.
#pragma once

#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/UniformValues.h"
#include "engine/renderer/Vertex.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace engine {

class GLProgram;
class Texture2D;

class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const V2F_C4B_T2F* vertices = nullptr;
        const uint16_t* indices = nullptr;  // into `vertices`
        unsigned vertexCount = 0;
        unsigned indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES) {}

    // `textureName` 0 draws untextured (with a program that samples nothing).
    void init(float globalZOrder, GLuint textureName, GLProgram* program, const BlendFunc& blend,
              const Triangles& triangles);

    GLuint getTextureName() const { return _textureName; }
    GLProgram* getProgram() const { return _program; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    const Triangles& getTriangles() const { return _triangles; }
    // Quads this command draws, for the frame counters (0 for free triangles).
    unsigned getQuadCount() const { return _quadCount; }

    // Every fragment it draws is fully opaque (an opaque texture, full vertex alpha, a program that
    // passes them on), so that with a normal blend it hides what lies under it. Init clears it.
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }

    // The texture object behind the name, when the drawer has one (not retained; alive for the
    // frame): what it holds can then be told apart from what it held. Init clears it.
    void setTexture(const Texture2D* texture) { _texture = texture; }
    const Texture2D* getTexture() const { return _texture; }

    // The drawing node's own uniform values, applied when its triangles are drawn; null for none.
    // Not owned: the node keeps them for the frame. Init clears them.
    void setUniforms(const UniformValues* uniforms) { _uniforms = uniforms; }
    const UniformValues* getUniforms() const { return _uniforms; }

protected:
    GLuint _textureName = 0;
    GLProgram* _program = nullptr;  // not retained: programs live in the cache
    BlendFunc _blend;
    const UniformValues* _uniforms = nullptr;
    Triangles _triangles;
    unsigned _quadCount = 0;
    bool _opaque = false;
    const Texture2D* _texture = nullptr;
};

// Quads drawn as two triangles each; keeps its own index pattern, grown only when needed.
class QuadCommand : public TrianglesCommand {
public:
    void init(float globalZOrder, GLuint textureName, GLProgram* program, const BlendFunc& blend,
              const V2F_C4B_T2F_Quad* quads, unsigned quadCount);

private:
    std::vector<uint16_t> _indices;
};

}  // namespace engine
