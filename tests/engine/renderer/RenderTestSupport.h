// Small textures and commands shared by the rendering tests.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <vector>

namespace test {

// A texture of `width` x `height` pixels, every pixel `color`; autoreleased.
inline engine::Texture2D* solidTexture(engine::Color4B color, int width = 8, int height = 8,
                                       bool premultiplied = true) {
    std::vector<engine::Color4B> pixels(static_cast<std::size_t>(width * height), color);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height,
                          premultiplied);
    texture->autorelease();
    return texture;
}

// Rows top first: the left half `left`, the right half `right`.
inline engine::Texture2D* splitTexture(engine::Color4B left, engine::Color4B right, int width = 8,
                                       int height = 8) {
    std::vector<engine::Color4B> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(x < width / 2 ? left : right);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height, true);
    texture->autorelease();
    return texture;
}

}  // namespace test
