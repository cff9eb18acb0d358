// GLCountingShim.cpp — the entry points below are found before the driver's by every caller that
// links GL; eglGetProcAddress hands out the same counting ones. Each passes on to the next
// definition of its name, the driver's.
#include "bench/peer/GLCountingShim.h"

#include <EGL/egl.h>

#include <dlfcn.h>

#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>

namespace {

thread_local unsigned long t_drawCalls = 0;
thread_local bool t_timing = false;
thread_local double t_drawCpu = 0;

// Counts the draw and passes it on to the driver, timing it while timing is on.
template <class Function, class... Args>
void draw(Function driver, Args... args) {
    ++t_drawCalls;
    if (!t_timing) {
        driver(args...);
        return;
    }
    const double start = bench::threadCpuMicroseconds();
    driver(args...);
    t_drawCpu += bench::threadCpuMicroseconds() - start;
}

std::mutex g_texturesMutex;  // uploads come from the loading threads' contexts too
std::unordered_map<GLuint, bench::UploadedTexture> g_textures;

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace bench {

const char* glCountingShimPath() {
    static const char* path = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void*>(&glCountingShimPath), &info) ? info.dli_fname : "";
    }();
    return path;
}

unsigned long glDrawCallCount() { return t_drawCalls; }
void setDrawCpuTiming(bool enabled) { t_timing = enabled; }

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double drawCallCpuMicroseconds() { return t_drawCpu; }

bool uploadedTexture(GLuint name, UploadedTexture& texture) {
    std::lock_guard<std::mutex> lock(g_texturesMutex);
    auto found = g_textures.find(name);
    if (found == g_textures.end()) return false;
    texture = found->second;
    return true;
}

}  // namespace bench

extern "C" {

__attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto driver = next<decltype(&glDrawArrays)>("glDrawArrays");
    draw(driver, mode, first, count);
}

__attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                           const void* indices) {
    static const auto driver = next<decltype(&glDrawElements)>("glDrawElements");
    draw(driver, mode, count, type, indices);
}

__attribute__((visibility("default"))) void glTexImage2D(GLenum target, GLint level, GLint internalformat,
                                                         GLsizei width, GLsizei height, GLint border,
                                                         GLenum format, GLenum type, const void* pixels) {
    static const auto driver = next<decltype(&glTexImage2D)>("glTexImage2D");
    driver(target, level, internalformat, width, height, border, format, type, pixels);
    if (target != GL_TEXTURE_2D || level != 0) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    std::lock_guard<std::mutex> lock(g_texturesMutex);
    g_textures[static_cast<GLuint>(bound)] = {width, height, format};
}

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
