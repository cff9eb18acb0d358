// GLTestEnvironment.h — what a rendering test needs: a headless GL context (one per test process,
// shared), a headless view of a chosen size, the director set up on it with a design resolution,
// virtual time, and pixel read-back. The destructor resets the director for the next test.
#pragma once

#include "tests/support/SkipOutsideCI.h"

#include "engine/base/BackgroundWork.h"
#include "engine/base/GLView.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/platform/HeadlessGLView.h"

#include <gtest/gtest.h>

namespace engine {
class Scene;
}

namespace test {

class GLTestEnvironment {
public:
    static constexpr float kDesignWidth = 768, kDesignHeight = 1363;

    // Frame size in pixels; the design is 768x1363 under `policy`.
    explicit GLTestEnvironment(int frameWidth = 768, int frameHeight = 1363,
                               engine::ResolutionPolicy policy = engine::ResolutionPolicy::NO_BORDER);
    ~GLTestEnvironment();
    GLTestEnvironment(const GLTestEnvironment&) = delete;
    GLTestEnvironment& operator=(const GLTestEnvironment&) = delete;

    // False when EGL is unavailable (the test should skip).
    bool isReady() const { return _view != nullptr; }
    engine::HeadlessGLView* view() const { return _view.get(); }
    // Swaps the view for one of the same size and context that gives no upload contexts, as a
    // platform without them would: loading threads then leave their uploads to the main thread.
    void useViewWithoutUploadContexts();

    // Runs `scene` (a new empty one when null) and draws one frame so that it is running.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    // Runs the director's main loop `frames` times (1/60 s of virtual time each); only the last
    // frame is drawn on the screen, the others update and visit the scene.
    void step(int frames = 1);
    // Runs frames as step() does but draws none of them: for tests that look at state, not pixels.
    void advance(int frames = 1);

    // The colour of the last frame at a design point, or at a frame pixel (GL's y up). A failure
    // when the last frame was not drawn (advance).
    engine::Color4B readPixel(const engine::Vec2& designPoint) const;
    engine::Color4B readPixelAt(int x, int y) const;

private:
    void runFrames(int frames);

    engine::RefPtr<engine::HeadlessGLView> _view;
    bool _lastFrameDrawn = true;  // only advance() leaves the screen behind
};

// A fixture with the default environment that skips when no GL is available.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    }
    GLTestEnvironment gl;
};

// Lets the loading threads finish what they were given before the next frame, as the headless host
// does: frames run on virtual time, and a slow machine must not see fewer loads per frame.
inline void waitForLoadingThreads() { engine::BackgroundWork::runUntilIdle(std::chrono::seconds(30)); }

// Colours compare channel by channel within `tolerance`.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 2);

}  // namespace test
