// PngTextureLoad.cpp — bands of about 256 KB, small enough to stay in a core's cache between their
// decode and their upload; an interlaced picture is one band, as it is complete only after its
// last pass.
#include "engine/textures/PngTextureLoad.h"

#include "engine/platform/Log.h"
#include "engine/textures/Image.h"
#include "engine/textures/PngReader.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kBandBytes = 256 * 1024;

RefPtr<Texture2D> refuse(const std::string& source, const char* why) {
    log("PngTextureLoad", "cannot decode %s: %s", source.c_str(), why);
    return nullptr;
}

}  // namespace

RefPtr<Texture2D> loadPngTexture(const uint8_t* data, std::size_t size, bool premultiply, const std::string& source) {
    PngReader reader;
    if (!reader.open(data, size, premultiply)) return refuse(source, reader.getError());
    const int width = reader.getWidth(), height = reader.getHeight();
    const std::size_t rowBytes = std::size_t(width) * 4;
    const int bandRows = reader.isInterlaced() ? height : std::max(1, int(kBandBytes / rowBytes));
    PixelBuffer band;
    try {
        band.resize(std::size_t(bandRows) * rowBytes);
    } catch (const std::bad_alloc&) {
        return refuse(source, "no memory for a band of rows");
    }
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    if (!texture->initWithSize(Texture2D::PixelFormat::RGBA8888, width, height, premultiply)) return nullptr;  // logged
    for (int row = 0; row < height; row += bandRows) {
        const int rows = std::min(bandRows, height - row);
        if (!reader.readRows(band.data(), rows)) return refuse(source, reader.getError());
        texture->updateWithData(band.data(), 0, row, width, rows);
    }
    return texture;
}

}  // namespace engine
