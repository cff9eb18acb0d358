// AudioTestSupport.h — small sound files written on the fly, the committed tone fixture, and a
// log capture for the audio suites.
#pragma once

#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine::testing_audio {

// 1.2 s of a 440 Hz sine, mono 44.1 kHz, encoded by LAME with its gapless tag.
inline std::string toneMp3() { return std::string(VELORINE_TEST_DATA) + "/audio/tone-1200ms.mp3"; }

inline std::string tempPath(const std::string& name) { return ::testing::TempDir() + "/" + name; }

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A RIFF/WAVE file of `seconds` of a quiet sine; `bits` other than 16 writes a header only our
// decoder must refuse.
inline std::string writeWav(const std::string& name, int rate, int channels, double seconds, int bits = 16) {
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
        return out;
    };
    int frames = static_cast<int>(std::lround(seconds * rate));
    std::string data;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            data += le(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(frame * 0.05))), 2);
    int blockAlign = channels * bits / 8;
    std::string fmt =
        le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) + le(blockAlign, 2) + le(bits, 2);
    std::string body =
        "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
    std::string path = tempPath(name);
    writeBytes(path, "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body);
    return path;
}

}  // namespace engine::testing_audio
