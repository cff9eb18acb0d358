// Log.h — the Android-style log: a tag and one line, to stderr, to an optional file, and to a
// capture hook that tests use to assert on what was logged.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style; writes "TAG: line".
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogCapture = std::function<void(const std::string& tag, const std::string& line)>;
// Replaces the capture hook (empty to remove). Main thread or not: calls are serialised.
void setLogCapture(LogCapture capture);
// Also appends every line to this file; empty path closes it.
void setLogFile(const std::string& path);
// Quiets stderr (tests that provoke many errors on purpose).
void setLogToStderr(bool enabled);

}  // namespace engine
