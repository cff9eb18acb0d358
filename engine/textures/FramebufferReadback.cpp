// FramebufferReadback.cpp — glReadPixels into an image, rows turned top-down.
#include "engine/textures/FramebufferReadback.h"

#include "engine/platform/Log.h"
#include "engine/textures/GLErrors.h"
#include "engine/textures/Image.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

Image* readFramebufferToImage(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("readFramebufferToImage", "nothing to read in a %d x %d rectangle", width, height);
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * height);
    // Flags left by earlier calls would otherwise be taken for a failure of this read.
    clearGLErrors();
    // Rows must be packed tightly to fit the buffer: under a pack alignment of 8, a width of 3
    // would take 16 bytes a row instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("readFramebufferToImage", "glReadPixels failed: GL error 0x%x", error);
        return nullptr;
    }
    // Swaps mirrored rows until the indices meet: with 5 rows, 0 swaps with 4 and 1 with 3, while
    // row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                         pixels.begin() + bottom * rowBytes);
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), width, height, /*premultipliedAlpha*/ true)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

}  // namespace engine
