// Application.h — the application delegate base the game derives from. The game's native entry
// creates exactly one; the host (desktop) or the Android glue drives it through getInstance().
#pragma once

#include "engine/platform/GLContextAttrs.h"

namespace engine {

class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The one delegate, or null before the native entry made it.
    static Application* getInstance();

    // Called once the GL view is ready; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called before the surface is made; a delegate that wants other depths calls setGLContextAttrs.
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

protected:
    // Registers this object as the instance; a second delegate replaces the first (and is logged).
    Application();
};

}  // namespace engine
