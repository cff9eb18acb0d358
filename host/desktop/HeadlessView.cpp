// HeadlessView.cpp — checks the size against the driver, then reads each finished frame back
// before handing it to the pbuffer's swap.
#include "host/desktop/HeadlessView.h"

#include "host/desktop/FrameCapture.h"
#include "host/desktop/FrameLimits.h"
#include "host/desktop/QuitSignals.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace host {

// Sets sizeRefused on a refusal but never clears it, so the caller must start it as false.
HeadlessView* HeadlessView::create(int widthPixels, int heightPixels, FrameCapture* capture, bool& sizeRefused) {
    std::shared_ptr<engine::EglHeadlessContext> context =
        engine::EglHeadlessContext::create(engine::Application::getGLContextAttrs());
    if (!context) return nullptr;
    FrameLimits limits;
    engine::EglHeadlessContext::PbufferLimits pbuffer = context->pbufferLimits();
    limits.narrow(pbuffer.width, pbuffer.height, pbuffer.pixels);
    // Made current without a surface, the context can report its GL limits before a pbuffer
    // exists. If that fails, the pbuffer limits and the pixel cap still decide.
    if (context->makeCurrent(EGL_NO_SURFACE)) limits.narrowToCurrentContext();
    if (std::string refusal = limits.refusal(widthPixels, heightPixels); !refusal.empty()) {
        engine::log("host", "%s", refusal.c_str());
        sizeRefused = true;
        return nullptr;
    }
    auto* view = new HeadlessView();
    view->_capture = capture;
    if (!view->init(widthPixels, heightPixels, std::move(context))) {
        view->release();
        return nullptr;
    }
    view->setLetterboxed(true);
    // The caller must retain the view before the autorelease pool drains; Run keeps it in a
    // RefPtr.
    view->autorelease();
    return view;
}

// After a quit signal the view reports itself not ready, which ends the host's frame loop and also
// skips its extra final frame.
bool HeadlessView::isOpenGLReady() { return !quitRequested() && engine::HeadlessGLView::isOpenGLReady(); }

void HeadlessView::swapBuffers() {
    if (_capture)
        _capture->frameDrawn(static_cast<int>(getFrameSize().width), static_cast<int>(getFrameSize().height));
    engine::HeadlessGLView::swapBuffers();
}

}  // namespace host
