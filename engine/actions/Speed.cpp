// Speed.cpp — the speed wrapper.
#include "engine/actions/Speed.h"

#include "engine/platform/Log.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) { return createAutoreleased<Speed>(action, speed); }

bool Speed::init(Action* action, float speed) {
    if (!action) {
        log("Speed", "create: null action");
        return false;
    }
    _inner = action;
    _speed = speed;
    return true;
}

Speed* Speed::clone() const {
    // The copy gets the current speed, including a change made through setSpeed().
    Action* inner = _inner->clone();
    return inner ? create(inner, _speed) : nullptr;
}

Speed* Speed::reverse() const {
    Action* inner = _inner->reverse();
    // The speed keeps its value and sign, as the inner action itself does the reversing.
    return inner ? create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    // Stop the inner action first, while this wrapper has not yet gone through its own stop.
    _inner->stop();
    Action::stop();
}

}  // namespace engine
