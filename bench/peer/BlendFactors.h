// BlendFactors.h — our blend functions in the terms of the peer libraries. Our renderer blends
// alpha "over" whatever the colour factors are (ONE, ONE_MINUS_SRC_ALPHA), and no blending at all
// where the function is DISABLE; the peers are given the same.
#pragma once

#include "engine/renderer/BlendFunc.h"

#include <GLES2/gl2.h>

namespace peer {

struct BlendFactors {
    GLenum srcColor, dstColor, srcAlpha, dstAlpha;
};

inline BlendFactors blendFactorsOf(const engine::BlendFunc& blend) {
    if (blend == engine::BlendFunc::DISABLE) return {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    return {blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

}  // namespace peer
