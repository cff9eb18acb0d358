// Event.cpp — the touch event's hold on its touches.
#include "engine/events/Event.h"

#include "engine/platform/Log.h"

namespace engine {

EventTouch::EventTouch(EventCode code, const std::vector<Touch*>& touches) : Event(Type::TOUCH), _code(code) {
    for (Touch* touch : touches) {
        if (touch)
            _touches.pushBack(touch);
        else
            log("EventTouch", "a null touch in the list is skipped");
    }
}

}  // namespace engine
