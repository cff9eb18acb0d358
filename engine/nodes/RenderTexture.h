// RenderTexture.h — a texture that nodes are drawn into (a GL frame buffer object with a colour
// texture and a depth-stencil buffer, so clipping nodes work inside it), shown by its own sprite.
// Sizes are pixels, which are points: the engine draws at content scale 1.
//
// A pass: begin() (or beginWithClear), visit nodes, end(). Whatever is visited in between is drawn
// into the texture when end() returns, at once and outside the frame's drawing, so a pass may run
// from game code anywhere on the main thread (an update, a callback) and the result can be read or
// shown right away. Asking the renderer to render after end() is harmless: it has nothing of the
// pass left. Passes may nest: an inner pass finishes at its own end(). Because the pass is drawn
// before the frame is, a node may go into the texture and be drawn in its own tree in one frame
// (a node keeps one set of vertices, which a pass queued into the frame would share).
#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

namespace engine {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Null (logged) when a side is not positive or the GL cannot make the frame buffer.
    static RenderTexture* create(int width, int height);

    using Node::init;
    bool init(int width, int height);
    ~RenderTexture() override;

    // Starts a pass that keeps what the texture holds.
    void begin();
    // Starts a pass that first clears colour (0–1 each) and, when asked, depth and stencil.
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    // Draws the pass into the texture; a render texture not begun logs and does nothing.
    void end();
    bool isBegun() const { return _begun; }
    // A whole pass that only clears.
    void clear(float r, float g, float b, float a);

    // Keeps the passes begun from now on, their clears included, to `area` (in the texture's
    // pixels, from its bottom left): a caller who shows only that part spares the rest the fill.
    // What lies outside keeps what earlier passes left. Zero size, the default, limits nothing.
    void setPassArea(const Rect& area) { _passArea = area; }
    const Rect& getPassArea() const { return _passArea; }

    // On, a pass that clears and would draw just what the last pass drew (the same triangles from
    // textures holding the same pixels, the same area and clear) is not drawn again: the texture
    // holds its picture already. A pass with GL work of its own (clips) is always drawn.
    void setKeepsUnchangedPasses(bool keeps) { _keepsUnchangedPasses = keeps; }

    // Visits `node` into the current pass as if it stood at the root: its own position, scale and
    // rotation place it in the texture, whatever its parent is; in its own tree it is drawn where
    // it belongs at the next frame. Logged and ignored outside a pass.
    void visitNode(Node* node);

    // Shows the texture upright, centred on this node, which is as large as the texture.
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }

    // The texture's pixels, top row first, premultiplied alpha as drawn; autoreleased, null
    // (logged) when they cannot be read.
    Image* newImage() const;
    // Writes a PNG with straight alpha, atomically (a temporary file renamed into place). False
    // (logged) when the path does not end in ".png" or the file cannot be written; an older file
    // at the path then stays as it was.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    struct ClearRequest {
        GLbitfield mask = 0;
        float color[4] = {};
        float depth = 1;
        int stencil = 0;
    };
    // GL state found when the pass started; put back when it ends.
    struct Outside {
        GLint framebuffer = 0;
        GLboolean scissor = GL_FALSE;
        GLint scissorBox[4] = {};
        GLfloat clearColor[4] = {};
        GLfloat clearDepth = 1;
        GLint clearStencil = 0;
        int stencilLevel = 0;
    };

    void startPass(const ClearRequest& clear);
    // Of the pass just popped: whether it draws what the last one drew. Remembers it for the next.
    bool repeatsLastPass(const Renderer& renderer);
    // These run while the pass renders.
    void onBeginPass(Renderer* renderer);
    void onEndPass(Renderer* renderer);

    int _pixelsWide = 0, _pixelsHigh = 0;
    GLuint _framebuffer = 0;
    GLuint _depthStencil = 0;
    Texture2D* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;      // retained; drawn by visit, not a child

    bool _begun = false;
    Rect _passArea;
    bool _passLimited = false;  // of the pass being drawn
    bool _keepsUnchangedPasses = false;
    bool _lastPassKnown = false;  // the texture holds what the digest below describes
    uint64_t _lastPass = 0;
    ClearRequest _clear;
    Outside _outside;
    GroupCommand _pass;
    CustomCommand _beginCommand, _endCommand;
};

}  // namespace engine
