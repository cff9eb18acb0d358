// EglHeadlessContext.cpp — EGL set-up on the surfaceless platform, with the default display as
// the fallback.
#include "engine/platform/EglHeadlessContext.h"

#include "engine/platform/Log.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace engine {

namespace {

// Opens an EGL display, chooses one pbuffer-capable config and creates a GLES2 context from it;
// surfaces are made separately and bound when drawing is to start. The surfaces and the upload
// contexts use that same config, which keeps them compatible. An upload context shares GL objects
// with the main one and holds a shared pointer to its owner, so the display is not terminated
// while a loading thread still needs it. The usual order is create, createSurface, makeCurrent,
// drawing, swapBuffers, and destroySurface at the end.
const EGLint kContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

// Bound to a one-pixel pbuffer of its own: a surface may be current on one thread only.
class EglUploadContext : public GLUploadContext {
public:
    // Takes over the context and the surface, which the destructor destroys; the display belongs
    // to the owner.
    EglUploadContext(std::shared_ptr<EglHeadlessContext> owner, EGLDisplay display, EGLContext context,
                     EGLSurface surface)
        : _owner(std::move(owner)), _display(display), _context(context), _surface(surface) {}
    ~EglUploadContext() override {
        // The body runs before _owner is released, so the display is still open here even when
        // this object holds the last reference to the main context.
        eglDestroySurface(_display, _surface);
        eglDestroyContext(_display, _context);
    }

    bool makeCurrent() override {
        // Binds to the calling thread, so it has to be called on the thread that will upload.
        if (eglMakeCurrent(_display, _surface, _surface, _context)) return true;
        log("EglHeadlessContext", "an upload context cannot be made current (error 0x%x)", eglGetError());
        return false;
    }
    void release() override {
        // Waits until the GL work issued here is complete, so that another context in the share
        // group can use the uploaded objects once this returns.
        glFinish();
        // Unbinding frees the context to be made current on a different thread.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

private:
    std::shared_ptr<EglHeadlessContext> _owner;  // its display must outlive this context
    EGLDisplay _display;
    EGLContext _context;
    EGLSurface _surface;
};

// Returns a display that is already initialized, or EGL_NO_DISPLAY when both ways fail.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an extension and may be null; the default display is then tried
    // directly.
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Initialization is part of the test, so a surfaceless display that exists but cannot
        // start still leads to the fallback.
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::shared_ptr<EglHeadlessContext> EglHeadlessContext::create(const GLContextAttrs& attrs) {
    // Uses new because make_shared cannot reach the private constructor. The early returns below
    // drop this pointer, and the destructor cleans up whatever was set by then.
    std::shared_ptr<EglHeadlessContext> context(new EglHeadlessContext());
    context->_display = openDisplay();
    if (context->_display == EGL_NO_DISPLAY) {
        log("EglHeadlessContext", "no EGL display (error 0x%x); headless drawing is unavailable",
            eglGetError());
        return nullptr;
    }
    // Pairs of name and value ended by EGL_NONE. The colour, depth and stencil sizes are minimums,
    // so the chosen config may have more bits than asked for.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       attrs.red,
                                       EGL_GREEN_SIZE,
                                       attrs.green,
                                       EGL_BLUE_SIZE,
                                       attrs.blue,
                                       EGL_ALPHA_SIZE,
                                       attrs.alpha,
                                       EGL_DEPTH_SIZE,
                                       attrs.depth,
                                       EGL_STENCIL_SIZE,
                                       attrs.stencil,
                                       EGL_NONE};
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the separate test of count.
    if (!eglChooseConfig(context->_display, configAttributes, &context->_config, 1, &count) || count == 0) {
        log("EglHeadlessContext", "no EGL config with RGBA %d%d%d%d, depth %d, stencil %d", attrs.red,
            attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil);
        return nullptr;
    }
    // Selects the API that eglCreateContext builds for on this thread.
    eglBindAPI(EGL_OPENGL_ES_API);
    context->_context =
        eglCreateContext(context->_display, context->_config, EGL_NO_CONTEXT, kContextAttributes);
    if (context->_context == EGL_NO_CONTEXT) {
        log("EglHeadlessContext", "cannot create a GLES2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    // Nothing is current yet: the caller has to call makeCurrent before any GL call.
    return context;
}

EglHeadlessContext::~EglHeadlessContext() {
    // No display was opened, so there is nothing to undo.
    if (_display == EGL_NO_DISPLAY) return;
    // A context still current would only be marked for deletion, so it is unbound from this thread
    // first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

EglHeadlessContext::PbufferLimits EglHeadlessContext::pbufferLimits() const {
    // Starts as zeros, and a query that fails leaves its field untouched. The pixel limit is
    // separate from the sides: a width and a height that each fit may still exceed it together.
    PbufferLimits limits;
    eglGetConfigAttrib(_display, _config, EGL_MAX_PBUFFER_WIDTH, &limits.width);
    eglGetConfigAttrib(_display, _config, EGL_MAX_PBUFFER_HEIGHT, &limits.height);
    eglGetConfigAttrib(_display, _config, EGL_MAX_PBUFFER_PIXELS, &limits.pixels);
    return limits;
}

EGLSurface EglHeadlessContext::createSurface(int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(_display, _config, attributes);
    if (surface == EGL_NO_SURFACE)
        log("EglHeadlessContext", "cannot create a %dx%d pbuffer (error 0x%x)", width, height, eglGetError());
    return surface;
}

void EglHeadlessContext::destroySurface(EGLSurface surface) {
    if (surface == EGL_NO_SURFACE) return;
    // Destroying a bound surface would be put off until it is unbound. This sees the calling
    // thread's binding alone, and afterwards no context is current here until the next
    // makeCurrent.
    if (eglGetCurrentSurface(EGL_DRAW) == surface)
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(_display, surface);
}

bool EglHeadlessContext::makeCurrent(EGLSurface surface) {
    if (eglMakeCurrent(_display, surface, surface, _context)) return true;
    log("EglHeadlessContext", "eglMakeCurrent failed (error 0x%x)", eglGetError());
    return false;
}

std::unique_ptr<GLUploadContext> EglHeadlessContext::createUploadContext() {
    // Passing _context puts the new context in its share group, so textures created in one can be
    // used in the other.
    EGLContext shared = eglCreateContext(_display, _config, _context, kContextAttributes);
    if (shared == EGL_NO_CONTEXT) {
        log("EglHeadlessContext", "cannot create an upload context (error 0x%x)", eglGetError());
        return nullptr;
    }
    EGLSurface surface = createSurface(1, 1);
    if (surface == EGL_NO_SURFACE) {
        // The wrapper that would own the context does not exist yet, so it is destroyed by hand.
        eglDestroyContext(_display, shared);
        return nullptr;
    }
    // shared_from_this needs an object already held by a shared_ptr, which create() ensures.
    return std::make_unique<EglUploadContext>(shared_from_this(), _display, shared, surface);
}

// The flush acts on the context current on this thread, so the surface should be the one last
// passed to makeCurrent.
void EglHeadlessContext::swapBuffers(EGLSurface surface) {
    // Swapping a pbuffer does nothing, so nothing would hand the frame's drawing to the driver:
    // llvmpipe then keeps every frame's queued work, hundreds of megabytes over a few scene changes.
    glFlush();
    eglSwapBuffers(_display, surface);
}

}  // namespace engine
