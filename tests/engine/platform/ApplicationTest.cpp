// ApplicationTest.cpp — the engine holds exactly the delegate that was made last, until it goes.
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

namespace {

// A delegate registers itself by being constructed and unregisters by being destroyed, and the
// test follows getInstance through both. The overrides do the least the interface needs, apart
// from the context attributes, which are read back through the static getter.
class TestDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initGLContextAttrs() override { setGLContextAttrs({8, 8, 8, 0, 16, 0}); }
};

TEST(Application, InstanceIsTheLiveDelegate) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        // The inner scope ends the delegate's life before the last check.
        TestDelegate delegate;
        EXPECT_EQ(engine::Application::getInstance(), &delegate);
        delegate.initGLContextAttrs();
        EXPECT_EQ(engine::Application::getGLContextAttrs().alpha, 0);
        EXPECT_EQ(engine::Application::getGLContextAttrs().depth, 16);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
