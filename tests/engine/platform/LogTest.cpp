// LogTest.cpp — log lines reach the capture hook and the log file whole, from any thread.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Log lines are sent through a capture hook into a list guarded by a mutex, and the cases compare
// that list, or the log file, with what was logged. The hook, the file and the stderr switch are
// global settings, so the fixture sets them up before each case and resets them afterwards. The
// threaded case relies on the mutex, while the re-entrant case installs a hook that does without
// it.
struct CapturedLines {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> lines;
};

class LogCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture([this](const std::string& tag, const std::string& line) {
            // The hook can be entered from several logging threads, and push operations on a
            // vector must not overlap.
            std::lock_guard lock(captured.mutex);
            captured.lines.emplace_back(tag, line);
        });
    }
    void TearDown() override {
        // The hook points at this fixture, so it has to be gone before the fixture is destroyed.
        engine::setLogCapture({});
        engine::setLogFile("");
        engine::setLogToStderr(true);
    }
    CapturedLines captured;
};

TEST_F(LogCaptureTest, HookReceivesTagAndFormattedLine) {
    engine::log("ZKUtils", "%s: %s %d", "onForeground", "session resume less than:", 30000);
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].first, "ZKUtils");
    EXPECT_EQ(captured.lines[0].second, "onForeground: session resume less than: 30000");
}

TEST_F(LogCaptureTest, LongLinesArriveWhole) {
    std::string longText(5000, 'x');
    engine::log("main", "[%s]", longText.c_str());
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].second, "[" + longText + "]");
}

TEST_F(LogCaptureTest, FileGetsTagColonLine) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/velorine-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/run.log";
    engine::setLogFile(path);
    engine::log("main", "first");
    engine::log("FileUtils", "second %d", 2);
    // An empty path closes the file, so the line logged next must not appear in it.
    engine::setLogFile("");
    engine::log("main", "after closing");

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "main: first\nFileUtils: second 2\n");
    unlink(path.c_str());
    rmdir(folder);
}

TEST_F(LogCaptureTest, LinesFromManyThreadsAreNeitherLostNorMixed) {
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) engine::log("worker", "thread %d line %d", t, i);
        });
    // After the joins no thread logs any more, so the list can be read without the lock.
    for (std::thread& thread : threads) thread.join();

    ASSERT_EQ(captured.lines.size(), static_cast<size_t>(kThreads * kLines));
    // Lines of different threads may interleave, but each thread's own numbers must come as 0, 1,
    // 2 and so on, so one counter per thread is enough.
    std::vector<int> next(kThreads, 0);
    for (const auto& [tag, line] : captured.lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        EXPECT_EQ(i, next[t]++) << "lines of one thread keep their order";
    }
}

TEST_F(LogCaptureTest, HookThatLogsDoesNotDeadlock) {
    // This hook takes no lock because it re-enters itself through log, and a std::mutex must not
    // be locked twice by one thread. The tag check ends the recursion after one echo.
    engine::setLogCapture([this](const std::string& tag, const std::string& line) {
        captured.lines.emplace_back(tag, line);
        if (tag != "echo") engine::log("echo", "%s", line.c_str());
    });
    engine::log("main", "hello");
    ASSERT_EQ(captured.lines.size(), 2u);
    EXPECT_EQ(captured.lines[1], (std::pair<std::string, std::string>{"echo", "hello"}));
}

}  // namespace
