// PlatformTestSupport.h — what the framework platform suites share: a fresh writable folder, a log
// capture, and a fixture with the virtual clock, the silent audio device and a clean director.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// A folder under /tmp for one test, removed afterwards. Ends with '/'.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/velorine-fw-XXXXXX";
        _path = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }

    std::string write(const std::string& relative, const std::string& contents) const {
        std::string full = _path + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << contents;
        return full;
    }

    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names of the regular files in `sub`, sorted.
    std::vector<std::string> files(const std::string& sub) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_path + sub, error))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};

// Log lines ("TAG: line") while it lives; stderr stays quiet.
class LogLines {
public:
    LogLines() {
        engine::setLogToStderr(false);
        engine::setLogCapture([this](const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    }
    ~LogLines() {
        engine::setLogCapture({});
        engine::setLogToStderr(true);
    }
    bool contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// Virtual clock, silent audio, settings in a fresh writable folder; frames run the director.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::useVirtualTime(true, 100);
        engine::AudioEngine::useNullDevice(true);
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        engine::AudioEngine::end();
        engine::Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        engine::Clock::useVirtualTime(false);
    }
    // Frames of 1/60 s as the host runs them.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop();
    }
    TempFolder folder;
};

}  // namespace test
