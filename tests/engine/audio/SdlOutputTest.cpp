// SdlOutputTest.cpp — the SDL output on SDL's dummy driver (no sound card needed): its audio thread
// pulls the mixer, sounds finish in real time, and switching outputs keeps the sound going.
#include "engine/audio/AudioEngine.h"

#include "engine/platform/Clock.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

using testing_audio::writeWav;

// Runs updates in real time until `done` or a generous limit (this is no speed check).
template <class Done>
bool updateUntil(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioEngine::update();
    }
    return done();
}

TEST(SdlAudioOutput, PlaysToTheEndOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clock::useVirtualTime(false);
    AudioEngine::useNullDevice(false);

    int finished = 0;
    std::string path = writeWav("sdl.wav", 22050, 1, 0.2);
    int id = AudioEngine::play2d(path);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    if (AudioEngine::isUsingNullDevice()) {
        AudioEngine::end();
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    }
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil([&] { return finished == 1; }));

    // Moving to the silent output midway: the sound carries on from where it was and ends there.
    int looping = AudioEngine::play2d(path, true);
    EXPECT_TRUE(updateUntil([&] { return AudioEngine::getCurrentTime(looping) > 0.05f; }));
    AudioEngine::useNullDevice(true);
    EXPECT_TRUE(AudioEngine::isUsingNullDevice());
    EXPECT_EQ(AudioEngine::getState(looping), AudioState::Playing);
    AudioEngine::setLoop(looping, false);
    AudioEngine::setFinishCallback(looping, [&](int, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil([&] { return finished == 2; }));

    AudioEngine::end();
}

}  // namespace
}  // namespace engine
