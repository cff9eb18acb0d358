// EventListener.cpp — create functions of the listeners.
#include "engine/events/EventListener.h"

namespace engine {

namespace {
// Every create function passes its new listener through this template, so callers receive it
// without owning a reference. To outlive the pending autorelease it must be retained, as
// EventDispatcher does on adding.
template <class T>
T* autoreleased(T* listener) {
    listener->autorelease();
    return listener;
}
}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

// An empty callback is accepted here and refused only when the listener is added.
EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return autoreleased(new EventListenerCustom(eventName, callback));
}

}  // namespace engine
