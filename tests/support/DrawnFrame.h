// DrawnFrame.h — a scene drawn once as it stands (no time passes) and read back whole, with the
// renderer's figures for that frame: for tests that change how a frame reaches GL and must find the
// same picture.
#pragma once

#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/FramebufferReadback.h"
#include "engine/textures/Image.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

struct DrawnFrame {
    std::vector<uint8_t> pixels;  // RGBA, top row first
    unsigned drawCalls = 0;
    double pixelsFilled = 0;
};

inline DrawnFrame drawFrame(GLTestEnvironment& gl, engine::Scene* scene) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    const engine::Size frame = gl.view()->getFrameSize();
    engine::Image* image = engine::readFramebufferToImage(0, 0, int(frame.width), int(frame.height));
    DrawnFrame drawn;
    if (image) drawn.pixels.assign(image->getData(), image->getData() + image->getDataLen());
    drawn.drawCalls = renderer->getFrameStats().drawCalls;
    drawn.pixelsFilled = renderer->getFrameStats().pixelsFilled;
    return drawn;
}

// Success when both hold the same pixels; otherwise names the first that differs.
inline ::testing::AssertionResult samePicture(const DrawnFrame& a, const DrawnFrame& b, int frameWidth) {
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size())
        return ::testing::AssertionFailure() << "frames of " << a.pixels.size() << " and " << b.pixels.size() << " bytes";
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i] && differing++ == 0) first = i;
    if (differing == 0) return ::testing::AssertionSuccess();
    const auto width = std::size_t(frameWidth);
    return ::testing::AssertionFailure() << differing << " bytes differ, the first at pixel (" << first / 4 % width
                                         << ", " << first / 4 / width << ") from the top";
}

}  // namespace test
