// EffectShaders.cpp — sources of the effect programs.
#include "engine/renderer/EffectShaders.h"

namespace engine::shaders {

// Holds GLSL text that differs in what is done with the texel but shares its inputs: v_color,
// v_texCoord and u_texture. The grey weights add up to 1, so white stays white, while pure red (1,
// 0, 0) becomes 0.299 in all three channels. In the blur, the centre texel weighs 3 × 3 × 25 / 9 =
// 25, a ninth of the total 225.
const char* const kGrayFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, color.a);
}
)";

// Offsets -3.333333 … 3.333333 texels; weights (1, 2, 3, 2, 1) per axis, their products scaled by
// 25 / 9 so that the 25 weights sum to 225.
const char* const kQuickBlurFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 5; ++i) {
        float dx = float(i) - 2.0;
        for (int j = 0; j < 5; ++j) {
            float dy = float(j) - 2.0;
            float weight = (3.0 - abs(dx)) * (3.0 - abs(dy)) * 25.0 / 9.0;
            vec2 offset = vec2(dx, dy) * 1.6666667 * resolution;
            sum += texture2D(u_texture, v_texCoord + offset) * weight;
        }
    }
    gl_FragColor = sum / 225.0 * v_color;
}
)";

// The comparison includes equality, so a threshold of 0 still drops fully transparent pixels. With
// a threshold of 0.5, a texel alpha of 0.8 under a vertex alpha of 0.5 gives 0.4 and is discarded.
const char* const kAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

}  // namespace engine::shaders
