// ScriptRunner.h — plays a parsed input script, one frame at a time. Before each frame the host
// asks it for that frame's input; touches go through the view's normal touch entry points, in
// screen pixels turned from the script's design points.
#pragma once

#include "host/desktop/Script.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GLView;
}

namespace host {

class FrameCapture;

class ScriptRunner {
public:
    // `outputFolder` (ending in '/') receives screenshots and dumps; `scriptPath` names the script
    // in messages.
    ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptPath, std::string outputFolder,
                 FrameCapture& capture);

    // Feeds the input due before the next frame. False when the script is over (its end, `quit`,
    // or an `until` whose limit passed): no frame is due for it any more.
    bool beforeFrame();
    // Screenshots and dumps that could not be written, and `until` lines that waited in vain.
    int failures() const { return _failures; }

private:
    // `action` runs before each of `frames` frames with the frame's index (it may be empty: the
    // frames just pass). Long waits and drags cost one step, not one per frame. A step with
    // `done` ends before the first frame at which it holds; `frames` is then its limit.
    struct Step {
        long frames;
        std::function<void(long index)> action;
        std::function<bool()> done;
        const ScriptCommand* command = nullptr;  // the `until` line, for its message
    };

    // Runs a command that takes no frame, or queues the steps (one per frame) of one that does.
    // False for quit.
    bool start(const ScriptCommand& command);
    void queue(long frames, std::function<void(long index)> action) {
        _steps.push_back({frames, std::move(action), {}, nullptr});
    }
    void queueOnce(std::function<void()> action) {
        queue(1, [action = std::move(action)](long) { action(); });
    }
    void queueTouchPath(double x1, double y1, double x2, double y2, double seconds);
    // Two fingers opposite each other round (cx, cy), `distance` apart at `angle` (radians from
    // the x axis), both going linearly from their first to their second value.
    struct TwoFingers {
        double distance, angle;
    };
    void queueTwoFingers(double cx, double cy, TwoFingers from, TwoFingers to, double seconds);
    void queueUntil(const ScriptCommand& command);
    // False (logged) when an `until` step reached its limit.
    bool endFinishedSteps();
    long framesFor(double seconds) const;

    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    std::deque<Step> _steps;
    long _stepFrame = 0;  // index of the next frame within the front step
    std::string _scriptPath;
    std::string _outputFolder;
    FrameCapture& _capture;
    int _failures = 0;
    bool _over = false;
};

}  // namespace host
