// EglHeadlessContext.h — a GLES2 context without a display server (Mesa's surfaceless EGL
// platform), and off-screen pbuffer surfaces to draw into. Used by the headless view of the host
// and by the rendering tests. Main thread only, apart from the upload contexts it makes.
#pragma once

#include "engine/base/GLUploadContext.h"
#include "engine/platform/GLContextAttrs.h"

#include <EGL/egl.h>

#include <memory>

namespace engine {

class EglHeadlessContext : public std::enable_shared_from_this<EglHeadlessContext> {
public:
    // Null (logged) when EGL offers no display or no config with these bit depths.
    static std::shared_ptr<EglHeadlessContext> create(const GLContextAttrs& attrs);
    ~EglHeadlessContext();
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    // The largest pbuffer the config offers as EGL states it; 0 where it states nothing. Drivers
    // may hand out bigger ones, at a cost in memory nobody asked for.
    struct PbufferLimits {
        int width = 0, height = 0, pixels = 0;
    };
    PbufferLimits pbufferLimits() const;
    // A surface of `width` x `height` pixels; EGL_NO_SURFACE (logged) on failure.
    EGLSurface createSurface(int width, int height);
    void destroySurface(EGLSurface surface);
    // Makes the context current on `surface` for this thread (EGL_NO_SURFACE: on none, where the
    // driver allows it, to ask GL questions before any surface exists).
    bool makeCurrent(EGLSurface surface);
    void swapBuffers(EGLSurface surface);
    // A context in this one's share group, for a loading thread; it keeps this context alive.
    // Null (logged) when EGL refuses it.
    std::unique_ptr<GLUploadContext> createUploadContext();

private:
    EglHeadlessContext() = default;

    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLConfig _config = nullptr;
    EGLContext _context = EGL_NO_CONTEXT;
};

}  // namespace engine
