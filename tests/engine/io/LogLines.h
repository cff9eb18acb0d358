// LogLines.h — collects the log lines of one test, quietly.
#pragma once

#include "engine/platform/Log.h"

#include <string>
#include <vector>

// Collects log lines in its own vector while it lives. The destructor drops the capture and turns
// stderr back on whatever was set before, so use one at a time. The capture callback holds `this`,
// which is why copying is disabled.
class LogLines {
public:
    LogLines() {
        engine::setLogToStderr(false);
        engine::setLogCapture(
            [this](const std::string& tag, const std::string& line) { _lines.push_back(tag + ": " + line); });
    }
    ~LogLines() {
        engine::setLogCapture({});
        engine::setLogToStderr(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool contains(const std::string& text) const {
        for (const std::string& line : _lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    bool empty() const { return _lines.empty(); }
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};
