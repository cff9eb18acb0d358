// Director.h — the one director: owns the engine services (scheduler, action manager, event
// dispatcher, texture cache, renderer, GL programs), runs and replaces scenes and drives the frame
// loop. Main thread only; the host calls mainLoop() once per frame.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLProgramCache;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class StatsDisplay;
class TextureCache;

class Director {
public:
    enum class Projection { k2D };

    // Made on first use.
    static Director* getInstance();
    // Ends the director and its services, joining the texture cache's worker, so that no engine
    // thread outlives main(). For the very end of a run, after reset() and once no node is left;
    // a later getInstance() makes a new one.
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Services. Always present, also before a view exists. ---
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const { return _textureCache; }
    Renderer* getRenderer() const { return _renderer; }
    GLProgramCache* getGLProgramCache() const { return _programCache; }

    // --- View. The view is retained; null drops the current one. ---
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }

    // Design size in points.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- Scenes. The switch happens at the start of the next frame's drawing. ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // True while the previous scene is still being left (the switch is pending).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // --- Loop. ---
    void mainLoop();
    // Ends at the next frame: the scene exits, the view ends.
    void end();
    // A stopped loop neither updates nor draws.
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // Pauses the scheduler (and with it actions) but keeps drawing.
    void pause() { _paused = true; }
    void resume();
    bool isPaused() const { return _paused; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // While false, frames update and visit the scene but leave the screen as it is (render
    // textures still draw their passes): for tests and tools that need time to pass, not pixels.
    void setDrawsFrames(bool draws) { _drawsFrames = draws; }
    bool drawsFrames() const { return _drawsFrames; }
    // Seconds of the last frame's update.
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Draws the frame figures over the game (StatsDisplay) after every frame while on.
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }
    // What each frame starts from, and what shows in the bars beside a letterboxed design:
    // opaque black, so that a screenshot has no holes.
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Frees cached data nobody uses: unused textures, then every registered hook (sprite frames,
    // fonts, …).
    void purgeCachedData();
    void addPurgeHook(std::function<void()> hook) { _purgeHooks.push_back(std::move(hook)); }
    // Called first when the director is destroyed, latest added first: for services tied to it
    // that run threads of their own (the layout preloader stops and joins its workers).
    void addDestroyHook(std::function<void()> hook) { _destroyHooks.push_back(std::move(hook)); }

    // Leaves the running scene, drops the view, stops every action and callback and empties the
    // render queues. end() does this at the next frame; test fixtures call it between tests.
    void reset();

private:
    Director();
    ~Director();

    void calculateDeltaTime();
    void drawScene();
    void setNextScene();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    TextureCache* _textureCache;
    Renderer* _renderer;
    GLProgramCache* _programCache;
    std::unique_ptr<StatsDisplay> _statsDisplay;  // made when first shown; holds GL names

    GLView* _view = nullptr;
    Projection _projection = Projection::k2D;
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    bool _sendCleanupToScene = false;

    bool _animating = true;
    bool _paused = false;
    bool _endRequested = false;
    bool _nextDeltaZero = true;
    bool _displayStats = false;
    bool _drawsFrames = true;
    Color4F _clearColor{0, 0, 0, 1};
    double _animationInterval = 1.0 / 60;
    double _lastFrameTime = 0;
    float _deltaTime = 0;
    uint64_t _totalFrames = 0;
    std::vector<std::function<void()>> _purgeHooks;
    std::vector<std::function<void()>> _destroyHooks;
};

}  // namespace engine
