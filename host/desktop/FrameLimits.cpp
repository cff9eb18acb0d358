// FrameLimits.cpp — the frame-buffer size check and the GL limits it reads.
#include "host/desktop/FrameLimits.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace host {
namespace {

// A limit of 0 means none is known, so the first positive value is taken as it is; a plain minimum
// would keep the 0. Starting from 0, the values 8192, 0 and 4096 leave 8192, 8192 and 4096.
template <typename T>
void tighten(T& limit, T value) {
    if (value > 0) limit = limit > 0 ? std::min(limit, value) : value;
}

}  // namespace

void FrameLimits::narrow(int width, int height, long long pixels) {
    tighten(maxWidth, width);
    tighten(maxHeight, height);
    tighten(maxPixels, pixels);
}

void FrameLimits::narrowToCurrentContext() {
    GLint viewport[2] = {0, 0}, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    narrow(viewport[0], viewport[1], 0);
    narrow(renderbuffer, renderbuffer, 0);
}

std::string FrameLimits::refusal(int width, int height) const {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if ((maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight))
        return "--size " + size + " is more than the GL driver can draw (at most " + std::to_string(maxWidth) +
               "x" + std::to_string(maxHeight) + ")";
    // Widened before multiplying, so two large sides cannot overflow an int. The cap itself still
    // fits: with the default, 4096x4096 passes and 4097x4096 is refused.
    if (static_cast<long long>(width) * height > maxPixels)
        return "--size " + size + " is more than " + std::to_string(maxPixels) + " pixels";
    return {};
}

}  // namespace host
