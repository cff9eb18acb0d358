// AudioDecoder.cpp — picks the decoder by the file's own signature, not by its name.
#include "engine/audio/AudioDecoder.h"

#include <cstring>

namespace engine {

std::shared_ptr<const AudioClip> decodeAudio(std::span<const uint8_t> bytes, const std::string& origin) {
    bool isWav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                 std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    return isWav ? decodeWav(bytes, origin) : decodeMp3(bytes, origin);
}

}  // namespace engine
