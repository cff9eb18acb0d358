// AudioMixer.h — the voices that are sounding and the mixing of them into 16-bit stereo frames.
// The audio engine changes voices on the main thread; the output pulls frames (SDL's audio thread)
// or skips them (the null output). One mutex guards the voices; every call takes it briefly.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

class AudioMixer {
public:
    // What the main thread may read of a voice; a copy, so it stays valid after the call.
    struct VoiceState {
        size_t position = 0;  // frames into the clip
        float gain = 1;       // the level it sounds at, 0..1
        bool loop = false;
        bool paused = false;
    };

    void add(int id, std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    void remove(int id);
    void clear();

    void setPaused(int id, bool paused);
    void setGain(int id, float gain);
    void setLoop(int id, bool loop);
    // Frames into the clip, clamped to its length (the end makes a non-looping voice finish).
    void setPosition(int id, size_t position);
    std::optional<VoiceState> voice(int id) const;

    // Removes the voices that played to their end and gives their ids, in the order they were added.
    std::vector<int> takeFinished();

    // Mixes `frames` frames into `out` (kMixChannels samples per frame) and moves the voices on.
    void render(int16_t* out, size_t frames);
    // Moves the voices on by `frames` without producing sound.
    void advance(size_t frames);

private:
    struct Voice {
        int id;
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive after the cache drops them
        size_t position = 0;
        float gain = 1;
        bool loop = false;
        bool paused = false;
        bool finished = false;
    };

    Voice* find(int id);
    const Voice* find(int id) const;
    bool isSounding(const Voice& voice) const { return !voice.paused && !voice.finished; }

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::vector<float> _mixBuffer;  // reused by render(); grows to the largest request
};

}  // namespace engine
