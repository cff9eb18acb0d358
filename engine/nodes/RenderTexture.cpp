// RenderTexture.cpp — the frame buffer object, the pass commands and pixel read-back.
#include "engine/nodes/RenderTexture.h"

#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/PassFingerprint.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/FramebufferReadback.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "RenderTexture";

// glGetString returns null when no context is current, which counts as not having the extension.
bool hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name);
}

// Frame-buffer pixels are premultiplied; PNG stores straight alpha.
void unpremultiply(Image& image) {
    uint8_t* pixel = image.getData();
    // Four bytes a pixel, alpha last; the `i + 3` bound stops at the last whole pixel.
    for (std::size_t i = 0; i + 3 < image.getDataLen(); i += 4) {
        unsigned alpha = pixel[i + 3];
        // Alpha 0 would divide by zero, and at 255 the straight and premultiplied values are the
        // same.
        if (alpha == 0 || alpha == 255) continue;
        // Adding half of alpha rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64)
        // / 128 = 128. A channel above its alpha, such as 130 at 128, would come to 259 and wrap
        // in the byte, hence the cap at 255.
        for (int c = 0; c < 3; ++c)
            pixel[i + c] = static_cast<uint8_t>(std::min(255u, (pixel[i + c] * 255u + alpha / 2) / alpha));
    }
}

// Ignores case, so "shot.PNG" passes. The lambda takes unsigned char because tolower is undefined
// for negative values, which bytes beyond ASCII can be in a plain char.
bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return suffix == ".png";
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

// Makes the texture and frame buffer first, then the node and its sprite. An early return leaves
// what was already made in the members, where the destructor finds it.
bool RenderTexture::init(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // maxSize starts at 0, so if the query gives nothing every size is refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        log(kTag, "cannot make a %d x %d render texture (sides 1 to %d)", width, height, maxSize);
        return false;
    }
    // Cleared to transparent black: a texture never drawn into shows nothing.
    std::vector<uint8_t> transparent(std::size_t(width) * std::size_t(height) * 4, 0);
    _texture = new Texture2D();
    if (!_texture->initWithData(transparent.data(), Texture2D::PixelFormat::RGBA8888, width, height,
                                /*premultipliedAlpha*/ true))
        return false;
    _pixelsWide = width;
    _pixelsHigh = height;

    // Both bindings are put back below, so making a render texture does not redirect drawing
    // already under way into another frame buffer.
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    // The packed format keeps depth and stencil in one buffer, so the same buffer is attached
    // twice: to depth here and to stencil after the branch.
    if (hasExtension("GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    } else {
        // 2D drawing needs no depth; the stencil is what clipping nodes need.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    // Must be asked while the new frame buffer is still bound; the answer is judged only after the
    // old bindings are back, so the failure return leaves them intact too.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previousRenderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(kTag, "the %d x %d frame buffer is incomplete (status 0x%x)", width, height, status);
        return false;
    }

    if (!Node::init()) return false;
    setContentSize({float(width), float(height)});
    setAnchorPoint(Vec2::anchorMiddle());
    // The sprite is not a child, so no children list keeps it alive; this node holds its own
    // reference until the destructor.
    _sprite = Sprite::createWithTexture(_texture);
    _sprite->retain();
    // GL fills the texture bottom row first; sprites show the first row at the top.
    _sprite->setFlippedY(true);
    // The middle of this node's own space: (100, 50) for a 200 x 100 texture.
    _sprite->setPosition(width / 2.f, height / 2.f);
    return true;
}

// Each member is tested because init may have failed before making it.
RenderTexture::~RenderTexture() {
    if (_begun) log(kTag, "freed during a pass; the pass is dropped");
    if (_sprite) _sprite->release();
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    if (_texture) _texture->release();
}

// --- Passes ---

void RenderTexture::begin() { startPass({}); }

// Only the colour bit is set, so depth and stencil keep what earlier passes left in them.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    ClearRequest clear{GL_COLOR_BUFFER_BIT, {r, g, b, a}};
    startPass(clear);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    ClearRequest clear{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, {r, g, b, a}};
    clear.depth = depth;
    clear.stencil = stencil;
    startPass(clear);
}

// The pass holds nothing but its begin and end commands; the clear itself happens inside end().
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// Only records: no GL call is made here. Commands added from now on collect in `_pass`, and
// onBeginPass does the GL work when end() renders the group.
void RenderTexture::startPass(const ClearRequest& clear) {
    if (_begun) {
        log(kTag, "begin while its pass is open; ignored");
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    _begun = true;
    // Kept in a member because onBeginPass reads it later, and repeatsLastPass makes it part of
    // the digest.
    _clear = clear;
    _pass.init(0);
    renderer->pushGroup(&_pass);
    // The pass places nodes as if at the root: clip areas of the visit around it say nothing here.
    renderer->pushOpenCullArea();
    // Lowest and highest global z: whatever the pass draws sorts between the two.
    _beginCommand.init(std::numeric_limits<float>::lowest(), [this, renderer] { onBeginPass(renderer); });
    renderer->addCommand(&_beginCommand);
}

// Closes the group, then draws or drops it. The end command has to be added before popGroup, or it
// would land in the surrounding group; the two pops undo startPass's pushes in reverse order.
void RenderTexture::end() {
    if (!_begun) {
        log(kTag, "end without begin; ignored");
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    _endCommand.init(std::numeric_limits<float>::max(), [this, renderer] { onEndPass(renderer); });
    renderer->addCommand(&_endCommand);
    renderer->popCullArea();
    renderer->popGroup();
    _begun = false;
    if (_keepsUnchangedPasses && repeatsLastPass(*renderer)) {
        // The texture is not marked as changed here, since its pixels stay as they were.
        renderer->discardGroup(_pass);
    } else {
        renderer->renderGroup(_pass);
        _texture->noteContentChanged();
    }
}

// Digests the clear, the area and the group's commands. The pass's own begin and end commands are
// handed over separately, as they are custom GL work that every pass has.
bool RenderTexture::repeatsLastPass(const Renderer& renderer) {
    PassFingerprint fingerprint;
    fingerprint.addValue(_clear);
    fingerprint.addValue(_passArea);
    // Only a clearing pass draws the same picture however often it runs.
    const bool known = (_clear.mask & GL_COLOR_BUFFER_BIT) &&
                       renderer.fingerprintGroup(_pass, {&_beginCommand, &_endCommand}, fingerprint);
    // Both passes must be known: a digest left by an unknown pass proves nothing about the
    // picture.
    const bool repeats = known && _lastPassKnown && fingerprint.value() == _lastPass;
    // Stored whatever the answer, so the next pass is compared with this one. After an unknown
    // pass, the next one is therefore drawn even if it clears.
    _lastPassKnown = known;
    _lastPass = fingerprint.value();
    return repeats;
}

void RenderTexture::visitNode(Node* node) {
    if (!node || !_begun) {
        log(kTag, "visitNode: %s; ignored", node ? "no pass is open" : "null node");
        return;
    }
    // The identity stands in for the parent's transform, and the dirty flag makes the node work
    // out its placement anew instead of using the one cached from its own tree.
    node->visit(Director::getInstance()->getRenderer(), AffineTransform::identity(), kTransformDirty);
    // Its cached world transform now holds the pass's placement; its own tree must not reuse it.
    node->invalidateTransform();
}

// First command of the group, run from within end(). Saves the outer state, then points drawing at
// the texture; onEndPass undoes it.
void RenderTexture::onBeginPass(Renderer* renderer) {
    // Not necessarily the screen's: for a nested pass drawn during another's rendering it is that
    // texture's frame buffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_outside.framebuffer);
    _outside.scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, _outside.scissorBox);
    _outside.stencilLevel = renderer->getStencilLevel();
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Clips of the screen do not reach into the texture, nor its stencil bits into ours.
    glDisable(GL_SCISSOR_TEST);
    renderer->setStencilLevel(0);
    renderer->pushViewport(0, 0, _pixelsWide, _pixelsHigh);
    // One unit is one pixel with the origin at the bottom left, so a visited node's position is
    // its pixel in the texture.
    renderer->pushProjection(Mat4::orthographic(0, float(_pixelsWide), 0, float(_pixelsHigh), -1024, 1024));
    // Before the clear: the scissor limits it too.
    _passLimited = _passArea.size.width > 0 && _passArea.size.height > 0;
    // `_passLimited` remembers the push, so that onEndPass pops exactly when something was pushed.
    if (_passLimited) renderer->pushScissor(_passArea);
    // A plain begin() has an empty mask and draws over what the texture holds.
    if (!_clear.mask) return;

    // Clear values matter only to glClear, so they are swapped just around it and need no
    // restoring in onEndPass.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _outside.clearColor);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &_outside.clearDepth);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &_outside.clearStencil);
    glClearColor(_clear.color[0], _clear.color[1], _clear.color[2], _clear.color[3]);
    glClearDepthf(_clear.depth);
    glClearStencil(_clear.stencil);
    glClear(_clear.mask);
    glClearColor(_outside.clearColor[0], _outside.clearColor[1], _outside.clearColor[2],
                 _outside.clearColor[3]);
    glClearDepthf(_outside.clearDepth);
    glClearStencil(_outside.clearStencil);
}

void RenderTexture::onEndPass(Renderer* renderer) {
    // The pops mirror onBeginPass's pushes: scissor, projection, viewport.
    if (_passLimited) renderer->popScissor();
    renderer->popProjection();
    renderer->popViewport();
    renderer->setStencilLevel(_outside.stencilLevel);
    // After the pops, so that the saved box is what remains, whatever they set.
    glScissor(_outside.scissorBox[0], _outside.scissorBox[1], _outside.scissorBox[2], _outside.scissorBox[3]);
    if (_outside.scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_outside.framebuffer));
}

// --- Pixels ---

Image* RenderTexture::newImage() const {
    // glReadPixels takes from the bound frame buffer, so ours is bound for the read and the
    // earlier one put back, even when no image results.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    Image* image = readFramebufferToImage(0, 0, _pixelsWide, _pixelsHigh);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    // Checked first, so a wrong path costs no read-back, which makes the CPU wait for the GPU.
    if (!endsWithPng(path)) {
        log(kTag, "saveToFile: %s is not a .png path; nothing written", path.c_str());
        return false;
    }
    Image* image = newImage();
    if (!image) return false;
    // Changes only the copy read back; the texture stays premultiplied.
    unpremultiply(*image);
    return image->saveToFile(path);
}

// --- Tree ---

void RenderTexture::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    // Passing on this node's transform and flags makes the sprite follow it as a child would.
    _sprite->visit(renderer, transform, flags);
}

// The sprite is not a child, but actions run on it (fades of the picture) need it running.
void RenderTexture::onEnter() {
    Node::onEnter();
    _sprite->onEnter();
}

void RenderTexture::onExit() {
    // Reverse of onEnter: the sprite stops before the node that shows it.
    _sprite->onExit();
    Node::onExit();
}

void RenderTexture::cleanup() {
    // Node::cleanup cannot reach the sprite through the children, so its actions are cleaned up
    // here.
    _sprite->cleanup();
    Node::cleanup();
}

}  // namespace engine
