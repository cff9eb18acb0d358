// EffectShaders.h — GLSL ES 1.00 fragment sources of the effect programs: grey drawing, the quick
// blur and the alpha test that clipping stencils draw with. They pair with the textured vertex
// shader of Shaders.h; the program cache registers them under the names in GLProgramCache.h.
#pragma once

namespace engine::shaders {

// texel × vertex colour turned grey: (g, g, g, a) with g = 0.299 R + 0.587 G + 0.114 B.
extern const char* const kGrayFragment;
// A 5 × 5 weighted average at offsets of 1⅔ texels, times the vertex colour. Uniform vec2
// "resolution" is one texel in texture coordinates: (1 / width, 1 / height).
extern const char* const kQuickBlurFragment;
// The textured fragment, discarded when its alpha (texel × vertex colour) is at most the float
// uniform u_alphaThreshold.
extern const char* const kAlphaTestFragment;

}  // namespace engine::shaders
