// Event.h — what the dispatcher hands to listeners: touches, device keys and named custom
// events. Events are built by whoever dispatches them (usually on the stack) and live only
// for the dispatch; listeners must not keep them.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/events/Touch.h"

#include <string>
#include <vector>

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Type getType() const { return _type; }

    // No listener after the current one receives this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;  // not retained; set by the dispatcher around each call
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    // The touches are retained for the length of the dispatch.
    EventTouch(EventCode code, const std::vector<Touch*>& touches);

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches.raw(); }

private:
    EventCode _code;
    RefVector<Touch> _touches;
};

class EventKeyboard : public Event {
public:
    // The numbers are the device's key codes.
    enum class KeyCode : int { NONE = 0, BACK = 6, MENU = 18 };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    // False for a release.
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName, void* userData = nullptr)
        : Event(Type::CUSTOM), _eventName(eventName), _userData(userData) {}

    const std::string& getEventName() const { return _eventName; }
    // Not owned; whatever the sender and its listeners agree on.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData;
};

}  // namespace engine
