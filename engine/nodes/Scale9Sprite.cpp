// Scale9Sprite.cpp — slicing a picture into nine quads.
#include "engine/nodes/Scale9Sprite.h"

#include "engine/base/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>

namespace engine {

// Draws a picture as up to nine quads, so that the corners keep their size while the edges and the
// middle stretch. A new frame, new cap insets or a new content size runs rebuildSlices, which lays
// out the quads in local space and ends in updateColor. Both mark the world quads dirty; draw then
// transforms the local quads into _worldQuads and queues those. Before a frame is set, rebuilding
// and drawing do nothing.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log("Scale9Sprite", "cannot load the picture %s", file.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::create(texture, Rect{Vec2{}, texture->getContentSize()}),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createAutoreleased<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite", "no sprite frame");
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    // Stored directly, since setSpriteFrame does the one rebuild once the frame is known.
    _capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Scale9Sprite", "setSpriteFrame: null frame ignored");
        return;
    }
    _frame = frame;
    _originalSize = frame->getRect().size;
    bool premultiplied = frame->getTexture()->hasPremultipliedAlpha();
    // Blending and opacity handling both follow the texture, so a new frame replaces an earlier
    // setOpacityModifyRGB choice. With premultiplied pixels, opacity has to scale the colour too,
    // or a fading picture would keep adding its full brightness.
    _blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied;
    // Only a node without a usable size takes the picture's; a size set earlier survives a change
    // of frame. The call goes to Node's version because the rebuild follows anyway.
    if (_contentSize.width <= 0 || _contentSize.height <= 0) Node::setContentSize(_originalSize);
    rebuildSlices();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    rebuildSlices();
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    rebuildSlices();
}

void Scale9Sprite::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
    updateColor();
}

// Columns and rows: the caps keep their size and shrink together when the content is smaller
// than both caps; the middle takes what is left.
void Scale9Sprite::rebuildSlices() {
    if (!_frame) return;
    Rect middle = _capInsets;
    // Empty insets mean equal thirds: a 90 x 60 picture gets a middle of 30 x 20 starting at (30,
    // 20).
    if (middle.size.width <= 0 || middle.size.height <= 0)
        middle = {_originalSize.width / 3, _originalSize.height / 3, _originalSize.width / 3,
                  _originalSize.height / 3};
    // The insets describe the middle part, so the caps are what remains around it: in a picture
    // 100 wide, a middle at x 20 with width 50 leaves 20 on the left and 30 on the right.
    float left = middle.getMinX(), right = _originalSize.width - middle.getMaxX();
    float top = middle.getMinY(), bottom = _originalSize.height - middle.getMaxY();

    auto spans = [](float first, float last, float length, float source, float out[4], float in[4]) {
        // Caps of 20 and 30 in a length of 25 scale by 0.5 to 10 and 15, leaving no middle. The
        // second test keeps two zero caps from dividing by zero.
        float capScale = first + last > length && first + last > 0 ? length / (first + last) : 1.f;
        out[0] = 0;
        out[1] = first * capScale;
        out[2] = length - last * capScale;
        out[3] = length;
        in[0] = 0;
        // Picture positions stay unscaled, so a shrunken cap shows its whole part of the picture
        // squeezed, not cropped.
        in[1] = first;
        in[2] = source - last;
        in[3] = source;
    };
    float xs[4], us[4], ys[4], vs[4];
    spans(left, right, _contentSize.width, _originalSize.width, xs, us);
    // The bottom cap comes first because ys grows upwards, with row 0 at the bottom.
    spans(bottom, top, _contentSize.height, _originalSize.height, ys, vs);

    const Texture2D& texture = *_frame->getTexture();
    const Rect& rect = _frame->getRect();
    bool rotated = _frame->isRotated();
    auto corner = [&](int column, int row) {
        V2F_C4B_T2F vertex;
        vertex.vertices = {xs[column], ys[row]};
        // Rows count up from the bottom; frame points count down from the top.
        vertex.texCoords =
            textureCoordinateInFrame(texture, rect, rotated, us[column], _originalSize.height - vs[row]);
        return vertex;
    };
    _quadCount = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Slices without area are left out, such as the middle when the caps fill the length
            // or a cap of zero width. The rest move up, so a quad's index does not tell its slice.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            V2F_C4B_T2F_Quad& quad = _quads[_quadCount++];
            quad.bl = corner(column, row);
            quad.br = corner(column + 1, row);
            quad.tl = corner(column, row + 1);
            quad.tr = corner(column + 1, row + 1);
        }
    // The fresh quads have no colour yet; this fills it in and marks the world quads for a new
    // transform.
    updateColor();
}

void Scale9Sprite::updateColor() {
    Color4B color = displayedVertexColor(_opacityModifyRGB);
    for (unsigned i = 0; i < _quadCount; ++i)
        for (V2F_C4B_T2F* vertex : {&_quads[i].bl, &_quads[i].br, &_quads[i].tl, &_quads[i].tr})
            vertex->colors = color;
    // The world quads carry copies of the colours, so they have to be made again even when the
    // node has not moved.
    _worldQuadsDirty = true;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_frame || _quadCount == 0) return;
    // A node that neither moved nor changed reuses the world quads of an earlier draw.
    if ((flags & kTransformDirty) || _worldQuadsDirty) {
        for (unsigned i = 0; i < _quadCount; ++i) {
            // Copies colours and texture coordinates along. Starting from the local quads each
            // time also keeps transforms from piling up on one another.
            _worldQuads[i] = _quads[i];
            V2F_C4B_T2F_Quad& quad = _worldQuads[i];
            for (V2F_C4B_T2F* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
                vertex->vertices = transform.apply(vertex->vertices);
        }
        _worldQuadsDirty = false;
    }
    // Looked up on the first draw and kept for later ones.
    if (!_program)
        _program =
            Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kPositionTextureColor);
    _command.init(_globalZOrder, _frame->getTexture()->getName(), _program.get(), _blend, _worldQuads.data(),
                  _quadCount);
    renderer->addCommand(&_command);
}

}  // namespace engine
