// ZKUtilsSound.cpp — the game's sound layer over the audio engine: effects by key, one music
// track, the two stored mute switches, the whole-game pause and volume fades on the timer.
#include "framework/platform/ZKUtils.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtilsTimer.h"

#include <algorithm>
#include <memory>

using engine::AudioEngine;

namespace {

// Keeps the sound layer's shared state in one record. Effects are registered as a key and a file
// at the same index; playing by key looks up the index and hands the file to AudioEngine. The
// single music track is known by its id, which the calls for all effects pass as the exception.
// The mute switches are read from UserDefault once and then kept here, and muted music runs on at
// volume 0. Fades are scheduler steps that compare their sound with the current music id on each
// call.
struct SoundState {
    std::vector<std::string> effectKeys;   // registration order
    std::vector<std::string> effectFiles;  // entry i belongs to key i
    std::string currentMusic;
    int musicId = AudioEngine::kInvalidId;
    float musicVolume = 1;
    bool musicIsPlaying = false;
    int musicMute = -1;   // stored switch, -1 until read
    int effectMute = -1;
    int fadeCounter = 0;
};

SoundState s_sound;

bool validId(int id) { return id != AudioEngine::kInvalidId; }

// Reads a stored switch on first use.
bool readSwitch(int& cached, const char* key) {
    // A missing key or a stored value other than 1 counts as not muted.
    if (cached < 0) cached = engine::UserDefault::getInstance()->getIntegerForKey(key, 0) == 1 ? 1 : 0;
    return cached == 1;
}

// Stores a changed switch; false when it already had that value.
bool writeSwitch(int& cached, const char* key, bool mute) {
    // Loads the stored value first; compared with the unread -1, an unchanged switch would look
    // changed.
    readSwitch(cached, key);
    if (cached == int(mute)) return false;
    cached = mute;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(key, mute ? 1 : 0);
    settings->flush();
    return true;
}

// The music sounds at its own level; effects follow the effects factor.
void setFadeVolume(int id, float volume) { AudioEngine::setVolume(id, volume, id != s_sound.musicId); }

}  // namespace

// A missing file is logged and not registered, so its key stays unknown and plays nothing. A key
// added twice keeps playing its first file, because the lookup stops at the first match.
void ZKUtils::addEffect(const std::string& key, const std::string& file) {
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
        ZKLog("addEffect", "WARNING addEffect: Not found sound file: %s", file.c_str());
        return;
    }
    // Both lists must grow together, since the index is the only link between a key and its file.
    s_sound.effectKeys.push_back(key);
    s_sound.effectFiles.push_back(file);
    AudioEngine::preload(file);
}

// Folder and extension do not count: once "a/hit.mp3" is registered under "hit", "b/hit.ogg" is
// not added.
void ZKUtils::addEffectOnce(const std::string& file) {
    if (getEffectIndexByKey(getEffectKeyByFileName(file)) < 0) addEffect(file);
}

std::string ZKUtils::getEffectKeyByFileName(std::string_view file) {
    size_t slash = file.rfind('/');
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = file.rfind('.');
    // A dot before the name belongs to a folder: "v1.2/hit" gives "hit", as does "snd/hit.mp3".
    size_t end = dot == std::string_view::npos || dot < start ? file.size() : dot;
    return std::string(file.substr(start, end - start));
}

int ZKUtils::getEffectIndexByKey(std::string_view key) {
    auto it = std::find(s_sound.effectKeys.begin(), s_sound.effectKeys.end(), key);
    return it == s_sound.effectKeys.end() ? -1 : int(it - s_sound.effectKeys.begin());
}

std::string ZKUtils::getEffectFileNameByKey(std::string_view key) {
    int index = getEffectIndexByKey(key);
    return index < 0 ? std::string() : s_sound.effectFiles[size_t(index)];
}

// Drops only the engine's cached audio; the key and file stay registered.
void ZKUtils::releaseEffect(const std::string& file) { AudioEngine::uncache(file); }

void ZKUtils::releaseEffectByKey(std::string_view key) {
    int index = getEffectIndexByKey(key);
    if (index >= 0) releaseEffect(s_sound.effectFiles[size_t(index)]);
}

void ZKUtils::clearAllEffectExcept(const std::vector<std::string>& keepFiles) {
    // Loops over a copy because the body erases from the registered list.
    std::vector<std::string> files = s_sound.effectFiles;
    for (const std::string& file : files) {
        if (std::find(keepFiles.begin(), keepFiles.end(), file) != keepFiles.end()) continue;
        AudioEngine::uncache(file);
        auto fileIt = std::find(s_sound.effectFiles.begin(), s_sound.effectFiles.end(), file);
        if (fileIt != s_sound.effectFiles.end()) s_sound.effectFiles.erase(fileIt);
        auto keyIt = std::find(s_sound.effectKeys.begin(), s_sound.effectKeys.end(), getEffectKeyByFileName(file));
        if (keyIt != s_sound.effectKeys.end()) s_sound.effectKeys.erase(keyIt);
    }
}

int ZKUtils::playEffect(std::string_view key, bool loop, float volume) {
    return playEffectByIndex(getEffectIndexByKey(key), loop, volume);
}

int ZKUtils::playEffectForce(std::string_view key, bool loop, float volume) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop, volume);
}

int ZKUtils::playEffectByIndex(int index, bool loop, float volume) {
    // A stored mute reaches the engine here, as reading the switch sets no volume. The effect
    // still starts and returns an id, so callers can stop it as usual.
    if (getIsEffectMute()) AudioEngine::setEffectsVolumeFactor(0);
    return playEffectForceByIndex(index, loop, volume);
}

int ZKUtils::playEffectForceByIndex(int index, bool loop, float volume) {
    // The -1 of an unknown key ends here too, and nothing is played.
    if (index < 0 || size_t(index) >= s_sound.effectFiles.size()) return AudioEngine::kInvalidId;
    return AudioEngine::play2d(s_sound.effectFiles[size_t(index)], loop, volume, engine::AudioRole::Effect);
}

void ZKUtils::stopEffect(int id) { AudioEngine::stop(id); }
void ZKUtils::pauseEffect(int id) { AudioEngine::pause(id); }
void ZKUtils::resumeEffect(int id) { AudioEngine::resume(id); }
void ZKUtils::stopAllEffect() { AudioEngine::stopAllExcept(s_sound.musicId); }
void ZKUtils::pauseAllEffect() { AudioEngine::pauseAllExcept(s_sound.musicId); }
void ZKUtils::resumeAllEffect() { AudioEngine::resumeAllExcept(s_sound.musicId); }

void ZKUtils::stopAllEffectExcept(const std::vector<int>& ids) {
    std::vector<int> kept = ids;
    // Without the music id in the list the track would be stopped along with the effects.
    kept.push_back(s_sound.musicId);
    AudioEngine::stopAllExcept(kept);
}

bool ZKUtils::isEffectPlaying(int id) { return int(AudioEngine::getState(id)) < 2; }
bool ZKUtils::isEffectPaused(int id) { return AudioEngine::getState(id) == engine::AudioState::Paused; }
bool ZKUtils::isEffectPlayingOrPaused(int id) { return AudioEngine::getState(id) != engine::AudioState::Error; }

int ZKUtils::playBackgroundMusic(const std::string& file, float volume) {
    // Asking for the track that is already running keeps it going without a restart; the volume
    // argument is then ignored. A track in the Error state is started afresh.
    if (file == s_sound.currentMusic && validId(s_sound.musicId) &&
        AudioEngine::getState(s_sound.musicId) != engine::AudioState::Error)
        return s_sound.musicId;
    s_sound.currentMusic = file;
    s_sound.musicIsPlaying = true;
    // The wanted volume is remembered even while muted, so that switching the mute off can bring
    // it back.
    s_sound.musicVolume = volume;
    // Must come before the id is overwritten, or the old track would play on with no id left to
    // stop it.
    if (validId(s_sound.musicId)) AudioEngine::stop(s_sound.musicId);
    s_sound.musicId = AudioEngine::play2d(file, true, getIsBGMusicMute() ? 0 : volume, engine::AudioRole::Music);
    return s_sound.musicId;
}

// Forgets the id and file but keeps musicVolume, which getBackgroundMusicVolume goes on returning.
void ZKUtils::stopBackgroundMusic() {
    if (validId(s_sound.musicId)) AudioEngine::stop(s_sound.musicId);
    s_sound.musicId = AudioEngine::kInvalidId;
    s_sound.musicIsPlaying = false;
    s_sound.currentMusic.clear();
}

// Leaves musicIsPlaying set, so the mute switch still reaches a paused track.
void ZKUtils::pauseBackgroundMusic() {
    if (validId(s_sound.musicId)) AudioEngine::pause(s_sound.musicId);
}

void ZKUtils::resumeBackgroundMusic() {
    if (validId(s_sound.musicId)) AudioEngine::resume(s_sound.musicId);
}

void ZKUtils::setBackgroundMusicVolume(float volume) {
    // While muted the new volume is only stored; setIsBGMusicMute applies it later.
    s_sound.musicVolume = volume;
    if (!getIsBGMusicMute() && validId(s_sound.musicId)) AudioEngine::setVolume(s_sound.musicId, volume, false);
}

float ZKUtils::getBackgroundMusicVolume() { return s_sound.musicVolume; }
int ZKUtils::getBackgroundMusicId() { return s_sound.musicId; }

bool ZKUtils::getIsBGMusicMute() { return readSwitch(s_sound.musicMute, "isBGMusicMute"); }

void ZKUtils::setIsBGMusicMute(bool mute) {
    // An unchanged switch ends here and leaves the engine's volumes alone.
    if (!writeSwitch(s_sound.musicMute, "isBGMusicMute", mute)) return;
    if (s_sound.musicIsPlaying && validId(s_sound.musicId))
        AudioEngine::setVolume(s_sound.musicId, mute ? 0 : s_sound.musicVolume, false);
}

bool ZKUtils::getIsEffectMute() { return readSwitch(s_sound.effectMute, "isEffectMute"); }

void ZKUtils::setIsEffectMute(bool mute) {
    if (!writeSwitch(s_sound.effectMute, "isEffectMute", mute)) return;
    AudioEngine::scaleAllVolumesExcept(s_sound.musicId, mute ? 0 : 1);
}

// Works on volume and does not pause playback. Passing kInvalidId as the exception includes the
// music, while musicVolume keeps the level that resumeGameSound needs.
void ZKUtils::pauseGameSound() { AudioEngine::scaleAllVolumesExcept(AudioEngine::kInvalidId, 0); }

void ZKUtils::resumeGameSound() {
    // Each half is restored only if its own switch is off. The music gets its remembered level
    // directly instead of a factor.
    if (!getIsBGMusicMute() && validId(s_sound.musicId))
        AudioEngine::setVolume(s_sound.musicId, s_sound.musicVolume, false);
    if (!getIsEffectMute()) AudioEngine::scaleAllVolumesExcept(s_sound.musicId, 1);
}

void ZKUtils::pauseSound3x() { AudioEngine::pauseAll(); }
void ZKUtils::resumeSound() { AudioEngine::resumeAll(); }

// Runs a linear fade and returns its key for breakEffectVolumeFade. From volume 1 to 0 over 2
// seconds, the first call sets 1 and a further 0.5 seconds gives 0.75. The counter gives each fade
// its own key, so several can run at once.
std::string ZKUtils::setEffectVolumeFadeTo(int id, float duration, float target, float delay, bool stopAtEnd,
                                           FadeCallback callback) {
    std::string key = stringAddInt("_effectTimer", ++s_sound.fadeCounter, 1);
    struct Fade {
        float startVolume = -1;  // read on the first call, which does not count time
        double elapsed = 0;  // seconds; double so that frame steps add up to the duration
    };
    // Shared, because the scheduler holds a copy of the step and the captured values themselves
    // are constant.
    auto fade = std::make_shared<Fade>();
    ZKUtilsTimer* timer = ZKUtilsTimer::getInstance();
    auto step = [=](float dt) {
        if (fade->startVolume < 0)
            fade->startVolume = AudioEngine::getVolume(id);
        else
            fade->elapsed += dt;
        // The tolerance ends the fade on the frame where the sum falls a hair short. A duration of
        // 0 goes straight to the end, so the division below is never by zero.
        if (fade->elapsed + engine::kTimeTolerance < duration) {
            setFadeVolume(id, fade->startVolume + (target - fade->startVolume) * float(fade->elapsed / duration));
            return;
        }
        setFadeVolume(id, target);
        const bool isMusic = id == s_sound.musicId;
        // A finished music fade becomes the remembered volume, which unmuting and resumeGameSound
        // use. A fade broken off earlier leaves the old one.
        if (isMusic) s_sound.musicVolume = target;
        // Music goes through stopBackgroundMusic so that the record forgets the track; stopping it
        // in the engine alone would leave its id and file behind.
        if (stopAtEnd) {
            if (isMusic)
                stopBackgroundMusic();
            else
                AudioEngine::stop(id);
        }
        // Unscheduling frees this step: keep what is needed afterwards on the stack.
        FadeCallback done = callback;
        const std::string ownKey = key;
        engine::Director::getInstance()->getScheduler()->unschedule(ownKey, timer);
        if (done) done();
    };
    // Interval 0 runs the step every frame, and it repeats until it unschedules itself. The start
    // volume is read after the delay, so changes made during the wait count.
    engine::Director::getInstance()->getScheduler()->schedule(step, timer, 0, engine::Scheduler::kRepeatForever, delay,
                                                              false, key);
    return key;
}

// Fades to 0 and then stops the sound. For music the remembered volume stays at 0 until a play or
// set call gives a new one.
std::string ZKUtils::stopEffectFadeOut(int id, float duration, float delay, FadeCallback callback) {
    return setEffectVolumeFadeTo(id, duration, 0, delay, true, std::move(callback));
}

// The sound keeps the volume it has reached; it is not stopped and the callback does not run.
void ZKUtils::breakEffectVolumeFade(const std::string& key) {
    engine::Director::getInstance()->getScheduler()->unschedule(key, ZKUtilsTimer::getInstance());
}

// Clears only the record: no sound is stopped and no fade unscheduled. The switches are read from
// storage again on next use, and fade keys count from 1 again.
void ZKUtils::resetSoundLayer() { s_sound = SoundState{}; }
