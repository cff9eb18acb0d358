// Textures.h — small textures made in memory for the rendering tests and benchmarks, and pixel
// look-ups into images. Every texture is autoreleased.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

// Pixel (x, y) is `pixel(x, y)`, y counted from the top row.
inline engine::Texture2D* makeTexture(int width, int height,
                                      const std::function<engine::Color4B(int, int)>& pixel,
                                      bool premultiplied = true) {
    std::vector<engine::Color4B> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height,
                          premultiplied);
    texture->autorelease();
    return texture;
}

inline engine::Texture2D* solidTexture(engine::Color4B color, int width = 8, int height = 8,
                                       bool premultiplied = true) {
    return makeTexture(width, height, [color](int, int) { return color; }, premultiplied);
}

// The left half `left`, the right half `right`.
inline engine::Texture2D* splitTexture(engine::Color4B left, engine::Color4B right, int width = 8,
                                       int height = 8) {
    return makeTexture(width, height, [&](int x, int) { return x < width / 2 ? left : right; });
}

// Pixel (x, y) of an image, y counted from the top row.
inline engine::Color4B pixelOf(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (std::size_t(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace test
