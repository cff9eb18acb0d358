// LogLines.h — collects the log lines ("TAG: line") written while it lives, and keeps stderr quiet
// while a test provokes errors on purpose.
#pragma once

#include "engine/platform/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test {

class LogLines {
public:
    LogLines() {
        engine::setLogToStderr(false);
        engine::setLogCapture(
            [this](const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    }
    ~LogLines() {
        engine::setLogCapture({});
        engine::setLogToStderr(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool contains(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    bool empty() const { return lines.empty(); }
    void clear() { lines.clear(); }

    std::vector<std::string> lines;
};

}  // namespace test
