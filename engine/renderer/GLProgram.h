// GLProgram.h — one linked GL shader program with the engine's fixed attribute slots and its
// uniforms looked up by name (cached). Built by the program cache; main thread (GL) only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram : public Ref {
public:
    // Attribute slots shared by every program; the renderer's vertex layout binds them.
    // kAttributeDarkColor is read only by the two-colour program, drawn by whoever feeds it.
    enum Attribute : GLuint {
        kAttributePosition = 0,
        kAttributeColor = 1,
        kAttributeTexCoord = 2,
        kAttributeDarkColor = 3,
        kAttributeTextureSlot = 4
    };
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kAttributeNameDarkColor = "a_darkColor";
    static constexpr const char* kAttributeNameTextureSlot = "a_textureSlot";
    // The projection (points to clip space) and the texture sampler (unit 0).
    static constexpr const char* kUniformProjection = "u_MVPMatrix";
    static constexpr const char* kUniformTexture = "u_texture";

    // Null (compile or link log written) when the sources do not build.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    GLProgram() = default;
    ~GLProgram() override;
    bool init(const std::string& vertexSource, const std::string& fragmentSource);

    void use() const;
    GLuint getProgram() const { return _program; }
    // -1 when the program has no such active uniform.
    GLint getUniformLocation(const std::string& name) const;

    // These use the program first; an unknown name does nothing.
    void setUniform(const std::string& name, int value) const;
    void setUniform(const std::string& name, float value) const;
    void setUniform(const std::string& name, float x, float y) const;
    void setUniform(const std::string& name, float x, float y, float z, float w) const;
    void setUniform(const std::string& name, const Mat4& value) const;
    void setProjection(const Mat4& projection) const;

    // A program that draws exactly as this one, but with its texture chosen per vertex through
    // kAttributeTextureSlot; the renderer then batches triangles of several textures together.
    // Null when there is none. Retained.
    void setTextureSlotsVariant(GLProgram* variant) { _textureSlotsVariant = variant; }
    GLProgram* getTextureSlotsVariant() const { return _textureSlotsVariant.get(); }

private:
    GLuint _program = 0;
    GLint _projectionLocation = -1;
    mutable std::unordered_map<std::string, GLint> _uniforms;
    RefPtr<GLProgram> _textureSlotsVariant;
};

}  // namespace engine
