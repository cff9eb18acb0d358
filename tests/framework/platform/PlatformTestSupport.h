// PlatformTestSupport.h — what the framework platform suites share: a fresh writable folder, a log
// capture, and a fixture with the virtual clock, the silent audio device and a clean director.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Clock.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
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
