// Shaders.cpp — sources of the standard programs.
#include "engine/renderer/Shaders.h"

namespace engine::shaders {

// Each program is a vertex and a fragment string joined by varyings: the vertex stage places a
// flat position (z 0, w 1) with u_MVPMatrix and hands on colours and coordinates, and the fragment
// stage turns them into one colour. A pair links only while both sides declare a shared varying
// with the same name and type, so change the two together. Fragment stages have no default float
// precision in GLSL ES 1.00, hence the precision line in each. The C++ compiler sees plain text
// here, so a GLSL mistake shows only when a program is built at run time.
const char* const kPositionTextureColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// The product is taken per component: colour (1, 1, 1, 0.5) halves alpha and leaves rgb alone.
// With premultiplied blending the vertex colour must therefore carry rgb already scaled by its
// alpha.
const char* const kPositionTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// The slot travels as a float because GLSL ES 1.00 allows no integer attributes or varyings.
// Position, colour and coordinates must come out exactly as in the plain vertex stage, since the
// same picture may be drawn with either program.
const char* const kPositionTextureColorSlotsVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute float a_textureSlot;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_textureSlot;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_textureSlot = a_textureSlot;
}
)";

// Samplers can only be indexed by constants here, hence the search; the slot is the same on every
// vertex of a triangle, so its interpolation only needs halfway bounds.
const char* const kPositionTextureColorSlotsFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_textureSlot;
uniform sampler2D u_textures[8];
vec4 texel() {
    if (v_textureSlot < 3.5) {
        if (v_textureSlot < 1.5) {
            if (v_textureSlot < 0.5) return texture2D(u_textures[0], v_texCoord);
            return texture2D(u_textures[1], v_texCoord);
        }
        if (v_textureSlot < 2.5) return texture2D(u_textures[2], v_texCoord);
        return texture2D(u_textures[3], v_texCoord);
    }
    if (v_textureSlot < 5.5) {
        if (v_textureSlot < 4.5) return texture2D(u_textures[4], v_texCoord);
        return texture2D(u_textures[5], v_texCoord);
    }
    if (v_textureSlot < 6.5) return texture2D(u_textures[6], v_texCoord);
    return texture2D(u_textures[7], v_texCoord);
}
void main() {
    gl_FragColor = v_color * texel();
}
)";

// a_darkColor is not part of V2F_C4B_T2F, so a drawer has to supply it from vertex data of its
// own. Traced for straight alpha (a_darkColor.a 0): full is 1, so a texel of 0.25 with light 1 and
// dark 0.5 gives 0.25 + 0.75 * 0.5 = 0.625.
const char* const kPositionTextureTwoColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec4 a_darkColor;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_light;
varying lowp vec4 v_dark;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_light = a_color;
    v_dark = a_darkColor;
    v_texCoord = a_texCoord;
}
)";

// Dark parts are (1 - texel) straight, (alpha - texel) premultiplied.
const char* const kPositionTextureTwoColorFragment = R"(
precision mediump float;
varying lowp vec4 v_light;
varying lowp vec4 v_dark;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float full = mix(1.0, texel.a, v_dark.a);
    gl_FragColor.rgb = texel.rgb * v_light.rgb + (full - texel.rgb) * v_dark.rgb;
    gl_FragColor.a = texel.a * v_light.a;
}
)";

// Reads no texture coordinates, so vertices that carry them can still be used with that attribute
// left out.
const char* const kPositionColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
}
)";

// Needs no texture bound. The colour goes out unchanged, so whether its rgb must be premultiplied
// depends on the blend function alone.
const char* const kPositionColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace engine::shaders
