// GLProgramCache.cpp — lazy building of named programs.
#include "engine/renderer/GLProgramCache.h"

#include "engine/platform/Log.h"
#include "engine/renderer/EffectShaders.h"
#include "engine/renderer/Shaders.h"

namespace engine {

GLProgramCache::GLProgramCache() {
    addProgram(kPositionTextureColor, shaders::kPositionTextureColorVertex, shaders::kPositionTextureColorFragment);
    addProgram(kPositionColor, shaders::kPositionColorVertex, shaders::kPositionColorFragment);
    addProgram(kGray, shaders::kPositionTextureColorVertex, shaders::kGrayFragment);
    addProgram(kQuickBlur, shaders::kPositionTextureColorVertex, shaders::kQuickBlurFragment);
    addProgram(kPositionTextureTwoColor, shaders::kPositionTextureTwoColorVertex,
               shaders::kPositionTextureTwoColorFragment);
    addProgram(kAlphaTest, shaders::kPositionTextureColorVertex, shaders::kAlphaTestFragment);
}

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
    _programs.emplace(name, program);
    return program;
}

void GLProgramCache::addProgram(const std::string& name, const std::string& vertexSource,
                                const std::string& fragmentSource) {
    _sources[name] = {vertexSource, fragmentSource};
    _programs.erase(name);
}

}  // namespace engine
