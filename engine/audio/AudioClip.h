// AudioClip.h — a decoded sound, held as 16-bit stereo PCM at the mixing rate so that voices can be
// mixed without conversion. Immutable once made; shared by the clip cache and the voices playing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// Every clip and every output runs at this rate; SDL converts for devices that differ.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

struct AudioClip {
    std::vector<int16_t> samples;  // interleaved left, right

    size_t frames() const { return samples.size() / kMixChannels; }
    double duration() const { return static_cast<double>(frames()) / kMixRate; }
};

// Source rates a clip can be made from; a header claiming 1 Hz would otherwise ask for gigabytes.
constexpr int kMinSourceRate = 4000;
constexpr int kMaxSourceRate = 192000;

// Builds a clip from interleaved PCM of any channel count: mono is doubled, channels past the second
// are dropped, other rates are resampled linearly. Null when there is no frame or the rate is
// outside the range above.
std::shared_ptr<const AudioClip> makeAudioClip(std::span<const int16_t> samples, int rate, int channels);

}  // namespace engine
