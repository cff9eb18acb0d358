// AudioClip.cpp — converts decoded PCM to the mixing format. Linear resampling is enough for the
// game's chimes and voice lines, which come at 22.05, 44.1 or 48 kHz.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const AudioClip> makeAudioClip(std::span<const int16_t> samples, int rate, int channels) {
    if (rate < kMinSourceRate || rate > kMaxSourceRate || channels <= 0) return nullptr;
    const size_t sourceFrames = samples.size() / static_cast<size_t>(channels);
    if (sourceFrames == 0) return nullptr;

    auto sourceSample = [&](size_t frame, int channel) {
        return static_cast<float>(samples[frame * channels + std::min(channel, channels - 1)]);
    };

    // Keeps the duration: n source frames at `rate` become round(n * kMixRate / rate) frames. At the
    // mixing rate the weights are all 0 and the samples are copied exactly.
    const double step = static_cast<double>(rate) / kMixRate;
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::llround(sourceFrames / step)));
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(frames * kMixChannels);
    for (size_t frame = 0; frame < frames; ++frame) {
        double position = frame * step;
        size_t before = std::min(static_cast<size_t>(position), sourceFrames - 1);
        size_t after = std::min(before + 1, sourceFrames - 1);
        float weight = static_cast<float>(position - static_cast<double>(before));
        for (int channel = 0; channel < kMixChannels; ++channel) {
            float value =
                sourceSample(before, channel) * (1 - weight) + sourceSample(after, channel) * weight;
            clip->samples[frame * kMixChannels + channel] = static_cast<int16_t>(std::lround(value));
        }
    }
    return clip;
}

}  // namespace engine
