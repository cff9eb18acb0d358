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
    // `outputFolder` (ending in '/') receives screenshots and dumps.
    ScriptRunner(std::vector<ScriptCommand> commands, std::string outputFolder, FrameCapture& capture);

    // Feeds the input due before the next frame. False when the script is over (its end or
    // `quit`): no frame is due for it any more.
    bool beforeFrame();
    // Screenshots and dumps that could not be written.
    int failures() const { return _failures; }

private:
    using Step = std::function<void()>;

    // Runs a command that takes no frame, or queues the steps (one per frame) of one that does.
    // False for quit.
    bool start(const ScriptCommand& command);
    void queueFrames(long frames);
    void queueTouchPath(double x1, double y1, double x2, double y2, double seconds);
    void queuePinch(double cx, double cy, double d1, double d2, double seconds);
    long framesFor(double seconds) const;

    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    std::deque<Step> _steps;
    std::string _outputFolder;
    FrameCapture& _capture;
    int _failures = 0;
    bool _over = false;
};

}  // namespace host
