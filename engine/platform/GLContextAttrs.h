// GLContextAttrs.h — the bit depths the application asks for before the GL surface is made.
// The application delegate fills them in initGLContextAttrs(); the host reads them.
#pragma once

namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

}  // namespace engine
