// HeadlessView.cpp — reads the finished frame back before handing it to the pbuffer's swap.
#include "host/desktop/HeadlessView.h"

#include "host/desktop/FrameCapture.h"

namespace host {

HeadlessView* HeadlessView::create(int widthPixels, int heightPixels, FrameCapture* capture) {
    auto* view = new HeadlessView();
    view->_capture = capture;
    if (!view->init(widthPixels, heightPixels, nullptr)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

void HeadlessView::swapBuffers() {
    if (_capture)
        _capture->frameDrawn(static_cast<int>(getFrameSize().width), static_cast<int>(getFrameSize().height));
    engine::HeadlessGLView::swapBuffers();
}

}  // namespace host
