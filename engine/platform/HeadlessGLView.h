// HeadlessGLView.h — a view that draws into an off-screen pbuffer of a fixed size in pixels; the
// host's headless mode and every rendering test use it. What was drawn is read back with
// glReadPixels (or readFramebufferToImage) after a frame.
#pragma once

#include "engine/base/GLView.h"
#include "engine/platform/EglHeadlessContext.h"

#include <memory>

namespace engine {

class HeadlessGLView : public GLView {
public:
    // Makes the view current. A null context makes a new one with the application's attributes.
    // Null (logged) when EGL cannot provide the surface.
    static HeadlessGLView* create(int widthPixels, int heightPixels,
                                  std::shared_ptr<EglHeadlessContext> context = nullptr);

    bool init(int widthPixels, int heightPixels, std::shared_ptr<EglHeadlessContext> context);
    ~HeadlessGLView() override;

    bool isOpenGLReady() override { return _surface != EGL_NO_SURFACE && !_ended; }
    void swapBuffers() override;
    void end() override { _ended = true; }
    bool isEnded() const { return _ended; }
    // Makes this view's surface current again (after another view was used).
    bool makeCurrent();

protected:
    std::unique_ptr<GLUploadContext> createUploadContext() override { return _context->createUploadContext(); }

private:
    std::shared_ptr<EglHeadlessContext> _context;
    EGLSurface _surface = EGL_NO_SURFACE;
    bool _ended = false;
};

}  // namespace engine
