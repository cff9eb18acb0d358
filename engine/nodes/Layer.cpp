// Layer.cpp — plain, colour and gradient layers.
#include "engine/nodes/Layer.h"

#include "engine/base/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include <cmath>

namespace engine {

namespace {

// Sets up layers of the window's size and draws the coloured ones as one quad. Colour and position
// take separate paths: updateColor writes the corner colours into _quad, and draw copies them to
// _worldQuad and adds the transformed corners. A change of colour or size sets _quadDirty, so the
// next draw rebuilds that copy. The gradient works out its own corner colours but starts up
// through LayerColor::init.
Color3B multiply(const Color3B& a, const Color3B& b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}

}  // namespace

Layer* Layer::create() { return createAutoreleased<Layer>(); }

// The design rectangle always holds the visible one, so a layer of the design size covers the screen.
bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- LayerColor ---

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    Layer::init();
    // The colour and opacity are set before updateColor runs, so the first corner colours already
    // come from them.
    _realColor = _displayedColor = {color.r, color.g, color.b};
    _realOpacity = _displayedOpacity = color.a;
    setContentSize({width, height});
    updateColor();
    return true;
}

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    _quadDirty = true;
}

void LayerColor::updateColor() {
    Color4B color = displayedVertexColor(false);
    for (V2F_C4B_T2F* corner : {&_quad.bl, &_quad.br, &_quad.tl, &_quad.tr}) corner->colors = color;
    _quadDirty = true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    // A layer that neither moved nor changed keeps last frame's corners and skips the four
    // transforms.
    if ((flags & kTransformDirty) || _quadDirty) {
        float w = _contentSize.width, h = _contentSize.height;
        // Brings over the colours; the positions are overwritten just below.
        _worldQuad = _quad;
        _worldQuad.bl.vertices = transform.apply(Vec2{0, 0});
        _worldQuad.br.vertices = transform.apply(Vec2{w, 0});
        _worldQuad.tl.vertices = transform.apply(Vec2{0, h});
        _worldQuad.tr.vertices = transform.apply(Vec2{w, h});
        _quadDirty = false;
    }
    if (!_program)
        _program = Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kPositionColor);
    // The command gets a pointer to _worldQuad, which is why the quad is a member and not a local
    // of draw.
    _command.init(_globalZOrder, 0, _program.get(), _blend, &_worldQuad, 1);
    renderer->addCommand(&_command);
}

// --- LayerGradient ---

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    // With y growing upwards this points down: the start colour is at the top and the end colour
    // at the bottom.
    return createAutoreleased<LayerGradient>(start, end, Vec2{0, -1});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createAutoreleased<LayerGradient>(start, end, vector);
}

bool LayerGradient::init(const Color4B& start, const Color4B& end, const Vec2& vector) {
    // The gradient's fields must be filled before LayerColor::init, which calls updateColor and so
    // reads them. The white passed there leaves both colours unchanged when multiplied in.
    _startColor = {start.r, start.g, start.b};
    _endColor = {end.r, end.g, end.b};
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    return LayerColor::init(Color4B(255, 255, 255, 255));
}

// Each corner, as a point of the square [-1, 1]², weighs the start colour by how far it lies
// against the gradient's direction. Compressed, the direction is stretched so that the corners
// along it reach exactly the start and end colours.
void LayerGradient::updateColor() {
    float length = _vector.length();
    // A zero vector gives no direction to divide out, so the corner colours stay as they are.
    if (length == 0) return;
    const float halfDiagonal = std::sqrt(2.f);
    Vec2 direction = _vector / length;
    // For (0, -1) the factor is √2 / 1, giving about (0, -1.41). A diagonal direction already
    // reaches its corners, and its factor is 1.
    if (_compressedInterpolation)
        direction *= halfDiagonal / (std::fabs(direction.x) + std::fabs(direction.y));

    // The layer's opacity scales both ends, and the cast drops the fraction: 128 over a start
    // opacity of 200 gives 100.
    float opacityFactor = _displayedOpacity / 255.f;
    Color4B start(multiply(_startColor, _displayedColor),
                  static_cast<uint8_t>(_startOpacity * opacityFactor));
    Color4B end(multiply(_endColor, _displayedColor), static_cast<uint8_t>(_endOpacity * opacityFactor));
    auto mix = [&](Vec2 corner) {
        // The weight runs from 1 at the start to 0 at the end. For (0, -1) the top corners weigh 1
        // when compressed, but (1.41 + 1) / 2.83, about 0.85, when not.
        float w = (halfDiagonal - corner.dot(direction)) / (2 * halfDiagonal);
        auto channel = [w](uint8_t s, uint8_t e) {
            // The difference is taken as int, so it may be negative: from 100 to 200 at weight
            // 0.25 gives 200 - 25 = 175.
            return static_cast<uint8_t>(std::lround(e + (s - e) * w));
        };
        return Color4B(channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b),
                       channel(start.a, end.a));
    };
    _quad.bl.colors = mix({-1, -1});
    _quad.br.colors = mix({1, -1});
    _quad.tl.colors = mix({-1, 1});
    _quad.tr.colors = mix({1, 1});
    _quadDirty = true;
}

}  // namespace engine
