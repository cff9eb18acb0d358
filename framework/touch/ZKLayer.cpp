// ZKLayer.cpp — the touchable layer: its hit area from its touchable children, picture
// forwarding, scissor clipping (nested clips intersect; screen captures reuse the last frame's
// box) and cloning.
#include "framework/touch/ZKLayer.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/renderer/Renderer.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKProtectedNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <limits>

// Works out the layer's bounds by asking the ZKBase children in world space, and hands picture
// loading down to the same children. Drawing goes through visit, which only queues work: with
// clipping on, the children's commands sit in a group between a begin and an end command, and the
// scissor state is read and changed when the renderer runs those two. They share _scissorWasOn and
// _outerScissorRect, so beginClip has to run before endClip. _clipScreenRect outlives the frame,
// because a capture pass derives its box from it.
template class ZKProtectedNodeOwner<engine::Layer>;

namespace {

// Start value of the minimum edges and, negated, of the maximum ones; real world coordinates have
// to stay inside it.
constexpr float kNoEdge = 99999;
// Points around the clip area within which drawing is still queued.
constexpr float kCullMargin = 4;

// The casts drop fractions: x 10.7 with width 20.9 becomes 10 and 20, so the right edge moves from
// 31.6 to 30.
void setScissorBox(const engine::Rect& box) {
    glScissor(static_cast<GLint>(box.origin.x), static_cast<GLint>(box.origin.y), static_cast<GLsizei>(box.size.width),
              static_cast<GLsizei>(box.size.height));
}

}  // namespace

ZKLayer::ZKLayer() : _clipInParentSpace(false), _scissorWasOn(false), _clipEnabled(false) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

ZKLayer::~ZKLayer() = default;

ZKLayer* ZKLayer::create() {
    return zkAutoreleasedOrNull(new ZKLayer(), [](ZKLayer* layer) { return layer->init(); });
}

// ----- Rectangles -----

engine::Rect ZKLayer::getSelfRectInNode() { return {{}, getContentSize()}; }

engine::Rect ZKLayer::getSelfRectInWorld() { return getNodeToWorldTransform().apply(getSelfRectInNode()); }

engine::Rect ZKLayer::getContentRectInWorld() {
    if (!getChildren().empty()) {
        float minX = kNoEdge, minY = kNoEdge, maxX = -kNoEdge, maxY = -kNoEdge;
        // A subclass can widen the union here, but only minX is tested below, so without ZKBase
        // children a seed counts only if it changes minX.
        initContentRectInWorldEdge(&minX, &minY, &maxX, &maxY);
        for (engine::Node* child : getChildren()) {
            ZKBase* base = convertToZKBase(child);
            if (!base) continue;
            engine::Rect r = base->getContentRectInWorld();
            minX = std::min(minX, r.getMinX());
            minY = std::min(minY, r.getMinY());
            maxX = std::max(maxX, r.getMaxX());
            maxY = std::max(maxY, r.getMaxY());
        }
        // Children spanning x 10 to 40 and 30 to 90 give x 10 and width 80. An untouched minX
        // means nothing contributed, and the layer's own rectangle is used.
        if (minX != kNoEdge) return {minX, minY, maxX - minX, maxY - minY};
    }
    return getSelfRectInWorld();
}

engine::Rect ZKLayer::getContentRectInNode() { return getWorldToNodeTransform().apply(getContentRectInWorld()); }

// Measured in world space, so the scales of the layer and its ancestors are already included.
engine::Size ZKLayer::getContentScaleSize() { return getContentRectInWorld().size; }

// ----- Pictures of the children -----

void ZKLayer::spriteTexture(bool load, bool async) {
    setVisible(load);
    for (engine::Node* child : getChildren()) {
        ZKBase* base = convertToZKBase(child);
        if (!base) continue;
        if (load)
            base->loadSpriteTexture(async);
        else
            base->unloadSpriteTexture();
    }
}

void ZKLayer::loadSpriteTexture(bool async) { spriteTexture(true, async); }

// The async value is not read when unloading.
void ZKLayer::unloadSpriteTexture() { spriteTexture(false, true); }

void ZKLayer::loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) {
    for (engine::Node* child : getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->loadSpriteTextureAddSuffix(suffix, extra, async);
}

void ZKLayer::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    for (engine::Node* child : getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->loadSpriteTextureRemoveSuffix(suffix, async);
}

// ----- Cloning -----

ZKBase* ZKLayer::clone(bool copyTouch, bool copyPlainChildren) {
    // The copy is autoreleased: the caller has to retain it or add it to a parent to keep it.
    ZKLayer* copy = create();
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->setIgnoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, copyTouch);
    // getProtectedNode creates the node on first use, so the copy gets one here only when the
    // source has one.
    if (_protectedNode) cloneSubNodes(_protectedNode.get(), copy->getProtectedNode(), copyTouch, copyPlainChildren);
    cloneSubNodes(this, copy, copyTouch, copyPlainChildren);
    return copy;
}

// ----- Clipping -----

void ZKLayer::setClipArea(const engine::Rect& rect, bool inParentSpace) {
    _clipRect = rect;
    _clipInParentSpace = inParentSpace;
    _clipEnabled = true;
}

void ZKLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                    uint32_t parentFlags) {
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!_clipEnabled) {
        visitContent(renderer, flags);
        return;
    }
    // As global z-orders, the lowest and highest float put the clip commands at the two ends of
    // the group, around the children's drawing.
    constexpr float kFirst = std::numeric_limits<float>::lowest(), kLast = std::numeric_limits<float>::max();
    _clipGroup.init(_globalZOrder);
    renderer->addCommand(&_clipGroup);
    renderer->pushGroup(&_clipGroup);
    // The commands are members and the lambdas capture this, so the layer must stay alive until
    // the renderer has run the queue.
    _beginClipCommand.init(kFirst, [this] { beginClip(); });
    renderer->addCommand(&_beginClipCommand);
    // A capture cuts with the last frame's box instead, which the visit cannot know.
    const bool cull = !ZKUtils::isCaptureScreen() && _clipRect.size.width > 0 && _clipRect.size.height > 0;
    // The same flag guards push and pop, which keeps them paired.
    if (cull) renderer->pushCullArea(cullArea());
    visitContent(renderer, flags);
    if (cull) renderer->popCullArea();
    _endClipCommand.init(kLast, [this] { endClip(); });
    renderer->addCommand(&_endClipCommand);
    renderer->popGroup();
}

engine::Rect ZKLayer::clipRectInWorld() const {
    // In the parent's space the box stands still while the layer itself moves; without a parent
    // the layer's own space is used.
    const engine::AffineTransform toWorld =
        _clipInParentSpace && getParent() ? getParent()->getNodeToWorldTransform() : getNodeToWorldTransform();
    return toWorld.apply(_clipRect);
}

engine::Rect ZKLayer::cullArea() const {
    // The scissor box is whole pixels, cut towards the origin: a margin keeps whatever it may
    // still show.
    const engine::Rect area = clipRectInWorld();
    // The size grows by twice the margin because the origin moved back by one: x 100 with width 50
    // becomes 96 to 154.
    return {area.origin.x - kCullMargin, area.origin.y - kCullMargin, area.size.width + 2 * kCullMargin,
            area.size.height + 2 * kCullMargin};
}

void ZKLayer::visitContent(engine::Renderer* renderer, uint32_t flags) {
    if (_protectedNode)
        ZKProtectedNode::visitWithOwner(this, _protectedNode.get(), renderer, _modelViewTransform, flags);
    else
        visitChildren(renderer, _modelViewTransform, flags);
}

void ZKLayer::beginClip() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Read at draw time, so this sees the box an enclosing clip has already set.
    _scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    if (_scissorWasOn) {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        _outerScissorRect = {float(box[0]), float(box[1]), float(box[2]), float(box[3])};
    }
    glEnable(GL_SCISSOR_TEST);
    if (!view) return;
    const engine::Rect& viewport = view->getViewPortRect();
    const float scaleX = view->getScaleX(), scaleY = view->getScaleY();

    if (ZKUtils::isCaptureScreen()) {
        // The capture moves the scene for its pass: reuse the box of the last frame on screen.
        engine::Rect box = _clipScreenRect;
        // From frame pixels back to the capture's units: x 120 with viewport x 20 and scale 2
        // gives 50, and the offset is added after that. The outer box is not intersected again, as
        // the stored box already went through that on screen.
        box.origin -= viewport.origin;
        if (!ZKUtils::isCaptureScreenFrameSize()) {
            box.origin = {box.origin.x / scaleX, box.origin.y / scaleY};
            box.size = {box.size.width / scaleX, box.size.height / scaleY};
        }
        box.origin += ZKUtils::getCaptureScreenOffset();
        setScissorBox(box);
        return;
    }

    const engine::Rect world = clipRectInWorld();
    // World points to frame pixels: x 30 at scale 2 with viewport x 20 gives 80.
    _clipScreenRect = {scaleX * world.origin.x + viewport.origin.x, scaleY * world.origin.y + viewport.origin.y,
                       world.size.width * scaleX, world.size.height * scaleY};
    if (_scissorWasOn) {
        const engine::Rect& outer = _outerScissorRect;
        float minX = std::max(_clipScreenRect.getMinX(), outer.getMinX());
        float minY = std::max(_clipScreenRect.getMinY(), outer.getMinY());
        float maxX = std::min(_clipScreenRect.getMaxX(), outer.getMaxX());
        float maxY = std::min(_clipScreenRect.getMaxY(), outer.getMaxY());
        // Boxes 0 to 100 and 150 to 200 give minX 150 and maxX 100. The zero box then cuts
        // everything, whereas a negative size would make glScissor fail and leave the previous box
        // in force.
        _clipScreenRect = minX < maxX && minY < maxY ? engine::Rect{minX, minY, maxX - minX, maxY - minY}
                                                     : engine::Rect{};
    }
    setScissorBox(_clipScreenRect);
}

void ZKLayer::endClip() {
    // A nested clip gives the outer box back instead of switching the test off, or whatever the
    // outer layer draws next would be uncut.
    if (_scissorWasOn)
        setScissorBox(_outerScissorRect);
    else
        glDisable(GL_SCISSOR_TEST);
}
