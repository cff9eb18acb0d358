// AudioMixer.cpp — mixes voices in float and clips once at the end, so that several loud voices
// saturate instead of wrapping around.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a list of voices and moves each one through its clip, either summing its samples into an
// output buffer (render) or only counting frames (advance). Both paths apply the same end rule: a
// looping voice wraps to frame 0, any other is marked finished and stays in the list, silent,
// until takeFinished() collects it. An unfinished voice therefore always rests before the end of
// its clip.
void AudioMixer::add(int id, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    std::lock_guard lock(_mutex);
    _voices.push_back(Voice{id, std::move(clip), 0, gain, loop});
}

void AudioMixer::remove(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [id](const Voice& voice) { return voice.id == id; });
}

void AudioMixer::clear() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

// Takes no lock itself: the caller must already hold _mutex, which is not recursive. The pointer
// goes into _voices, so it is good only until the lock is released or the vector changes. If an id
// was added twice, the first voice wins, whereas remove() erases both.
AudioMixer::Voice* AudioMixer::find(int id) {
    auto found =
        std::find_if(_voices.begin(), _voices.end(), [id](const Voice& voice) { return voice.id == id; });
    return found == _voices.end() ? nullptr : &*found;
}

const AudioMixer::Voice* AudioMixer::find(int id) const { return const_cast<AudioMixer*>(this)->find(id); }

void AudioMixer::setPaused(int id, bool paused) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = find(id)) voice->paused = paused;
}

void AudioMixer::setGain(int id, float gain) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = find(id)) voice->gain = gain;
}

void AudioMixer::setLoop(int id, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = find(id)) voice->loop = loop;
}

void AudioMixer::setPosition(int id, size_t position) {
    std::lock_guard lock(_mutex);
    Voice* voice = find(id);
    // A finished voice cannot be rewound; it only waits for takeFinished().
    if (!voice || voice->finished) return;
    size_t length = voice->clip->frames();
    voice->position = std::min(position, length);
    if (voice->position == length) {
        if (voice->loop)
            voice->position = 0;
        else
            voice->finished = true;
    }
}

std::optional<AudioMixer::VoiceState> AudioMixer::voice(int id) const {
    std::lock_guard lock(_mutex);
    const Voice* voice = find(id);
    if (!voice) return std::nullopt;
    return VoiceState{voice->position, voice->gain, voice->loop, voice->paused};
}

std::vector<int> AudioMixer::takeFinished() {
    std::lock_guard lock(_mutex);
    std::vector<int> finished;
    for (const Voice& voice : _voices)
        if (voice.finished) finished.push_back(voice.id);
    std::erase_if(_voices, [](const Voice& voice) { return voice.finished; });
    return finished;
}

void AudioMixer::advance(size_t frames) {
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices) {
        if (!isSounding(voice)) continue;
        size_t length = voice.clip->frames();
        if (voice.loop) {
            // Reducing frames first keeps the sum below twice the length. With length 100,
            // position 90 and 250 frames: 90 + 50 = 140, which wraps to 40.
            voice.position = (voice.position + frames % length) % length;
        } else if (frames >= length - voice.position) {
            voice.position = length;
            voice.finished = true;
        } else {
            voice.position += frames;
        }
    }
}

void AudioMixer::render(int16_t* out, size_t frames) {
    std::lock_guard lock(_mutex);
    const size_t sampleCount = frames * kMixChannels;
    _mixBuffer.assign(sampleCount, 0.f);
    for (Voice& voice : _voices) {
        if (!isSounding(voice)) continue;
        const int16_t* clip = voice.clip->samples.data();
        const size_t length = voice.clip->frames();
        size_t done = 0;
        while (done < frames) {
            // Each pass copies up to the end of the clip or of the request. A looping 100-frame
            // clip at 90, asked for 64 frames, gives 10, wraps, then gives 54 and stops at
            // position 54.
            size_t count = std::min(frames - done, length - voice.position);
            const int16_t* from = clip + voice.position * kMixChannels;
            float* to = _mixBuffer.data() + done * kMixChannels;
            for (size_t i = 0; i < count * kMixChannels; ++i) to[i] += from[i] * voice.gain;
            voice.position += count;
            done += count;
            if (voice.position < length) break;
            if (!voice.loop) {
                voice.finished = true;
                break;
            }
            voice.position = 0;
        }
    }
    // Clamping must come before the cast: 30000 + 10000 becomes 32767.
    for (size_t i = 0; i < sampleCount; ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(_mixBuffer[i], -32768.f, 32767.f)));
}

}  // namespace engine
