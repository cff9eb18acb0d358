// Node.h — the scene-graph node: transform, children, z-order, colour and opacity cascades,
// lifecycle notifications, and the doors to the scheduler and the action manager.
// Every visible thing in the engine and the game derives from it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// Passed down a visit: which of the parent's cached data changed this frame.
enum VisitFlags : uint32_t {
    kTransformDirty = 1u << 0,
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Transform. Positions are in the parent's space, in points. ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Position given as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& normalized);

    // Anchor as a fraction of the content size; (0.5, 0.5) is the middle.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // When set, the position places the node's origin rather than its anchor (layers and scenes).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // Only meaningful when scale x and y agree.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise positive. Setting the rotation sets both skews of the rotation.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // --- Tree. ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by local z-order, ties in the order they were added; done lazily before a visit.
    virtual void sortAllChildren();

    Node* getParent() const { return _parent; }
    const RefVector<Node>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The running scene this node is in, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Global z-order decides draw order across the whole scene before tree order.
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    // Grows with every change that can change the draw order of any tree: children added, removed
    // or reordered, a global z-order set.
    static uint64_t drawOrderChanges();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Binds the node to the timelines of a timeline action that carry the same tag; 0 binds none.
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    // Not owned; the engine never touches it.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained.
    // A function called as this node's destruction begins, for an owner that keeps a plain
    // pointer to it (a skeleton's bound nodes). One per owner: setting again replaces it.
    void setDestructionObserver(const void* owner, std::function<void()> observer);
    void removeDestructionObserver(const void* owner);

    // --- Look. ---
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // Cameras are not modelled; the mask is kept so that callers can read back what they set.
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // --- Lifecycle, called by the tree and the director. ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- Transforms and spaces. ---
    // The next visit recomputes the world transform, for a node that was just visited outside
    // its own tree (into a render texture, as if at the root).
    void invalidateTransform() { markTransformDirty(); }
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- Drawing. ---
    // Walks the subtree in z-order: children below zero, this node's draw, the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Issues this node's own render commands; `transform` is node-to-world.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {}

    // --- Actions. ---
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Scheduling. A key names a callback so that it can be replaced or unscheduled. ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float delta) {}
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Pauses and resumes this node's actions, scheduled callbacks and touch listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();

    void markTransformDirty() {
        _transformDirty = true;
        _inverseDirty = true;
        _transformUpdated = true;
    }
    // Refreshes `_modelViewTransform` when this node or an ancestor moved; returns the flags for
    // the children.
    uint32_t processParentFlags(const AffineTransform& parentTransform, uint32_t parentFlags);
    // Pushes the displayed colour and opacity into whatever this node draws.
    virtual void updateColor() {}
    // The displayed colour and opacity as a vertex colour; premultiplied, the colour is scaled by
    // the opacity as premultiplied textures expect.
    Color4B displayedVertexColor(bool premultiplied) const;
    // Visit helper for subclasses that draw something of their own around their children.
    void visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    void childrenOnEnter();
    void childrenOnExit();

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    bool _ignoreAnchorPointForPosition = false;

    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = kInvalidTag;
    int _actionTag = 0;
    std::string _name;
    void* _userData = nullptr;

    bool _visible = true;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;
    unsigned short _cameraMask = 1;

    std::vector<std::pair<const void*, std::function<void()>>> _destructionObservers;
    Node* _parent = nullptr;  // not retained: the parent owns us
    RefVector<Node> _children;
    bool _reorderChildDirty = false;
    bool _running = false;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    AffineTransform _modelViewTransform;  // node-to-world as of the last visit
    bool _transformUpdated = true;        // node-to-parent changed since the last visit
    bool _transitionFinished = false;     // onEnterTransitionDidFinish came after the last onEnter
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;

    // Shared engine services, taken from the director at construction; not retained.
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    bool canAdopt(const Node* child) const;
    uint8_t parentCascadedOpacity() const;
    Color3B parentCascadedColor() const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, long index, bool cleanup);
};

}  // namespace engine
