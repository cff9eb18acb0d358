// HeadlessGL.h — a GL ES 2 context on Mesa's surfaceless EGL platform, made current once for the
// whole test process; textures are checked by drawing nothing and reading pixels back through a
// framebuffer object.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

// True when a context is current (created on the first call).
bool ensureHeadlessGL();

// Binds a framebuffer object drawing into `texture` for the lifetime of the scope.
class TextureFramebuffer {
public:
    explicit TextureFramebuffer(GLuint texture);
    ~TextureFramebuffer();
    TextureFramebuffer(const TextureFramebuffer&) = delete;
    TextureFramebuffer& operator=(const TextureFramebuffer&) = delete;

    bool isComplete() const;

private:
    GLuint _framebuffer = 0;
};

// Reads a texture's RGBA8 pixels in GL row order (row 0 = the first row uploaded).
std::vector<uint8_t> readTexturePixels(GLuint texture, int width, int height);
