// Image.cpp — whole pictures: decoding through the PNG reader, and encoding through libpng, which
// reports errors by longjmp: the function that sets the jump point keeps only trivially
// destructible locals, and the libpng state and buffers belong to its caller.
#include "engine/textures/Image.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/PngErrorHandler.h"
#include "engine/textures/PngReader.h"

#include <png.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <new>

namespace engine {
namespace {

constexpr const char* kTag = "Image";

// Atomic, so one thread may set it while another reads it; a decode gets the value as an argument
// and does not notice a later flip.
std::atomic<bool> s_premultiplyPNG{true};


// libpng's write callback: appends each piece of output to the vector that encodePng registers as
// the io pointer. A C++ exception must not unwind through libpng's C frames, so a failed
// allocation is turned into png_error, which jumps back to writeRows.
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

// A vector has nothing to flush, but a null callback would make libpng fall back on its own flush,
// which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

// Owns libpng's state from outside the function that setjmps, so a jump never skips it.
struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Also runs when creation stopped halfway: libpng accepts a null png or info here.
    ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

bool writeRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    // Must precede the other libpng calls, since an error in them returns here a second time with
    // a nonzero value; onPngError has by then stored the message in the caller's PngError.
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
    // libpng keeps only a pointer to this table, so it must outlive writeRows.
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

// Decodes into a local buffer and moves it into the image only after all rows are read, so a
// failed decode leaves the old pixels, size and alpha flag together.
bool Image::decode(const uint8_t* data, std::size_t size, bool premultiply, const char* source) {
    PngReader reader;
    PixelBuffer pixels;
    bool decoded = reader.open(data, size, premultiply);
    if (decoded) {
        try {
            pixels.resize(std::size_t(reader.getWidth()) * std::size_t(reader.getHeight()) * 4);
        } catch (const std::bad_alloc&) {
            log(kTag, "cannot decode %s: no memory for %d x %d pixels", source, reader.getWidth(), reader.getHeight());
            return false;
        }
        // All rows go in one call, which the reader demands for interlaced files.
        decoded = reader.readRows(pixels.data(), reader.getHeight());
    }
    if (!decoded) {
        log(kTag, "cannot decode %s: %s", source, reader.getError());
        return false;
    }
    _pixels = std::move(pixels);
    _width = reader.getWidth();
    _height = reader.getHeight();
    _premultipliedAlpha = premultiply;
    return true;
}

// `pixels` must hold width * height * 4 bytes without row padding, 24 for a 3 x 2 picture, and
// must not point into this image's own buffer, which the assignment overwrites.
bool Image::initWithRawData(const uint8_t* pixels, int width, int height, bool premultipliedAlpha) {
    if (!pixels || width <= 0 || height <= 0 || width > PngReader::kMaxSide || height > PngReader::kMaxSide) {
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
        // A failed write can leave the first part of a PNG in `out`; clearing it keeps an empty
        // result as the sign of failure that saveToFile tests.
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
