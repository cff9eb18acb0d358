// Director.cpp — the frame loop, scene switching and the services every node shares.
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/GLView.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StatsDisplay.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/TextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// Runs the engine one frame per mainLoop call. A frame measures its delta, updates the scheduler,
// makes a pending scene switch, visits the running scene and renders what the visit queued. Scene
// changes and end() only record a request, which a later step of the loop carries out, so game
// code can ask for them in the middle of an update. The services are made with the director and
// live until it is destroyed, while reset returns them and the loop to a starting state in
// between.
Director* g_director = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    // The pointer is cleared only after the delete, so a destroy hook that calls getInstance still
    // gets this director and not a new one.
    delete g_director;
    g_director = nullptr;
}

// Members initialise in the order the class declares them, so _scheduler must stay declared before
// _textureCache, which takes it as an argument.
Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _textureCache(new TextureCache(_scheduler)),
      _renderer(new Renderer()),
      _programCache(new GLProgramCache()) {
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(actions, Scheduler::kPrioritySystem, false,
                               [actions](float delta) { actions->update(delta); });
}

Director::~Director() {
    // The hooks run while every service still exists, so they may use them to shut down.
    for (auto hook = _destroyHooks.rbegin(); hook != _destroyHooks.rend(); ++hook) (*hook)();
    reset();
    // The renderer's GL names go while a context may still be current; the texture cache joins
    // its worker; the scheduler goes last, as the others may unschedule from it.
    delete _renderer;
    delete _programCache;
    delete _textureCache;
    _eventDispatcher->release();
    _scheduler->unscheduleAll();
    _actionManager->release();
    _scheduler->release();
}

// --- View ---

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // Retaining the new view comes before releasing the old one, in case the old one holds the
    // last other reference to it.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
    _renderer->setGLView(view);
    if (view) setProjection(_projection);
}

// Without a view only the choice is stored; setOpenGLView applies it later. GLView calls this
// again after a size change, which refreshes both the viewport and the matrix. A 960x640 design
// maps x 0 to 960 and y 0 to 640, with the origin at the bottom left.
void Director::setProjection(Projection projection) {
    _projection = projection;
    if (!_view) return;
    Size size = getWinSize();
    _view->setViewPortInPoints(0, 0, size.width, size.height);
    _renderer->setBaseProjection(Mat4::orthographic(0, size.width, 0, size.height, -1024, 1024));
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size{}; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size{}; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2{}; }

// --- Scenes ---

void Director::runWithScene(Scene* scene) {
    if (_runningScene || _nextScene) {
        log("Director", "runWithScene while a scene runs; replacing it instead");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director", "replaceScene: null scene ignored");
        return;
    }
    // Retain precedes release so that queuing the already pending scene again does not free it. A
    // different pending scene is dropped without ever having been entered.
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
    _sendCleanupToScene = _runningScene != nullptr;
}

// A transition coming in leaves the outgoing scene to the transition; a transition going out has
// already entered the incoming scene.
void Director::setNextScene() {
    bool leavingTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    bool enteringTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;
    Scene* leaving = _runningScene;
    // The reference held by _nextScene passes to _runningScene, so no retain or release is needed.
    // With the slot empty, a replaceScene called from onEnter waits for a later frame.
    _runningScene = _nextScene;
    _nextScene = nullptr;
    // The transition shows the outgoing scene a while longer, and exits and cleans it up itself.
    if (leaving && !enteringTransition) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        if (_sendCleanupToScene) leaving->cleanup();
    }
    _sendCleanupToScene = false;
    // This gives up the director's reference only, so a transition that goes on showing the scene
    // needs its own.
    if (leaving) leaving->release();
    if (!leavingTransition) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// --- Loop ---

void Director::startAnimation() {
    _animating = true;
    _nextDeltaZero = true;  // the time spent stopped is no frame's delta
}

void Director::resume() {
    _paused = false;
    _nextDeltaZero = true;
}

void Director::end() { _endRequested = true; }

void Director::calculateDeltaTime() {
    if (Clock::isVirtual()) {
        // On the virtual clock each frame lasts exactly one interval, 1/60 s by default, however
        // long it really took.
        Clock::advance(_animationInterval);
        _deltaTime = static_cast<float>(_animationInterval);
        return;
    }
    double now = Clock::now();
    // The clamp keeps the delta from going negative if the clock steps back.
    _deltaTime = _nextDeltaZero ? 0.f : static_cast<float>(std::max(0.0, now - _lastFrameTime));
    _lastFrameTime = now;
    _nextDeltaZero = false;
}

void Director::mainLoop() {
    // Checked before _animating, so a stopped loop can still be ended.
    if (_endRequested) {
        _endRequested = false;
        GLView* view = _view;
        // reset drops the director's reference, and the view must survive until its end() has run.
        if (view) view->retain();
        reset();
        if (view) {
            view->end();
            view->release();
        }
        return;
    }
    if (!_animating) return;
    drawScene();
    // Objects autoreleased during the frame stay alive until its drawing is done.
    AutoreleasePool::current().clear();
}

void Director::drawScene() {
    using WallClock = std::chrono::steady_clock;  // real time even on the virtual clock: it measures
    const WallClock::time_point started = WallClock::now();
    calculateDeltaTime();
    if (!_paused) _scheduler->update(_deltaTime);
    const bool draws = _view && _drawsFrames;
    if (draws) {
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The switch follows the scheduler update, so a scene replaced during an update is already
    // drawn in this frame.
    if (_nextScene) setNextScene();
    if (_runningScene) _runningScene->visit(_renderer, AffineTransform::identity(), 0);
    if (draws) {
        _renderer->render();
        if (_displayStats) {
            if (!_statsDisplay) _statsDisplay = std::make_unique<StatsDisplay>();
            StatsDisplay::Figures figures;
            figures.frameStart = std::chrono::duration<double>(started.time_since_epoch()).count();
            figures.engineMs = std::chrono::duration<double, std::milli>(WallClock::now() - started).count();
            // Read before the overlay is rendered, so the figure leaves out the overlay's own draw
            // calls.
            figures.drawCalls = _renderer->getFrameStats().drawCalls;
            figures.textures = _textureCache->getTextureCount();
            figures.textureBytes = _textureCache->getTextureBytes();
            _statsDisplay->draw(figures, _renderer);
            _renderer->render();
        }
        _view->swapBuffers();
    } else {
        // The visit queued commands even though nothing is drawn; they are discarded here so they
        // don't pile up.
        _renderer->clear();
    }
    ++_totalFrames;
}

void Director::purgeCachedData() {
    _textureCache->removeUnusedTextures();
    for (const auto& hook : _purgeHooks) hook();
}

void Director::reset() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    if (_nextScene) {
        // A pending scene was not entered yet, so it gets no exit or cleanup calls.
        _nextScene->release();
        _nextScene = nullptr;
    }
    _sendCleanupToScene = false;
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    ActionManager* actions = _actionManager;
    // unscheduleAll also removed the constructor's registration; without this, actions would stand
    // still after a reset.
    _scheduler->scheduleUpdate(actions, Scheduler::kPrioritySystem, false,
                               [actions](float delta) { actions->update(delta); });
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    _renderer->clear();
    // The display holds GL names, so it goes before the view is dropped.
    _statsDisplay.reset();
    setOpenGLView(nullptr);
    _animating = true;
    _paused = false;
    _drawsFrames = true;
    _nextDeltaZero = true;
    _totalFrames = 0;
    _deltaTime = 0;
}

}  // namespace engine
