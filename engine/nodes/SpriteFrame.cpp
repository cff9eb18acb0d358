// SpriteFrame.cpp — frame values and the mapping from frame points to texture coordinates.
#include "engine/nodes/SpriteFrame.h"

#include "engine/platform/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame", "a sprite frame needs a texture");
        return false;
    }
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    return create(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

// Stored rotated, the upright frame's top left lies at the stored region's top right, and its
// x axis runs down the texture.
Tex2F textureCoordinateInFrame(const Texture2D& texture, const Rect& rect, bool rotated, float x, float y) {
    float wide = static_cast<float>(texture.getPixelsWide()),
          high = static_cast<float>(texture.getPixelsHigh());
    if (wide <= 0 || high <= 0) return {};
    if (rotated) return {(rect.origin.x + rect.size.height - y) / wide, (rect.origin.y + x) / high};
    return {(rect.origin.x + x) / wide, (rect.origin.y + y) / high};
}

}  // namespace engine
