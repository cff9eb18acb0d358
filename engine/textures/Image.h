// Image.h — a decoded picture in memory: RGBA8 rows, top row first. Decodes PNG (any colour type
// and bit depth) from a file or from memory and encodes back to PNG. Used by the texture cache,
// by pixel overwrites of atlas regions and by screen capture.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Leaves new elements unset: a decode writes every pixel, and zeroing megabytes first would be a
// pass over memory of its own.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
using PixelBuffer = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

class Image : public Ref {
public:
    Image() = default;

    // Decodes a PNG file. The name goes through the file utilities' search paths. False (logged)
    // when the file is missing or is not a readable PNG; the image then keeps what it held.
    bool initWithImageFile(const std::string& path);
    // Decodes a PNG held in memory; the bytes are not kept.
    bool initWithImageData(const uint8_t* data, std::size_t size);
    // Takes a copy of width × height RGBA8 pixels, top row first.
    bool initWithRawData(const uint8_t* pixels, int width, int height, bool premultipliedAlpha);

    // Whether PNG decoding premultiplies colour by alpha (default true). Process-wide: a caller
    // that wants straight alpha switches it off for one load and back on afterwards. The texture
    // cache reads it when a load is requested, so a switch around an asynchronous request holds.
    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

    // Decode with an explicit choice instead of the process-wide switch (the loading threads use
    // them so that a later flip of the switch does not reach a queued load). `source` names the
    // bytes in the log.
    bool initWithImageFile(const std::string& path, bool premultiply);
    bool initWithImageData(const uint8_t* data, std::size_t size, bool premultiply, const std::string& source);

    // Encodes the pixels as they are (premultiplied pixels stay premultiplied) to an RGBA8 PNG.
    // Empty on failure (logged).
    std::vector<uint8_t> encodePNG() const;
    // Writes a PNG (whatever the extension) through a temporary file renamed into place, so a crash
    // never leaves a torn picture at `path`. False (logged) when it cannot be written; an older
    // file then stays intact.
    bool saveToFile(const std::string& path) const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // width × height × 4 bytes; writable so that callers can unblend or patch pixels in place.
    uint8_t* getData() { return _pixels.data(); }
    const uint8_t* getData() const { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    bool isEmpty() const { return _pixels.empty(); }

private:
    // Logs failures naming `source` (a path, or what the bytes are).
    bool decode(const uint8_t* data, std::size_t size, bool premultiply, const char* source);

    PixelBuffer _pixels;
    int _width = 0;
    int _height = 0;
    bool _premultipliedAlpha = false;
};

}  // namespace engine
