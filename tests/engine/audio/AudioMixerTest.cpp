// AudioMixerTest.cpp — what the sound card hears: voices summed with their gains, saturated
// rather than wrapped, looped without a gap, silent when paused, finished after their last frame.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A clip whose every sample is `value`.
std::shared_ptr<const AudioClip> constantClip(int16_t value, size_t frames) {
    std::vector<int16_t> samples(frames, value);
    return makeAudioClip(samples, kMixRate, 1);
}

// The buffer starts filled with -1, so a sample the mixer fails to write stands out even where
// silence (0) is expected.
std::vector<int16_t> render(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * kMixChannels, -1);
    mixer.render(out.data(), frames);
    return out;
}

// Each case plays two clips of 20000 under different gains. Half gains give 10000 + 10000 = 20000,
// while full gains give 40000, which must clamp to 32767 because wrapping would turn it negative.
TEST(AudioMixer, SumsVoicesWithTheirGainsAndSaturates) {
    const struct {
        float gainA, gainB;
        int16_t expected;
    } cases[] = {{1, 0, 20000}, {0.5f, 0.5f, 20000}, {0.25f, 0, 5000}, {1, 1, 32767}, {0, 0, 0}};
    for (const auto& c : cases) {
        AudioMixer mixer;
        mixer.add(1, constantClip(20000, 100), c.gainA, false);
        mixer.add(2, constantClip(20000, 100), c.gainB, false);
        for (int16_t sample : render(mixer, 10)) EXPECT_EQ(sample, c.expected) << c.gainA << " " << c.gainB;
    }

    // The lower bound: -30000 twice is -60000, which clamps to -32768.
    AudioMixer negative;
    negative.add(1, constantClip(-30000, 10), 1, false);
    negative.add(2, constantClip(-30000, 10), 1, false);
    EXPECT_EQ(render(negative, 1)[0], -32768);
}

// The one-shot clip ends inside the rendered block. Frames 0 to 3 carry 1000 + 500 = 1500, and
// from frame 4 on only the loop's 1000 remains.
TEST(AudioMixer, LoopsWithoutAGapAndEndsAfterTheLastFrame) {
    AudioMixer mixer;
    mixer.add(1, constantClip(1000, 3), 1, /*loop*/ true);
    mixer.add(2, constantClip(500, 4), 1, /*loop*/ false);
    std::vector<int16_t> out = render(mixer, 10);
    for (size_t frame = 0; frame < 10; ++frame)
        EXPECT_EQ(out[frame * kMixChannels], frame < 4 ? 1500 : 1000) << frame;
    EXPECT_EQ(mixer.takeFinished(), std::vector<int>{2});
    EXPECT_EQ(mixer.voice(1)->position, 1u);  // 10 frames of a 3-frame loop
    EXPECT_FALSE(mixer.voice(2).has_value());
}

TEST(AudioMixer, PausedVoicesAreSilentAndStayPut) {
    AudioMixer mixer;
    mixer.add(1, constantClip(1000, 100), 1, false);
    mixer.setPaused(1, true);
    for (int16_t sample : render(mixer, 20)) EXPECT_EQ(sample, 0);
    // Moving time on without rendering must respect the pause too, so the position stays at 0.
    mixer.advance(50);
    EXPECT_EQ(mixer.voice(1)->position, 0u);
    mixer.setPaused(1, false);
    mixer.advance(50);
    EXPECT_EQ(mixer.voice(1)->position, 50u);
    EXPECT_TRUE(mixer.takeFinished().empty());
    // The voice stood at 50 of its 100 frames, so this second step of 50 lands exactly on the end
    // and reports it finished.
    mixer.advance(50);
    EXPECT_EQ(mixer.takeFinished(), std::vector<int>{1});
}

TEST(AudioMixer, MonoIsDoubledAndOtherRatesKeepTheirLength) {
    std::vector<int16_t> stereo = {100, -100, 200, -200};
    auto clip = makeAudioClip(stereo, kMixRate, 2);
    EXPECT_EQ(clip->samples, stereo);

    // Four frames at half the mix rate become eight. Output frame 1 falls at source position 0.5,
    // so it is (0 + 1000) / 2 = 500, stored at interleaved indices 2 and 3.
    std::vector<int16_t> ramp = {0, 1000, 2000, 3000};
    auto doubled = makeAudioClip(ramp, kMixRate / 2, 1);
    ASSERT_EQ(doubled->frames(), 8u);
    EXPECT_EQ(doubled->samples[2], 500);  // halfway between the first two, on both channels
    EXPECT_EQ(doubled->samples[3], 500);

    // Input without samples and a source rate of 1 both yield no clip, so callers have to check
    // for null.
    EXPECT_EQ(makeAudioClip({}, kMixRate, 1), nullptr);
    EXPECT_EQ(makeAudioClip(ramp, 1, 1), nullptr);
}

}  // namespace
}  // namespace engine
