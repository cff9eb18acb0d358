// AudioControllerTest.cpp — the sound-key controller over the game's sound table, on the null
// audio device and the virtual clock: file choice by mode, exclusive keys, delayed and timed
// effects, bulk release, preloading each file once, music by key and bad keys.
#include "components/QZAudioController.h"

#include "app/ConfigTables.h"
#include "engine/audio/AudioEngine.h"
#include "tests/app/AppTestSupport.h"

#include <set>

namespace {

using Controller = QZAudioControllerT<SoundTemplate>;
using State = Controller::State;

// GoogleTest builds a new fixture for each test, so the controller starts without records and no
// pick history crosses from one test to the next.
class AudioController : public apptest::AppTest {
protected:
    // Makes a row outside the game's table, which tests hand straight to getSoundFilePath().
    // Several files go into one string, separated by colons.
    SoundTemplate row(const char* key, const char* files, const char* mode) {
        SoundTemplate r;
        r.key = key;
        r.files = files;
        r.mode = mode;
        return r;
    }
    // Runs frames until `key` has finished (state 3 and its effect gone); false after `maxSeconds`.
    bool runUntilSilent(const std::string& key, double maxSeconds) {
        // Counts 60 frames to a second, so a limit of 10 gives up after 600 frames.
        for (int frame = 0; frame < int(maxSeconds * 60); ++frame) {
            gl.step();
            const ConParam& record = sound.records()[key];
            // The state alone is not enough: an effect without a time limit is already kFinished
            // while it still sounds, as the delayed effect below shows.
            if (record.state == State::kFinished && !ZKUtils::isEffectPlayingOrPaused(record.soundId))
                return true;
        }
        return false;
    }

    Controller sound;
};

TEST_F(AudioController, NoRepetitionRandomNeverRepeatsAFileTwiceInARow) {
    std::set<std::string> seen;
    std::string previous;
    // After the first pick 12 of the 13 files remain possible, and 300 rounds give all of them
    // ample room to turn up for the count at the end.
    for (int i = 0; i < 300; ++i) {
        std::string file = sound.getSoundFilePath("Game:004", nullptr);
        ASSERT_NE(file, previous) << "pick " << i;
        seen.insert(file);
        previous = file;
    }
    EXPECT_EQ(seen.size(), 13u);
}

TEST_F(AudioController, OrderCyclesFromTheFirstFile) {
    SoundTemplate ordered = row("Test:order", "a.mp3:b.mp3:c.mp3", "Order");
    std::vector<std::string> picks;
    // Five picks from three files go once round and on to the second file again, so the step from
    // c.mp3 back to a.mp3 is covered.
    for (int i = 0; i < 5; ++i) picks.push_back(sound.getSoundFilePath(ordered.key, &ordered));
    EXPECT_EQ(picks, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "a.mp3", "b.mp3"}));
}

TEST_F(AudioController, SingleFileIsChosenWhateverTheMode) {
    for (const char* mode : {"Order", "NoRepetitionRandom", "Random"}) {
        // With one file, NoRepetitionRandom has nothing else to change to and must repeat it. The
        // key stays the same for the three modes, so whatever the controller remembers from one
        // mode is still there in the next.
        SoundTemplate single = row("Test:single", "only.mp3", mode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sound.getSoundFilePath(single.key, &single), "only.mp3") << mode;
    }
}

TEST_F(AudioController, ExclusiveKeysWaitForTheOtherToEnd) {
    int first = sound.play("Game:002");
    ASSERT_GT(first, 0);
    EXPECT_EQ(sound.play("Game:001"), -1);
    EXPECT_EQ(sound.records().count("Game:001"), 0u);  // a refused play leaves nothing behind
    // No frame runs between the stop and the next play, so stopping has to free the other key at
    // once.
    sound.stop("Game:002");
    EXPECT_FALSE(ZKUtils::isEffectPlayingOrPaused(first));
    EXPECT_GT(sound.play("Game:001"), 0);
}

TEST_F(AudioController, KeyListingItselfDoesNotRestartWhileSounding) {
    ASSERT_GT(sound.play("FlowerPrincess:001"), 0);
    EXPECT_EQ(sound.play("FlowerPrincess:001"), -1);
    // Lets the effect run out by itself instead of stopping it, so the replay shows that a natural
    // end lifts the block too.
    ASSERT_TRUE(runUntilSilent("FlowerPrincess:001", 10));
    EXPECT_GT(sound.play("FlowerPrincess:001"), 0);
}

TEST_F(AudioController, DelayedEffectStartsOnTheFirstOrSecondTick) {
    EXPECT_EQ(sound.play("Game:008"), -1);  // no earlier start
    // A refused play also returns -1, but it leaves no record; the waiting record is what tells a
    // delayed start from a refusal.
    EXPECT_EQ(sound.records()["Game:008"].state, State::kWaiting);
    int frames = 0;
    // The cap of 30 frames, half a second, ends the loop if the effect never starts; the upper
    // bound below then fails.
    while (sound.records()["Game:008"].state == State::kWaiting && frames < 30) {
        gl.step();
        ++frames;
    }
    // At 60 frames a second the first tick falls at frame 6 and the second at frame 12.
    EXPECT_GE(frames, 6);  // one tick is 0.1 s
    EXPECT_LE(frames, 12);
    const ConParam& record = sound.records()["Game:008"];
    EXPECT_EQ(record.state, State::kFinished);
    // kFinished means here that the controller has handed the effect over, not that it is silent.
    EXPECT_TRUE(ZKUtils::isEffectPlaying(record.soundId));
    EXPECT_NE(engine::AudioEngine::getState(record.soundId), engine::AudioState::Error);
}

TEST_F(AudioController, TimeLimitStopsTheEffect) {
    // The file must outlast the 0.5 s this test runs, or its natural end could pass for the time
    // limit.
    ASSERT_GT(engine::AudioEngine::getDurationFromFile("sound/welcome001.mp3"), 0.8f);
    int id = sound.play("Main:001", /*duration*/ 0.3f, /*delay*/ 0, false, nullptr, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(sound.records()["Main:001"].state, State::kTimed);
    run(0.25);
    EXPECT_NE(engine::AudioEngine::getState(id), engine::AudioState::Error);
    // The first check came at 0.25 s, before the 0.3 s limit; this run ends at 0.5 s, leaving 0.2
    // s for the controller's tick to notice.
    run(0.25);
    EXPECT_EQ(sound.records()["Main:001"].state, State::kFinished);
    // Error is the engine's answer for an id it no longer holds, so it marks a stopped effect
    // here.
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::Error);
}

TEST_F(AudioController, EachFileIsPreloadedOnceHoweverManyKeysShareIt) {
    for (const char* key :
         {"Common:button", "Common:button01", "Common:button02", "Common:button", "Common:button03"})
        sound.preloadOne(key);
    // Registered in order: one "button" for three keys, then "button03".
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("button"), 0);
    // Registering per key instead of per file would put button03 at index 3, behind three entries
    // for the shared file.
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("button03"), 1);
    // Five calls name four different keys; the repeated one adds no record.
    EXPECT_EQ(sound.records().size(), 4u);
}

TEST_F(AudioController, ClearAllExceptKeepsOnlyTheGivenKeys) {
    for (const char* key : {"Common:button", "Common:camera"}) sound.preloadOne(key);
    ASSERT_GT(sound.play("Game:010"), 0);

    // Common:none was never loaded. Naming it must neither fail nor create a record, hence the
    // count of one below.
    sound.clearAllExcept({"Common:button", "Common:none"});
    EXPECT_EQ(sound.records().size(), 1u);
    EXPECT_EQ(sound.records().count("Common:button"), 1u);
    EXPECT_GE(ZKUtils::getEffectIndexByKey("button"), 0);
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("camera"), -1);
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("Game_010"), -1);

    // C++ has no empty arrays, so a single null stands for keeping nothing.
    const char* const none[] = {nullptr};
    sound.clearAllExcept(none);
    EXPECT_TRUE(sound.records().empty());
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("button"), -1);

    // The next play preloads again.
    EXPECT_GT(sound.play("Common:button"), 0);
    EXPECT_GE(ZKUtils::getEffectIndexByKey("button"), 0);
}

TEST_F(AudioController, UnknownKeysDoNothing) {
    EXPECT_EQ(sound.play("Common:nothing"), -1);
    sound.stop("Common:nothing");
    sound.preloadOne("Common:nothing");
    sound.playBackgroundMusic("BGM:nothing");
    // None of the four calls above, not even the refused play, may leave a record for the unknown
    // key.
    EXPECT_TRUE(sound.records().empty());
    EXPECT_EQ(ZKUtils::getBackgroundMusicId(), -1);
    EXPECT_TRUE(logged("no sound key Common:nothing"));
}

TEST_F(AudioController, MusicByKeyKeepsRunningWhenAskedAgain) {
    sound.playBackgroundMusic("BGM:homePage");
    int id = ZKUtils::getBackgroundMusicId();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(engine::AudioEngine::isLoop(id));
    sound.playBackgroundMusic("BGM:homePage", 0.5f);
    // An unchanged id shows that asking for the same music with another volume did not restart it.
    EXPECT_EQ(ZKUtils::getBackgroundMusicId(), id);
    sound.playBackgroundMusic("BGM:bg_leaf", 0.5f);
    EXPECT_NE(ZKUtils::getBackgroundMusicId(), id);
    EXPECT_FLOAT_EQ(ZKUtils::getBackgroundMusicVolume(), 0.5f);
}

// split() is static, so this test needs neither the fixture nor a controller.
TEST(AudioControllerSplit, KeepsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // The number of pieces is the number of colons plus one: "a::b" has two colons and gives three
    // pieces, and an empty text still gives one.
    for (const Case& c : {Case{"a:b", {"a", "b"}}, Case{"", {""}}, Case{"a::b", {"a", "", "b"}},
                          Case{"a:", {"a", ""}}, Case{":a", {"", "a"}}, Case{"abc", {"abc"}}}) {
        std::vector<std::string> out = {"kept"}, expected = {"kept"};  // appends to what is there
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        Controller::split(c.text, ":", out);
        EXPECT_EQ(out, expected) << c.text;
    }
}

}  // namespace
