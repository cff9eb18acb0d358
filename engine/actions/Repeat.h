// Repeat.h — actions that replay another: a number of times (Repeat), without end
// (RepeatForever), backwards (ReverseTime). Each round restarts the inner action on the target,
// so relative actions carry on from where the last round ended.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Null (logged) without an action. Zero times does nothing.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Stepped on its own, each round lasts the inner action's duration as it is when the round
    // starts (an action may pick a new one each time it starts), and it is done after the last.
    void step(float delta) override;
    bool isDone() const override { return _completed >= _times; }
    // Driven by a parent, it fits its rounds into its own duration; time 1 ends them all.
    void update(float time) override;

private:
    // Plays the rounds up to `seconds` since the start.
    void advanceTo(double seconds);
    // Ends the round under way and starts the next, if any; false when a call-back stopped the run.
    bool finishRound();

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _completed = 0;  // rounds finished in this run
    double _roundStart = 0;   // seconds at which the current round began
};

// Never done; stops only when stopped. Not a finite action, so it cannot be put in a sequence.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Time left over when a round ends goes into the next one. A round of zero length runs once
    // per step.
    void step(float delta) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> _inner;
};

// Plays the inner action from its end to its start.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(ActionInterval* action);
    bool init(ActionInterval* action);

    ReverseTime* clone() const override;
    // The inner action itself, forwards.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
