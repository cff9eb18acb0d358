// PngReader.cpp — libpng's reading side. libpng reports errors by longjmp, so each function that
// sets the jump point keeps only trivially destructible locals, and the libpng state and buffers
// belong to the reader: a jump out of a malformed file leaks nothing and skips no destructor.
#include "engine/textures/PngReader.h"

#include "engine/textures/PngErrorHandler.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace engine {
namespace {

struct MemoryReader {
    const uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "file is truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// colour × alpha / 255, rounded, for red and blue at once in the two 16-bit halves of a word and
// for green beside them: v = c × a + 128 gives (v + v / 256) / 256, exactly the rounded quotient.
// No branch, so rows of mixed opaque and clear pixels cost the same as others.
void premultiplyColours(uint8_t* pixels, std::size_t bytes) {
    static_assert(std::endian::native == std::endian::little, "the word's low byte is red");
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, pixels + i, 4);  // bytes R, G, B, A
        const uint32_t alpha = pixel >> 24;
        uint32_t redBlue = (pixel & 0x00FF00FFu) * alpha + 0x00800080u;
        redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t green = ((pixel >> 8) & 0xFFu) * alpha + 0x80u;
        green = ((green + (green >> 8)) >> 8) & 0xFFu;
        pixel = redBlue | green << 8 | alpha << 24;
        std::memcpy(pixels + i, &pixel, 4);
    }
}

// Runs on each row as libpng finishes it, while the row is still in the cache.
void premultiplyRow(png_structp, png_row_infop row, png_bytep pixels) {
    premultiplyColours(pixels, row->rowbytes);
}

// Reads the header and sets the transformations that turn any PNG into RGBA8 (premultiplied when
// asked).
bool readHeader(png_structp png, png_infop info, std::size_t fileSize, bool premultiply, png_uint_32& width,
                png_uint_32& height, int& interlace) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, PngReader::kMaxSide, PngReader::kMaxSide);
    // Each chunk's CRC already rejects damaged data; zlib's second checksum over every byte adds
    // nothing but time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // Deflate packs at most about 1032 bytes into one: a file too short for its claimed size is
    // refused before memory is reserved for it. (Interlacing only adds bytes.)
    double packedBytes = (double(width) * png_get_channels(png, info) * bitDepth / 8 + 1) * height;
    if (packedBytes > 1040.0 * double(fileSize) + 4096) png_error(png, "file too short for its picture size");

    // Palette, grey below 8 bits and tRNS become 8-bit RGB(A); 16-bit channels drop to 8.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    if (premultiply) png_set_read_user_transform_fn(png, premultiplyRow);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");
    return true;
}

bool readPngRows(png_structp png, png_bytepp rows, png_uint_32 count, bool interlaced, bool last) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (interlaced)
        png_read_image(png, rows);
    else
        png_read_rows(png, rows, nullptr, count);
    if (last) png_read_end(png, nullptr);
    return true;
}

}  // namespace

struct PngReader::State {
    ~State() { png_destroy_read_struct(&png, &info, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader reader{};
    PngError error;
    png_uint_32 width = 0, height = 0;
    int interlace = PNG_INTERLACE_NONE;
    bool premultiply = false;
    png_uint_32 nextRow = 0;
    bool failed = false;
    std::vector<png_bytep> rows;
};

std::size_t PngReader::getPixelCount(const uint8_t* data, std::size_t size) {
    // The signature, then the IHDR chunk: length, type, width and height, big-endian.
    constexpr std::size_t kWidthAt = 16, kHeaderEnd = 24;
    if (!data || size < kHeaderEnd || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return 0;
    auto bigEndian = [data](std::size_t at) {
        return std::size_t(data[at]) << 24 | std::size_t(data[at + 1]) << 16 | std::size_t(data[at + 2]) << 8 |
               std::size_t(data[at + 3]);
    };
    return bigEndian(kWidthAt) * bigEndian(kWidthAt + 4);
}

PngReader::PngReader() : _state(std::make_unique<State>()) {}
PngReader::~PngReader() = default;

bool PngReader::open(const uint8_t* data, std::size_t size, bool premultiply) {
    _state = std::make_unique<State>();
    State& state = *_state;
    state.failed = true;
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        std::snprintf(state.error.message, sizeof state.error.message, "not a PNG file");
        return false;
    }
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, onPngError, onPngWarning);
    if (!state.png || !(state.info = png_create_info_struct(state.png))) {
        std::snprintf(state.error.message, sizeof state.error.message, "out of memory");
        return false;
    }
    state.reader = {data, size, 0};
    state.premultiply = premultiply;
    png_set_read_fn(state.png, &state.reader, readFromMemory);
    if (!readHeader(state.png, state.info, size, premultiply, state.width, state.height, state.interlace))
        return false;
    state.failed = false;
    return true;
}

int PngReader::getWidth() const { return int(_state->width); }
int PngReader::getHeight() const { return int(_state->height); }
bool PngReader::isInterlaced() const { return _state->interlace != PNG_INTERLACE_NONE; }
const char* PngReader::getError() const { return _state->error.message; }

bool PngReader::readRows(uint8_t* out, int count) {
    State& state = *_state;
    const png_uint_32 left = state.height - state.nextRow;
    if (state.failed || !state.png || count <= 0 || png_uint_32(count) > left ||
        (isInterlaced() && png_uint_32(count) != state.height)) {
        if (!state.failed)
            std::snprintf(state.error.message, sizeof state.error.message, "%d rows asked, %u left", count, left);
        state.failed = true;
        return false;
    }
    try {
        state.rows.resize(std::size_t(count));
    } catch (const std::bad_alloc&) {
        std::snprintf(state.error.message, sizeof state.error.message, "out of memory");
        state.failed = true;
        return false;
    }
    const std::size_t rowBytes = std::size_t(state.width) * 4;
    for (int y = 0; y < count; ++y) state.rows[std::size_t(y)] = out + std::size_t(y) * rowBytes;
    const bool last = png_uint_32(count) == left;
    if (!readPngRows(state.png, state.rows.data(), png_uint_32(count), isInterlaced(), last)) {
        state.failed = true;
        return false;
    }
    state.nextRow += png_uint_32(count);
    return true;
}

}  // namespace engine
