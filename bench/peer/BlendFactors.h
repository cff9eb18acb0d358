// BlendFactors.h — our blend functions in the terms of the peer libraries. Our renderer blends
// alpha "over" whatever the colour factors are (ONE, ONE_MINUS_SRC_ALPHA), and no blending at all
// where the function is DISABLE; the peers are given the same.
#pragma once

#include "engine/renderer/BlendFunc.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <iterator>

namespace peer {

struct BlendFactors {
    GLenum srcColor, dstColor, srcAlpha, dstAlpha;
};

// The GL factors in the order the peers' factor tables follow.
inline constexpr GLenum kFactorOrder[] = {GL_ZERO,      GL_ONE,
                                          GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                          GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

// The library's factor for `factor`, from its table in kFactorOrder's order.
template <class Factor, std::size_t N>
Factor peerFactor(GLenum factor, const Factor (&table)[N]) {
    static_assert(N == std::size(kFactorOrder));
    for (std::size_t i = 0; i < N; ++i)
        if (kFactorOrder[i] == factor) return table[i];
    return table[1];  // one the peers lack: GL_ONE
}

inline BlendFactors blendFactorsOf(const engine::BlendFunc& blend) {
    if (blend == engine::BlendFunc::DISABLE) return {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    return {blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

}  // namespace peer
