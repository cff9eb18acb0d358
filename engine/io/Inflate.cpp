// Inflate.cpp — zlib's inflate in fixed steps, stopping as soon as the output passes the cap.
#include "engine/io/Inflate.h"

#include "engine/platform/Log.h"

#include <zlib.h>

#include <limits>

namespace engine {
namespace {

constexpr std::size_t kStep = 64 * 1024;
// windowBits 15 with 32 added: accept either a zlib or a gzip header.
constexpr int kAutoDetectHeader = 15 + 32;

}  // namespace

std::optional<std::vector<uint8_t>> inflateBytes(const uint8_t* data, std::size_t size, std::size_t maxOutput,
                                                 const char* origin) {
    if (size == 0 || size > std::numeric_limits<uInt>::max()) {
        log("inflate", "%s: %zu compressed bytes cannot be unpacked", origin, size);
        return std::nullopt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectHeader) != Z_OK) {
        log("inflate", "%s: zlib cannot start", origin);
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data);  // zlib's API is not const; it never writes the input
    stream.avail_in = static_cast<uInt>(size);

    std::vector<uint8_t> output;
    int status = Z_OK;
    while (status == Z_OK) {
        std::size_t used = output.size();
        // One byte beyond the cap tells "exactly the cap" from "more than the cap".
        std::size_t room = maxOutput - used >= kStep ? kStep : maxOutput - used + 1;
        output.resize(used + room);
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        output.resize(used + room - stream.avail_out);
        if (output.size() > maxOutput) {
            inflateEnd(&stream);
            log("inflate", "%s: unpacks to more than %zu bytes; refused", origin, maxOutput);
            return std::nullopt;
        }
        // Input used up without the end of the stream: truncated.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
        if (status == Z_BUF_ERROR) status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        log("inflate", "%s: damaged or truncated compressed data", origin);
        return std::nullopt;
    }
    return output;
}

}  // namespace engine
