// AudioEngineTest.cpp — the audio engine on the silent device under the virtual clock: finishes on
// the frame the file's duration says, pause, stop and loop, bad files, the clip cache, the effects
// factor and the operations that leave one sound (the music) alone.
#include "engine/audio/AudioEngine.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Clock.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_audio::tempPath;
using testing_audio::toneMp3;
using testing_audio::writeBytes;
using testing_audio::writeWav;

// Steps the audio engine one frame at a time and checks what a caller can see: ids, states,
// positions, volumes and finish callbacks. Virtual time and the null device make each run
// repeatable, as time moves by Clock::advance and finishes are delivered by the update after it.
// playRecorded() appends each finish to a list, which many tests compare one frame before a sound
// should end and again on that frame. The engine is static and outlives a test, so TearDown ends
// it and restores its limits.
constexpr double kFrame = 1.0 / 60;

class AudioEngineTest : public ::testing::Test {
protected:
    // The clock turns virtual, starting at 0, before any sound can start, so no start time is
    // taken from the real clock.
    void SetUp() override {
        Clock::useVirtualTime(true, 0);
        AudioEngine::useNullDevice(true);
    }
    // end() comes first, while the clock is still virtual, so no sound of this test lives on into
    // real time. The two limits are static and would otherwise carry over into the next test.
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setMaxAudioInstance(AudioEngine::kDefaultMaxInstances);
        AudioEngine::setPlayedClipBytesLimit(AudioEngine::kDefaultPlayedClipBytesLimit);
        Clock::useVirtualTime(false);
    }

    // One frame as the director runs it: the clock moves, then the scheduled update runs.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock has to move before the update. The other way round each update would see
            // the time of the frame before, and a 1.2 s sound would finish on frame 73 instead of
            // 72.
            Clock::advance(kFrame);
            AudioEngine::update();
        }
    }

    // Plays `path` and records each finish of it.
    int playRecorded(const std::string& path, bool loop = false) {
        // The callback can be attached after the start because finishes arrive in a later update.
        // If the play is refused, the id is kInvalidId and setting a callback on it has no effect.
        int id = AudioEngine::play2d(path, loop);
        AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& finishedPath) {
            finishes.push_back({finishedId, finishedPath});
        });
        return id;
    }

    struct Finish {
        int id;
        std::string path;
        // Lets a whole list of finishes be compared in one check, which covers ids, paths, order
        // and count.
        bool operator==(const Finish&) const = default;
    };
    std::vector<Finish> finishes;
};

TEST_F(AudioEngineTest, FinishCallbackFiresOnceOnTheFrameTheDurationEnds) {
    int id = playRecorded(toneMp3());
    ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.2f, 1e-4f);
    EXPECT_NEAR(AudioEngine::getDurationFromFile(toneMp3()), 1.2f, 1e-4f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    // 71 frames are about 1.183 s, just short of the 1.2 s the file lasts.
    frames(71);
    EXPECT_TRUE(finishes.empty());
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 71 * kFrame, 1e-3);

    frames(1);  // 72 frames of 1/60 s: 1.2 s
    EXPECT_EQ(finishes, (std::vector<Finish>{{id, toneMp3()}}));
    // A finished sound gives up its id, which from then on reports the same state as an unknown
    // one.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);

    // Two more seconds, longer than the sound itself, would show a callback that fires again.
    frames(120);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(AudioEngineTest, PauseDelaysTheFinishByThePausedTime) {
    int id = playRecorded(toneMp3());
    frames(30);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    // 30 frames put the position at 0.5 s, and 90 paused frames, 1.5 s, must not move it.
    frames(90);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5, 1e-3);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    // 30 frames before the pause and 41 after it make 71; the next one is the 72nd played frame,
    // where the sound ends.
    frames(41);
    EXPECT_TRUE(finishes.empty());
    frames(1);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(AudioEngineTest, StoppedOrLoopingSoundsNeverFinish) {
    const std::pair<const char*, std::function<void(int)>> cases[] = {
        {"stop", [](int id) { AudioEngine::stop(id); }},
        {"stopAll", [](int) { AudioEngine::stopAll(); }},
        {"stopped just before its end",
         [](int id) {
             frames(71);
             AudioEngine::stop(id);
         }},
        {"looping", [](int id) { AudioEngine::setLoop(id, true); }},
    };
    // Each action gets a newly started sound. The third one lets 71 of its 72 frames pass before
    // stopping, so even a finish due on the very next frame must be dropped.
    for (const auto& [what, act] : cases) {
        finishes.clear();
        int id = playRecorded(toneMp3());
        act(id);
        // 300 frames are 5 s, more than four lengths of the file, so the looping sound passes its
        // end several times without a finish.
        frames(300);
        EXPECT_TRUE(finishes.empty()) << what;
        // The looping case is still playing here and has to be stopped before the next part
        // starts.
        AudioEngine::stopAll();
    }

    int looping = playRecorded(toneMp3(), /*loop*/ true);
    EXPECT_TRUE(AudioEngine::isLoop(looping));
    frames(90);  // 1.5 s: the second pass is 0.3 s in
    EXPECT_NEAR(AudioEngine::getCurrentTime(looping), 0.3, 1e-3);
    AudioEngine::setLoop(looping, false);  // ends at the end of this pass
    // The second pass ends at 2.4 s, which is frame 144. 90 and 53 make 143, so the finish is due
    // one frame later.
    frames(53);
    EXPECT_TRUE(finishes.empty());
    frames(1);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(AudioEngineTest, SeekingMovesTheFinish) {
    int id = playRecorded(toneMp3());
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 1.0f));
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 1.0, 1e-4);
    // Seeking to 1.0 s leaves 0.2 s of the 1.2 s, which is 12 frames.
    frames(11);
    EXPECT_TRUE(finishes.empty());
    frames(1);
    EXPECT_EQ(finishes.size(), 1u);

    test::LogLines log;
    int other = AudioEngine::play2d(toneMp3());
    // One value before the start, one past the 1.2 s end, and NaN, which compares false with
    // everything and so slips through a check that only rejects values below or above the range.
    for (float outside : {-0.1f, 1.3f, std::nanf("")})
        EXPECT_FALSE(AudioEngine::setCurrentTime(other, outside));
    EXPECT_TRUE(log.contains("setCurrentTime"));
    // An unknown id refuses the seek and reports kTimeUnknown rather than 0, which would be a
    // valid position.
    EXPECT_FALSE(AudioEngine::setCurrentTime(12345, 0));
    EXPECT_EQ(AudioEngine::getCurrentTime(12345), AudioEngine::kTimeUnknown);
}

TEST_F(AudioEngineTest, WavFilesOfAnyRateAndLayoutKeepTheirDuration) {
    struct Case {
        int rate, channels;
        double seconds;
        int framesToFinish;
    } cases[] = {{44100, 2, 0.5, 30}, {22050, 1, 1.0, 60}, {48000, 2, 0.25, 15}, {11025, 6, 0.2, 12}};
    // The last column is the length times 60 frames per second, so 0.25 s gives 15 frames; neither
    // sample rate nor channel count may shift it.
    for (const auto& c : cases) {
        std::string path = writeWav("tone" + std::to_string(c.rate) + ".wav", c.rate, c.channels, c.seconds);
        finishes.clear();
        int id = playRecorded(path);
        ASSERT_NE(id, AudioEngine::kInvalidId) << c.rate;
        EXPECT_NEAR(AudioEngine::getDuration(id), c.seconds, 1e-4) << c.rate;
        frames(c.framesToFinish - 1);
        EXPECT_TRUE(finishes.empty()) << c.rate;
        frames(1);
        EXPECT_EQ(finishes.size(), 1u) << c.rate;
    }
}

TEST_F(AudioEngineTest, UnreadableOrCorruptFilesAreLoggedAndDoNotPlay) {
    std::string textMp3 = tempPath("text.mp3");
    writeBytes(textMp3, "this is not audio\n");
    std::string noiseMp3 = tempPath("noise.mp3");
    // A fixed seed gives the same noise bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4000, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    writeBytes(noiseMp3, noise);
    std::string emptyMp3 = tempPath("empty.mp3");
    writeBytes(emptyMp3, "");
    std::string headerOnlyWav = tempPath("header.wav");
    // The length is passed because the literal holds zero bytes; without it the string would end
    // after five characters. The result is a 12-byte RIFF header with no chunks behind it.
    writeBytes(headerOnlyWav, std::string("RIFF\x04\0\0\0WAVE", 12));

    // Besides missing, empty and garbled files, the list holds WAV files refused for what they
    // contain: 8-bit samples, no frames, and a rate of 1 Hz.
    const std::string cases[] = {
        tempPath("missing.mp3"),
        textMp3,
        noiseMp3,
        emptyMp3,
        headerOnlyWav,
        writeWav("eight-bit.wav", 44100, 1, 0.1, /*bits*/ 8),
        writeWav("no-frames.wav", 44100, 2, 0),
        writeWav("one-hertz.wav", 1, 1, 3),
    };
    for (const std::string& path : cases) {
        // A new log for each path, so that a message about an earlier file cannot satisfy the
        // check.
        test::LogLines log;
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::kInvalidId) << path;
        EXPECT_TRUE(log.contains(path)) << path;
        EXPECT_EQ(AudioEngine::getDurationFromFile(path), AudioEngine::kTimeUnknown) << path;
    }

    // A good sound still plays after all that.
    EXPECT_NE(AudioEngine::play2d(toneMp3()), AudioEngine::kInvalidId);
}

TEST_F(AudioEngineTest, TruncatedMp3PlaysWhatItHolds) {
    std::ifstream in(toneMp3(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string half = tempPath("half.mp3");
    writeBytes(half, bytes.substr(0, bytes.size() / 2));
    test::LogLines log;
    float duration = AudioEngine::getDurationFromFile(half);
    // Half the bytes should give roughly 0.6 of the 1.2 s; the bounds are wide because a cut by
    // bytes does not fall on an exact time.
    EXPECT_GT(duration, 0.3f);
    EXPECT_LT(duration, 1.0f);
}

TEST_F(AudioEngineTest, PreloadDecodesOnceAndUncacheForgets) {
    std::string path = writeWav("cached.wav", 44100, 1, 0.2);
    std::vector<bool> results;
    AudioEngine::preload(path, [&](bool loaded) { results.push_back(loaded); });
    {
        test::LogLines log;
        AudioEngine::preload(tempPath("missing.wav"), [&](bool loaded) { results.push_back(loaded); });
    }
    // Checked without running a frame, so preload must have called back before it returned, for
    // the failure as well.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));

    // The cache keeps the decoded clip: the file on disk is no longer read.
    writeBytes(path, "garbage");
    int id = playRecorded(path);
    EXPECT_NE(id, AudioEngine::kInvalidId);

    // Dropping the clip lets the playing sound finish, and the next play reads the file again.
    AudioEngine::uncache(path);
    // 0.2 s are 12 frames: the sound plays to its end although the cache has already let go of its
    // clip.
    frames(12);
    EXPECT_EQ(finishes.size(), 1u);
    test::LogLines log;
    // The file still holds garbage, so a refused play proves that it was read again.
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::kInvalidId);

    writeWav("cached.wav", 44100, 1, 0.2);
    AudioEngine::preload(path);
    // With the file gone only the cache could still supply the clip, so the refused play below
    // shows that uncacheAll emptied it.
    std::remove(path.c_str());
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::kInvalidId);
}

TEST_F(AudioEngineTest, PlayedClipsAreKeptWithinTheirLimitTheLongestUnplayedGoingFirst) {
    // Room for two 0.2 s clips of plays; the preloaded P does not count against it and stays.
    const std::size_t clipBytes = std::size_t(0.2 * 44100) * 2 * sizeof(int16_t);
    // A clip counts 8820 frames of two 16-bit samples, 35280 bytes, though the files are written
    // with one channel. The limit of 88200 holds two clips (70560) but not three (105840).
    const std::size_t limit = 2 * clipBytes + clipBytes / 2;
    AudioEngine::setPlayedClipBytesLimit(limit);
    const struct {
        std::string played;
        std::string cached;  // in file order
    } cases[] = {
        {"AB", "ABP"},
        {"ABC", "BCP"},    // A, played longest ago, goes
        {"ABAC", "ACP"},   // A played again: B goes
        {"ABCD", "CDP"},
        {"APBPC", "BCP"},  // playing P keeps it as it was, preloaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("played " + c.played);
        // Relies on end() leaving no clip cached, since one from the case before would be counted
        // below. The byte limit is set once, ahead of the loop, and has to survive this call.
        AudioEngine::end();
        std::map<char, std::string> files;
        // Written anew for each case because the case before left garbage in the files.
        for (char name : std::string("PABCD")) files[name] = writeWav(std::string(1, name) + ".wav", 44100, 1, 0.2);
        AudioEngine::preload(files['P']);
        // Each sound is stopped at once: starting it is enough to cache the clip and make it the
        // latest played.
        for (char name : c.played) AudioEngine::stop(AudioEngine::play2d(files[name]));
        // The one preloaded clip comes on top of the limit, so the bound is 35280 + 88200 = 123480
        // bytes.
        EXPECT_LE(AudioEngine::getCachedClipBytes(), clipBytes + limit);

        // With every file damaged on disk, only a clip still cached plays.
        for (const auto& [name, path] : files) writeBytes(path, "garbage");
        test::LogLines log;
        std::string cached;
        // The map is sorted by name, so the letters come out in alphabetical order. Damaged files
        // fail to load and add nothing to the cache, so the probing itself pushes no clip out.
        for (const auto& [name, path] : files)
            if (int id = AudioEngine::play2d(path); id != AudioEngine::kInvalidId) cached += name;
        EXPECT_EQ(cached, c.cached);
    }
}

TEST_F(AudioEngineTest, EffectsFactorLeavesTheMusicAlone) {
    int music = AudioEngine::play2d(toneMp3(), true, 0.8f, AudioRole::Music);
    int effect = AudioEngine::play2d(toneMp3(), true, 0.5f);
    int paused = AudioEngine::play2d(toneMp3(), true, 1.0f);
    AudioEngine::pause(paused);

    // The effect at 0.5 drops to 0.25 and the paused one at 1.0 to 0.5, so a pause does not shield
    // a sound from the factor; the excepted music keeps its 0.8.
    AudioEngine::scaleAllVolumesExcept(music, 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolumeFactor(), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(paused), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.5f);  // its own volume is kept

    // Later effects start scaled, music does not.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(AudioEngine::play2d(toneMp3(), false, 0.6f)), 0.3f);
    EXPECT_FLOAT_EQ(
        AudioEngine::getEffectiveVolume(AudioEngine::play2d(toneMp3(), false, 0.6f, AudioRole::Music)), 0.6f);

    // The factor alone changes nothing that plays; a scaled volume uses it, a plain one does not.
    AudioEngine::setEffectsVolumeFactor(0.25f);
    // Still 0.5 x 0.5 from the earlier scaling; had the new factor been applied, this would read
    // 0.125.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.25f);
    AudioEngine::setVolume(effect, 0.8f, /*scaledByEffectsFactor*/ true);
    // The new volume times the current factor: 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.2f);
    // A volume above the range is cut to 1.0. The effects factor of 0.25 does not touch it,
    // because scaling was not asked for.
    AudioEngine::setVolume(music, 1.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 1.0f);

    // With no exception every sound goes silent, the music too; its own volume stays for later.
    AudioEngine::scaleAllVolumesExcept(AudioEngine::kInvalidId, 0);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 1.0f);
    // Now the music is the exception, so it is left as it was and stays silent, while the effect
    // returns to its own 0.8.
    AudioEngine::scaleAllVolumesExcept(music, 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
}

TEST_F(AudioEngineTest, OperationsOnAllButOneLeaveTheMusicAlone) {
    int music = AudioEngine::play2d(toneMp3(), true, 1, AudioRole::Music);
    int first = AudioEngine::play2d(toneMp3(), true);
    int second = AudioEngine::play2d(toneMp3(), true);
    int third = AudioEngine::play2d(toneMp3(), true);

    AudioEngine::pauseAllExcept(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    for (int id : {first, second, third}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);

    // The music is paused by hand so that resumeAllExcept has something to leave alone; otherwise
    // it would be playing either way.
    AudioEngine::pause(music);
    AudioEngine::resumeAllExcept(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    for (int id : {first, second, third}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    // This overload spares several sounds at once, so of the three effects only the second
    // survives; the call further down takes a single id.
    AudioEngine::stopAllExcept(std::vector<int>{music, second});
    EXPECT_EQ(AudioEngine::getState(first), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(third), AudioState::Error);

    AudioEngine::stopAllExcept(music);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
}

TEST_F(AudioEngineTest, UnknownIdsAreIgnored) {
    for (int id : {AudioEngine::kInvalidId, 0, 999}) {
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 0.5f);
        AudioEngine::setLoop(id, true);
        // The callback fails the test if it ever runs; the ten frames after the loop give one that
        // was wrongly kept the chance to do so.
        AudioEngine::setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
        EXPECT_EQ(AudioEngine::getVolume(id), 0);
        EXPECT_FALSE(AudioEngine::isLoop(id));
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::kTimeUnknown);
    }
    frames(10);
}

TEST_F(AudioEngineTest, InstanceLimitRefusesAndFreesAgainWhenASoundEnds) {
    std::string shortWav = writeWav("short.wav", 44100, 1, 0.1);
    {
        test::LogLines log;
        // Zero is refused and the limit in force stays as it was.
        EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
        EXPECT_EQ(AudioEngine::getMaxAudioInstance(), AudioEngine::kDefaultMaxInstances);
    }
    ASSERT_TRUE(AudioEngine::setMaxAudioInstance(2));
    int first = AudioEngine::play2d(shortWav);
    // Looping keeps this sound in its slot, so the only slot that can come free is the one of the
    // short sound.
    int second = AudioEngine::play2d(toneMp3(), true);
    // Ids grow with each play, so a later sound has the larger one.
    EXPECT_LT(first, second);
    {
        test::LogLines log;
        EXPECT_EQ(AudioEngine::play2d(toneMp3()), AudioEngine::kInvalidId);
        EXPECT_TRUE(log.contains("already playing"));
    }
    // Six frames are 0.1 s, the length of the short sound; its finish frees the slot and the next
    // play is accepted.
    frames(6);
    EXPECT_NE(AudioEngine::play2d(toneMp3()), AudioEngine::kInvalidId);
}

TEST_F(AudioEngineTest, FinishCallbacksMayPlayStopAndEnd) {
    std::string shortWav = writeWav("chain.wav", 44100, 1, 0.1);
    int doomed = AudioEngine::play2d(toneMp3());
    int chained = AudioEngine::kInvalidId;
    AudioEngine::setFinishCallback(AudioEngine::play2d(shortWav), [&](int, const std::string&) {
        // Stops one sound and starts another while the engine is delivering finishes, so the
        // engine must cope with its set of sounds changing during that pass.
        AudioEngine::stop(doomed);
        chained = playRecorded(shortWav);
    });
    int alsoEnding = playRecorded(shortWav);

    frames(6);
    EXPECT_NE(chained, AudioEngine::kInvalidId);
    // At 1.2 s this sound could not have ended within six frames, so the state comes from the stop
    // in the callback.
    EXPECT_EQ(AudioEngine::getState(doomed), AudioState::Error);
    // The first sound has a callback of its own and records nothing, and the chained one has only
    // just started, so a single finish is listed.
    EXPECT_EQ(finishes, (std::vector<Finish>{{alsoEnding, shortWav}}));
    frames(6);
    // The chained sound ran its own 0.1 s from the frame it was started on and adds the second
    // entry.
    EXPECT_EQ(finishes.size(), 2u);

    AudioEngine::setFinishCallback(AudioEngine::play2d(shortWav),
                                   [](int, const std::string&) { AudioEngine::end(); });
    // Both sounds are equally long and end on the same frame, so this finish is still due when the
    // first callback calls end().
    int afterEnd = playRecorded(shortWav);
    frames(6);  // end() in the first callback: the second still runs, nothing crashes
    EXPECT_EQ(finishes.back().id, afterEnd);
    EXPECT_EQ(AudioEngine::getState(afterEnd), AudioState::Error);
}

TEST_F(AudioEngineTest, TheDirectorsSchedulerDeliversFinishes) {
    int id = playRecorded(writeWav("scheduled.wav", 44100, 1, 0.5));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // AudioEngine::update is not called here, so the finish has to come through the scheduler: 30
    // frames for 0.5 s.
    for (int i = 0; i < 30; ++i) {
        Clock::advance(kFrame);
        scheduler->update(static_cast<float>(kFrame));
    }
    EXPECT_EQ(finishes, (std::vector<Finish>{{id, tempPath("scheduled.wav")}}));
}

}  // namespace
}  // namespace engine
