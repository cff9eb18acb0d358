// SpriteFrame.h — where a picture lies in a texture: the rectangle (points, from the texture's top
// left), whether it is stored turned a quarter clockwise, and the trim offset and untrimmed size.
// Sprite-sheet caches keep these; sprites are set from them.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/Vertex.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole rectangle is the picture: no trim, not rotated. Null for a null texture (logged).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // `rect` gives the upright size; a rotated frame occupies rect.height x rect.width in the
    // texture. `offset` is the trimmed rectangle's centre relative to the untrimmed one (y up).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

// Texture coordinates of the point (x, y) of a frame, in points from the frame's top left in its
// upright orientation, for a frame stored at `rect` (rotated or not) in `texture`.
Tex2F textureCoordinateInFrame(const Texture2D& texture, const Rect& rect, bool rotated, float x, float y);

}  // namespace engine
