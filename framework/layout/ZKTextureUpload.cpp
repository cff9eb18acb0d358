// ZKTextureUpload.cpp — reserves the texture with the first band, then fills it band by band,
// timing each band to judge whether the next one still fits.
#include "framework/layout/ZKTextureUpload.h"

#include <algorithm>
#include <cstddef>

namespace {

// About 0.1 ms of the software renderer's upload: small enough to fill a frame's budget closely.
constexpr std::size_t kBandBytes = 256 * 1024;
constexpr auto kFirstBandCost = std::chrono::microseconds(100);

}  // namespace

ZKTextureUpload::ZKTextureUpload(engine::RefPtr<engine::Image> image)
    : _image(std::move(image)),
      _bandRows(std::max(1, int(kBandBytes / (std::size_t(_image->getWidth()) * 4)))),
      _bandCost(kFirstBandCost) {}

bool ZKTextureUpload::continueUntil(Clock::time_point deadline) {
    const int height = _image->getHeight();
    const int width = _image->getWidth();
    bool first = true;
    while (!_refused && _nextRow < height && (first || Clock::now() + _bandCost <= deadline)) {
        first = false;
        const Clock::time_point start = Clock::now();
        if (!_texture) {
            engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
            texture->release();
            if (!texture->initWithSize(engine::Texture2D::PixelFormat::RGBA8888, width, height,
                                       _image->hasPremultipliedAlpha())) {
                _refused = true;  // logged by the texture
                break;
            }
            _texture = std::move(texture);
        }
        const int rows = std::min(_bandRows, height - _nextRow);
        const std::uint8_t* band = _image->getData() + std::size_t(_nextRow) * width * 4;
        _texture->updateWithData(band, 0, _nextRow, width, rows);
        _nextRow += rows;
        _bandCost = Clock::now() - start;
    }
    if (_refused) _texture = nullptr;
    return _refused || _nextRow >= height;
}
