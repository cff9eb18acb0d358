// MediaFiles.h — what the particle, sprite-sheet and tiled-map suites share: a temporary folder
// of small files (text and pictures), zlib/gzip and base64 packing to build embedded data, and a
// capture of the log lines a test provokes.
#pragma once

#include "engine/math/Color.h"
#include "tests/support/LogLines.h"
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"

#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Builds the input files and packed bytes that tests feed to the loaders. TempFolder owns one
// directory for its lifetime, writing text and PNG pictures into it and deleting everything when
// it goes. compress and base64 are meant to be chained, picture bytes first compressed and then
// turned into text, to form the data embedded in an emitter or map file.
class TempFolder {
public:
    // The process id in the name keeps test programs running at the same time out of each other's
    // folders.
    explicit TempFolder(const std::string& tag)
        : _path(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(getpid()))) {
        // Process ids are reused, so files left by an earlier run that ended early could otherwise
        // turn up here.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    // A copy would delete the directory in its destructor while the other object was still using
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Only joins the names and creates nothing, so it also serves for files meant to be missing.
    std::string path(const std::string& name) const { return (_path / name).string(); }
    std::string write(const std::string& name, const std::string& contents) const {
        std::filesystem::create_directories((_path / name).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the contents are
        // on file before the path is returned.
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }
    // A straight-alpha PNG whose pixel (x, y), rows from the top, is `colour(x, y)`.
    std::string writePicture(const std::string& name, int width, int height,
                             const std::function<engine::Color4B(int, int)>& colour) const {
        std::filesystem::create_directories((_path / name).parent_path());
        std::vector<uint8_t> pixels = picturePixels(width, height, colour);
        engine::RefPtr<engine::Image> image(new engine::Image());
        // The RefPtr holds a reference of its own, so the one from new is given up here and the
        // image goes when the function ends.
        image->release();
        image->initWithRawData(pixels.data(), width, height, false);
        image->saveToFile(path(name));
        return path(name);
    }

    // Four bytes per pixel in the order red, green, blue, alpha, row after row from the top with
    // no padding.
    static std::vector<uint8_t> picturePixels(int width, int height,
                                              const std::function<engine::Color4B(int, int)>& colour) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                engine::Color4B c = colour(x, y);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        return pixels;
    }

private:
    std::filesystem::path _path;
};

// zlib (RFC 1950) or gzip (RFC 1952) packing of `bytes`.
inline std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, bool gzip) {
    // Zeroing selects zlib's default allocators.
    z_stream stream{};
    // 15 is the largest window; adding 16 asks zlib for a gzip header and trailer in place of its
    // own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // Large enough for the worst case, so a single deflate call with Z_FINISH can write
    // everything.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes become four digits of six bits each; empty input gives an empty string.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        // n remaining bytes need n + 1 digits and the rest is padding. A lone byte 77 gives the
        // indices 77 >> 2 = 19 and (77 & 3) << 4 = 16, which reads "TQ==".
        std::size_t digitsUsed = std::min<std::size_t>(3, bytes.size() - i) + 1;
        for (std::size_t d = 0; d < 4; ++d)
            text += d < digitsUsed ? digits[(chunk >> (18 - 6 * d)) & 63] : '=';
    }
    return text;
}

}  // namespace test
