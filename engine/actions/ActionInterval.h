// ActionInterval.h — actions that take time: elapsed-time bookkeeping and the normalised time
// handed to update(); and the plain delay. The concrete interval actions derive from it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

#include <cstddef>

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    // The first step counts its whole delta, so that n steps of d/n seconds end the action
    // on the n-th step, at time 1 exactly.
    void step(float delta) override;
    bool isDone() const override;

    // Seconds since the start; kept in double so that frame steps add up exactly enough.
    double getElapsed() const { return _elapsed; }

protected:
    // A negative or NaN duration is logged and taken as 0 (the action completes at once).
    bool initWithDuration(float duration);

    // Exactly `to` at time 1, so that an action ends on its end value despite rounding.
    static float lerp(float from, float to, float time) { return time == 1 ? to : from + (to - from) * time; }
    static Vec2 lerp(Vec2 from, Vec2 to, float time) { return time == 1 ? to : from + (to - from) * time; }
    // For absolute actions ("to" a value), which cannot be played backwards.
    static std::nullptr_t noReverse(const char* action);

    double _elapsed = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
