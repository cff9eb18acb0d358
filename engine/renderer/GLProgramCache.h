// GLProgramCache.h — the shader programs by name. Sources are registered up front (the standard
// ones at construction, effects by whoever adds them); a program is compiled and linked on its
// first use, which needs a current GL context. Owned by the director.
#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/GLProgram.h"

#include <string>
#include <unordered_map>

namespace engine {

class GLProgramCache {
public:
    // Textured, coloured vertices: sprites, nine-slices, labels (the blend says premultiplied or not).
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    // Coloured vertices without a texture: colour and gradient layers.
    static constexpr const char* kPositionColor = "PositionColor";
    // Textured drawing in grey (the game's disabled look); one program shared by every grey node.
    static constexpr const char* kGray = "gray";
    // The quick blur; set its vec2 uniform "resolution" to (1 / width, 1 / height) of the texture.
    static constexpr const char* kQuickBlur = "quickBlur";
    // Textured drawing that discards fragments of alpha at most the uniform u_alphaThreshold.
    static constexpr const char* kAlphaTest = "PositionTextureColorAlphaTest";

    // Textured drawing lit by one colour and filled by a second in the dark parts (see Shaders.h);
    // its vertices carry kAttributeDarkColor, so it is drawn directly, not through batched commands.
    static constexpr const char* kPositionTextureTwoColor = "PositionTextureTwoColor";

    GLProgramCache();

    // Null (logged) for an unknown name or sources that do not build.
    GLProgram* getProgram(const std::string& name);
    // Registers (or replaces, dropping the built program) the sources of `name`.
    void addProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // Gives the program `name` a variant that draws the same with the texture chosen per vertex
    // (see GLProgram::getTextureSlotsVariant), built with it. Its samplers are u_textures[0 …].
    void addTextureSlotsVariant(const std::string& name, const std::string& vertexSource,
                                const std::string& fragmentSource);
    bool hasProgram(const std::string& name) const { return _sources.count(name) != 0; }

private:
    struct Sources {
        std::string vertex, fragment;
        std::string slotsVertex, slotsFragment;  // empty: no texture-slots variant
    };
    void attachTextureSlotsVariant(GLProgram& program, const Sources& sources) const;

    std::unordered_map<std::string, Sources> _sources;
    std::unordered_map<std::string, RefPtr<GLProgram>> _programs;
};

}  // namespace engine
