// ZKBase.cpp — the touch mix-in's state, settings, callbacks, listener registration, pressed
// effect and type conversions. The touch handlers are in ZKBaseTouch.cpp; the helpers every
// touchable node has in ZKBaseProperties, ZKBaseActions, ZKBaseCoordinates and ZKBaseClone.
#include "framework/touch/ZKBase.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "framework/touch/ZKLayer.h"
#include "framework/touch/ZKSprite.h"
#include "skeletal/SkeletonAnimation.h"

// Holds the touch settings and callbacks of a node, and turns them into engine listeners and a
// pressed look. Setting a click or move callback switches the matching ability on or off; an
// ability switched on registers listeners at once on a running node, else doOnEnter does it. The
// listeners forward to the touch handlers, and the doEvent methods pass results to the callbacks.
// The node itself is reached by casting this object, which works only once the whole object is
// built, and no longer in the destructor.
int ZKBase::globalMovingTouchId = -1;

// Touch ids start at -1, which stands for no touch, as in globalMovingTouchId.
ZKBase::ZKBase()
    : _lastClickTime(0),
      _pinchPrevDistance(0),
      _pinchPrevAngle(0),
      _clickAble(false),
      _moveAble(false),
      _zoomAble(false),
      _rotateAble(false),
      _pinchAroundFingers(false),
      _swallowTouches(true),
      _touchPriority(0),
      _touchEndedEarly(false),
      _relativeMove(true),
      _beganTime(0),
      _horizontalDirection(false),
      _verticalDirection(false),
      _firstMove(false),
      _touchId(-1),
      _firstTouchId(-1),
      _secondTouchId(-1),
      _touching(false),
      _pinchActive(false),
      _multiTouch(false),
      _isClick(false),
      _selected(false),
      _customizeTouchRectOn(false),
      _customizeTouchRectInNode(false),
      _enabled(true),
      _invisibleTouchAble(false),
      _grayEnabled(false),
      _selectedSuffix(nullptr),
      _selectedAsync(false),
      _disabledSuffix(nullptr),
      _userTag(-1),
      _userRef(nullptr),
      _savedScaleX(1),
      _savedScaleY(1),
      _savedZOrder(0),
      _savedGlobalZOrder(0),
      _savedRotation(0),
      _savedEnabled(true),
      _savedVisible(true),
      _savedOpacity(255),
      _followingNode(nullptr),
      _followScale(false),
      _followRotation(false),
      _autoRegisterTouchEventListener(true),
      _doubleClickSpeed(250),
      _clickEffect(true),
      _horizontalMove(true),
      _verticalMove(true),
      _moveEffect(true),
      _zoomMinScale(0.5f),
      _zoomMaxScale(2.0f),
      _effectOpacityEnabled(true),
      _effectOpacity(200),
      _effectColorEnabled(true),
      _effectColor{166, 166, 166},
      _touchOneNodeOnce(true),
      _animationActionTag(0) {}

// The node part is already gone here: nothing below may reach nodeInstance().
ZKBase::~ZKBase() {
    followNode(nullptr, {}, true, true);
    // The listeners hold lambdas with a plain pointer to this object, so they must be gone before
    // it is.
    removeTouchEventListener();
    // A pending endThisTouch must not run on a dead object.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // Cleared only when the id is this object's own; left set, it would name a touch whose node is
    // gone.
    if (globalMovingTouchId == _touchId && _touchId != -1) globalMovingTouchId = -1;
    if (_userRef) _userRef->release();
}

// ----- Dispatchers -----

bool ZKBase::doEventTouchAble(engine::Node* node, ZKTouchEvent* event) {
    // Without a callback the answer is yes, so a node accepts touches unless told otherwise.
    return _onTouchAble ? _onTouchAble(node, event) : true;
}
void ZKBase::doEventClick(engine::Node* node, ZKTouchEvent* event) {
    // Calling an empty std::function throws, so each dispatcher tests its callback first.
    if (_onClick) _onClick(node, event);
}
void ZKBase::doEventDblClick(engine::Node* node, ZKTouchEvent* event) {
    if (_onDoubleClick) _onDoubleClick(node, event);
}
bool ZKBase::doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event) {
    // No callback means that the move is allowed.
    return _onWillMoveTo ? _onWillMoveTo(node, event) : true;
}
void ZKBase::doEventMoving(engine::Node* node, ZKTouchEvent* event) {
    if (_onMoving) _onMoving(node, event);
}
void ZKBase::doEventMoveEnded(engine::Node* node, ZKTouchEvent* event) {
    if (_onMoveEnded) _onMoveEnded(node, event);
}
void ZKBase::doEventSelected(engine::Node* node, bool selected) {
    if (_onSelected) _onSelected(node, selected);
}
void ZKBase::doEventTouchEnded(engine::Node* node, ZKTouchEvent* event) {
    if (_onTouchEnded) _onTouchEnded(node, event);
}
void ZKBase::doEventTouchCancelled(engine::Node* node, ZKTouchEvent* event) {
    if (_onTouchCancelled) _onTouchCancelled(node, event);
}

// ----- Callbacks and abilities -----

void ZKBase::setOnTouchAble(TouchTestCallback callback) { _onTouchAble = std::move(callback); }

// The ability follows from both click callbacks: clearing this one leaves the node clickable while
// a double-click callback remains. The result overwrites what setClickAble set before.
void ZKBase::setOnClick(TouchCallback callback) {
    _onClick = std::move(callback);
    setClickAble(_onClick || _onDoubleClick);
}

void ZKBase::setOnDoubleClick(TouchCallback callback) {
    _onDoubleClick = std::move(callback);
    setClickAble(_onClick || _onDoubleClick);
}

// Any one of the three move callbacks keeps the node movable; clearing the last one turns moving
// off.
void ZKBase::setOnWillMoveTo(TouchTestCallback callback) {
    _onWillMoveTo = std::move(callback);
    setMoveAble(_onMoving || _onWillMoveTo || _onMoveEnded);
}

void ZKBase::setOnMoving(TouchCallback callback) {
    _onMoving = std::move(callback);
    setMoveAble(_onMoving || _onWillMoveTo || _onMoveEnded);
}

void ZKBase::setOnMoveEnded(TouchCallback callback) {
    _onMoveEnded = std::move(callback);
    setMoveAble(_onMoving || _onWillMoveTo || _onMoveEnded);
}

void ZKBase::setOnTouchEnded(TouchCallback callback) { _onTouchEnded = std::move(callback); }
void ZKBase::setOnTouchCancelled(TouchCallback callback) { _onTouchCancelled = std::move(callback); }
void ZKBase::setOnSelected(SelectedCallback callback) { _onSelected = std::move(callback); }

// The node can be null while the object is still being built, which counts as not running.
bool ZKBase::isNodeRunning() const {
    engine::Node* node = nodeInstance();
    return node && node->isRunning();
}

// Switching off changes only the flag; a listener already registered stays. On a node that is not
// running, registration waits for doOnEnter.
void ZKBase::setClickAble(bool on) {
    _clickAble = on;
    if (on && isNodeRunning()) autoAddTouchEventListener();
}

void ZKBase::setMoveAble(bool on) {
    _moveAble = on;
    if (on && isNodeRunning()) autoAddTouchEventListener();
}

// Also makes the node clickable, so that the one-finger listener is registered beside the
// multi-touch one. Switching zoom off again leaves clicking on.
void ZKBase::setZoomAble(bool on, bool aroundFingers) {
    _zoomAble = on;
    _pinchAroundFingers = aroundFingers;
    if (!on) return;
    _clickAble = true;
    if (isNodeRunning()) autoAddTouchEventListener();
}

void ZKBase::setRotateAble(bool on, bool aroundFingers) {
    _rotateAble = on;
    // One flag serves both zooming and rotating, so the later of the two calls decides for both.
    _pinchAroundFingers = aroundFingers;
    if (!on) return;
    _clickAble = true;
    if (isNodeRunning()) autoAddTouchEventListener();
}

void ZKBase::setCustomizeTouchRect(const engine::Rect& rect, bool inNode) {
    _customizeTouchRect = rect;
    _customizeTouchRectInNode = inNode;
    _customizeTouchRectOn = true;
}

// Changes what happens at the next registration or exit, not the listeners already there. The
// recursion passes only through children with a ZKBase part: below a plain node nothing is
// reached.
void ZKBase::setAutoRegisterTouchEventListener(bool on, bool recursive) {
    _autoRegisterTouchEventListener = on;
    if (!recursive) return;
    for (engine::Node* child : nodeInstance()->getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->setAutoRegisterTouchEventListener(on, true);
}

void ZKBase::setUserRef(engine::Ref* object) {
    // Retained before the old one is released: if the same object is set again and this is its
    // last reference, the other order would free it.
    if (object) object->retain();
    if (_userRef) _userRef->release();
    _userRef = object;
}

// Does not compare with the old value, so setting the same state again repeats the effect and the
// callback. The callback comes last and sees the new state.
void ZKBase::setIsSelected(bool selected) {
    _selected = selected;
    setEffect(selected);
    doEventSelected(nodeInstance(), selected);
}

// ----- Listeners -----

void ZKBase::autoAddTouchEventListener() {
    // Clicks and moves use the one-by-one listener, zooming and rotating the all-at-once one,
    // since a pinch needs both fingers together. With no ability on, nothing is registered.
    if (_autoRegisterTouchEventListener) addTouchEventListener(_clickAble || _moveAble, _zoomAble || _rotateAble);
}

// Can be called repeatedly: a listener that is still registered is kept, and only a missing kind
// is created.
void ZKBase::addTouchEventListener(bool single, bool multi) {
    engine::Node* node = nodeInstance();
    engine::EventDispatcher* dispatcher = node->getEventDispatcher();
    // The dispatcher may have dropped them on its own (a director reset).
    if (_touchListener && !_touchListener->isRegistered()) _touchListener = {};
    if (_touchesListener && !_touchesListener->isRegistered()) _touchesListener = {};
    auto registerListener = [&](engine::EventListener* listener) {
        // Priority 0 stands for scene-graph order, where the node's place in the scene decides who
        // gets the touch first; other values are passed on as fixed priorities.
        if (_touchPriority != 0)
            dispatcher->addEventListenerWithFixedPriority(listener, _touchPriority);
        else
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    };
    if (single && !_touchListener) {
        _touchListener = engine::EventListenerTouchOneByOne::create();
        // Handed over at creation; later changes go through setTouchSwallowsTouches.
        _touchListener->setSwallowTouches(_swallowTouches);
        _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
        _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
        _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { touchCancelled(t, e); };
        registerListener(_touchListener.get());
    }
    if (multi && !_touchesListener) {
        using Touches = std::vector<engine::Touch*>;
        _touchesListener = engine::EventListenerTouchAllAtOnce::create();
        _touchesListener->onTouchesBegan = [this](const Touches& t, engine::Event* e) { touchesBegan(t, e); };
        _touchesListener->onTouchesMoved = [this](const Touches& t, engine::Event* e) { touchesMoved(t, e); };
        _touchesListener->onTouchesEnded = [this](const Touches& t, engine::Event* e) { touchesEnded(t, e); };
        _touchesListener->onTouchesCancelled = [this](const Touches& t, engine::Event* e) {
            touchesCancelled(t, e);
        };
        registerListener(_touchesListener.get());
    }
}

// Takes the dispatcher from the director, not from the node, because the destructor calls this
// when the node part no longer exists.
void ZKBase::removeTouchEventListener() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (_touchListener) dispatcher->removeEventListener(_touchListener.get());
    if (_touchesListener) dispatcher->removeEventListener(_touchesListener.get());
    _touchListener = {};
    _touchesListener = {};
}

void ZKBase::doOnEnter() { autoAddTouchEventListener(); }

void ZKBase::doOnExit() {
    // With automatic registration off, listeners and touch state outlast the exit, and whoever
    // added the listeners by hand has to remove them.
    if (!_autoRegisterTouchEventListener) return;
    resetVariable();
    removeTouchEventListener();
}

// A priority set before registration is stored and used then. Afterwards 5 can become 8 in place,
// and 5 to 0 registers anew.
void ZKBase::setTouchPriority(int priority) {
    bool registered = _touchListener || _touchesListener;
    // Listeners in scene-graph order stay there, and the new value is not stored.
    if (_touchPriority == 0 && registered) return;
    _touchPriority = priority;
    if (!registered) return;
    if (priority == 0) {
        // The dispatcher takes no fixed priority 0: back into scene-graph order.
        bool single = static_cast<bool>(_touchListener), multi = static_cast<bool>(_touchesListener);
        // Removal empties both pointers, so which kinds existed had to be noted first.
        // _touchPriority is already 0 here, which makes the new listeners follow the scene graph.
        removeTouchEventListener();
        addTouchEventListener(single, multi);
        return;
    }
    engine::EventDispatcher* dispatcher = nodeInstance()->getEventDispatcher();
    if (_touchListener) dispatcher->setPriority(_touchListener.get(), priority);
    if (_touchesListener) dispatcher->setPriority(_touchesListener.get(), priority);
}

// Reaches the one-by-one listener only, and is remembered for one created later.
void ZKBase::setTouchSwallowsTouches(bool swallow) {
    if (swallow != _swallowTouches && _touchListener) _touchListener->setSwallowTouches(swallow);
    _swallowTouches = swallow;
}

// ----- Pressed effect -----

void ZKBase::noClickMoveEffect() {
    // These two flags do not silence a selected suffix: pressedEffectApplies still says yes for a
    // clickable or movable node that has one.
    _moveEffect = false;
    _clickEffect = false;
    _effectColor = engine::Color3B::white();
    _effectOpacity = 255;
    _effectOpacityEnabled = false;
    _effectColorEnabled = false;
}

// Not quite the state after construction: the pressed opacity is 180 here, but 200 in a new
// object.
void ZKBase::defaultClickMoveEffect() {
    _moveEffect = true;
    _clickEffect = true;
    _effectColor = {166, 166, 166};
    _effectOpacity = 180;
    _effectOpacityEnabled = true;
    _effectColorEnabled = true;
}

// Only the pointer to the suffix is stored, so its text must outlive its use here, as a string
// literal does; the file name is copied. A null suffix turns the picture change off, and a null
// file name keeps the earlier one.
void ZKBase::setSelectedSpriteSuffix(const char* suffix, const char* fileName, bool async) {
    _selectedSuffix = suffix;
    if (fileName) _selectedFileName = fileName;
    _selectedAsync = async;
}

void ZKBase::setDisabledSpriteSuffix(const char* suffix, const char* fileName) {
    _disabledSuffix = suffix;
    if (fileName) _disabledFileName = fileName;
}

// The marker takes the suffix's place, which makes _selectedSuffix non-null and so turns the
// picture change on.
void ZKBase::setSelectedFileName(const std::string& file) { setSelectedSpriteSuffix(kBarMarker, file.c_str(), false); }

void ZKBase::setDisabledFileName(const std::string& file) { setDisabledSpriteSuffix(kBarMarker, file.c_str()); }

// A suffix counts for clicking and for moving alike. With both effects off, a clickable node with
// a suffix gives true, while a node neither clickable nor movable gives false whatever else is
// set.
bool ZKBase::pressedEffectApplies() const {
    return (_clickAble && (_clickEffect || _selectedSuffix)) || (_moveAble && (_moveEffect || _selectedSuffix));
}

// Picture, colour and opacity are switched independently. Turning the effect off sets white and
// 255 rather than the values from before the press, so a node with its own tint keeps it only
// while the colour effect is disabled.
void ZKBase::setEffect(bool on) {
    if (_selectedSuffix) {
        if (on)
            loadSpriteTextureAddSuffix(_selectedSuffix, _selectedFileName.c_str(), _selectedAsync);
        else
            loadSpriteTextureRemoveSuffix(_selectedSuffix, _selectedAsync);
    }
    if (_effectColorEnabled) setColorAndChildren(on ? _effectColor : engine::Color3B::white());
    if (_effectOpacityEnabled) setOpacityAndChildren(on ? _effectOpacity : 255);
}

void ZKBase::setColorAndChildren(const engine::Color3B& color) {
    engine::Node* node = nodeInstance();
    node->setColor(color);
    // A cascading node passes its colour on by itself; setting the children too would tint them
    // twice.
    if (node->isCascadeColorEnabled()) return;
    for (engine::Node* child : node->getChildren()) {
        // Children with a ZKBase part continue the walk by the same rule, while a plain child gets
        // the colour itself and its own children are not visited.
        if (ZKBase* base = convertToZKBase(child))
            base->setColorAndChildren(color);
        else
            child->setColor(color);
    }
}

// Same walk as for the colour, but stopped by the opacity cascade flag, so the two can reach
// different depths in one tree.
void ZKBase::setOpacityAndChildren(uint8_t opacity) {
    engine::Node* node = nodeInstance();
    node->setOpacity(opacity);
    if (node->isCascadeOpacityEnabled()) return;
    for (engine::Node* child : node->getChildren()) {
        if (ZKBase* base = convertToZKBase(child))
            base->setOpacityAndChildren(opacity);
        else
            child->setOpacity(opacity);
    }
}

// ----- Type conversions -----

// Every node class puts its node base before ZKBase, so the node outlives this part and the
// pointer stays right to the end; during construction the cast finds nothing and is tried again.
engine::Node* ZKBase::nodeInstance() const {
    if (!_nodeInstance) _nodeInstance = dynamic_cast<engine::Node*>(const_cast<ZKBase*>(this));
    return _nodeInstance;
}

// Node and ZKBase are separate bases of one object, so only a dynamic cast can cross between them;
// a null or plain node gives null. The const is dropped, and callers get a part they can change.
ZKBase* ZKBase::convertToZKBase(const engine::Node* node) {
    return dynamic_cast<ZKBase*>(const_cast<engine::Node*>(node));
}

// Subclasses report the type of their base, as the casts accept them too. A node with a ZKBase
// part that is none of the three kinds gives the same answer as null.
ZKInstanceType ZKBase::nodeZKInstanceType(const engine::Node* node) {
    if (!node) return ZKInstanceTypeNone;
    if (dynamic_cast<const ZKSprite*>(node)) return ZKInstanceTypeSprite;
    if (dynamic_cast<const ZKLayer*>(node)) return ZKInstanceTypeLayer;
    // The skeleton node is the only class that joins the runtime's drawing node and ZKBase.
    if (dynamic_cast<const skeletal::SkeletonAnimation*>(node) && convertToZKBase(node))
        return ZKInstanceTypeSkeletonAnimation;
    return ZKInstanceTypeNone;
}
