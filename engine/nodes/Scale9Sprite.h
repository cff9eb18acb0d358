// Scale9Sprite.h — a nine-slice picture: the corners keep their size, the edges stretch along one
// axis and the middle along both as the content size changes. Cap insets give the middle slice.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TrianglesCommand.h"

#include <array>
#include <string>

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    // Null (logged) when the picture cannot be loaded. Empty insets make the middle third the
    // stretching slice.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect{});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect{});

    using Node::init;
    bool init(SpriteFrame* frame, const Rect& capInsets);

    // The middle slice in points from the picture's top left.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setSpriteFrame(SpriteFrame* frame);
    // The picture being sliced (copies of the sprite share it).
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    void setContentSize(const Size& size) override;
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    // Every slice draws with it (grey drawing); null goes back to the textured program.
    void setGLProgram(GLProgram* program) { _program = program; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    void rebuildSlices();

    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    Size _originalSize;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    RefPtr<GLProgram> _program;  // looked up at the first draw

    std::array<V2F_C4B_T2F_Quad, 9> _quads;
    std::array<V2F_C4B_T2F_Quad, 9> _worldQuads;
    unsigned _quadCount = 0;  // slices of zero size are left out
    bool _worldQuadsDirty = true;
    QuadCommand _command;
};

}  // namespace engine
