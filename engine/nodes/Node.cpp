// Node.cpp — transforms, the child list with its z-order, colour and opacity cascades,
// lifecycle notifications and the doors to the scheduler, action manager and event dispatcher.
#include "engine/nodes/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/math/Trigonometry.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// Shared by every node so that ties in z-order keep the order of addition across the tree.
unsigned s_nextOrderOfArrival = 1;
// Counts changes of any tree's draw order, for those who cache an order (the event dispatcher).
uint64_t s_drawOrderChanges = 0;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

// Works in int, so 255 * 255 cannot overflow, and the division truncates: 255 leaves the other
// value unchanged, 128 by 128 gives 16384 / 255 = 64.
uint8_t multiply(uint8_t value, uint8_t factor) { return static_cast<uint8_t>(value * factor / 255); }

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
    // The three services are fetched once and later used without a null check, even in the
    // destructor. The director must have them before the first node is built, and they must
    // outlive the last one.
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
}

bool Node::init() { return true; }

Node::~Node() {
    // The list is moved out first, so an observer that adds or removes observers does not disturb
    // this loop. Subclass destructors have already run here, so an observer may treat the node
    // only as a plain Node.
    for (auto& [owner, observer] : std::exchange(_destructionObservers, {})) observer();
    // A child retained elsewhere outlives this node; clearing the link keeps its parent walks from
    // reaching freed memory.
    for (Node* child : _children) child->_parent = nullptr;
    _eventDispatcher->removeEventListenersForTarget(this);
    _actionManager->removeAllActionsFromTarget(this);
    // The callback made by scheduleUpdateWithPriority captures this node as a plain pointer, so it
    // must be gone before the memory is.
    _scheduler->unscheduleAllForTarget(this);
}

// --- Transform ---

void Node::setPosition(const Vec2& position) {
    // Cleared before the equality test: setting the position the node already has must still stop
    // it from following the parent's size.
    _usingNormalizedPosition = false;
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setNormalizedPosition(const Vec2& normalized) {
    _normalizedPosition = normalized;
    _usingNormalizedPosition = true;
    if (_parent) {
        // Written directly, because setPosition would switch the normalized mode off again. In a
        // parent of 960 by 640, (0.5, 0.25) gives (480, 160). Without a parent only the fraction
        // is stored, and insertChild calls this method again once there is one.
        _position = {_parent->_contentSize.width * normalized.x, _parent->_contentSize.height * normalized.y};
        markTransformDirty();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // Kept in step with both the anchor and the content size, so setContentSize repeats this
    // product. A size of 200 by 100 with anchor (0.5, 1) gives (100, 100).
    _anchorPointInPoints = {_contentSize.width * anchor.x, _contentSize.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Children are not told of the new size. Those with a normalized position pick it up in
// processParentFlags when they are next visited.
void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = {size.width * _anchorPoint.x, size.height * _anchorPoint.y};
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

// translate(position) * rotate * scale * skew * translate(-anchor). Rotation is clockwise in
// degrees; the rotation skew y turns the x axis and the rotation skew x turns the y axis.
const AffineTransform& Node::getNodeToParentTransform() const {
    // The setters only mark the cache dirty, so several changes in a row cost one rebuild, at the
    // next read.
    if (!_transformDirty) return _transform;
    Vec2 origin = _position;
    // Adds back what the final translation takes away, while scale and rotation still pivot on the
    // anchor. With position 10 and anchor offset 50, the origin lands at 60 - 50 = 10 at scale 1,
    // but at 60 - 100 = -40 at scale 2.
    if (_ignoreAnchorPointForPosition) origin += _anchorPointInPoints;

    // Most nodes neither turn nor shear: skip the trigonometry for them.
    AffineTransform rotateScale{_scaleX, 0, 0, _scaleY, origin.x, origin.y};
    if (_rotationX != 0 || _rotationY != 0) {
        // Negated because a positive angle turns anticlockwise when y points up. At 90 degrees and
        // scale 1, a = 0 and b = -1, so the x axis ends up pointing down.
        float turnX = -radians(_rotationY), turnY = -radians(_rotationX);
        rotateScale.a = std::cos(turnX) * _scaleX;
        rotateScale.b = std::sin(turnX) * _scaleX;
        rotateScale.c = -std::sin(turnY) * _scaleY;
        rotateScale.d = std::cos(turnY) * _scaleY;
    }
    if (_skewX != 0 || _skewY != 0)
        rotateScale =
            rotateScale * AffineTransform{1, engine::tan(radians(_skewY)), engine::tan(radians(_skewX)), 1, 0, 0};
    // As the rightmost factor this acts first: it moves the anchor to the origin, so everything to
    // its left turns and scales around the anchor.
    _transform = rotateScale * AffineTransform::translation(-_anchorPointInPoints.x, -_anchorPointInPoints.y);
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last. This reads the current local transforms and does not depend on a visit
    // having happened, unlike _modelViewTransform.
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        transform = ancestor->getNodeToParentTransform() * transform;
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // The chain of ancestors is multiplied and inverted on each call; to convert many points,
    // fetch the inverse once and apply it to them all.
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Rect Node::getBoundingBox() const {
    // Covers only this node's own content size; children that reach beyond it are not counted.
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

// --- Tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // A null child is passed on rather than handled here, so that canAdopt refuses and logs it in
    // one place.
    addChild(child, localZOrder, child ? child->_tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// Refused children keep everything they had (their tag and name included).
bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node", "addChild: null child ignored");
        return false;
    }
    // A child must be removed from its old parent first; it is never moved implicitly, since its
    // exit and cleanup calls depend on that removal.
    if (child->_parent) {
        log("Node", "addChild: '%s' already has a parent; not added again", child->_name.c_str());
        return false;
    }
    // Starts at this node, so adding a node to itself is caught too. A loop would keep
    // getNodeToWorldTransform and getScene climbing for ever.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->_parent)
        if (ancestor == child) {
            log("Node", "addChild: '%s' is this node or one of its ancestors; a tree has no loops",
                child->_name.c_str());
            return false;
        }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    // Appended whatever its z-order; the flag below leaves the sorting to sortAllChildren, so
    // adding many children costs one sort.
    _children.pushBack(child);
    _reorderChildDirty = true;
    ++s_drawOrderChanges;
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_nextOrderOfArrival++;
    // The local transform does not depend on the parent and stays valid; only the world transform
    // has to be rebuilt at the next visit.
    child->_transformUpdated = true;
    // Needs _parent, set above, because the position is worked out from the parent's content size.
    if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // A child added to a running node catches up on the notifications its parent has already had.
    // If the parent is still waiting for its transition to finish, the child gets that call later,
    // along with its siblings.
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    long index = _children.indexOf(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Only the first match is removed, even if several children share the tag.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, long index, bool cleanup) {
    // The exit callbacks may remove other children or this very child: look it up again afterwards.
    RefPtr<Node> keepAlive(child);
    // A child removing itself from its own onExit is already stopped: no second exit.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    index = _children.indexOf(child);
    if (index < 0) return;
    child->_parent = nullptr;
    ++s_drawOrderChanges;
    // With no parent to dim it, the child goes back to its own opacity: a factor of 255 leaves the
    // real value unchanged. The colour does the same with white.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
    if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::white());
    _children.erase(static_cast<std::size_t>(index));
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The exit callbacks can change the list, so the loop walks a copy and looks each child up
    // again. Children added by those callbacks stay.
    RefVector<Node> leaving = _children;
    for (Node* child : leaving) {
        long index = _children.indexOf(child);
        if (index >= 0) detachChild(child, index, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed before the call returns, so
    // nothing may touch it afterwards.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    _reorderChildDirty = true;
    ++s_drawOrderChanges;
    // A new arrival number puts the child behind its equals even when the z-order stays the same:
    // with A and B both at 0, reordering A to 0 gives B, A.
    child->_orderOfArrival = s_nextOrderOfArrival++;
    child->_localZOrder = localZOrder;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    std::sort(_children.raw().begin(), _children.raw().end(), [](const Node* a, const Node* b) {
        // std::sort does not keep equal elements in order, so the arrival number has to break the
        // ties.
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::setGlobalZOrder(float z) {
    if (z == _globalZOrder) return;
    _globalZOrder = z;
    ++s_drawOrderChanges;
}

uint64_t Node::drawOrderChanges() { return s_drawOrderChanges; }

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in the list's current order, which
    // a sort can change.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a Scene, as in a detached subtree; a Scene is returned
    // whether or not it is running.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setDestructionObserver(const void* owner, std::function<void()> observer) {
    // The owner pointer serves only as a key and is not dereferenced. Removing the old entry first
    // keeps it to one observer per owner.
    removeDestructionObserver(owner);
    _destructionObservers.emplace_back(owner, std::move(observer));
}

void Node::removeDestructionObserver(const void* owner) {
    std::erase_if(_destructionObservers, [owner](const auto& entry) { return entry.first == owner; });
}

// --- Look ---

uint8_t Node::parentCascadedOpacity() const {
    return _parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255;
}

Color3B Node::parentCascadedColor() const {
    return _parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::white();
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(parentCascadedOpacity());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Always computed from the real opacity, so repeated updates do not compound. A real 128 under
    // a parent showing 128 displays 64, and a cascading node hands that 64 on to its children.
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching the cascade off passes 255, which returns the children to their own opacity. This
    // node's displayed value does not change either way.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(parentCascadedColor());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                       multiply(_realColor.b, parentColor.b)};
    updateColor();
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::white());
}

Color4B Node::displayedVertexColor(bool premultiplied) const {
    if (!premultiplied) return {_displayedColor, _displayedOpacity};
    // With red 200 and opacity 128 the red becomes 200 * 128 / 255 = 100; the alpha itself is not
    // scaled.
    return {multiply(_displayedColor.r, _displayedOpacity), multiply(_displayedColor.g, _displayedOpacity),
            multiply(_displayedColor.b, _displayedOpacity), _displayedOpacity};
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

// --- Lifecycle ---

// Children may add or remove nodes from their callbacks: walk a retained snapshot and skip the
// ones that left meanwhile.
void Node::childrenOnEnter() {
    RefVector<Node> snapshot = _children;
    for (Node* child : snapshot)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::childrenOnExit() {
    RefVector<Node> snapshot = _children;
    for (Node* child : snapshot)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the children enter, so a child added from one of their callbacks is entered by
    // insertChild, and childrenOnEnter then skips whatever already runs.
    _running = true;
    childrenOnEnter();
    // Actions and callbacks added while the node was not running were registered as paused; this
    // starts them, after the children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk: a child added during it is missing from the snapshot and gets its call
    // from insertChild instead.
    _transitionFinished = true;
    RefVector<Node> snapshot = _children;
    for (Node* child : snapshot)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> snapshot = _children;
    for (Node* child : snapshot)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added from their callbacks is not entered under
    // a node that is leaving.
    _running = false;
    childrenOnExit();
}

void Node::cleanup() {
    // Event listeners are not touched here; the destructor removes them.
    stopAllActions();
    unscheduleAllCallbacks();
    RefVector<Node> snapshot = _children;
    for (Node* child : snapshot) child->cleanup();
}

// --- Drawing ---

uint32_t Node::processParentFlags(const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (_usingNormalizedPosition && _parent) {
        // Recomputed on each visit because a parent's resize sends no notice. The transform is
        // marked dirty only if the result differs, so a parent of constant size costs no rebuild.
        Vec2 position{_parent->_contentSize.width * _normalizedPosition.x,
                      _parent->_contentSize.height * _normalizedPosition.y};
        if (!(position == _position)) {
            _position = position;
            markTransformDirty();
        }
    }
    uint32_t flags = parentFlags;
    // Rebuilds the world transform when this node changed or the parent's did. Adding the flag to
    // the result makes the children visited next rebuild theirs in the same pass.
    if (_transformUpdated || (parentFlags & kTransformDirty)) {
        _modelViewTransform = parentTransform * getNodeToParentTransform();
        _transformUpdated = false;
        flags |= kTransformDirty;
    }
    return flags;
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    visitChildren(renderer, _modelViewTransform, flags);
}

// Indices, not iterators: a draw may not change the tree, but a child's visit may sort its own list.
void Node::visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    sortAllChildren();
    // Shared by both loops, so the second resumes where the first stopped. With z-orders -2, -1, 0
    // and 3, two children are visited, then this node draws, then the other two follow.
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, transform, flags);
    draw(renderer, transform, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, transform, flags);
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node", "runAction: null action ignored");
        return nullptr;
    }
    // On a node that is not running the action is added paused and waits for onEnter to resume it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float delta) { update(delta); });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // An interval and a repeat count of 0 leave a single run after the delay.
    schedule(callback, 0, 0, delay, key);
}

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

// onExit and onEnter use this pair too, so a pause made by hand ends the next time the node
// enters.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

}  // namespace engine
