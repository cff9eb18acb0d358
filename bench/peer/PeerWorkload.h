// PeerWorkload.h — one frame's work described apart from any renderer, so that ours and the peers
// draw exactly the same: the textures (pixels), and either sprites (moved by the frame number, so
// that every renderer sees the same positions in every frame) or recorded triangles. Coordinates
// are in the pixels of a kWidth × kHeight frame with y up, as our renderer has them; the peers turn
// them over.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

constexpr int kWidth = 768, kHeight = 1363;

struct PeerTexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // premultiplied, top row first
};

struct PeerSprite {
    int texture = 0;        // into Workload::textures
    engine::Vec2 position;  // of the centre
    float rotation = 0;     // degrees, clockwise on the screen
    float scale = 1;
    engine::Color3B tint;
    uint8_t opacity = 255;
    engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;

    // The colour our sprite gives its vertices: the tint premultiplied by the opacity, as the
    // textures are; the peers modulate with it.
    engine::Color4B vertexColor() const;
};

// Indexed triangles of one texture and blend, as one of our render commands drew them.
struct PeerTriangles {
    int texture = -1;  // into Workload::textures; -1 untextured
    engine::BlendFunc blend;
    std::vector<engine::V2F_C4B_T2F> vertices;  // colours premultiplied
    std::vector<uint16_t> indices;
};

struct Workload {
    std::string name;  // the benchmark's, BM_ left out
    std::vector<PeerTexture> textures;
    // Empty for a triangles workload. Only position and rotation change from frame to frame.
    std::vector<PeerSprite> sprites;
    bool spritesTurn = false;              // rotation changes from frame to frame
    std::vector<PeerTriangles> triangles;  // drawn in order, after the sprites
    std::string note;                      // what the workload leaves out, printed with its results

    // The sprites as they stand in `frame`.
    void moveSprites(int frame, std::vector<PeerSprite>& out) const;
};

// 2 000 sprites of 16 textures, every one moving every frame.
Workload spritesFromSixteenTextures();
// 300 sprites of 4 textures, rotated, scaled and tinted, normal and additive blending interleaved.
Workload turnedTintedSprites();

}  // namespace peer
