// HeadlessView.h — the view of headless mode: the engine's off-screen pbuffer view, letterboxed
// like a window, with the host's screenshots taken when a frame is finished. A quit signal closes
// it.
#pragma once

#include "engine/platform/HeadlessGLView.h"

namespace host {

class FrameCapture;

class HeadlessView : public engine::HeadlessGLView {
public:
    // Null (logged) when EGL cannot give a surface of this size; `sizeRefused` is then set when
    // the size is beyond what the driver can draw, before anything of that size was made.
    static HeadlessView* create(int widthPixels, int heightPixels, FrameCapture* capture, bool& sizeRefused);
    bool isOpenGLReady() override;
    void swapBuffers() override;

private:
    FrameCapture* _capture = nullptr;  // not owned; the host outlives the view
};

}  // namespace host
