// ClippingNode.cpp — the stencil passes. At render time, a clip at level L (L clips around it)
// clears bit L, marks the stencil's fragments in it, then draws the children where bits 0…L are
// all set. Inverted clips start the bit set and clear it under the stencil, so "all lower bits
// set" means "inside every enclosing clip" at every level.
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Director.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include <limits>
#include <string>

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return Node::init();
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (_running && ownsStencilLifecycle()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    if (stencil) stencil->retain();
    if (_stencil) _stencil->release();
    _stencil = stencil;
    if (_running && ownsStencilLifecycle()) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    if (threshold < 0 || threshold > 1) log("ClippingNode", "alpha threshold %g clamped to 0…1", threshold);
    _alphaThreshold = threshold < 0 ? 0 : threshold > 1 ? 1 : threshold;
}

bool ClippingNode::ownsStencilLifecycle() const { return _stencil && !_stencil->getParent(); }

// --- Lifecycle: a stencil without a parent runs (animates) with this node. ---

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLifecycle()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (ownsStencilLifecycle()) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (ownsStencilLifecycle()) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (ownsStencilLifecycle()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilLifecycle()) _stencil->cleanup();
    Node::cleanup();
}

// --- Drawing ---

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        // An empty stencil covers nothing: inverted, everything shows.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // Global z-orders sort only inside the group: the stencil pass (a group of its own) runs first
    // and the restore last, whatever the orders of the stencil and the children.
    constexpr float kFirst = std::numeric_limits<float>::lowest(), kLast = std::numeric_limits<float>::max();
    _group.init(_globalZOrder);
    renderer->addCommand(&_group);
    renderer->pushGroup(&_group);

    _beforeStencilCommand.init(kFirst, [this, renderer] { beforeStencil(renderer); });
    renderer->addCommand(&_beforeStencilCommand);
    _stencilGroup.init(kFirst);
    renderer->addCommand(&_stencilGroup);
    renderer->pushGroup(&_stencilGroup);
    // The stencil may be drawn elsewhere in the tree as well: here it always takes this node's space.
    _stencil->visit(renderer, _modelViewTransform, flags | kTransformDirty);
    renderer->popGroup();
    _afterStencilCommand.init(kFirst, [this, renderer] { afterStencil(renderer); });
    renderer->addCommand(&_afterStencilCommand);

    visitChildren(renderer, _modelViewTransform, flags);

    _afterChildrenCommand.init(kLast, [this, renderer] { afterChildren(renderer); });
    renderer->addCommand(&_afterChildrenCommand);
    renderer->popGroup();
}

void ClippingNode::beforeStencil(Renderer* renderer) {
    _saved.enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &_saved.writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &_saved.func);
    glGetIntegerv(GL_STENCIL_REF, &_saved.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &_saved.valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &_saved.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &_saved.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &_saved.depthPass);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &_saved.clearValue);
    glGetBooleanv(GL_COLOR_WRITEMASK, _saved.colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_saved.depthMask);
    _savedProgramOverride = renderer->getProgramOverride();

    // The stencil never reaches the colour buffer.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);

    const int level = renderer->getStencilLevel();
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (level >= bits) {
        if (!_warnedNoStencilBit)
            log("ClippingNode", "no stencil bit left (%d in use of %d); children drawn unclipped", level,
                bits);
        _warnedNoStencilBit = true;
        _level = -1;
        return;
    }
    _level = level;
    renderer->setStencilLevel(level + 1);

    const GLuint bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(_inverted ? 0xff : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every stencil fragment fails the test and so writes the bit (set, or cleared when inverted).
    glStencilFunc(GL_NEVER, _inverted ? 0 : GLint(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);

    if (_alphaThreshold < 1) {
        // Both names are built once: each is too long for a string without a heap block.
        static const std::string kProgram = GLProgramCache::kAlphaTest, kThreshold = "u_alphaThreshold";
        GLProgram* alphaTest = Director::getInstance()->getGLProgramCache()->getProgram(kProgram);
        if (alphaTest) {
            alphaTest->setUniform(kThreshold, _alphaThreshold);
            renderer->setProgramOverride(alphaTest);
        }
    }
}

void ClippingNode::afterStencil(Renderer* renderer) {
    renderer->setProgramOverride(_savedProgramOverride);
    glColorMask(_saved.colorMask[0], _saved.colorMask[1], _saved.colorMask[2], _saved.colorMask[3]);
    glDepthMask(_saved.depthMask);
    if (_level < 0) return;
    // This bit and every enclosing clip's bit.
    const GLuint levels = (2u << _level) - 1;
    glStencilFunc(GL_EQUAL, GLint(levels), levels);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

void ClippingNode::afterChildren(Renderer* renderer) {
    glStencilMask(GLuint(_saved.writeMask));
    glStencilFunc(GLenum(_saved.func), _saved.ref, GLuint(_saved.valueMask));
    glStencilOp(GLenum(_saved.fail), GLenum(_saved.depthFail), GLenum(_saved.depthPass));
    glClearStencil(_saved.clearValue);
    if (!_saved.enabled) glDisable(GL_STENCIL_TEST);
    if (_level >= 0) renderer->setStencilLevel(_level);
    _level = -1;
}

}  // namespace engine
