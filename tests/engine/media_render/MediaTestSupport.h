// Small pictures and pixel look-ups shared by the clipping, render-texture and effect tests.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <functional>
#include <vector>

namespace test {

// A premultiplied texture whose pixel (x, y) (y counted from the top row) is `pixel(x, y)`;
// autoreleased.
inline engine::Texture2D* makeTexture(int width, int height,
                                      const std::function<engine::Color4B(int, int)>& pixel) {
    std::vector<engine::Color4B> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height, true);
    texture->autorelease();
    return texture;
}

inline engine::Texture2D* solid(engine::Color4B color, int width, int height) {
    return makeTexture(width, height, [color](int, int) { return color; });
}

// Pixel (x, y) of an image, y counted from the top row.
inline engine::Color4B pixelOf(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (std::size_t(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace test
