// Sprite.cpp — texture rectangles, flips, colours and the quad a sprite draws.
#include "engine/nodes/Sprite.h"

#include "engine/base/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/platform/NodeFacts.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

Texture2D* loadTexture(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) log("Sprite", "cannot load the picture %s", file.c_str());
    // Null passes through to the caller; the init and setTexture overloads that take a file each
    // test for it before touching the sprite.
    return texture;
}

// A null texture gives an empty rectangle, so createWithTexture(nullptr) still builds a sprite,
// one that draw skips.
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{};
}

// The smallest upright box around the four corners. All four are compared because a rotated
// transform can make any of them the extreme one.
Rect boundsOf(const V2F_C4B_T2F_Quad& quad) {
    float minX = quad.bl.vertices.x, maxX = minX, minY = quad.bl.vertices.y, maxY = minY;
    for (const V2F_C4B_T2F* corner : {&quad.br, &quad.tl, &quad.tr}) {
        minX = std::min(minX, corner->vertices.x);
        maxX = std::max(maxX, corner->vertices.x);
        minY = std::min(minY, corner->vertices.y);
        maxY = std::max(maxY, corner->vertices.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(nullptr, Rect{}, false); }

Sprite* Sprite::create(const std::string& file) { return createAutoreleased<Sprite>(file); }

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAutoreleased<Sprite>(file, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>(texture, wholeTexture(texture), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createAutoreleased<Sprite>(frame); }

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A missing name stops here, so init's null-frame message is not logged as well.
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
    // Scene dumps show a sprite's picture; registered with the first sprite.
    static const bool inspected = [] {
        addNodeInspector([](const Node& node, NodeFacts& facts) {
            // The cast also matches classes derived from Sprite. A sprite without a file name
            // leaves the facts untouched.
            if (auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && !sprite->getFileName().empty())
                facts.picture = sprite->getFileName();
        });
        return true;
    }();
    (void)inspected;
    setAnchorPoint(Vec2::anchorMiddle());
    // The texture goes in first: without one, updateTextureCoordinates returns early and
    // setTextureRect would leave the coordinates unset.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::init(const std::string& file) {
    Texture2D* texture = loadTexture(file);
    if (!texture || !init(texture, wholeTexture(texture), false)) return false;
    // Stored only after init, because setTexture clears the name whenever the texture changes.
    _fileName = file;
    return true;
}

bool Sprite::init(const std::string& file, const Rect& rect) {
    Texture2D* texture = loadTexture(file);
    if (!texture || !init(texture, rect, false)) return false;
    _fileName = file;
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite", "createWithSpriteFrame: null frame");
        return false;
    }
    // Sets the anchor and a first rectangle with the trimmed size as content size; setSpriteFrame
    // then replaces that with the untrimmed size and adds the trim offset.
    init(frame->getTexture(), frame->getRect(), frame->isRotated());
    setSpriteFrame(frame);
    return true;
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

// --- Texture and rectangle ---

void Sprite::setTexture(Texture2D* texture) {
    // Setting the same texture again skips the reference counting and keeps the file name, but the
    // steps below still run, so a blend function chosen with setBlendFunc is replaced either way.
    if (texture != _texture) {
        _fileName.clear();
        // Retained before the old one is released, so that the release cannot free the new texture
        // if the old one held the last reference to it.
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    adoptTextureAlphaMode();
    // Coordinates are fractions of the texture's pixel size, so an unchanged rectangle still needs
    // new ones on a texture of another size.
    updateTextureCoordinates();
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = loadTexture(file);
    if (!texture) return false;
    setTexture(texture);
    // setTexture keeps the previous rectangle, which belonged to the old picture.
    setTextureRect(wholeTexture(texture));
    _fileName = file;
    return true;
}

// Keeps the blend function and the vertex colours in step: both follow premultiplied alpha or
// neither does. No texture counts as not premultiplied.
void Sprite::adoptTextureAlphaMode() {
    bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(premultiplied);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // The content size must be current before updateQuadPositions, which centres the rectangle in
    // it.
    setContentSize(untrimmedSize);
    updateQuadPositions();
    updateTextureCoordinates();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite", "setSpriteFrame: null frame ignored");
        return;
    }
    // Set before setTextureRect, which places the quad using this offset.
    _unflippedOffset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    // Flips are not part of a frame: the offset is passed unmirrored, and the current content size
    // serves as the untrimmed size.
    return SpriteFrame::create(_texture, _rect, _rectRotated, _unflippedOffset, _contentSize);
}

// Trim offset and untrimmed size are not compared, so two frames that differ only in those both
// count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // Both updates are needed: the positions mirror the trim offset, the coordinates mirror the
    // picture inside the quad.
    updateQuadPositions();
    updateTextureCoordinates();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuadPositions();
    updateTextureCoordinates();
}

// The trimmed rectangle sits centred in the content, moved by the trim offset (mirrored by flips).
void Sprite::updateQuadPositions() {
    // For example, content 100 wide, a rectangle 60 wide and offset 5 give x from 25 to 85.
    // Flipped, the offset is -5 and x runs from 15 to 75, the mirror image within the same 100.
    Vec2 offset{_flippedX ? -_unflippedOffset.x : _unflippedOffset.x,
                _flippedY ? -_unflippedOffset.y : _unflippedOffset.y};
    float x1 = offset.x + (_contentSize.width - _rect.size.width) / 2;
    float y1 = offset.y + (_contentSize.height - _rect.size.height) / 2;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1};
    _quad.br.vertices = {x2, y1};
    _quad.tl.vertices = {x1, y2};
    _quad.tr.vertices = {x2, y2};
    _worldQuadDirty = true;
}

// Worked out for the unflipped picture first, then swapped between corners. A rectangle at (10,
// 20) sized 30 x 40 in a 100 x 100 pixel texture gives bottom left (0.1, 0.6) and top right (0.4,
// 0.2). Stored rotated, the bottom left becomes (0.1, 0.2) and the bottom right (0.1, 0.5).
void Sprite::updateTextureCoordinates() {
    if (!_texture) return;
    float w = _rect.size.width, h = _rect.size.height;
    // Frame points are measured from the top left, y down: the quad's bottom is the frame's y = h.
    _quad.bl.texCoords = textureCoordinateInFrame(*_texture, _rect, _rectRotated, 0, h);
    _quad.br.texCoords = textureCoordinateInFrame(*_texture, _rect, _rectRotated, w, h);
    _quad.tl.texCoords = textureCoordinateInFrame(*_texture, _rect, _rectRotated, 0, 0);
    _quad.tr.texCoords = textureCoordinateInFrame(*_texture, _rect, _rectRotated, w, 0);
    // The swaps work on upright corners, so rotated frames need no case of their own. With both
    // flips set, the two swaps together turn the picture by half a turn.
    if (_flippedX) {
        std::swap(_quad.bl.texCoords, _quad.br.texCoords);
        std::swap(_quad.tl.texCoords, _quad.tr.texCoords);
    }
    if (_flippedY) {
        std::swap(_quad.bl.texCoords, _quad.tl.texCoords);
        std::swap(_quad.br.texCoords, _quad.tr.texCoords);
    }
    _worldQuadDirty = true;
}

// --- Colour ---

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor() {
    Color4B color = displayedVertexColor(_opacityModifyRGB);
    for (V2F_C4B_T2F* corner : {&_quad.bl, &_quad.br, &_quad.tl, &_quad.tr}) corner->colors = color;
    // A colour change need not come with a moved transform, so this flag is what makes draw copy
    // the new colours into the world quad.
    _worldQuadDirty = true;
}

// --- Drawing ---

void Sprite::setGLProgram(GLProgram* program) {
    // Null empties the cache, and getGLProgram looks the default up again at its next call.
    // Clearing _ownProgram also lets draw mark the command opaque again.
    _program = program;
    _ownProgram = program != nullptr;
}

GLProgram* Sprite::getGLProgram() const {
    if (!_program)
        _program =
            Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kPositionTextureColor);
    return _program.get();
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    // Returning before the transform is applied loses no update: setting a texture or a rectangle,
    // which is what ends this state, marks the world quad dirty.
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    // The world quad is kept between frames, so a sprite that neither moved nor changed skips the
    // four transforms.
    if ((flags & kTransformDirty) || _worldQuadDirty) {
        // Starts from the node-space quad each time; transforming the previous world quad would
        // apply the transforms on top of each other.
        _worldQuad = _quad;
        for (V2F_C4B_T2F* corner : {&_worldQuad.bl, &_worldQuad.br, &_worldQuad.tl, &_worldQuad.tr})
            corner->vertices = transform.apply(corner->vertices);
        _worldQuadDirty = false;
    }
    // Tested after the update above, because the bounds come from the world quad.
    if (renderer->isCulling() && renderer->isCulled(boundsOf(_worldQuad))) return;
    _command.init(_globalZOrder, _texture->getName(), getGLProgram(), _blend, &_worldQuad, 1);
    if (!_uniforms.empty()) _command.setUniforms(&_uniforms);
    _command.setTexture(_texture);
    // One colour for all four corners (updateColor).
    _command.setOpaque(!_ownProgram && _texture->isOpaque() && _quad.bl.colors.a == 255);
    // The command and the quad it was given are members rather than locals, so both outlive this
    // call.
    renderer->addCommand(&_command);
}

}  // namespace engine
