// ZKBaseClone.cpp — copying a touchable node's settings onto another, cloning children (touchable
// ones through their own clone, plain sprites, colour layers and nine-slices by hand), cloning
// into another parent without a visible jump, and enabling or greying a node with its children.
#include "framework/touch/ZKBase.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgramCache.h"

namespace {

// Plain children copied by cloneSubNodes; null for kinds that are not copied.
engine::Node* copyPlainNode(const engine::Node* child) {
    // The casts run from the special kinds to the general ones. Where a class derives from one
    // tested further down, as a gradient layer does from a colour layer, testing it later would
    // copy it as the simpler kind.
    if (auto* gradient = dynamic_cast<const engine::LayerGradient*>(child)) {
        auto* copy = engine::LayerGradient::create({gradient->getStartColor(), gradient->getStartOpacity()},
                                                   {gradient->getEndColor(), gradient->getEndOpacity()},
                                                   gradient->getVector());
        // The create call takes colours and direction but no size, so the size has to be set
        // afterwards.
        if (copy) copy->setContentSize(gradient->getContentSize());
        return copy;
    }
    if (auto* layer = dynamic_cast<const engine::LayerColor*>(child)) {
        const engine::Size& size = layer->getContentSize();
        return engine::LayerColor::create({layer->getColor(), layer->getOpacity()}, size.width, size.height);
    }
    if (auto* nine = dynamic_cast<const engine::Scale9Sprite*>(child)) {
        // The frame and cap insets describe how the picture is cut, not how far it is stretched;
        // the stretched size is carried over separately.
        auto* copy = engine::Scale9Sprite::createWithSpriteFrame(nine->getSpriteFrame(), nine->getCapInsets());
        if (copy) copy->setContentSize(nine->getContentSize());
        return copy;
    }
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
        // The rotated flag goes along with the rectangle, because a frame packed sideways in an
        // atlas would otherwise be drawn turned.
        auto* copy = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                       sprite->isTextureRectRotated());
        if (copy) copy->setBlendFunc(sprite->getBlendFunc());
        return copy;
    }
    return nullptr;
}

}  // namespace

// Copies onto an existing node and creates nothing. With copyTouch false the handlers and the
// move, click, effect, zoom and rotate settings of the destination stay as they were, while the
// transform, selection, enabled state and user tag are still taken over.
void ZKBase::copyProperties(ZKBase* source, ZKBase* destination, bool copyTouch) {
    if (copyTouch) {
        destination->setOnTouchAble(source->_onTouchAble);
        destination->setOnClick(source->_onClick);
        destination->setOnDoubleClick(source->_onDoubleClick);
        destination->setOnMoveEnded(source->_onMoveEnded);
        destination->setOnTouchEnded(source->_onTouchEnded);
        destination->setOnMoving(source->_onMoving);
        destination->setOnWillMoveTo(source->_onWillMoveTo);
    }
    engine::Node* from = source->nodeInstance();
    engine::Node* to = destination->nodeInstance();
    // Both axes are copied separately, here and for the skew, so an unevenly scaled or skewed node
    // keeps its shape.
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotationSkewX(from->getRotationSkewX());
    to->setRotationSkewY(from->getRotationSkewY());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setVisible(from->isVisible());
    to->setName(from->getName());
    if (copyTouch) {
        destination->_moveAble = source->_moveAble;
        destination->_horizontalMove = source->_horizontalMove;
        destination->_verticalMove = source->_verticalMove;
        destination->_clickAble = source->_clickAble;
        destination->_touchPriority = source->_touchPriority;
        destination->_swallowTouches = source->_swallowTouches;
        destination->_moveEffect = source->_moveEffect;
        destination->_clickEffect = source->_clickEffect;
        destination->_effectColor = source->_effectColor;
        destination->_effectOpacity = source->_effectOpacity;
        destination->_effectColorEnabled = source->_effectColorEnabled;
        destination->_effectOpacityEnabled = source->_effectOpacityEnabled;
    }
    // A source without a custom touch rectangle leaves the destination's own one untouched.
    if (source->_customizeTouchRectOn)
        destination->setCustomizeTouchRect(source->_customizeTouchRect, source->_customizeTouchRectInNode);
    // The suffix and file name go in before the selected state, so that setIsSelected already
    // finds them in place.
    destination->setSelectedSpriteSuffix(source->_selectedSuffix, source->_selectedFileName.c_str(), false);
    destination->setIsSelected(source->_selected);
    if (copyTouch) {
        destination->_zoomAble = source->_zoomAble;
        destination->_zoomMinScale = source->_zoomMinScale;
        destination->_zoomMaxScale = source->_zoomMaxScale;
        destination->_rotateAble = source->_rotateAble;
        // The selection callback is handed over only after setIsSelected has run above, so copying
        // the state happens before the source's callback is installed.
        destination->_onSelected = source->_onSelected;
    }
    destination->_enabled = source->_enabled;
    destination->_invisibleTouchAble = source->_invisibleTouchAble;
    destination->_relativeMove = source->_relativeMove;
    destination->_userTag = source->_userTag;
}

void ZKBase::cloneSubNodes(const engine::Node* source, engine::Node* destination, bool copyTouch,
                           bool copyPlainChildren) {
    // Z-order and tag are passed to addChild for both kinds of children, so the copies stack in
    // the same order and can be found by the same tags.
    for (engine::Node* child : source->getChildren()) {
        // A touchable child goes through its own clone, which receives both flags. It is handled
        // here even when copyPlainChildren is false.
        if (ZKBase* base = convertToZKBase(child)) {
            if (ZKBase* copy = base->clone(copyTouch, copyPlainChildren))
                destination->addChild(copy->nodeInstance(), child->getLocalZOrder(), child->getTag());
            continue;
        }
        // Plain children are copied one level deep: copyPlainNode builds the child alone, and its
        // own children are not walked.
        if (!copyPlainChildren) continue;
        engine::Node* copy = copyPlainNode(child);
        if (!copy) continue;
        copy->setPosition(child->getPosition());
        copy->setScale(child->getScale());
        copy->setRotationSkewX(child->getRotationSkewX());
        copy->setRotationSkewY(child->getRotationSkewY());
        copy->setVisible(child->isVisible());
        copy->setAnchorPoint(child->getAnchorPoint());
        destination->addChild(copy, child->getLocalZOrder(), child->getTag());
    }
}

// The new node is made by clone and then given a transform measured against the new parent, so it
// appears where this node is on screen. Returns null when clone does, and then nothing is added.
ZKBase* ZKBase::cloneToNode(engine::Node* node, int zOrder, bool copyTouch, bool copyPlainChildren) {
    ZKBase* copy = clone(copyTouch, copyPlainChildren);
    if (!copy) return nullptr;
    engine::Node* copyNode = copy->nodeInstance();
    // These values replace whatever transform the clone came with, since that one was relative to
    // the old parent. For example, a node with world scale 1 put under a parent with world scale
    // 0.5 gets scale 2, and a world rotation of 30 under a parent turned by 90 becomes -60.
    copyNode->setPosition(getPositionInNode(node));
    copyNode->setRotation(getRotationInNode(node));
    engine::Vec2 scale = getScaleInNode(node);
    copyNode->setScaleX(scale.x);
    copyNode->setScaleY(scale.y);
    // The value -99999 means that the caller gave no z-order, and the copy then takes the one of
    // this node.
    node->addChild(copyNode, zOrder == -99999 ? nodeInstance()->getLocalZOrder() : zOrder);
    return copy;
}

engine::GLProgram* ZKBase::drawingProgram(bool gray) {
    // Null stands for "no special program" and is handed to setGLProgram as it is when the grey
    // look is switched off.
    return gray ? engine::Director::getInstance()->getGLProgramCache()->getProgram(engine::GLProgramCache::kGray)
                : nullptr;
}

void ZKBase::setEnabled(bool enabled, bool recursive) {
    _enabled = enabled;
    if (!recursive) return;
    // The walk goes down only through touchable children, so a touchable node below a plain one is
    // not reached.
    for (engine::Node* child : nodeInstance()->getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->setEnabled(enabled, true);
}

void ZKBase::setGrayEnabled(bool gray, bool recursive) {
    engine::Node* node = nodeInstance();
    // The flag spares this node a second setGLProgram with the same value. The walk over the
    // children below does not depend on it, so a repeated call still reaches children added since
    // the last one.
    if (gray != _grayEnabled) {
        _grayEnabled = gray;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setGLProgram(drawingProgram(gray));
    }
    if (!recursive) return;
    for (engine::Node* child : node->getChildren()) {
        // A touchable child keeps its own flag and goes on with its own children. A plain sprite
        // has no such flag, so its program is set on each call, and its children are left alone.
        if (ZKBase* base = convertToZKBase(child))
            base->setGrayEnabled(gray, true);
        else if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            sprite->setGLProgram(drawingProgram(gray));
    }
}
