// EglHeadlessContextWeb.cpp — a page draws only into its canvas: there are no off-screen EGL
// contexts, so an embedding that brings no view gets none (logged) rather than a broken one.
#include "engine/platform/EglHeadlessContext.h"

#include "engine/platform/Log.h"

namespace engine {

std::shared_ptr<EglHeadlessContext> EglHeadlessContext::create(const GLContextAttrs&) {
    log("EglHeadlessContext", "a page has no off-screen GL context; draw into the canvas's view");
    return nullptr;
}

// No instance is ever made; these keep the class whole.
EglHeadlessContext::~EglHeadlessContext() = default;
EGLSurface EglHeadlessContext::createSurface(int, int) { return EGL_NO_SURFACE; }
void EglHeadlessContext::destroySurface(EGLSurface) {}
bool EglHeadlessContext::makeCurrent(EGLSurface) { return false; }
void EglHeadlessContext::swapBuffers(EGLSurface) {}
std::unique_ptr<GLUploadContext> EglHeadlessContext::createUploadContext() { return nullptr; }

}  // namespace engine
