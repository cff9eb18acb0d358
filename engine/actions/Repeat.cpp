// Repeat.cpp — Repeat, RepeatForever and ReverseTime.
#include "engine/actions/Repeat.h"

#include "engine/base/Scheduler.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat", "create: null action");
        return false;
    }
    _inner = action;
    _times = times;
    // The product is formed in double and only then narrowed to float. It uses the inner duration
    // as it is now, so 3 rounds of 0.5 s give 1.5 s. Zero times gives a zero duration.
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _roundStart = 0;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    _inner->stop();
    ActionInterval::stop();
}

bool Repeat::finishRound() {
    // The inner action's last update may run a call-back that stops or restarts this action. The
    // run id taken beforehand shows that, and the round counters are then left alone.
    unsigned run = getRunId();
    _inner->update(1);
    if (getRunId() != run) return false;
    // Add the duration before the restart below, since the inner action may pick a new one when it
    // starts.
    _roundStart += _inner->getDuration();
    if (++_completed < _times) {
        // Only a round with a successor is stopped here. After the last one the inner action stays
        // started until stop() is called.
        _inner->stop();
        _inner->startWithTarget(_target);
    }
    return true;
}

void Repeat::advanceTo(double seconds) {
    while (_completed < _times) {
        double duration = _inner->getDuration();
        if (seconds + kTimeTolerance >= _roundStart + duration) {
            if (!finishRound()) return;
            continue;
        }
        double local = (seconds - _roundStart) / duration;
        // The tolerance can end a round slightly early, leaving `seconds` just before the new
        // round's start, so the result is held at 0. Negative time is passed on as it is.
        _inner->update(static_cast<float>(seconds >= 0 ? std::max(local, 0.0) : local));
        return;
    }
}

void Repeat::step(float delta) {
    _elapsed += delta;
    advanceTo(_elapsed);
}

void Repeat::update(float time) {
    if (time < 1) {
        advanceTo(time * static_cast<double>(_duration));
        return;
    }
    // Count rounds here instead of comparing seconds, so all of them end even if the inner
    // durations no longer add up to the stored one.
    while (_completed < _times)
        if (!finishRound()) return;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever", "create: null action");
        return false;
    }
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float delta) {
    unsigned run = getRunId();
    _inner->step(delta);
    // The step may have stopped or restarted this action through a call-back, so check the run id
    // before looking at the inner action. Several rounds can end in one step: with 1 s rounds and
    // 2.5 s elapsed, 1.5 s is carried over.
    while (getRunId() == run && _inner->isDone()) {
        // Leftovers below the tolerance are rounding: dropping them keeps rounds on frame steps.
        double overflow = _inner->getElapsed() - _inner->getDuration();
        if (overflow < kTimeTolerance) overflow = 0;
        _inner->stop();
        _inner->startWithTarget(_target);
        // A zero-length round would be done again at once and keep this loop going without end.
        if (_inner->getDuration() <= 0) return;
        _inner->step(static_cast<float>(overflow));
    }
}

// --- ReverseTime ---

ReverseTime* ReverseTime::create(ActionInterval* action) { return createAutoreleased<ReverseTime>(action); }

bool ReverseTime::init(ActionInterval* action) {
    if (!action) {
        log("ReverseTime", "create: null action");
        return false;
    }
    _inner = action;
    return initWithDuration(action->getDuration());
}

ReverseTime* ReverseTime::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

// Reversing twice gives the forward action. A clone is returned because the inner one belongs to
// this action's own run.
ActionInterval* ReverseTime::reverse() const { return _inner->clone(); }

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ReverseTime::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// Time 0.25 shows the inner action at 0.75, and time 1 lands on its start state at 0.
void ReverseTime::update(float time) { _inner->update(1 - time); }

}  // namespace engine
