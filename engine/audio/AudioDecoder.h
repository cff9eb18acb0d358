// AudioDecoder.h — turns the bytes of a sound file into a clip: WAV (16-bit PCM) by its RIFF
// signature, everything else through mpg123. Called by the audio engine when it fills its clip cache.
// Failures are logged with `origin` (the file name) and give null.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

std::shared_ptr<const AudioClip> decodeAudio(std::span<const uint8_t> bytes, const std::string& origin);
std::shared_ptr<const AudioClip> decodeWav(std::span<const uint8_t> bytes, const std::string& origin);
std::shared_ptr<const AudioClip> decodeMp3(std::span<const uint8_t> bytes, const std::string& origin);

}  // namespace engine
