// ScriptRunner.cpp — turns script commands into per-frame steps: a tap is a press, a frame, a
// release and a frame; a drag presses, moves once per frame for its duration and releases.
#include "host/desktop/ScriptRunner.h"

#include "host/desktop/FrameCapture.h"
#include "host/desktop/PhotoSave.h"
#include "host/desktop/SceneDump.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/platform/Application.h"
#include "engine/platform/DialogAnswers.h"
#include "engine/platform/Log.h"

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
    // Room for two fingers, so a caller may pass at most two points. A point's place in the list
    // becomes its finger id, which ties the begin, move and end calls of one finger together.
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

// Down and up go out in the same call, so a scripted key takes one frame where a tap takes two.
void sendKey(engine::EventKeyboard::KeyCode key) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    view->handleKey(key, true);
    view->handleKey(key, false);
}

engine::Vec2 lerp(double x1, double y1, double x2, double y2, double t) {
    return {static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)};
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string outputFolder,
                           FrameCapture& capture)
    : _commands(std::move(commands)), _outputFolder(std::move(outputFolder)), _capture(capture) {}

// Rounds to the nearest frame: at 1/60 s a frame, 0.5 s is 30 frames and 0.005 s is 0.3, so 0. The
// fallback interval keeps the division away from zero.
long ScriptRunner::framesFor(double seconds) const {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    if (interval <= 0) interval = 1.0 / 60;
    return std::lround(seconds / interval);
}

// A drag takes its move frames plus one for the press and one for the release: 0.5 s at 60 frames
// a second is 30 + 2 = 32. At least one move is queued, so a drag of 0 seconds still moves to its
// end point.
void ScriptRunner::queueTouchPath(double x1, double y1, double x2, double y2, double seconds) {
    long moves = std::max(1L, framesFor(seconds));
    queueOnce([=] { sendTouch(&engine::GLView::handleTouchesBegin, x1, y1); });
    queue(moves, [=](long index) {
        // With index + 1 the first move already leaves the start, where the press was, and the
        // last one lands on the end: with 4 moves t runs 0.25, 0.5, 0.75, 1.
        double t = static_cast<double>(index + 1) / static_cast<double>(moves);
        sendTouches(&engine::GLView::handleTouchesMove, {lerp(x1, y1, x2, y2, t)});
    });
    queueOnce([=] { sendTouch(&engine::GLView::handleTouchesEnd, x2, y2); });
}

void ScriptRunner::queuePinch(double cx, double cy, double d1, double d2, double seconds) {
    // Two fingers on a horizontal line through the centre, their distance going from d1 to d2.
    auto fingers = [cx, cy](double distance) {
        // Half the distance goes to each side: centre x 400 and distance 100 put the fingers at
        // 350 and 450.
        float half = static_cast<float>(distance / 2);
        engine::Vec2 centre{static_cast<float>(cx), static_cast<float>(cy)};
        return std::pair{centre - engine::Vec2{half, 0}, centre + engine::Vec2{half, 0}};
    };
    long moves = std::max(1L, framesFor(seconds));
    queueOnce([=] {
        auto [left, right] = fingers(d1);
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        if (!view) return;
        // Fingers come down one after the other, as a device reports them.
        engine::Vec2 first = view->convertDesignToScreen(left), second = view->convertDesignToScreen(right);
        const intptr_t ids[2] = {0, 1};
        view->handleTouchesBegin(1, &ids[0], &first.x, &first.y);
        view->handleTouchesBegin(1, &ids[1], &second.x, &second.y);
    });
    // Unlike the presses, the moves and the final lift carry both fingers in one call. The ids
    // must match those of the presses, so left stays first (0) and right second (1).
    queue(moves, [=](long index) {
        double distance = d1 + (d2 - d1) * static_cast<double>(index + 1) / static_cast<double>(moves);
        auto [left, right] = fingers(distance);
        sendTouches(&engine::GLView::handleTouchesMove, {left, right});
    });
    queueOnce([=] {
        auto [left, right] = fingers(d2);
        sendTouches(&engine::GLView::handleTouchesEnd, {left, right});
    });
}

// Waits, touches, keys, screenshots and photos are queued and played by beforeFrame; answer,
// background, foreground and dump act at once and use no frame. Reading n by index relies on the
// counts the parser has checked.
bool ScriptRunner::start(const ScriptCommand& command) {
    const std::vector<double>& n = command.numbers;
    engine::Application* application = engine::Application::getInstance();
    switch (command.kind) {
        case Kind::Wait:
            queue(framesFor(n[0]), {});
            break;
        case Kind::Tap:
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesBegin, x, y); });
            queueOnce([x = n[0], y = n[1]] { sendTouch(&engine::GLView::handleTouchesEnd, x, y); });
            break;
        // A pressed finger stays down through the commands that follow until a release, so a
        // script can hold it with wait or build its own path from moves.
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
            queuePinch(n[0], n[1], n[2], n[3], n[4]);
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
            // The request goes in before the frame is drawn, and WindowView::swapBuffers reports
            // that frame to the capture. A dump instead writes the tree at once, before the next
            // frame runs.
            queueOnce([this, path] { _capture.request(path); });
            break;
        }
        case Kind::Dump:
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

bool ScriptRunner::beforeFrame() {
    // _stepFrame counts the frames the front step has already had: a step of 3 frames runs with
    // indexes 0, 1 and 2 and is dropped on the fourth call.
    while (!_steps.empty() && _stepFrame >= _steps.front().frames) {
        _steps.pop_front();
        _stepFrame = 0;
    }
    // Starts commands until one has queued a frame, so several frameless commands in a row all run
    // before the same frame. The next command, quit included, waits until the steps of the earlier
    // ones have played.
    while (!_over && _steps.empty()) {
        if (_next >= _commands.size() || !start(_commands[_next++])) _over = true;
        while (!_steps.empty() && _steps.front().frames <= 0) _steps.pop_front();  // "wait 0"
    }
    if (_steps.empty()) return false;
    Step& step = _steps.front();
    if (step.action) step.action(_stepFrame);
    ++_stepFrame;
    return true;
}

}  // namespace host
