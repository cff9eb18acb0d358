// GLCountingShim.cpp — the entry points below are found before the driver's by every caller that
// links GL; eglGetProcAddress hands out the same counting ones. Each passes on to the next
// definition of its name, the driver's.
#include "bench/peer/GLCountingShim.h"

#include <EGL/egl.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Runs on without a reset, so the draws of one frame are the difference between two readings taken
// on the thread that draws.
thread_local unsigned long t_drawCalls = 0;

std::mutex g_texturesMutex;  // uploads come from the loading threads' contexts too
// Keyed by GL texture name; a later level 0 upload to the same name replaces the entry.
std::unordered_map<GLuint, bench::UploadedTexture> g_textures;

// RTLD_NEXT starts the search after this library, which is what keeps a wrapper from finding
// itself and recursing without end.
template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace bench {

// Asks the dynamic linker which file holds this very function, which is the shared library it was
// linked into. The answer is worked out on the first call and kept.
const char* glCountingShimPath() {
    static const char* path = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void*>(&glCountingShimPath), &info) ? info.dli_fname : "";
    }();
    return path;
}

unsigned long glDrawCallCount() { return t_drawCalls; }

// The entry is copied out under the lock, so the caller's copy is unaffected by uploads on other
// threads.
bool uploadedTexture(GLuint name, UploadedTexture& texture) {
    std::lock_guard<std::mutex> lock(g_texturesMutex);
    auto found = g_textures.find(name);
    if (found == g_textures.end()) return false;
    texture = found->second;
    return true;
}

}  // namespace bench

extern "C" {

// The driver's function is looked up on the first call only. Default visibility exports the
// wrapper even in a build that hides symbols, without which callers outside the library would not
// reach it.
__attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto driver = next<decltype(&glDrawArrays)>("glDrawArrays");
    ++t_drawCalls;
    driver(mode, first, count);
}

__attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                           const void* indices) {
    static const auto driver = next<decltype(&glDrawElements)>("glDrawElements");
    ++t_drawCalls;
    driver(mode, count, type, indices);
}

__attribute__((visibility("default"))) void glTexImage2D(GLenum target, GLint level, GLint internalformat,
                                                         GLsizei width, GLsizei height, GLint border,
                                                         GLenum format, GLenum type, const void* pixels) {
    static const auto driver = next<decltype(&glTexImage2D)>("glTexImage2D");
    driver(target, level, internalformat, width, height, border, format, type, pixels);
    // Only the base level of a 2D texture is noted: smaller mipmap levels would overwrite its
    // size, and cube map faces belong to another binding.
    if (target != GL_TEXTURE_2D || level != 0) return;
    GLint bound = 0;
    // The call names a target and not a texture, so the texture's name has to be asked from the
    // context.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    std::lock_guard<std::mutex> lock(g_texturesMutex);
    g_textures[static_cast<GLuint>(bound)] = {width, height, format};
}

// Callers that fetch entry points by name would otherwise get the driver's own functions and go
// uncounted. Just the three wrapped names are answered here; other names go to the driver.
__attribute__((visibility("default"))) __eglMustCastToProperFunctionPointerType eglGetProcAddress(
    const char* name) {
    if (std::strcmp(name, "glDrawArrays") == 0)
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&glDrawArrays);
    if (std::strcmp(name, "glDrawElements") == 0)
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&glDrawElements);
    if (std::strcmp(name, "glTexImage2D") == 0)
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&glTexImage2D);
    static const auto driver = next<decltype(&eglGetProcAddress)>("eglGetProcAddress");
    return driver(name);
}

}  // extern "C"
