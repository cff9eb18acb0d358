// GLDriverTime.cpp — the GL entry points below are defined in the benchmark program, so every
// call of the engine (in the program and in the libraries it loads) comes here first; each passes
// on to the driver's own entry point and, while timing is on, adds its time.
#include "bench/support/GLDriverTime.h"

#include "bench/support/FrameMeasure.h"

#include <GLES2/gl2.h>

#include <dlfcn.h>

namespace {

bool g_timing = false;
double g_driver = 0;

// The driver's entry point of that name, found once.
template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Calls the driver, timing the call while timing is on.
template <class Function, class... Args>
void timed(Function function, Args... args) {
    if (!g_timing) {
        function(args...);
        return;
    }
    const bench::Clock::time_point start = bench::Clock::now();
    function(args...);
    g_driver += bench::microsecondsSince(start);
}

}  // namespace

namespace bench {

void setDriverTiming(bool enabled) { g_timing = enabled; }
double driverMicroseconds() { return g_driver; }
void resetDriverTime() { g_driver = 0; }

}  // namespace bench

extern "C" {

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto driver = next<decltype(&glDrawElements)>("glDrawElements");
    timed(driver, mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto driver = next<decltype(&glDrawArrays)>("glDrawArrays");
    timed(driver, mode, first, count);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    static const auto driver = next<decltype(&glBufferData)>("glBufferData");
    timed(driver, target, size, data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    static const auto driver = next<decltype(&glBufferSubData)>("glBufferSubData");
    timed(driver, target, offset, size, data);
}

void glClear(GLbitfield mask) {
    static const auto driver = next<decltype(&glClear)>("glClear");
    timed(driver, mask);
}

void glBindFramebuffer(GLenum target, GLuint framebuffer) {
    static const auto driver = next<decltype(&glBindFramebuffer)>("glBindFramebuffer");
    timed(driver, target, framebuffer);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    static const auto driver = next<decltype(&glTexImage2D)>("glTexImage2D");
    timed(driver, target, level, internalformat, width, height, border, format, type, pixels);
}

void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels) {
    static const auto driver = next<decltype(&glTexSubImage2D)>("glTexSubImage2D");
    timed(driver, target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    static const auto driver = next<decltype(&glReadPixels)>("glReadPixels");
    timed(driver, x, y, width, height, format, type, pixels);
}

void glBindTexture(GLenum target, GLuint texture) {
    static const auto driver = next<decltype(&glBindTexture)>("glBindTexture");
    timed(driver, target, texture);
}

void glUseProgram(GLuint program) {
    static const auto driver = next<decltype(&glUseProgram)>("glUseProgram");
    timed(driver, program);
}

void glFlush() {
    static const auto driver = next<decltype(&glFlush)>("glFlush");
    timed(driver);
}

}  // extern "C"
