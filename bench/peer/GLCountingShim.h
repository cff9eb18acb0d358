// GLCountingShim.h — a small shared library that sits in front of the GL driver for the peer
// benchmark: it counts draw calls (glDrawArrays, glDrawElements) of every caller on this thread,
// whether it links GL (our engine, SFML) or asks EGL for the entry points (SDL2, which is told to
// load this library as its EGL library), and remembers the size of every texture uploaded, which
// GLES2 cannot be asked for.
#pragma once

#include <GLES2/gl2.h>

namespace bench {

// The file to give SDL2 as its EGL library (SDL_VIDEO_EGL_DRIVER): this library, which passes
// every EGL call on to the driver.
const char* glCountingShimPath();

// Draw calls issued on the calling thread so far.
unsigned long glDrawCallCount();

struct UploadedTexture {
    int width = 0, height = 0;
    GLenum format = 0;  // as given to glTexImage2D
};
// What the last glTexImage2D of level 0 gave the texture `name`; false when none did.
bool uploadedTexture(GLuint name, UploadedTexture& texture);

}  // namespace bench
