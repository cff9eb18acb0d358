// Image.cpp — PNG decoding and encoding through libpng. libpng reports errors by longjmp, so each
// function that sets the jump point keeps only trivially destructible locals, and the libpng state
// and buffers belong to its caller: a jump out of a malformed file leaks nothing and skips no
// destructor.
#include "engine/textures/Image.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"

#include <png.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {
namespace {

constexpr const char* kTag = "Image";
// Larger pictures are refused before any memory is reserved for them.
constexpr png_uint_32 kMaxSide = 16384;

std::atomic<bool> s_premultiplyPNG{true};

// Where libpng's error handler leaves its message before jumping back.
struct PngError {
    char message[160] = "unknown error";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles, extra chunks) do not stop a decode.
void onPngWarning(png_structp, png_const_charp) {}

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

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) png_error(png, "out of memory");  // outside the handler: no exception is live
}

void flushNothing(png_structp) {}

// Own libpng's state from outside the functions that setjmp, so a jump never skips them.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadState() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

void premultiplyColours(uint8_t* pixels, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 4) {
        unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * alpha + 127) / 255);
    }
}

// Runs on each row as libpng finishes it, while the row is still in the cache.
void premultiplyRow(png_structp, png_row_infop row, png_bytep pixels) {
    premultiplyColours(pixels, row->rowbytes);
}

// Reads the header and sets the transformations that turn any PNG into RGBA8 (premultiplied when
// asked).
bool readHeader(png_structp png, png_infop info, std::size_t fileSize, bool premultiply, png_uint_32& width,
                png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Each chunk's CRC already rejects damaged data; zlib's second checksum over every byte adds
    // nothing but time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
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

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Decodes any PNG to RGBA8 rows, top row first.
bool decodePng(const uint8_t* data, std::size_t size, bool premultiply, PixelBuffer& pixels,
               png_uint_32& width, png_uint_32& height, PngError& error) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        std::snprintf(error.message, sizeof error.message, "not a PNG file");
        return false;
    }
    PngReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (!state.png || !(state.info = png_create_info_struct(state.png))) {
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(state.png, &reader, readFromMemory);
    if (!readHeader(state.png, state.info, size, premultiply, width, height)) return false;

    std::vector<png_bytep> rows;
    try {
        pixels.resize(std::size_t(width) * height * 4);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        std::snprintf(error.message, sizeof error.message, "no memory for %u x %u pixels", width, height);
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + std::size_t(y) * width * 4;
    return readRows(state.png, rows.data());
}

bool writeRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

bool encodePng(const uint8_t* pixels, png_uint_32 width, png_uint_32 height, std::vector<uint8_t>& out,
               PngError& error) {
    PngWriteState state;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (!state.png || !(state.info = png_create_info_struct(state.png))) {
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    png_set_write_fn(state.png, &out, writeToVector, flushNothing);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels) + std::size_t(y) * width * 4;  // libpng only reads them
    return writeRows(state.png, state.info, width, height, rows.data());
}

}  // namespace

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { s_premultiplyPNG = enabled; }
bool Image::isPNGPremultipliedAlphaEnabled() { return s_premultiplyPNG; }

bool Image::initWithImageFile(const std::string& path) {
    return initWithImageFile(path, isPNGPremultipliedAlphaEnabled());
}

bool Image::initWithImageFile(const std::string& path, bool premultiply) {
    std::string contents;
    if (!FileUtils::getInstance()->readFile(path, contents)) return false;  // logged there
    return decode(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(), premultiply,
                  path.c_str());
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size) {
    return decode(data, size, isPNGPremultipliedAlphaEnabled(), "PNG data");
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size, bool premultiply, const std::string& source) {
    return decode(data, size, premultiply, source.c_str());
}

std::size_t Image::getPNGPixelCount(const uint8_t* data, std::size_t size) {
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

bool Image::decode(const uint8_t* data, std::size_t size, bool premultiply, const char* source) {
    PixelBuffer pixels;
    png_uint_32 width = 0, height = 0;
    PngError error;
    if (!data || !decodePng(data, size, premultiply, pixels, width, height, error)) {
        log(kTag, "cannot decode %s: %s", source, data ? error.message : "no data");
        return false;
    }
    _pixels = std::move(pixels);
    _width = int(width);
    _height = int(height);
    _premultipliedAlpha = premultiply;
    return true;
}

bool Image::initWithRawData(const uint8_t* pixels, int width, int height, bool premultipliedAlpha) {
    if (!pixels || width <= 0 || height <= 0 || unsigned(width) > kMaxSide || unsigned(height) > kMaxSide) {
        log(kTag, "initWithRawData: refusing a %d x %d picture", width, height);
        return false;
    }
    _pixels.assign(pixels, pixels + std::size_t(width) * height * 4);
    _width = width;
    _height = height;
    _premultipliedAlpha = premultipliedAlpha;
    return true;
}

std::vector<uint8_t> Image::encodePNG() const {
    std::vector<uint8_t> out;
    if (isEmpty()) {
        log(kTag, "encodePNG: the image is empty");
        return out;
    }
    PngError error;
    if (!encodePng(_pixels.data(), png_uint_32(_width), png_uint_32(_height), out, error)) {
        log(kTag, "encodePNG: %s", error.message);
        out.clear();
    }
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    std::vector<uint8_t> png = encodePNG();
    if (png.empty()) return false;
    return FileUtils::getInstance()->writeDataToFile(png, path);  // atomic; logs its own failures
}

}  // namespace engine
