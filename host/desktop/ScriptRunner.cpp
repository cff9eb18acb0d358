// ScriptRunner.cpp — turns script commands into per-frame steps: a tap is a press, a frame, a
// release and a frame; a drag presses, moves once per frame for its duration and releases.
#include "host/desktop/ScriptRunner.h"

#include "host/desktop/FrameCapture.h"
#include "host/desktop/PhotoSave.h"
#include "host/desktop/SceneDump.h"
#include "host/desktop/SceneQuery.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DialogAnswers.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"
#include "framework/layout/ZKLayerJsonPreload.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

using Kind = ScriptCommand::Kind;
using TouchHandler = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);

// Touches at design points, sent in one call; each id a finger (0, 1).
void sendTouches(TouchHandler handler, std::initializer_list<engine::Vec2> points) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // There is room for two fingers here, so a caller passes at most two points; a point's place
    // in the list is its finger id.
    intptr_t ids[2];
    float xs[2], ys[2];
    int count = 0;
    for (const engine::Vec2& point : points) {
        engine::Vec2 pixel = view->convertDesignToScreen(point);
        ids[count] = count;
        xs[count] = pixel.x;
        ys[count] = pixel.y;
        ++count;
    }
    (view->*handler)(count, ids, xs, ys);
}

void sendTouch(TouchHandler handler, double x, double y) {
    sendTouches(handler, {engine::Vec2{static_cast<float>(x), static_cast<float>(y)}});
}

void sendKey(engine::EventKeyboard::KeyCode key) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // Down and up go out in the same call, so no frame passes while the key is held.
    view->handleKey(key, true);
    view->handleKey(key, false);
}

engine::Vec2 lerp(double x1, double y1, double x2, double y2, double t) {
    return {static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)};
}

// Nothing is being loaded: no work on a loading thread, no picture decode or preload asked and
// not yet handed back.
bool loadsIdle(engine::Director& director) {
    return engine::BackgroundWork::outstanding() == 0 && director.getTextureCache()->getPendingDecodeCount() == 0 &&
           ZKLayerJsonPreload::getInstance()->getTaskCount() == 0;
}

// Whether the running scene meets an `until` line's condition now.
bool conditionHolds(const ScriptCommand& command) {
    using Condition = ScriptCommand::Condition;
    engine::Director& director = *engine::Director::getInstance();
    const engine::Scene* scene = director.getRunningScene();
    // Asked before the scene is looked at, so a plain `until idle` can hold even while no scene
    // runs.
    if (command.condition == Condition::Idle && command.text.empty()) return loadsIdle(director);
    // With no scene nothing can be on screen: `hidden` holds, and the conditions that need a scene
    // or a node keep waiting.
    if (!scene) return command.condition == Condition::Hidden;
    // While a transition plays it is itself the running scene, so `until scene` holds only once
    // the transition has given way to a scene of the class.
    if (command.condition == Condition::Scene)
        return !dynamic_cast<const engine::TransitionScene*>(scene) && hasClass(*scene, command.text);
    const engine::Node* node = findNamed(*scene, command.text);
    switch (command.condition) {
        case Condition::Shown:
            return node && isShown(*node);
        case Condition::Hidden:
            // A node that does not exist counts as hidden, so a name that is nowhere in the scene
            // ends the wait at once.
            return !node || !isShown(*node);
        default:  // idle NAME
            // A missing node is not idle: the wait first lasts until the node appears, then until
            // no action runs on that node itself.
            return node && director.getActionManager()->getNumberOfRunningActionsInTarget(node) == 0;
    }
}

std::string describe(const ScriptCommand& command) {
    // Indexed by the value of Condition, so the order must match the enum: Hidden is 2 and, with
    // the text "menu", gives "hidden menu".
    static const char* const words[] = {"scene", "shown", "hidden", "idle"};
    std::string text = words[static_cast<int>(command.condition)];
    return command.text.empty() ? text : text + " " + command.text;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptPath, std::string outputFolder,
                           FrameCapture& capture)
    : _commands(std::move(commands)),
      _scriptPath(std::move(scriptPath)),
      _outputFolder(std::move(outputFolder)),
      _capture(capture) {}

// Rounds to the nearest frame. At 1/60 s a frame, 0.5 s is 30 frames and 0.005 s is 0, so callers
// that need at least one frame clamp the result themselves.
long ScriptRunner::framesFor(double seconds) const {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    if (interval <= 0) interval = 1.0 / 60;
    return std::lround(seconds / interval);
}

// Takes the moves plus one frame each for press and release: a drag of 1 s at 60 frames a second
// lasts 62 frames.
void ScriptRunner::queueTouchPath(double x1, double y1, double x2, double y2, double seconds) {
    // A drag too short for a frame still gets one move, which also keeps the division by `moves`
    // below from dividing by zero.
    long moves = std::max(1L, framesFor(seconds));
    queueOnce([=] { sendTouch(&engine::GLView::handleTouchesBegin, x1, y1); });
    queue(moves, [=](long index) {
        // Counting from index + 1 makes the first move leave the start and the last one land on
        // the end: four moves give 0.25, 0.5, 0.75 and 1.
        double t = static_cast<double>(index + 1) / static_cast<double>(moves);
        sendTouches(&engine::GLView::handleTouchesMove, {lerp(x1, y1, x2, y2, t)});
    });
    queueOnce([=] { sendTouch(&engine::GLView::handleTouchesEnd, x2, y2); });
}

void ScriptRunner::queueTwoFingers(double cx, double cy, TwoFingers from, TwoFingers to, double seconds) {
    // Finger 0 is on the minus side of the centre and finger 1 on the plus side. Distance 100 at
    // angle 0 round (200, 300) puts them at (150, 300) and (250, 300).
    auto fingers = [cx, cy](TwoFingers at) {
        const engine::Vec2 centre{static_cast<float>(cx), static_cast<float>(cy)};
        const engine::Vec2 half{static_cast<float>(at.distance / 2 * std::cos(at.angle)),
                                static_cast<float>(at.distance / 2 * std::sin(at.angle))};
        return std::pair{centre - half, centre + half};
    };
    // Distance and angle are interpolated, not the points, so a turn keeps its fingers on the
    // circle. Straight lines between the ends of a half turn would run through the centre.
    auto between = [from, to](double t) {
        return TwoFingers{from.distance + (to.distance - from.distance) * t, from.angle + (to.angle - from.angle) * t};
    };
    long moves = std::max(1L, framesFor(seconds));
    queueOnce([=] {
        auto [first, second] = fingers(from);
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        if (!view) return;
        // Fingers come down one after the other, as a device reports them.
        engine::Vec2 a = view->convertDesignToScreen(first), b = view->convertDesignToScreen(second);
        // sendTouches numbers its points from 0 and so cannot send finger 1 alone; the ids are
        // therefore given by hand here.
        const intptr_t ids[2] = {0, 1};
        view->handleTouchesBegin(1, &ids[0], &a.x, &a.y);
        view->handleTouchesBegin(1, &ids[1], &b.x, &b.y);
    });
    queue(moves, [=](long index) {
        auto [first, second] = fingers(between(static_cast<double>(index + 1) / static_cast<double>(moves)));
        sendTouches(&engine::GLView::handleTouchesMove, {first, second});
    });
    queueOnce([=] {
        auto [first, second] = fingers(to);
        sendTouches(&engine::GLView::handleTouchesEnd, {first, second});
    });
}

void ScriptRunner::queueUntil(const ScriptCommand& command) {
    // The step points into _commands instead of copying the line, so that vector must not change
    // while the script plays. The step has no action, and its frames are the limit, at least one.
    Step step{std::max(1L, framesFor(command.numbers[0])), {}, [&command] { return conditionHolds(command); },
              &command};
    _steps.push_back(std::move(step));
}

// Called when no step is left, so a command sees the effects of those before it. What queues
// nothing is done on return, and beforeFrame goes on to the next command before the same frame.
// The numbers are read unchecked, so the parser must have supplied as many as the command uses.
bool ScriptRunner::start(const ScriptCommand& command) {
    const std::vector<double>& n = command.numbers;
    engine::Application* application = engine::Application::getInstance();
    switch (command.kind) {
        case Kind::Wait:
            // A wait that rounds to 0 frames is dropped by endFinishedSteps before it costs a
            // frame.
            queue(framesFor(n[0]), {});
            break;
        case Kind::Tap:
            // Two steps, so that the game runs a frame with the finger down before it is lifted.
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesBegin, x, y); });
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesEnd, x, y); });
            break;
        case Kind::Press:
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesBegin, x, y); });
            break;
        case Kind::Move:
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesMove, x, y); });
            break;
        case Kind::Release:
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesEnd, x, y); });
            break;
        case Kind::Drag:
            queueTouchPath(n[0], n[1], n[2], n[3], n[4]);
            break;
        case Kind::Pinch:
            queueTwoFingers(n[0], n[1], {n[2], 0}, {n[3], 0}, n[4]);
            break;
        case Kind::Turn: {
            // Both fingers on a circle of radius n[2], turning n[3] degrees (counter-clockwise, y up).
            constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
            // TwoFingers wants the distance between the fingers, hence twice the radius. The angle
            // is not wrapped: 720 degrees makes two full turns.
            queueTwoFingers(n[0], n[1], {2 * n[2], 0}, {2 * n[2], n[3] * kRadiansPerDegree}, n[4]);
            break;
        }
        case Kind::Until:
            queueUntil(command);
            break;
        case Kind::Key: {
            auto key = command.text == "back" ? engine::EventKeyboard::KeyCode::BACK
                                              : engine::EventKeyboard::KeyCode::MENU;
            queueOnce([key] { sendKey(key); });
            break;
        }
        case Kind::Answer:
            engine::DialogAnswers::getInstance().push(command.text);
            break;
        case Kind::Background:
            if (application)
                application->applicationDidEnterBackground();
            else
                engine::Director::getInstance()->stopAnimation();
            break;
        case Kind::Foreground:
            if (application)
                application->applicationWillEnterForeground();
            else
                engine::Director::getInstance()->startAnimation();
            break;
        case Kind::Screenshot: {
            std::string path = _outputFolder + command.text;
            // Takes a frame, since the request needs one drawn after it; the path is copied
            // because the step runs after this call has returned.
            queueOnce([this, path] { _capture.request(path); });
            break;
        }
        case Kind::Dump:
            // Written at once, showing the scene as the previous frame left it. A failure is
            // counted and the script goes on.
            if (!writeSceneDump(_outputFolder + command.text)) ++_failures;
            break;
        case Kind::Photo:
            queueOnce([this] {
                if (!saveScenePhoto()) ++_failures;
            });
            break;
        case Kind::Quit:
            return false;
    }
    return true;
}

bool ScriptRunner::endFinishedSteps() {
    while (!_steps.empty()) {
        Step& step = _steps.front();
        const bool limitReached = _stepFrame >= step.frames;
        // The condition is tested before the limit, so it may still come true at the last moment:
        // with a limit of 2 frames it is tested before the first, after the first and after the
        // second.
        if (step.done && !step.done()) {
            if (!limitReached) return true;
            engine::log("host", "%s:%d: still waiting for %s after %g s", _scriptPath.c_str(), step.command->line,
                        describe(*step.command).c_str(), step.command->numbers[0]);
            return false;
        }
        // A step without a condition ends by its frame count alone; a step whose condition holds
        // falls through and ends early.
        if (!step.done && !limitReached) return true;
        _steps.pop_front();
        _stepFrame = 0;
    }
    return true;
}

bool ScriptRunner::beforeFrame() {
    // Goes round until a step needs a frame or the script is over, so commands that take no frame
    // run back to back.
    for (;;) {
        if (!endFinishedSteps()) {
            ++_failures;
            // With no steps left and _over set, later calls return false without counting the
            // failure again.
            _steps.clear();
            _over = true;
            return false;
        }
        if (!_steps.empty() || _over) break;
        if (_next >= _commands.size() || !start(_commands[_next++])) _over = true;
    }
    if (_steps.empty()) return false;
    Step& step = _steps.front();
    // The action gets the index from before the increment, so a step's first frame is 0. Waits and
    // `until` steps have no action and just let the frame pass.
    if (step.action) step.action(_stepFrame);
    ++_stepFrame;
    return true;
}

}  // namespace host
