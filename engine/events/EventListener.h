// EventListener.h — the listeners a dispatcher calls: one-by-one touches (claim, swallow),
// all-at-once touches, device keys and named custom events. Game and framework code build
// them, set their callbacks, and hand them to the EventDispatcher, which retains them.
#pragma once

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventDispatcher;
class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Paused with its node (the node's exit and pause); the dispatcher sets it.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // 0 for a listener in the scene-graph order of its node.
    int getFixedPriority() const { return _fixedPriority; }
    // Not retained: the node's destructor removes its listeners.
    Node* getAssociatedNode() const { return _node; }

    // Whether the callbacks the dispatcher needs are set.
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    EventDispatcher* _owner = nullptr;  // holds it until purged, even after removal
    unsigned _orderOfAddition = 0;      // keeps ties in the order listeners were added
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Offered each new touch until a listener claims it by returning true. Required.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    // Only for touches this listener claimed.
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A claimed touch, swallowed, is seen by no listener after this one.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool _swallowTouches = false;
    std::vector<int> _claimedTouchIds;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    // Every touch of the event that no one-by-one listener swallowed; never empty.
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;
    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    const std::string& getEventName() const { return _eventName; }

    bool checkAvailable() const override { return static_cast<bool>(_onCustomEvent); }

private:
    friend class EventDispatcher;
    EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback)
        : EventListener(Type::CUSTOM), _eventName(eventName), _onCustomEvent(callback) {}

    std::string _eventName;
    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace engine
