// Shaders.cpp — sources of the standard programs.
#include "engine/renderer/Shaders.h"

namespace engine::shaders {

// GLSL sources kept as string constants, in vertex and fragment pairs that GLProgramCache
// registers by name. The vertex stages place a 2D position at z 0 through u_MVPMatrix and hand
// colours and texture coordinates on as varyings, whose names and types must agree with the
// fragment stage. This one also serves the grey, blur and alpha-test programs, so changing its
// varyings affects those too.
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

// All four channels multiply: texel alpha 0.5 with vertex alpha 0.5 gives 0.25, and opaque white
// leaves the texel unchanged.
const char* const kPositionTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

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

// Has no a_texCoord; the coordinates that Renderer::flush supplies go unread.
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

// Samples nothing, so the bound texture has no effect.
const char* const kPositionColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace engine::shaders
