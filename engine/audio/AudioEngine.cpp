// AudioEngine.cpp — the sound table by id, the clip cache by file and the effects factor, on top of
// the mixer and one output. Everything here runs on the main thread; only the mixer is shared with
// an output's thread.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/DeviceAudioOutput.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kTag = "AudioEngine";
constexpr const char* kUpdateKey = "AudioEngine::update";

struct Sound {
    std::string path;                       // as the caller named it, for the finish callback
    std::shared_ptr<const AudioClip> clip;  // for the duration; the mixer holds its own reference
    float volume = 1;                       // the sound's own volume, before the effects factor
    AudioEngine::FinishCallback onFinish;
};

struct CachedClip {
    std::shared_ptr<const AudioClip> clip;
    bool preloaded = false;     // asked for ahead of its plays: stays until uncached
    std::uint64_t lastUse = 0;  // the cache's use count when it was last played or preloaded
};

std::size_t bytesOf(const AudioClip& clip) { return clip.samples.size() * sizeof(clip.samples[0]); }

// Everything that end() throws away. The mixer is declared before the output so that the output
// (whose thread reads the mixer) is closed first.
struct AudioSystem {
    AudioMixer mixer;
    std::unique_ptr<AudioOutput> output;
    std::map<int, Sound> sounds;  // by id, so in the order they started
    std::unordered_map<std::string, CachedClip> clips;  // by full path
    std::uint64_t clipUses = 0;                          // counts lookups, for CachedClip::lastUse
    float effectsFactor = 1;
    int lastId = 0;
    bool updateScheduled = false;
};

// Settings that outlive end().
std::optional<bool> g_useNullDevice;  // empty: decided by the clock
int g_maxInstances = AudioEngine::kDefaultMaxInstances;
std::size_t g_playedClipBytesLimit = AudioEngine::kDefaultPlayedClipBytesLimit;

std::unique_ptr<AudioSystem> g_system;  // made by the first call that needs it
char g_updateTarget = 0;                // the scheduler's handle for our update; only its address matters

AudioSystem& audioSystem() {
    if (!g_system) g_system = std::make_unique<AudioSystem>();
    return *g_system;
}

float clampVolume(float volume) { return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }

void openOutput(AudioSystem& audio) {
    bool useNull = g_useNullDevice.value_or(Clock::isVirtual());
    if (!useNull) audio.output = openDeviceAudioOutput(audio.mixer);
    if (!audio.output) audio.output = std::make_unique<NullAudioOutput>(audio.mixer);
}

// The system with every voice moved to the present; null when nothing has played yet.
AudioSystem* live() {
    if (!g_system) return nullptr;
    if (g_system->output) g_system->output->catchUp();
    return g_system.get();
}

// The live sound with this id, or null.
Sound* findSound(int id) {
    AudioSystem* audio = live();
    if (!audio) return nullptr;
    auto found = audio->sounds.find(id);
    return found == audio->sounds.end() ? nullptr : &found->second;
}

// Registers update() with the director's scheduler; again after a director reset dropped it.
void scheduleUpdate(AudioSystem& audio) {
    audio.updateScheduled = true;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kUpdateKey, &g_updateTarget)) return;
    scheduler->schedule([](float) { AudioEngine::update(); }, &g_updateTarget, 0, false, kUpdateKey);
}

// Drops the clips kept only because they were played, the longest unplayed first, until they hold
// no more than the limit; `justUsed` stays whatever its size. Sounds playing a dropped clip finish
// on the mixer's own reference.
void keepPlayedClipsWithinLimit(AudioSystem& audio, const std::string& justUsed) {
    for (;;) {
        std::size_t bytes = 0;
        auto oldest = audio.clips.end();
        for (auto it = audio.clips.begin(); it != audio.clips.end(); ++it) {
            if (it->second.preloaded) continue;
            bytes += bytesOf(*it->second.clip);
            if (it->first != justUsed && (oldest == audio.clips.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (bytes <= g_playedClipBytesLimit || oldest == audio.clips.end()) return;
        audio.clips.erase(oldest);
    }
}

// The decoded clip of a file, decoding it into the cache on first use. Null (logged) on failure.
std::shared_ptr<const AudioClip> clipFor(AudioSystem& audio, const std::string& path, bool preloading) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log(kTag, "%s: no such sound file", path.c_str());
        return nullptr;
    }
    if (auto cached = audio.clips.find(fullPath); cached != audio.clips.end()) {
        cached->second.lastUse = ++audio.clipUses;
        cached->second.preloaded = cached->second.preloaded || preloading;
        return cached->second.clip;
    }
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        log(kTag, "%s: the sound file is empty or unreadable", path.c_str());
        return nullptr;
    }
    auto clip = decodeAudio(bytes, path);
    if (!clip) return nullptr;
    audio.clips[fullPath] = {clip, preloading, ++audio.clipUses};
    if (!preloading) keepPlayedClipsWithinLimit(audio, fullPath);
    return clip;
}

void applyVolume(AudioSystem& audio, int id, Sound& sound, float volume, bool scaledByEffectsFactor) {
    sound.volume = clampVolume(volume);
    audio.mixer.setGain(id, scaledByEffectsFactor ? sound.volume * audio.effectsFactor : sound.volume);
}

template <class Operation>
void forEachSoundExcept(const std::vector<int>& exceptIds, Operation operation) {
    AudioSystem* audio = live();
    if (!audio) return;
    for (auto& [id, sound] : audio->sounds)
        if (std::find(exceptIds.begin(), exceptIds.end(), id) == exceptIds.end())
            operation(*audio, id, sound);
}

// Stopping in a loop over the table: collect first, then erase.
void stopSoundsExcept(const std::vector<int>& exceptIds) {
    std::vector<int> stopping;
    forEachSoundExcept(exceptIds, [&](AudioSystem&, int id, Sound&) { stopping.push_back(id); });
    for (int id : stopping) AudioEngine::stop(id);
}

}  // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume, AudioRole role) {
    AudioSystem& audio = audioSystem();
    if (static_cast<int>(audio.sounds.size()) >= g_maxInstances) {
        log(kTag, "%s: %d sounds are already playing; not played", path.c_str(), g_maxInstances);
        return kInvalidId;
    }
    std::shared_ptr<const AudioClip> clip = clipFor(audio, path, /*preloading*/ false);
    if (!clip) return kInvalidId;

    if (!audio.output) openOutput(audio);
    audio.output->catchUp();  // a new voice must not be handed the time that passed before it
    scheduleUpdate(audio);

    do {
        audio.lastId = audio.lastId == std::numeric_limits<int>::max() ? 1 : audio.lastId + 1;
    } while (audio.sounds.count(audio.lastId));
    int id = audio.lastId;
    Sound& sound = audio.sounds[id];
    sound.path = path;
    sound.clip = clip;
    sound.volume = clampVolume(volume);
    float gain = role == AudioRole::Music ? sound.volume : sound.volume * audio.effectsFactor;
    audio.mixer.add(id, std::move(clip), gain, loop);
    return id;
}

void AudioEngine::stop(int id) {
    AudioSystem* audio = live();
    if (!audio || !audio->sounds.erase(id)) return;
    audio->mixer.remove(id);
}

void AudioEngine::stopAll() { stopSoundsExcept({}); }

void AudioEngine::pause(int id) {
    if (findSound(id)) g_system->mixer.setPaused(id, true);
}

void AudioEngine::resume(int id) {
    if (findSound(id)) g_system->mixer.setPaused(id, false);
}

void AudioEngine::pauseAll() { pauseAllExcept(kInvalidId); }
void AudioEngine::resumeAll() { resumeAllExcept(kInvalidId); }

void AudioEngine::setVolume(int id, float volume, bool scaledByEffectsFactor) {
    if (Sound* sound = findSound(id)) applyVolume(*g_system, id, *sound, volume, scaledByEffectsFactor);
}

float AudioEngine::getVolume(int id) {
    Sound* sound = findSound(id);
    return sound ? sound->volume : 0;
}

float AudioEngine::getEffectiveVolume(int id) {
    if (!findSound(id)) return 0;
    auto voice = g_system->mixer.voice(id);
    return voice ? voice->gain : 0;
}

void AudioEngine::setLoop(int id, bool loop) {
    if (findSound(id)) g_system->mixer.setLoop(id, loop);
}

bool AudioEngine::isLoop(int id) {
    if (!findSound(id)) return false;
    auto voice = g_system->mixer.voice(id);
    return voice && voice->loop;
}

float AudioEngine::getDuration(int id) {
    Sound* sound = findSound(id);
    return sound ? static_cast<float>(sound->clip->duration()) : kTimeUnknown;
}

float AudioEngine::getDurationFromFile(const std::string& path) {
    auto clip = clipFor(audioSystem(), path, /*preloading*/ false);
    return clip ? static_cast<float>(clip->duration()) : kTimeUnknown;
}

float AudioEngine::getCurrentTime(int id) {
    if (!findSound(id)) return kTimeUnknown;
    auto voice = g_system->mixer.voice(id);
    return voice ? static_cast<float>(static_cast<double>(voice->position) / kMixRate) : kTimeUnknown;
}

bool AudioEngine::setCurrentTime(int id, float seconds) {
    Sound* sound = findSound(id);
    if (!sound) return false;
    if (!(seconds >= 0 && seconds <= sound->clip->duration())) {
        log(kTag, "setCurrentTime: %g s is outside %s (%g s); not moved", seconds, sound->path.c_str(),
            sound->clip->duration());
        return false;
    }
    g_system->mixer.setPosition(id,
                                static_cast<size_t>(std::llround(static_cast<double>(seconds) * kMixRate)));
    return true;
}

AudioState AudioEngine::getState(int id) {
    if (!findSound(id)) return AudioState::Error;
    auto voice = g_system->mixer.voice(id);
    if (!voice) return AudioState::Error;
    return voice->paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* sound = findSound(id)) sound->onFinish = std::move(callback);
}

void AudioEngine::setEffectsVolumeFactor(float factor) { audioSystem().effectsFactor = clampVolume(factor); }

float AudioEngine::getEffectsVolumeFactor() { return g_system ? g_system->effectsFactor : 1; }

void AudioEngine::scaleAllVolumesExcept(int exceptId, float factor) {
    setEffectsVolumeFactor(factor);
    forEachSoundExcept({exceptId}, [](AudioSystem& audio, int id, Sound& sound) {
        applyVolume(audio, id, sound, sound.volume, /*scaledByEffectsFactor*/ true);
    });
}

void AudioEngine::pauseAllExcept(int exceptId) {
    forEachSoundExcept({exceptId},
                       [](AudioSystem& audio, int id, Sound&) { audio.mixer.setPaused(id, true); });
}

void AudioEngine::resumeAllExcept(int exceptId) {
    forEachSoundExcept({exceptId},
                       [](AudioSystem& audio, int id, Sound&) { audio.mixer.setPaused(id, false); });
}

void AudioEngine::stopAllExcept(int exceptId) { stopSoundsExcept({exceptId}); }

void AudioEngine::stopAllExcept(const std::vector<int>& exceptIds) { stopSoundsExcept(exceptIds); }

void AudioEngine::preload(const std::string& path, PreloadCallback callback) {
    bool loaded = clipFor(audioSystem(), path, /*preloading*/ true) != nullptr;
    if (callback) callback(loaded);
}

void AudioEngine::uncache(const std::string& path) {
    if (!g_system) return;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (!fullPath.empty()) g_system->clips.erase(fullPath);
}

void AudioEngine::uncacheAll() {
    if (g_system) g_system->clips.clear();
}

std::size_t AudioEngine::getCachedClipBytes() {
    std::size_t bytes = 0;
    if (g_system)
        for (const auto& [path, cached] : g_system->clips) bytes += bytesOf(*cached.clip);
    return bytes;
}

void AudioEngine::setPlayedClipBytesLimit(std::size_t bytes) {
    g_playedClipBytesLimit = bytes;
    if (g_system) keepPlayedClipsWithinLimit(*g_system, {});
}

int AudioEngine::getMaxAudioInstance() { return g_maxInstances; }

bool AudioEngine::setMaxAudioInstance(int count) {
    if (count < 1) {
        log(kTag, "setMaxAudioInstance: %d is no limit; keeping %d", count, g_maxInstances);
        return false;
    }
    g_maxInstances = count;
    return true;
}

void AudioEngine::useNullDevice(bool useNull) {
    g_useNullDevice = useNull;
    AudioSystem* audio = live();
    if (!audio || !audio->output) return;
    audio->output.reset();  // closed before the next one opens the device again
    openOutput(*audio);
}

bool AudioEngine::isUsingNullDevice() {
    if (g_system && g_system->output)
        return dynamic_cast<NullAudioOutput*>(g_system->output.get()) != nullptr;
    return g_useNullDevice.value_or(Clock::isVirtual());
}

void AudioEngine::update() {
    AudioSystem* audio = live();
    if (!audio) return;
    struct Finished {
        int id;
        Sound sound;
    };
    std::vector<Finished> finished;
    for (int id : audio->mixer.takeFinished()) {
        auto found = audio->sounds.find(id);
        if (found == audio->sounds.end()) continue;
        finished.push_back({id, std::move(found->second)});
        audio->sounds.erase(found);
    }
    // The table is settled before any callback runs: a callback may play, stop or end().
    for (auto& [id, sound] : finished)
        if (sound.onFinish) sound.onFinish(id, sound.path);
}

void AudioEngine::end() {
    if (!g_system) return;
    if (g_system->updateScheduled)
        Director::getInstance()->getScheduler()->unschedule(kUpdateKey, &g_updateTarget);
    g_system.reset();
}

}  // namespace engine
