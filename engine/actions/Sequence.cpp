// Sequence.cpp — Sequence and Spawn. Every child update may run a call-back that stops or
// restarts the composite; after each one the run id is compared and nothing more is touched.
#include "engine/actions/Sequence.h"

#include "engine/base/Scheduler.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// All entries are checked before the first is added, so a null leaves `into` unchanged.
bool takeActions(const char* who, const std::vector<FiniteTimeAction*>& actions,
                 RefVector<FiniteTimeAction>& into) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            log(who, "create: action %zu of %zu is null", i, actions.size());
            return false;
        }
    }
    for (FiniteTimeAction* action : actions) into.pushBack(action);
    return true;
}

// Copies or reverses every child, in their order; empty when one of them gives none.
std::vector<FiniteTimeAction*> remadeChildren(const char* who, const RefVector<FiniteTimeAction>& actions,
                                              bool reversed) {
    std::vector<FiniteTimeAction*> result;
    result.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        FiniteTimeAction* copy = reversed ? action->reverse() : action->clone();
        if (!copy) {
            log(who, "%s: a child gives none", reversed ? "reverse" : "clone");
            return {};
        }
        result.push_back(copy);
    }
    return result;
}

template <class Composite>
Composite* remade(const char* who, const RefVector<FiniteTimeAction>& actions, bool reversed, bool reorder) {
    std::vector<FiniteTimeAction*> children = remadeChildren(who, actions, reversed);
    // A failed child gives an empty list, which differs in size from the source. An empty
    // composite matches at 0 and is still remade.
    if (children.size() != actions.size()) return nullptr;
    if (reorder) std::reverse(children.begin(), children.end());
    return Composite::create(children);
}

}  // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!takeActions("Sequence", actions, _actions)) return false;
    double total = 0;
    for (FiniteTimeAction* action : _actions) {
        // Each child starts where the ones before it end: durations 1, 0 and 2 give starts 0, 1
        // and 1 and a total of 3. The sums stay in double so rounding does not build up over many
        // children.
        _starts.push_back(total);
        total += action->getDuration();
    }
    _started.assign(_actions.size(), false);
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const { return remade<Sequence>("Sequence", _actions, false, false); }

// Backwards: each child reversed, the last first.
Sequence* Sequence::reverse() const { return remade<Sequence>("Sequence", _actions, true, true); }

// No child is started here. Each starts when time first reaches it, so it reads the target's state
// as the earlier children left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _started.assign(_actions.size(), false);
    _current = -1;
}

void Sequence::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (_started[i]) _actions[i]->stop();
    ActionInterval::stop();
}

// Searching from the end picks the last of several children with the same start. With starts 0, 1
// and 1, time 1 gives child 2, and update() passes through the instant child 1 on the way. Time
// before the first start falls to child 0.
std::size_t Sequence::childAt(double time) const {
    for (std::size_t i = _actions.size(); i-- > 0;)
        if (_starts[i] <= time + kTimeTolerance) return i;
    return 0;
}

double Sequence::localTime(std::size_t index, double time) const {
    double duration = _actions[index]->getDuration();
    // An instant child has only its end state, and dividing by its duration must be avoided.
    if (duration <= 0) return 1;
    double local = (time - _starts[index]) / duration;
    // Within the tolerance of the child's end, snap to exactly 1 so that rounding cannot leave it
    // just short of its end state.
    if (std::fabs(time - (_starts[index] + duration)) <= kTimeTolerance) local = 1;
    // childAt() may choose a child slightly before its start, which would give a small negative
    // value. Truly negative time, as an easing curve can produce, is kept.
    if (time >= 0) local = std::max(local, 0.0);
    if (index + 1 < _actions.size()) local = std::min(local, 1.0);  // only the last child overshoots
    return local;
}

void Sequence::startChild(std::size_t index) {
    if (_started[index]) return;
    // Mark the child before starting it, so that a stop() called during its start reaches it too.
    _started[index] = true;
    _actions[index]->startWithTarget(_target);
}

void Sequence::update(float time) {
    if (_actions.empty()) return;
    double seconds = time * static_cast<double>(_duration);
    std::size_t target = childAt(seconds);
    long next = static_cast<long>(target);
    unsigned run = getRunId();

    // Going forward, the child under way is finished first, then those skipped are started and
    // finished in order. With durations 1, 0 and 2, a move from 0.5 s to 1.5 s ends child 0, fires
    // child 1 and puts child 2 at 0.25. A zero-length current child already fired when it was
    // entered.
    if (_current < next) {
        if (_current >= 0 && _actions[_current]->getDuration() > 0) {
            _actions[_current]->update(1);
            if (getRunId() != run) return;
        }
        for (long i = _current + 1; i < next; ++i) {
            startChild(i);
            _actions[i]->update(1);
            if (getRunId() != run) return;
        }
    } else if (next < _current && _actions[_current]->getDuration() > 0) {
        // Going back, put the current child in its start state before the earlier one takes over.
        _actions[_current]->update(0);
        if (getRunId() != run) return;
    }
    bool entered = next != _current;
    startChild(target);
    // Set this before the last update. A call-back there may restart the sequence, and the -1
    // written by the restart must not be overwritten.
    _current = next;
    // A zero-length child fires once, when entered.
    if (entered || _actions[target]->getDuration() > 0)
        _actions[target]->update(static_cast<float>(localTime(target, seconds)));
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!takeActions("Spawn", actions, _actions)) return false;
    float longest = 0;
    // The longest child sets the length. Without children it stays 0.
    for (FiniteTimeAction* action : _actions) longest = std::max(longest, action->getDuration());
    _fired.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const { return remade<Spawn>("Spawn", _actions, false, false); }

Spawn* Spawn::reverse() const { return remade<Spawn>("Spawn", _actions, true, false); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fired.assign(_actions.size(), false);
    unsigned run = getRunId();
    // All children start together, before any update, so each reads the target's state at the
    // start of the spawn.
    for (FiniteTimeAction* action : _actions) {
        action->startWithTarget(target);
        if (getRunId() != run) return;
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* action : _actions) action->stop();
    ActionInterval::stop();
}

void Spawn::update(float time) {
    double seconds = time * static_cast<double>(_duration);
    unsigned run = getRunId();
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        FiniteTimeAction* action = _actions[i];
        float duration = action->getDuration();
        if (duration <= 0) {
            // The flag, not the time, decides whether an instant fires, so it runs once per run
            // even if eased time goes back. It is set before the update, so a restart from the
            // call-back can clear it for the new run.
            if (_fired[i]) continue;
            _fired[i] = true;
            action->update(1);
        } else if (duration >= _duration) {
            // A child as long as the spawn takes the time unchanged, which avoids rounding and
            // lets eased time overshoot 1.
            action->update(time);
        } else {
            // Shorter children run on their own scale and are capped at 1. In a 2 s spawn, a 0.5 s
            // child is at 0.5 when time is 0.125, and stays at 1 from time 0.25 on.
            double local =
                std::fabs(seconds - duration) <= kTimeTolerance ? 1 : std::min(1.0, seconds / duration);
            action->update(static_cast<float>(local));
        }
        if (getRunId() != run) return;
    }
}

}  // namespace engine
