// PngReader.h — decodes a PNG held in memory to RGBA8 rows (colour premultiplied by alpha when
// asked), a few rows at a time, so that a loader can hand each band to GL while it is still in
// the cache instead of holding the whole picture. Any colour type and bit depth; an interlaced
// picture comes whole, in one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class PngReader {
public:
    // Larger pictures are refused before any memory is reserved for them.
    static constexpr int kMaxSide = 16384;

    // Width × height as the header gives them, without decoding; 0 for bytes that are no PNG.
    static std::size_t getPixelCount(const uint8_t* data, std::size_t size);

    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header of the PNG in `data`, which must outlive the reader. False when the bytes
    // are no PNG or are damaged; getError() says why.
    bool open(const uint8_t* data, std::size_t size, bool premultiply);
    int getWidth() const;
    int getHeight() const;
    bool isInterlaced() const;
    // Decodes the next `count` rows, top row first, into `out` (count × width × 4 bytes); an
    // interlaced picture takes every row in one call. False (getError()) when the data is damaged
    // or fewer rows are left; the reader reads nothing more after a failure.
    bool readRows(uint8_t* out, int count);
    const char* getError() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
