// Image.h — a decoded picture in memory: RGBA8 rows, top row first. Decodes PNG (any colour type
// and bit depth) from a file or from memory and encodes back to PNG. Used by the texture cache,
// by pixel overwrites of atlas regions and by screen capture.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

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

    // Decodes with an explicit choice instead of the process-wide switch (the texture cache's
    // worker uses it so that a later flip of the switch does not reach a queued load).
    bool initWithImageFile(const std::string& path, bool premultiply);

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

    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    bool _premultipliedAlpha = false;
};

}  // namespace engine
