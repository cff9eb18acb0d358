// Log.cpp — writes "TAG: line" to stderr, to an optional file and to the capture hook. One lock
// serialises every sink so lines from worker threads never interleave.
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    // Recursive: a capture hook that logs must not deadlock.
    std::recursive_mutex mutex;
    LogCapture capture;
    std::FILE* file = nullptr;
    bool toStderr = true;
};

LogState& state() {
    static LogState instance;
    return instance;
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return format;
    if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<size_t>(length));
}

}  // namespace

void log(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format ? format : "", args);
    va_end(args);
    const std::string tagText = tag ? tag : "";

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s: %s\n", tagText.c_str(), line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s: %s\n", tagText.c_str(), line.c_str());
        std::fflush(s.file);
    }
    // A copy, so that a hook may replace itself while it runs.
    if (LogCapture capture = s.capture) capture(tagText, line);
}

void setLogCapture(LogCapture capture) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(capture);
}

void setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file && s.toStderr)
        std::fprintf(stderr, "Log: cannot open %s, logging to stderr only\n", path.c_str());
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace engine
