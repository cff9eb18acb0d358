// SoundTest.cpp — the sound layer on the silent device: the effect registry, music that does not
// restart, the stored mute switches across a restart, the whole-game pause and fades.
#include "framework/platform/ZKUtils.h"

#include "tests/framework/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioEngine;
using engine::AudioState;

// The sound layer is driven on a silent device and a virtual clock, so fades and play positions
// advance as frames() runs the director. ZKUtils keeps the effect registry, the current music and
// the mute switches between calls, while the switches are also stored through UserDefault in the
// test's own folder. The fixture therefore resets the layer around each test and offers restart()
// to read the stored values again. Most cases start sounds through ZKUtils and then ask
// AudioEngine for the state, the own volume or the effective volume of the returned id.
std::string tone() { return std::string(VELORINE_TEST_DATA) + "/audio/tone-1200ms.mp3"; }

class ZKUtilsSound : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // This has to follow the base SetUp: the layer reads its stored switches again after a
        // reset, and by then the settings must belong to the fresh folder.
        ZKUtils::resetSoundLayer();
        // Effect muting must not carry over from an earlier test, so the engine's effect factor is
        // put back to full.
        AudioEngine::setEffectsVolumeFactor(1);
        // Two keys for the same file under other names, as the game's folders have them.
        click = folder.write("sounds/click.mp3", test::TempFolder::read(tone()));
        chime = folder.write("sounds/b.c.mp3", test::TempFolder::read(tone()));
    }
    void TearDown() override {
        // The layer lets go of its sounds first, while the engine is still running; the base
        // TearDown then ends the engine.
        ZKUtils::resetSoundLayer();
        FrameTest::TearDown();
    }
    // Stored settings read again, as after a restart of the process.
    static void restart() {
        // Dropping the settings object makes the next access load the file again, and the reset
        // below makes the layer forget its switches. With only one of the two steps, values from
        // memory could pass for stored ones.
        engine::UserDefault::destroyInstance();
        ZKUtils::resetSoundLayer();
    }
    std::string click, chime;
};

TEST_F(ZKUtilsSound, RegistryFindsEffectsByKey) {
    EXPECT_EQ(ZKUtils::getEffectKeyByFileName("sounds/click.mp3"), "click");
    // The key loses the folder and only the last extension, so "b.c.mp3" keeps its inner dot. A
    // dot in a folder name, as in "a.b/noext", is not taken for an extension.
    EXPECT_EQ(ZKUtils::getEffectKeyByFileName("sounds/b.c.mp3"), "b.c");
    EXPECT_EQ(ZKUtils::getEffectKeyByFileName("plain"), "plain");
    EXPECT_EQ(ZKUtils::getEffectKeyByFileName("a.b/noext"), "noext");

    ZKUtils::addEffect(click);
    ZKUtils::addEffectOnce(click);  // known key: nothing added
    ZKUtils::addEffect("chime", chime);
    // Indices count up from 0 in the order of registration.
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("click"), 0);
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("chime"), 1);
    EXPECT_EQ(ZKUtils::getEffectFileNameByKey("chime"), chime);
    EXPECT_EQ(ZKUtils::getEffectFileNameByKey("none"), "");

    test::LogLines log;
    // A file that does not exist is logged and not registered, so its key stays unknown.
    ZKUtils::addEffect("lost", folder.path() + "sounds/lost.mp3");
    EXPECT_TRUE(log.contains("WARNING addEffect: Not found sound file:"));
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("lost"), -1);
    // An unknown key, an index past the end and a negative index all give the invalid id instead
    // of a sound.
    EXPECT_EQ(ZKUtils::playEffect("lost"), AudioEngine::kInvalidId);
    EXPECT_EQ(ZKUtils::playEffectForceByIndex(7), AudioEngine::kInvalidId);
    EXPECT_EQ(ZKUtils::playEffectByIndex(-1), AudioEngine::kInvalidId);
}

TEST_F(ZKUtilsSound, ClearKeepsOnlyTheListedFiles) {
    ZKUtils::addEffect(click);
    ZKUtils::addEffect(chime);
    ZKUtils::clearAllEffectExcept({chime});
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("click"), -1);
    // With click gone, chime moves from index 1 to 0. Indices do not survive a clear, keys do.
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("b.c"), 0);
    ZKUtils::clearAllEffect();
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("b.c"), -1);
}

TEST_F(ZKUtilsSound, MusicDoesNotRestartForTheSameFile) {
    int music = ZKUtils::playBackgroundMusic(click, 0.7f);
    ASSERT_NE(music, AudioEngine::kInvalidId);
    // Some play time has to pass first, so that a restart would show up as a changed position.
    frames(10);
    float position = AudioEngine::getCurrentTime(music);
    // For the file already playing the call returns the running id and ignores the new volume, so
    // 0.7 still holds below.
    EXPECT_EQ(ZKUtils::playBackgroundMusic(click, 0.2f), music);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(music), position);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.7f);

    int other = ZKUtils::playBackgroundMusic(chime, 0.5f);
    EXPECT_NE(other, music);
    // A stopped sound's id is no longer known to the engine, which reports that as Error.
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Error);
    EXPECT_EQ(ZKUtils::getBackgroundMusicId(), other);
    ZKUtils::stopBackgroundMusic();
    EXPECT_EQ(ZKUtils::getBackgroundMusicId(), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Error);
}

TEST_F(ZKUtilsSound, MuteSwitchesAreStoredAndSurviveARestart) {
    int music = ZKUtils::playBackgroundMusic(click, 0.6f);
    ZKUtils::setIsBGMusicMute(true);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
    ZKUtils::setIsEffectMute(true);

    restart();
    // The switch is stored as an integer, 1 for muted.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("isBGMusicMute"), 1);
    EXPECT_TRUE(ZKUtils::getIsBGMusicMute());
    EXPECT_TRUE(ZKUtils::getIsEffectMute());
    // A muted music starts silent; a muted effect plays at nothing.
    music = ZKUtils::playBackgroundMusic(click, 0.6f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
    ZKUtils::addEffect(chime);
    // A muted effect still starts and gets a valid id. It keeps its own volume 0.8, which is heard
    // as soon as the switch is turned off.
    int effect = ZKUtils::playEffect("b.c", true, 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0);

    // Unmuting effects brings them back to their own volume, the music stays muted.
    ZKUtils::setIsEffectMute(false);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
    ZKUtils::setIsBGMusicMute(false);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0.6f);

    restart();
    EXPECT_FALSE(ZKUtils::getIsBGMusicMute());
    EXPECT_FALSE(ZKUtils::getIsEffectMute());
}

TEST_F(ZKUtilsSound, SettingTheSameSwitchWritesNothing) {
    ZKUtils::setIsBGMusicMute(true);
    std::string stored = test::TempFolder::read(engine::UserDefault::getInstance()->getFilePath());
    // The 5 is a marker: had the second call stored its value again, it would be back to 1.
    engine::UserDefault::getInstance()->setIntegerForKey("isBGMusicMute", 5);  // in memory only
    ZKUtils::setIsBGMusicMute(true);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("isBGMusicMute"), 5);
    // The file is compared as well, since saving the settings for any reason would write the 5 to
    // disk.
    EXPECT_EQ(test::TempFolder::read(engine::UserDefault::getInstance()->getFilePath()), stored);
}

TEST_F(ZKUtilsSound, EffectPauseAndStopLeaveTheMusicAlone) {
    ZKUtils::addEffect(click);
    int music = ZKUtils::playBackgroundMusic(chime);
    int first = ZKUtils::playEffect("click", true);
    int second = ZKUtils::playEffect("click", true);
    ZKUtils::pauseAllEffect();
    // Both ids come from the same key; each playback is paused and tracked on its own.
    EXPECT_TRUE(ZKUtils::isEffectPaused(first));
    EXPECT_TRUE(ZKUtils::isEffectPaused(second));
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    ZKUtils::resumeAllEffect();
    EXPECT_FALSE(ZKUtils::isEffectPaused(first));
    EXPECT_TRUE(ZKUtils::isEffectPlaying(first));

    ZKUtils::stopAllEffectExcept({second});
    EXPECT_FALSE(ZKUtils::isEffectPlayingOrPaused(first));
    EXPECT_TRUE(ZKUtils::isEffectPlayingOrPaused(second));
    ZKUtils::stopAllEffect();
    EXPECT_FALSE(ZKUtils::isEffectPlayingOrPaused(second));
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_TRUE(ZKUtils::isEffectPlaying(12345));  // unknown ids count as playing

    // Unlike pauseAllEffect, this pause reaches the music too.
    ZKUtils::pauseSound3x();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    ZKUtils::resumeSound();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
}

TEST_F(ZKUtilsSound, GamePauseSilencesAllAndResumeKeepsMutedEffectsSilent) {
    ZKUtils::addEffect(click);
    int music = ZKUtils::playBackgroundMusic(chime, 0.7f);
    ZKUtils::setIsEffectMute(true);
    int effect = ZKUtils::playEffect("click", true, 0.9f);
    ZKUtils::pauseGameSound();
    // The game pause works through the volume, not the state, so the music keeps running while
    // nothing is heard.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);  // running, silent
    ZKUtils::resumeGameSound();
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0.7f);
    // Resuming must not bring back an effect that is muted by its own switch.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0);

    ZKUtils::setIsEffectMute(false);
    ZKUtils::pauseGameSound();
    ZKUtils::resumeGameSound();
    // The effect's own volume of 0.9 has survived the mute and both pauses.
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(effect), 0.9f);
}

TEST_F(ZKUtilsSound, FadeReachesItsVolumeAndCallsBackOnce) {
    ZKUtils::addEffect(click);
    int effect = ZKUtils::playEffect("click", true, 0.8f);
    int calls = 0;
    // The fade takes 1 second down to 0.2. The returned key names this one fade and is what
    // breakEffectVolumeFade takes.
    std::string key = ZKUtils::setEffectVolumeFadeTo(effect, 1.0f, 0.2f, 0, false, [&] { ++calls; });
    EXPECT_TRUE(ZKUtils::startWith(key, "_effectTimer"));
    frames(1);   // reads the start volume, no time yet
    frames(30);  // 0.5 s
    // Halfway from 0.8 to 0.2 is 0.5.
    EXPECT_NEAR(AudioEngine::getVolume(effect), 0.5f, 1e-3);
    frames(30);
    EXPECT_NEAR(AudioEngine::getVolume(effect), 0.2f, 1e-5);
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_EQ(calls, 1);
    // Reaching the target does not stop the effect here.
    EXPECT_TRUE(ZKUtils::isEffectPlaying(effect));
}

TEST_F(ZKUtilsSound, MusicFadeInIsHeardWithEffectsMuted) {
    ZKUtils::setIsEffectMute(true);
    int music = ZKUtils::playBackgroundMusic(click, 0);
    // The fade function for effects is also used on a music id. The effect mute must not hold this
    // fade down.
    ZKUtils::setEffectVolumeFadeTo(music, 0.5f, 0.9f, 0, false);
    // 40 frames are about 0.67 s, enough for the fade of 0.5 s.
    frames(40);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectiveVolume(music), 0.9f);
    EXPECT_FLOAT_EQ(ZKUtils::getBackgroundMusicVolume(), 0.9f);
}

TEST_F(ZKUtilsSound, FadeOutOfTheMusicStopsIt) {
    int music = ZKUtils::playBackgroundMusic(click, 1);
    bool done = false;
    ZKUtils::stopEffectFadeOut(music, 0.25f, 0.1f, [&] { done = true; });
    frames(30);
    EXPECT_TRUE(done);
    // The layer also forgets the music, not just the engine. Otherwise the same file would count
    // as still playing and the next call would not start it.
    EXPECT_EQ(ZKUtils::getBackgroundMusicId(), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Error);
    EXPECT_EQ(ZKUtils::playBackgroundMusic(click, 1) == music, false);  // starts afresh
}

TEST_F(ZKUtilsSound, BrokenFadeKeepsItsVolumeWithoutStopOrCallback) {
    ZKUtils::addEffect(click);
    int effect = ZKUtils::playEffect("click", true, 1);
    bool called = false;
    std::string key = ZKUtils::stopEffectFadeOut(effect, 1, 0, [&] { called = true; });
    // The first frame only reads the start volume; the other 30 make 0.5 s, half of the way from 1
    // to 0.
    frames(31);
    ZKUtils::breakEffectVolumeFade(key);
    float volume = AudioEngine::getVolume(effect);
    EXPECT_NEAR(volume, 0.5f, 1e-3);
    // 1.5 s is longer than the rest of the fade, so a fade that had gone on would have reached its
    // end and called back.
    frames(90);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), volume);
    EXPECT_FALSE(called);
    EXPECT_TRUE(ZKUtils::isEffectPlaying(effect));
    EXPECT_NE(ZKUtils::stopEffectFadeOut(effect, 1, 0), key);  // every fade has its own key
}

}  // namespace
