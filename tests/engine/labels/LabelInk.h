// LabelInk.h — where a frame has ink: the bounding box of pixels brighter than the black clear
// colour, read back in one call. The test view maps one design point to one pixel.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

namespace test {

struct Ink {
    int pixels = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // design points, y up
    int reddish = 0;                                           // pixels clearly more red than green
    int width() const { return pixels ? maxX - minX + 1 : 0; }
    int height() const { return pixels ? maxY - minY + 1 : 0; }
    float centreX() const { return (minX + maxX) / 2.f; }
    float centreY() const { return (minY + maxY) / 2.f; }
};

// Ink of the last frame inside `area` (design points, at the identity view scale).
inline Ink inkIn(const engine::Rect& area) {
    int x0 = static_cast<int>(area.origin.x), y0 = static_cast<int>(area.origin.y);
    int w = static_cast<int>(area.size.width), h = static_cast<int>(area.size.height);
    std::vector<engine::Color4B> pixels(static_cast<size_t>(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B& p = pixels[static_cast<size_t>(y) * w + x];
            if (std::max({p.r, p.g, p.b}) < 64) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x0 + x);
            ink.maxX = std::max(ink.maxX, x0 + x);
            ink.minY = std::min(ink.minY, y0 + y);
            ink.maxY = std::max(ink.maxY, y0 + y);
            if (p.r > p.g + 100) ++ink.reddish;
        }
    return ink;
}

inline Ink inkOnScreen() { return inkIn({0, 0, 768, 1363}); }

}  // namespace test
