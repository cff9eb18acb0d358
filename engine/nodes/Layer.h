// Layer.h — layers: a plain layer the size of the design, a layer filled with one colour, and a
// layer filled with a two-colour gradient. Placed by their origin (the anchor is ignored).
#pragma once

#include "engine/nodes/Node.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    using Layer::init;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void setContentSize(const Size& size) override;
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override;

    // Corner colours in node space order bl, br, tl, tr; positions are refreshed at draw.
    V2F_C4B_T2F_Quad _quad;
    V2F_C4B_T2F_Quad _worldQuad;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    RefPtr<GLProgram> _program;  // looked up at the first draw
    QuadCommand _command;
    bool _quadDirty = true;
};

// The start colour at the start of `vector`'s direction, the end colour at its end.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    using LayerColor::init;
    bool init(const Color4B& start, const Color4B& end, const Vec2& vector);

    const Color3B& getStartColor() const { return _startColor; }
    const Color3B& getEndColor() const { return _endColor; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    // Direction of the gradient; (0, -1), downwards, by default.
    const Vec2& getVector() const { return _vector; }

protected:
    void updateColor() override;

private:
    Color3B _startColor, _endColor;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _vector{0, -1};
    bool _compressedInterpolation = true;
};

}  // namespace engine
