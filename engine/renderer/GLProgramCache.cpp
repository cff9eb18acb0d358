// GLProgramCache.cpp — lazy building of named programs.
#include "engine/renderer/GLProgramCache.h"

#include "engine/platform/Log.h"
#include "engine/renderer/EffectShaders.h"
#include "engine/renderer/Shaders.h"

namespace engine {

// Only stores source text, so no GL context is needed yet. A variant has to be added after its
// program, because addTextureSlotsVariant looks up the existing entry.
GLProgramCache::GLProgramCache() {
    addProgram(kPositionTextureColor, shaders::kPositionTextureColorVertex, shaders::kPositionTextureColorFragment);
    addTextureSlotsVariant(kPositionTextureColor, shaders::kPositionTextureColorSlotsVertex,
                           shaders::kPositionTextureColorSlotsFragment);
    addProgram(kPositionColor, shaders::kPositionColorVertex, shaders::kPositionColorFragment);
    addProgram(kGray, shaders::kPositionTextureColorVertex, shaders::kGrayFragment);
    addProgram(kQuickBlur, shaders::kPositionTextureColorVertex, shaders::kQuickBlurFragment);
    addProgram(kPositionTextureTwoColor, shaders::kPositionTextureTwoColorVertex,
               shaders::kPositionTextureTwoColorFragment);
    addProgram(kAlphaTest, shaders::kPositionTextureColorVertex, shaders::kAlphaTestFragment);
}

// Looks among the built programs first, then builds from the registered sources. The first request
// for a name therefore compiles, links and changes the current GL program; later ones are a map
// lookup. An unknown name is not remembered, so it logs on each call and works once its sources
// are added.
GLProgram* GLProgramCache::getProgram(const std::string& name) {
    auto built = _programs.find(name);
    if (built != _programs.end()) return built->second.get();
    auto sources = _sources.find(name);
    if (sources == _sources.end()) {
        log("GLProgramCache", "no program named %s", name.c_str());
        return nullptr;
    }
    GLProgram* program = GLProgram::createWithSources(sources->second.vertex, sources->second.fragment);
    // A failure is remembered too, so that it is logged once and not rebuilt every frame.
    if (!program) log("GLProgramCache", "program %s does not build; drawing with it is skipped", name.c_str());
    if (program) attachTextureSlotsVariant(*program, sources->second);
    // A null is stored as well: the lookup at the top then finds it and returns null without
    // another build.
    _programs.emplace(name, program);
    return program;
}

void GLProgramCache::addProgram(const std::string& name, const std::string& vertexSource,
                                const std::string& fragmentSource) {
    // The empty slot sources drop a variant registered earlier under this name; it has to be added
    // again after replacing a program.
    _sources[name] = {vertexSource, fragmentSource, {}, {}};
    // Forgets a built program or a remembered failure alike, so the next getProgram builds from
    // the new sources. The cache's reference goes with it.
    _programs.erase(name);
}

void GLProgramCache::addTextureSlotsVariant(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource) {
    auto sources = _sources.find(name);
    if (sources == _sources.end()) {
        log("GLProgramCache", "no program named %s to give a texture-slots variant", name.c_str());
        return;
    }
    sources->second.slotsVertex = vertexSource;
    sources->second.slotsFragment = fragmentSource;
    // The variant is attached only while its program is being built, so one already built has to
    // be built again.
    _programs.erase(name);
}

// Without its variant a program still draws, one texture a call.
void GLProgramCache::attachTextureSlotsVariant(GLProgram& program, const Sources& sources) const {
    // An empty fragment source is what marks a program as having no variant.
    if (sources.slotsFragment.empty()) return;
    GLProgram* variant = GLProgram::createWithSources(sources.slotsVertex, sources.slotsFragment);
    if (!variant) {
        log("GLProgramCache", "a texture-slots variant does not build; its program batches by texture");
        return;
    }
    // Each array element is a uniform of its own, named with its index: u_textures[2] reads
    // texture unit 2. Whoever draws with the variant binds the texture of slot n to unit n.
    for (int slot = 0; slot < shaders::kTextureSlots; ++slot)
        variant->setUniform("u_textures[" + std::to_string(slot) + "]", slot);
    program.setTextureSlotsVariant(variant);
}

}  // namespace engine
