// Mp3Decoder.cpp — decodes a whole MPEG audio file from memory through mpg123 (gapless, so a
// LAME-encoded clip keeps its exact length). A file where mpg123 finds no frame is refused; a
// stream that breaks off midway keeps what decoded before the break.
#include "engine/audio/AudioDecoder.h"

#include "engine/platform/Log.h"

#include <mpg123.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Turns the bytes of an MPEG file into one clip by letting mpg123 pull them through read and seek
// callbacks over a MemoryStream. decodeMp3() sets up the handle, opens the stream, then reads
// block after block into one growing sample vector until the stream ends, fails or changes format.
// The samples then go to makeAudioClip() with the rate and channel count the stream reported.
// Failures are logged with the origin and give null.
constexpr const char* kTag = "AudioEngine";

// mpg123 reads through these from the bytes in memory.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

ssize_t readStream(void* handle, void* buffer, size_t count) {
    auto* stream = static_cast<MemoryStream*>(handle);
    // position never passes the size, so the subtraction cannot wrap. At the end taken is 0, which
    // tells mpg123 that the input is over.
    size_t taken = std::min(count, stream->bytes.size() - stream->position);
    if (taken) std::memcpy(buffer, stream->bytes.data() + stream->position, taken);
    stream->position += taken;
    return static_cast<ssize_t>(taken);
}

off_t seekStream(void* handle, off_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(handle);
    off_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<off_t>(stream->position)
                                      : static_cast<off_t>(stream->bytes.size());
    off_t target = base + offset;
    // A target equal to the size is allowed, as seeking to the end is how a reader learns the
    // length. A refused seek leaves position as it was.
    if (target < 0 || target > static_cast<off_t>(stream->bytes.size())) return -1;
    stream->position = static_cast<size_t>(target);
    return target;
}

// Lets unique_ptr close and free the handle on each early return below.
struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

}  // namespace

std::shared_ptr<const AudioClip> decodeMp3(std::span<const uint8_t> bytes, const std::string& origin) {
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        log(kTag, "%s: mpg123 cannot start (%s); not played", origin.c_str(), mpg123_plain_strerror(error));
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Any rate, mono or stereo, always 16-bit: resampling to the mixing rate is ours.
    mpg123_format_none(handle.get());
    // The accepted list is now empty, so each rate the library supports is entered again. Allowing
    // only signed 16-bit output is what lets the read loop copy bytes straight into int16_t.
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    MemoryStream stream{bytes};
    // The cleanup callback is null because the stream lives on this stack frame and owns nothing.
    mpg123_replace_reader_handle(handle.get(), readStream, seekStream, nullptr);
    if (mpg123_open_handle(handle.get(), &stream) != MPG123_OK) {
        log(kTag, "%s: mpg123 cannot open it (%s); not played", origin.c_str(),
            mpg123_strerror(handle.get()));
        return nullptr;
    }

    std::vector<int16_t> samples;
    long rate = 0;
    int channels = 0;
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        int status = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        if (status == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
            // channels is still 0 at the first format report, which is simply adopted. A later
            // report matters only if it differs, since one clip has a single rate and channel
            // count; a repeat of the same format reads on.
            if (channels != 0 && (newRate != rate || newChannels != channels)) {
                log(kTag, "%s: the stream changes format midway; playing the first part", origin.c_str());
                break;
            }
            rate = newRate;
            channels = newChannels;
        }
        // Copying comes before the status checks, so samples delivered along with a final or
        // failing status are kept. A full buffer of 16384 bytes adds 8192 samples.
        if (size_t count = done / sizeof(int16_t)) {
            size_t start = samples.size();
            samples.resize(start + count);
            std::memcpy(samples.data() + start, buffer, count * sizeof(int16_t));
        }
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            if (samples.empty()) {
                log(kTag, "%s: not an MPEG audio file (%s); not played", origin.c_str(),
                    mpg123_strerror(handle.get()));
                return nullptr;
            }
            log(kTag, "%s: decoding stopped early (%s); playing what decoded", origin.c_str(),
                mpg123_strerror(handle.get()));
            break;
        }
    }
    // A stream can also end normally without having produced a sample.
    if (samples.empty() || channels == 0) {
        log(kTag, "%s: no MPEG audio frame found; not played", origin.c_str());
        return nullptr;
    }
    auto clip = makeAudioClip(samples, static_cast<int>(rate), channels);
    if (!clip) log(kTag, "%s: MPEG audio at %ld Hz cannot play; not played", origin.c_str(), rate);
    return clip;
}

}  // namespace engine
