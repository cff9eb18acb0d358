// WavDecoder.cpp — reads RIFF/WAVE files holding 16-bit PCM (plain or extensible format), the
// form our tools write. Every size in the header is checked against the bytes actually present.
#include "engine/audio/AudioDecoder.h"

#include "engine/platform/Log.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "AudioEngine";
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t read32(const uint8_t* p) { return read16(p) | static_cast<uint32_t>(read16(p + 2)) << 16; }

}  // namespace

std::shared_ptr<const AudioClip> decodeWav(std::span<const uint8_t> bytes, const std::string& origin) {
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::span<const uint8_t> data;

    size_t offset = 12;  // past "RIFF", its size and "WAVE"
    while (offset + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + offset;
        size_t available = bytes.size() - offset - 8;
        // A size past the end (a truncated file, or a writer that never filled it in) keeps what is there.
        size_t size = std::min<size_t>(read32(header + 4), available);
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            format = read16(body);
            channels = read16(body + 2);
            rate = read32(body + 4);
            bits = read16(body + 14);
            if (format == kFormatExtensible && size >= 26) format = read16(body + 24);  // sub-format GUID
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            data = {body, size};
        }
        offset += 8 + size + (size & 1);  // chunks are padded to an even length
    }

    if (!haveFormat || data.data() == nullptr) {
        log(kTag, "%s: WAV file without format or data chunk; not played", origin.c_str());
        return nullptr;
    }
    if (format != kFormatPcm || bits != 16 || channels == 0) {
        log(kTag, "%s: WAV format %u with %u bits and %u channels; only 16-bit PCM plays", origin.c_str(),
            format, bits, channels);
        return nullptr;
    }
    std::vector<int16_t> samples(data.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(read16(data.data() + 2 * i));
    auto clip = makeAudioClip(samples, static_cast<int>(std::min<uint32_t>(rate, 1u << 30)), channels);
    if (!clip) log(kTag, "%s: WAV file with no frames or a rate of %u Hz; not played", origin.c_str(), rate);
    return clip;
}

}  // namespace engine
