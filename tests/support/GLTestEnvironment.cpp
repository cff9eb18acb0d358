// GLTestEnvironment.cpp — the shared context, the per-test view and director, pixel read-back.
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace test {

namespace {

// Made once: creating a context per test would cost more than most tests.
std::shared_ptr<engine::EglHeadlessContext> sharedContext() {
    // The static is set on the first call and kept until the process exits. A failed creation is
    // kept too: the null is not retried, and later environments in the process are not ready
    // either.
    static std::shared_ptr<engine::EglHeadlessContext> context = engine::EglHeadlessContext::create({});
    return context;
}

class ViewWithoutUploadContexts : public engine::HeadlessGLView {
protected:
    std::unique_ptr<engine::GLUploadContext> createUploadContext() override { return nullptr; }
};

}  // namespace

// On either early return _view stays null, which is what isReady() reports. Virtual time is
// switched on before those returns, and the destructor switches it off whether or not there is a
// view.
GLTestEnvironment::GLTestEnvironment(int frameWidth, int frameHeight, engine::ResolutionPolicy policy) {
    engine::Clock::useVirtualTime(true);
    auto context = sharedContext();
    if (!context) return;
    _view = engine::HeadlessGLView::create(frameWidth, frameHeight, context);
    if (!_view) return;
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(_view.get());
    _view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
    director->setAnimationInterval(1.0 / 60);
    glClearColor(0, 0, 0, 1);
}

GLTestEnvironment::~GLTestEnvironment() {
    // _view is a member, so it is released only after this body: the view still exists while the
    // director resets. Clearing the pool second also releases what the reset leaves in it.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current().clear();
    engine::Clock::useVirtualTime(false);
}

void GLTestEnvironment::useViewWithoutUploadContexts() {
    if (!_view) return;
    const engine::Size frame = _view->getFrameSize();
    // The view is created autoreleased, so the RefPtr is what keeps it once the pool is cleared.
    engine::RefPtr<engine::HeadlessGLView> view(
        engine::createAutoreleased<ViewWithoutUploadContexts>(int(frame.width), int(frame.height), sharedContext()));
    if (!view) return;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, _view->getResolutionPolicy());
    // The director gets the new view before _view lets go of the old one, so it is not left with a
    // released view in between.
    engine::Director::getInstance()->setOpenGLView(view.get());
    _view = view;
}

engine::Scene* GLTestEnvironment::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(scene);
    step();
    return scene;
}

// Only the last frame of a step can be looked at; drawing the others on software GL would cost
// most of a test's time.
void GLTestEnvironment::step(int frames) {
    if (frames <= 0) return;
    // step(3) runs two frames undrawn and draws the third; step(1) runs none here and draws its
    // only frame.
    runFrames(frames - 1);
    engine::Director::getInstance()->mainLoop();
    _lastFrameDrawn = true;
}

void GLTestEnvironment::advance(int frames) {
    if (frames <= 0) return;
    runFrames(frames);
    // The screen still shows some earlier frame, so the flag makes readPixelAt() report a failure
    // until step() draws again.
    _lastFrameDrawn = false;
}

void GLTestEnvironment::runFrames(int frames) {
    engine::Director* director = engine::Director::getInstance();
    director->setDrawsFrames(false);
    for (int i = 0; i < frames; ++i) director->mainLoop();
    // Drawing must be back on before returning, because step() relies on it for its last frame.
    director->setDrawsFrames(true);
}

engine::Color4B GLTestEnvironment::readPixel(const engine::Vec2& designPoint) const {
    const engine::Rect& viewPort = _view->getViewPortRect();
    // The view port's origin can be negative when the design is larger than the frame. Rounding
    // down keeps -0.5 at pixel -1, outside the frame, where a plain cast would give pixel 0.
    int x = static_cast<int>(std::floor(viewPort.origin.x + designPoint.x * _view->getScaleX()));
    int y = static_cast<int>(std::floor(viewPort.origin.y + designPoint.y * _view->getScaleY()));
    return readPixelAt(x, y);
}

engine::Color4B GLTestEnvironment::readPixelAt(int x, int y) const {
    // ADD_FAILURE marks the test as failed but does not return, so the old pixel is still read and
    // handed back.
    if (!_lastFrameDrawn) ADD_FAILURE() << "reading pixels of a frame that was not drawn: step() draws, advance() does not";
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance) {
    // The channels are compared as int, so a difference can be negative: 0 against 2 gives -2,
    // which is within a tolerance of 2.
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    // Without the int casts the stream would print the byte channels as characters.
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace test
