// HeadlessGL.cpp — see HeadlessGL.h.
#include "HeadlessGL.h"

namespace {

// Opens an EGL display without a window system, picks a GL ES 2 config and makes a context current
// with no surface; ensureHeadlessGL does this once per process. Textures are then read through a
// framebuffer object, as ES 2 cannot read a texture directly. The GL helpers work on the current
// context, so ensureHeadlessGL must have returned true first.
bool createContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    // The surfaceless platform offers pbuffer configs only (the default asks for window ones).
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

}  // namespace

bool ensureHeadlessGL() {
    // The static keeps the first result, so a failed attempt is not repeated either.
    static const bool ready = createContext();
    return ready;
}

TextureFramebuffer::TextureFramebuffer(GLuint texture) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

TextureFramebuffer::~TextureFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &_framebuffer);
}

// Asks about whichever framebuffer is bound now, so nothing else may be bound since construction.
bool TextureFramebuffer::isComplete() const {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::vector<uint8_t> readTexturePixels(GLuint texture, int width, int height) {
    TextureFramebuffer framebuffer(texture);
    std::vector<uint8_t> pixels(std::size_t(width) * height * 4);
    // An empty result tells the caller that the texture could not be attached.
    if (!framebuffer.isComplete()) return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
