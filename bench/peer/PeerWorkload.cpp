// PeerWorkload.cpp — the two sprite workloads: their textures and how their sprites move.
#include "bench/peer/PeerWorkload.h"

#include <algorithm>
#include <cmath>

namespace peer {

namespace {

// A soft disc of `color` with a darker band across its upper half, so that a sprite drawn upside
// down or turned the wrong way shows; premultiplied, transparent corners.
PeerTexture discTexture(int size, engine::Color3B color) {
    PeerTexture texture{size, size, {}};
    texture.rgba.reserve(std::size_t(size) * size * 4);
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the half, so that the disc is symmetric in
            // its square.
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            // Alpha falls from 1 to 0 over the last pixel of the radius. For size 32, the pixel at
            // (0, 16) lies 15.51 from the centre, giving 0.49 and a stored alpha of 125; the
            // corner at 21.9 is clamped to 0.
            const float alpha = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            // Integer division sets the band: rows 7 to 9 of a 32 pixel disc, rows 13 to 20 of a
            // 64 pixel one.
            const float shade = (y > size / 5 && y < size / 3) ? 0.4f : 1.f;
            for (uint8_t channel : {color.r, color.g, color.b})
                texture.rgba.push_back(static_cast<uint8_t>(std::lround(channel * shade * alpha)));
            texture.rgba.push_back(static_cast<uint8_t>(std::lround(255 * alpha)));
        }
    return texture;
}

// The remainders run from 0 to 195, so each channel stays within 60 to 255 and fits its byte.
// Index 1 gives (157, 113, 211).
engine::Color3B paletteColor(int i) {
    return {static_cast<uint8_t>(60 + (i * 97) % 196), static_cast<uint8_t>(60 + (i * 53) % 196),
            static_cast<uint8_t>(60 + (i * 151) % 196)};
}

}  // namespace

engine::Color4B PeerSprite::vertexColor() const {
    // The product is computed as an int, so it does not overflow the byte, and the division rounds
    // down: 200 at opacity 128 gives 100.
    auto multiply = [this](uint8_t value) { return static_cast<uint8_t>(value * opacity / 255); };
    return {multiply(tint.r), multiply(tint.g), multiply(tint.b), opacity};
}

// Each frame is worked out from the workload's starting sprites and not from the previous frame,
// so frames may be asked for in any order and rounding does not build up. The index serves as
// phase, so neighbouring sprites swing out of step. Turning sprites gain 3 degrees a frame, a full
// turn in 120.
void Workload::moveSprites(int frame, std::vector<PeerSprite>& out) const {
    out.resize(sprites.size());
    const auto t = static_cast<float>(frame);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const auto phase = static_cast<float>(i);
        PeerSprite& sprite = out[i];
        sprite = sprites[i];
        sprite.position.x += 12 * std::sin(0.07f * t + phase);
        sprite.position.y += 24 * std::sin(0.05f * t + 0.37f * phase);
        if (spritesTurn) sprite.rotation += 3 * t;
    }
}

Workload spritesFromSixteenTextures() {
    Workload workload;
    workload.name = "SpritesFrom16Textures";
    for (int i = 0; i < 16; ++i) workload.textures.push_back(discTexture(32, paletteColor(i)));
    for (int i = 0; i < 2000; ++i) {
        PeerSprite sprite;
        // Seven shares no factor with 16, so the textures go 0, 7, 14, 5 and so on: neighbours
        // differ, and any 16 sprites in a row use all 16.
        sprite.texture = (i * 7) % 16;
        // Centres start within 24 to 743 across and 24 to 1338 up; with the swing of 12 and 24
        // added they still stay inside the frame.
        sprite.position = {static_cast<float>(24 + (i * 37) % 720), static_cast<float>(24 + (i * 53) % 1315)};
        workload.sprites.push_back(sprite);
    }
    return workload;
}

Workload turnedTintedSprites() {
    Workload workload;
    workload.name = "TurnedTintedSprites";
    workload.spritesTurn = true;
    for (int i = 0; i < 4; ++i) workload.textures.push_back(discTexture(64, paletteColor(i + 3)));
    for (int i = 0; i < 300; ++i) {
        PeerSprite sprite;
        sprite.texture = i % 4;
        sprite.position = {static_cast<float>(48 + (i * 41) % 672), static_cast<float>(48 + (i * 67) % 1267)};
        sprite.rotation = static_cast<float>((i * 29) % 360);
        // Seven scales from 0.6 to 1.8, so the 64 pixel discs are drawn about 38 to 115 pixels
        // wide.
        sprite.scale = 0.6f + static_cast<float>(i % 7) * 0.2f;
        sprite.tint = {static_cast<uint8_t>(155 + (i * 13) % 101), static_cast<uint8_t>(155 + (i * 31) % 101),
                       static_cast<uint8_t>(155 + (i * 47) % 101)};
        // The remainder is at most 95, so opacity stays within 160 to 255; the tints above
        // likewise stay within 155 to 255.
        sprite.opacity = static_cast<uint8_t>(160 + (i * 19) % 96);
        // Blending alternates with the index while the texture follows it modulo 4, so both change
        // at each sprite and neighbours share neither.
        sprite.blend = i % 2 ? engine::BlendFunc::ADDITIVE : engine::BlendFunc::ALPHA_PREMULTIPLIED;
        workload.sprites.push_back(sprite);
    }
    return workload;
}

}  // namespace peer
