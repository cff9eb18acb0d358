// HeadlessView.h — the view of headless mode: the engine's off-screen pbuffer view, with the
// host's screenshots taken when a frame is finished.
#pragma once

#include "engine/platform/HeadlessGLView.h"

namespace host {

class FrameCapture;

class HeadlessView : public engine::HeadlessGLView {
public:
    // Null (logged) when EGL cannot give a surface of this size.
    static HeadlessView* create(int widthPixels, int heightPixels, FrameCapture* capture);
    void swapBuffers() override;

private:
    FrameCapture* _capture = nullptr;  // not owned; the host outlives the view
};

}  // namespace host
