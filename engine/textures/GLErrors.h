// GLErrors.h — for the texture code only: forgets GL errors raised before a call whose own error it
// is about to check.
#pragma once

#include <GLES2/gl2.h>

namespace engine {

inline void clearGLErrors() {
    // Bounded: without a current context the error never clears.
    for (int i = 0; i < 8; ++i)
        if (glGetError() == GL_NO_ERROR) return;
}

}  // namespace engine
