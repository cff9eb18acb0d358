// ZKBase.h — the touch mix-in every interactive framework node carries beside its engine node
// class (ZKSprite, ZKLayer, ZKSkeletonAnimation): one touch model for the whole game (hit test,
// click, double click, drag with axis locks, clamping and veto, two-finger zoom and rotation,
// pressed and selected looks), and the helpers every touchable node has (saved properties, canned
// actions, coordinates, following, cloning, enabling and grey drawing). Scenes set the callbacks.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "framework/touch/ZKTouchEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Action;
class Event;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class GLProgram;
class Node;
class Touch;
}  // namespace engine

// What a node is, tested in this order. The engine has no 3D sprite, so 4 is never reported.
enum ZKInstanceType : int {
    ZKInstanceTypeNone = 0,
    ZKInstanceTypeSprite = 1,             // ZKSprite and its subclasses
    ZKInstanceTypeLayer = 2,              // ZKLayer and its subclasses
    ZKInstanceTypeSkeletonAnimation = 3,  // ZKSkeletonAnimation
    ZKInstanceTypeSprite3D = 4,
};

class ZKBase {
public:
    using TouchCallback = std::function<void(engine::Node*, ZKTouchEvent*)>;
    // Touch-able and will-move-to: false refuses the touch or the drag step.
    using TouchTestCallback = std::function<bool(engine::Node*, ZKTouchEvent*)>;
    using SelectedCallback = std::function<void(engine::Node*, bool)>;

    // The one-character suffix that names an explicit picture file instead of a suffix.
    static constexpr const char* kBarMarker = "|";

    // Id of the touch the most recently touched node tracks; -1 when no node tracks one.
    static int globalMovingTouchId;

    ZKBase();
    ZKBase(const ZKBase&) = delete;
    ZKBase& operator=(const ZKBase&) = delete;

    // ----- Dispatchers: call the callback with (nodeInstance(), event). Empty slots: the two
    // tests yield true, the others do nothing. Subclasses add behaviour around them. -----
    virtual bool doEventTouchAble(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventClick(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventDblClick(engine::Node* node, ZKTouchEvent* event);
    virtual bool doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventMoving(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventMoveEnded(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventSelected(engine::Node* node, bool selected);
    virtual void doEventTouchEnded(engine::Node* node, ZKTouchEvent* event);
    virtual void doEventTouchCancelled(engine::Node* node, ZKTouchEvent* event);

    // The node class calls these before the engine's own enter and exit handling.
    virtual void doOnEnter();
    virtual void doOnExit();

    virtual ~ZKBase();

    // ----- Settings -----
    virtual int64_t getDoubleClickSpeed() const { return _doubleClickSpeed; }
    virtual void setDoubleClickSpeed(int64_t ms) { _doubleClickSpeed = ms; }
    virtual bool getClickEffect() const { return _clickEffect; }
    virtual void setClickEffect(bool on) { _clickEffect = on; }
    virtual bool getHorizontalMove() const { return _horizontalMove; }
    virtual void setHorizontalMove(bool on) { _horizontalMove = on; }
    virtual bool getVerticalMove() const { return _verticalMove; }
    virtual void setVerticalMove(bool on) { _verticalMove = on; }
    virtual bool getMoveEffect() const { return _moveEffect; }
    virtual void setMoveEffect(bool on) { _moveEffect = on; }
    virtual const engine::Rect& getMoveAbleRect() const { return _moveAbleRect; }
    // A rectangle of zero width and height clamps nothing.
    virtual void setMoveAbleRect(const engine::Rect& rect) { _moveAbleRect = rect; }
    virtual float getZoomMinScale() const { return _zoomMinScale; }
    virtual void setZoomMinScale(float scale) { _zoomMinScale = scale; }
    virtual float getZoomMaxScale() const { return _zoomMaxScale; }
    virtual void setZoomMaxScale(float scale) { _zoomMaxScale = scale; }
    virtual bool getEffectOpacityEnabled() const { return _effectOpacityEnabled; }
    virtual void setEffectOpacityEnabled(bool on) { _effectOpacityEnabled = on; }
    virtual uint8_t getEffectOpacity() const { return _effectOpacity; }
    virtual void setEffectOpacity(uint8_t opacity) { _effectOpacity = opacity; }
    virtual bool getEffectColorEnabled() const { return _effectColorEnabled; }
    virtual void setEffectColorEnabled(bool on) { _effectColorEnabled = on; }
    virtual const engine::Color3B& getEffectColor() const { return _effectColor; }
    virtual void setEffectColor(const engine::Color3B& color) { _effectColor = color; }
    virtual bool getTouchOneNodeOnce() const { return _touchOneNodeOnce; }
    virtual void setTouchOneNodeOnce(bool on) { _touchOneNodeOnce = on; }

    // ----- Listeners -----
    // Adds the listeners the abilities need, when automatic registration is on.
    virtual void autoAddTouchEventListener();
    // An existing listener is never replaced.
    virtual void addTouchEventListener(bool single, bool multi);
    virtual void removeTouchEventListener();

    // ----- Touch handlers, bound to the listeners -----
    virtual bool containsTouchLocation(engine::Touch* touch);
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    virtual void touchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    virtual int getAnimationActionTag() const { return _animationActionTag; }
    virtual void setAnimationActionTag(int tag) { _animationActionTag = tag; }

    // ----- Pictures and rectangles, defined by each node class -----
    virtual void loadSpriteTexture(bool async) = 0;
    virtual void unloadSpriteTexture() = 0;
    virtual engine::Size getContentScaleSize() = 0;
    virtual engine::Rect getContentRectInWorld() = 0;
    // The default hit area.
    virtual engine::Rect getContentRectInNode() = 0;

    // ----- Look and canned actions (durations and delays in seconds) -----
    // Set on the node and, unless it cascades by itself, on its direct children (recursing
    // into ZKBase children).
    virtual void setOpacityAndChildren(uint8_t opacity);
    virtual void setColorAndChildren(const engine::Color3B& color);
    virtual void runActionFadeIn(float duration, float delay, bool show, int depth, bool stopActions);
    virtual void runActionFadeInCurrentOpacity(float duration, float delay, bool show, int depth, bool stopActions);
    virtual void runActionFadeInSavedOpacity(float duration, float delay, bool show, int depth, bool stopActions);
    virtual void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopActions);
    // opacity 0-255: the target; -1: from 0 to the current opacity; -2: from 0 to the saved
    // opacity; other negatives: from 0 to (opacity & 255).
    virtual void runActionFadeTo(float duration, int opacity, float delay, bool show, int depth, bool stopActions);
    // Starts hidden at position + offset, shows after the delay and moves back.
    virtual engine::Action* runActionMoveIn(float duration, const engine::Vec2& offset, float delay);
    // Moves by offset, then ends hidden at the old position.
    virtual engine::Action* runActionMoveOut(float duration, const engine::Vec2& offset, float delay);
    virtual engine::Action* runActionMoveTo(float duration, const engine::Vec2& position, float delay);
    virtual engine::Action* runActionDelayRemoveSelf(float delay);
    virtual engine::Action* runActionDelay(float delay, const std::function<void()>& function);
    virtual engine::Action* runActionRepeat(float delay, unsigned times, const std::function<void()>& function);
    virtual engine::Action* runActionRepeatForever(float delay, const std::function<void()>& function);

    // A new node of the same class (autoreleased) with this node's properties and children.
    virtual ZKBase* clone(bool copyTouch, bool copyPlainChildren) = 0;
    virtual void setEnabled(bool enabled, bool recursive);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setGrayEnabled(bool gray, bool recursive);
    virtual bool isGrayEnabled() const { return _grayEnabled; }

    // Swap to and from the pressed or disabled picture; with the bar marker `extra` is a file.
    virtual void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) = 0;
    virtual void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) = 0;

    // ----- Callbacks (an empty function clears the slot) -----
    void setOnTouchAble(TouchTestCallback callback);
    void setOnClick(TouchCallback callback);
    void setOnDoubleClick(TouchCallback callback);
    void setOnWillMoveTo(TouchTestCallback callback);
    void setOnMoving(TouchCallback callback);
    void setOnMoveEnded(TouchCallback callback);
    void setOnTouchEnded(TouchCallback callback);
    void setOnTouchCancelled(TouchCallback callback);
    void setOnSelected(SelectedCallback callback);
    // Empty when no click callback is set.
    const TouchCallback& getOnClick() const { return _onClick; }

    // ----- Abilities and switches -----
    void setClickAble(bool on);
    void setMoveAble(bool on);
    // Switching an ability on also makes the node click-able; both write the same around-fingers flag.
    void setZoomAble(bool on, bool aroundFingers);
    void setRotateAble(bool on, bool aroundFingers);
    bool isClickAble() const { return _clickAble; }
    bool isMoveAble() const { return _moveAble; }
    bool isZoomAble() const { return _zoomAble; }
    bool isRotateAble() const { return _rotateAble; }
    // Drag by the movement since the previous event (else: began position plus total offset).
    void setRelativeMove(bool on) { _relativeMove = on; }
    void setInvisibleTouchAble(bool on) { _invisibleTouchAble = on; }
    // Ignored for a node already registered in scene-graph order (priority 0).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }
    void setTouchSwallowsTouches(bool swallow);
    bool isTouchSwallowsTouches() const { return _swallowTouches; }
    // `inNode`: the rectangle is in the node's own space, else in world space.
    void setCustomizeTouchRect(const engine::Rect& rect, bool inNode);
    const engine::Rect& getCustomizeTouchRect() const { return _customizeTouchRect; }
    void cancelCustomizeTouchRect() { _customizeTouchRectOn = false; }
    bool isCustomizeTouchRectOn() const { return _customizeTouchRectOn; }
    void setAutoRegisterTouchEventListener(bool on, bool recursive);

    void setUserTag(float tag) { _userTag = tag; }
    float getUserTag() const { return _userTag; }
    void setUserString(const std::string& text) { _userString = text; }
    const std::string& getUserString() const { return _userString; }
    // Retained while held.
    void setUserRef(engine::Ref* object);
    engine::Ref* getUserRef() const { return _userRef; }

    bool isClick() const { return _isClick; }
    void setIsClick(bool click) { _isClick = click; }
    bool isSelected() const { return _selected; }
    // A selected node keeps the pressed look.
    void setIsSelected(bool selected);
    bool isTouching() const { return _touching; }

    // ----- Pressed effect -----
    void noClickMoveEffect();
    void defaultClickMoveEffect();
    // `suffix` is kept as a pointer: the caller keeps the text alive (a literal).
    void setSelectedSpriteSuffix(const char* suffix, const char* fileName, bool async);
    void setDisabledSpriteSuffix(const char* suffix, const char* fileName);
    void setSelectedFileName(const std::string& file);
    void setDisabledFileName(const std::string& file);
    void setNormalFileName(const std::string& file) { _normalFileName = file; }
    const std::string& getNormalFileName() const { return _normalFileName; }
    void setEffect(bool on);

    // ----- Touch control from code -----
    ZKTouchEvent* newTouchEvent(engine::Touch* touch);  // the caller deletes it
    // Ends the touch on the next frame as if released there; the real release adds nothing.
    void endThisTouch(engine::Touch* touch);
    // Drops the touch without any callback.
    void cancelThisTouch(engine::Touch* touch);
    void resetVariable();

    // ----- Type conversions -----
    engine::Node* nodeInstance() const;
    // Null for a null node or a node without a ZKBase part.
    static ZKBase* convertToZKBase(const engine::Node* node);
    static ZKInstanceType nodeZKInstanceType(const engine::Node* node);
    ZKInstanceType getZKInstanceType() const { return nodeZKInstanceType(nodeInstance()); }

    // ----- Saved properties -----
    void saveCurrentProperties();
    void saveCurrentPosition();
    // d > 0 moves there in d seconds, otherwise at once.
    void restoreSavedPosition(float duration);
    // One sequence: set-enabled (before), delay, move back, set-enabled (after), callback.
    void restoreSavedPosition(float duration, bool enabledBefore, bool enabledAfter, bool recursive, float delay,
                              const std::function<void()>& callback);
    const engine::Vec2& getSavedPosition() const { return _savedPosition; }
    void setSavedPosition(const engine::Vec2& position) { _savedPosition = position; }
    void saveCurrentScale();
    void restoreSavedScale(float duration);
    float getSavedScale() const { return _savedScaleX; }
    float getSavedScaleX() const { return _savedScaleX; }
    float getSavedScaleY() const { return _savedScaleY; }
    void setSavedScaleX(float scale) { _savedScaleX = scale; }
    void setSavedScaleY(float scale) { _savedScaleY = scale; }
    void saveCurrentZOrder();
    void restoreSavedZOrder();
    int getSavedZOrder() const { return _savedZOrder; }
    void setSavedZOrder(int z) { _savedZOrder = z; }
    // Kept as an integer.
    void saveCurrentGlobalZOrder();
    void restoreSavedGlobalZOrder();
    int getSavedGlobalZOrder() const { return _savedGlobalZOrder; }
    void setSavedGlobalZOrder(int z) { _savedGlobalZOrder = z; }
    void saveCurrentRotation();
    void restoreSavedRotation(float duration);
    float getSavedRotation() const { return _savedRotation; }
    void setSavedRotation(float degrees) { _savedRotation = degrees; }
    void saveCurrentVisible();
    void restoreSavedVisible();
    bool getSavedVisible() const { return _savedVisible; }
    void setSavedVisible(bool visible) { _savedVisible = visible; }
    void saveCurrentEnabled(bool recursive);
    void restoreSavedEnabled(bool recursive);
    bool getSavedEnabled() const { return _savedEnabled; }
    // `children`: also the direct ZKBase children (not deeper).
    void setSavedEnabled(bool enabled, bool children);
    void saveCurrentOpacity();
    void restoreSavedOpacity(float duration);
    uint8_t getSavedOpacity() const { return _savedOpacity; }
    void setSavedOpacity(uint8_t opacity) { _savedOpacity = opacity; }

    // ----- Coordinates -----
    engine::Vec2 getPositionWorld() const;
    void setPositionWorld(const engine::Vec2& world);
    engine::Vec2 getPositionInNode(const engine::Node* node) const;
    engine::Vec2 getPositionFromNode(const engine::Node* node) const;
    void setPositionFromNode(const engine::Node* node);
    // The scale this node needs to look as large as `node`.
    engine::Vec2 getScaleFromNode(const engine::Node* node) const;
    engine::Vec2 getScaleInNode(const engine::Node* node) const;
    float getRotationFromNode(const engine::Node* node) const;
    float getRotationInNode(const engine::Node* node) const;
    engine::Vec2 getRotationFromNodeXY(const engine::Node* node) const;
    engine::Vec2 getRotationInNodeXY(const engine::Node* node) const;

    // ----- Following: every frame, this node takes `node`'s world position (+ offset) -----
    // `node` is not retained; it must outlive the following or be unfollowed (null) first.
    void followNode(engine::Node* node, const engine::Vec2& offset, bool followScale, bool followRotation);
    engine::Node* getFollowingNode() const { return _followingNode; }
    void update(float delta);

    // ----- Cloning -----
    static void copyProperties(ZKBase* source, ZKBase* destination, bool copyTouch);
    static void cloneSubNodes(const engine::Node* source, engine::Node* destination, bool copyTouch,
                              bool copyPlainChildren);
    // A copy that looks the same on screen, as a child of `node`; zOrder -99999 keeps this one's.
    ZKBase* cloneToNode(engine::Node* node, int zOrder, bool copyTouch, bool copyPlainChildren);

protected:
    int64_t _lastClickTime;  // ms of the engine clock
    double _pinchPrevDistance;
    double _pinchPrevAngle;  // degrees
    bool _clickAble;
    bool _moveAble;
    bool _zoomAble;
    bool _rotateAble;
    bool _pinchAroundFingers;
    bool _swallowTouches;
    int _touchPriority;  // 0: the node's scene-graph order
    bool _touchEndedEarly;
    engine::Vec2 _beganNodePosition;
    engine::Vec2 _beganPoint;  // parent space
    engine::Vec2 _beganWorldPoint;
    engine::Vec2 _lastPoint;  // parent space
    engine::Vec2 _lastWorldPoint;
    engine::Vec2 _directionWorldPoint;
    engine::Vec2 _maxOffsetWorld;
    bool _relativeMove;
    int64_t _beganTime;  // ms
    bool _horizontalDirection;  // true: towards +x
    bool _verticalDirection;    // true: towards +y
    bool _firstMove;
    int _touchId;
    int _firstTouchId;
    int _secondTouchId;
    bool _touching;
    bool _pinchActive;
    bool _multiTouch;
    bool _isClick;
    bool _selected;
    bool _customizeTouchRectOn;
    bool _customizeTouchRectInNode;
    engine::Rect _customizeTouchRect;
    bool _enabled;
    bool _invisibleTouchAble;
    bool _grayEnabled;
    const char* _selectedSuffix;  // not owned: the caller's text
    std::string _selectedFileName;
    bool _selectedAsync;
    std::string _normalFileName;
    const char* _disabledSuffix;  // not owned
    std::string _disabledFileName;
    float _userTag;
    std::string _userString;
    engine::Ref* _userRef;  // retained
    engine::Vec2 _savedPosition;
    float _savedScaleX, _savedScaleY;
    int _savedZOrder;
    int _savedGlobalZOrder;
    float _savedRotation;
    bool _savedEnabled;
    bool _savedVisible;
    uint8_t _savedOpacity;
    engine::Node* _followingNode;  // not retained
    engine::Vec2 _followOffset;
    bool _followScale, _followRotation;
    // Held here as well as by the dispatcher, which may drop them on its own (director reset).
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::RefPtr<engine::EventListenerTouchAllAtOnce> _touchesListener;
    bool _autoRegisterTouchEventListener;
    TouchCallback _onClick;
    TouchCallback _onDoubleClick;
    TouchCallback _onMoveEnded;
    TouchCallback _onMoving;
    TouchTestCallback _onTouchAble;
    SelectedCallback _onSelected;
    TouchCallback _onTouchEnded;
    TouchTestCallback _onWillMoveTo;
    TouchCallback _onTouchCancelled;
    int64_t _doubleClickSpeed;  // ms between two releases that make a double click
    bool _clickEffect;
    bool _horizontalMove;
    bool _verticalMove;
    bool _moveEffect;
    engine::Rect _moveAbleRect;
    float _zoomMinScale;  // magnitudes: a mirrored node stays mirrored
    float _zoomMaxScale;
    bool _effectOpacityEnabled;
    uint8_t _effectOpacity;
    bool _effectColorEnabled;
    engine::Color3B _effectColor;
    bool _touchOneNodeOnce;
    int _animationActionTag;

    // The shared grey program, or null for a node's standard textured one.
    static engine::GLProgram* drawingProgram(bool gray);

private:
    bool pressedEffectApplies() const;
    bool isNodeRunning() const;

    // This object as its node, found once: the cross-cast is the dearest step of a hit test.
    mutable engine::Node* _nodeInstance = nullptr;
};
