// Sprite.h — a textured rectangle: a texture, the rectangle of it to show (possibly stored rotated
// and trimmed), flips, a blend function that follows the texture's alpha mode, colour and opacity.
// Drawn as one quad that batches with its neighbours.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite; it draws nothing until it gets a texture.
    static Sprite* create();
    // Null (logged) when the picture cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache; null (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    using Node::init;
    bool init(Texture2D* texture, const Rect& rect, bool rotated);
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool init(SpriteFrame* frame);
    ~Sprite() override;

    // Keeps the texture rectangle; the blend function and opacity-modify-RGB follow the texture.
    void setTexture(Texture2D* texture);
    // Shows the whole picture. False (logged, nothing changed) when the file cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture; }
    // The picture file the texture came from; empty when it was set some other way.
    const std::string& getFileName() const { return _fileName; }

    // `rect` in points from the texture's top left; the content size becomes the rect's size.
    void setTextureRect(const Rect& rect);
    // `untrimmedSize` becomes the content size; the rect is centred in it.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Texture, rect, rotation, offset and size from the frame. Null is ignored (logged).
    void setSpriteFrame(SpriteFrame* frame);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Premultiplied textures get their colour scaled by the opacity.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // The textured program by default; effects (grey drawing) set their own. Null goes back to
    // the default.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    // A vec2 uniform of the program for this sprite's draws only (the quick blur's "resolution").
    void setUniform(const std::string& name, float x, float y) { _uniforms.set(name, x, y); }

    // Node-space corners (positions in points, colours, texture coordinates).
    const V2F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    void adoptTextureAlphaMode();
    void updateQuadPositions();
    void updateTextureCoordinates();

    Texture2D* _texture = nullptr;  // retained
    std::string _fileName;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    // Retained; looked up once (the lookup needs a GL context, and costs too much per frame).
    mutable RefPtr<GLProgram> _program;
    bool _ownProgram = false;  // set by setGLProgram: what it does to alpha is not known
    UniformValues _uniforms;

    V2F_C4B_T2F_Quad _quad;
    V2F_C4B_T2F_Quad _worldQuad;
    bool _worldQuadDirty = true;
    QuadCommand _command;
};

}  // namespace engine
