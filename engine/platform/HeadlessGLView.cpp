// HeadlessGLView.cpp — a pbuffer-backed view.
#include "engine/platform/HeadlessGLView.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {

// Ties one pbuffer to an EGL context and presents the pair as a view. init() takes the given
// context or makes one, creates the surface, makes it current and then sets the frame size. Views
// may share a context, each with its own surface, so makeCurrent() has to be called when switching
// between them.
HeadlessGLView* HeadlessGLView::create(int widthPixels, int heightPixels,
                                       std::shared_ptr<EglHeadlessContext> context) {
    return createAutoreleased<HeadlessGLView>(widthPixels, heightPixels, std::move(context));
}

bool HeadlessGLView::init(int widthPixels, int heightPixels, std::shared_ptr<EglHeadlessContext> context) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("HeadlessGLView", "size %dx%d refused: both sides must be positive", widthPixels, heightPixels);
        return false;
    }
    _context = context ? std::move(context) : EglHeadlessContext::create(Application::getGLContextAttrs());
    if (!_context) return false;
    _surface = _context->createSurface(widthPixels, heightPixels);
    // When only makeCurrent() fails, the surface stays in _surface for the destructor to free.
    if (_surface == EGL_NO_SURFACE || !_context->makeCurrent(_surface)) return false;
    setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    return true;
}

HeadlessGLView::~HeadlessGLView() {
    // _context is null if init() stopped early; destroySurface() itself ignores EGL_NO_SURFACE.
    if (_context) _context->destroySurface(_surface);
}

void HeadlessGLView::swapBuffers() { _context->swapBuffers(_surface); }

bool HeadlessGLView::makeCurrent() { return _context->makeCurrent(_surface); }

}  // namespace engine
