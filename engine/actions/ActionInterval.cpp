// ActionInterval.cpp — elapsed time and its normalisation, and the delay.
#include "engine/actions/ActionInterval.h"

#include "engine/base/Scheduler.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {

// Turns frame deltas into a time from 0 to 1 for the subclasses' update(). The duration is checked
// at init, elapsed time restarts with each start, and a step advances it before updating.
bool ActionInterval::initWithDuration(float duration) {
    // Written as a negation because comparisons with NaN are false.
    if (!(duration >= 0)) {
        log("ActionInterval", "invalid duration %f, using 0", static_cast<double>(duration));
        duration = 0;
    }
    _duration = duration;
    return true;
}

std::nullptr_t ActionInterval::noReverse(const char* action) {
    log(action, "reverse: an absolute action has no reverse");
    return nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float delta) {
    _elapsed += delta;
    // Stays 1 once done, so a zero duration never reaches the division. With duration 2 and
    // elapsed 0.5, time is 0.25.
    float time = 1;
    if (!isDone()) time = static_cast<float>(std::max(0.0, _elapsed / _duration));
    update(time);
}

bool ActionInterval::isDone() const { return _elapsed + kTimeTolerance >= _duration; }

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(_duration); }

DelayTime* DelayTime::reverse() const { return create(_duration); }

}  // namespace engine
