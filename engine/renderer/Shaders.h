// Shaders.h — GLSL ES 1.00 sources of the standard programs. Effects that only change the
// fragment stage reuse the vertex shader of the textured one.
#pragma once

namespace engine::shaders {

// Attributes a_position, a_color, a_texCoord; uniform u_MVPMatrix; varyings v_color, v_texCoord.
extern const char* const kPositionTextureColorVertex;
// Samples u_texture and multiplies by the vertex colour.
extern const char* const kPositionTextureColorFragment;
// The same drawing with the texture picked per vertex: a_textureSlot (0 … kTextureSlots - 1)
// chooses among the samplers u_textures[0 …], so that triangles of several textures share a call.
constexpr int kTextureSlots = 8;  // the units every GLES2 fragment stage has
extern const char* const kPositionTextureColorSlotsVertex;
extern const char* const kPositionTextureColorSlotsFragment;
// Attributes a_position, a_color; varying v_color.
extern const char* const kPositionColorVertex;
extern const char* const kPositionColorFragment;
// Two-colour tint: a_color lights the texel, a_darkColor.rgb fills its dark parts. a_darkColor.a
// is 1 for premultiplied textures and 0 for straight alpha.
extern const char* const kPositionTextureTwoColorVertex;
extern const char* const kPositionTextureTwoColorFragment;

}  // namespace engine::shaders
