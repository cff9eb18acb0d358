// Action.h — the base of every action: what a node runs through its action manager. An action
// has a tag, a target while it runs, and four doors: startWithTarget, step (per frame),
// update (at a normalised time) and stop. FiniteTimeAction adds a duration.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // An autoreleased copy that has not started; null when the action cannot be copied.
    virtual Action* clone() const = 0;
    // An autoreleased action that plays this one backwards; null (logged) when there is none.
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Ends the run; the action may be started again. Composites stop their running children.
    virtual void stop();
    // Advances by `delta` seconds; called once per frame by the action manager.
    virtual void step(float delta) = 0;
    // Applies the state at `time` (0 start, 1 end; eased time may leave that range).
    virtual void update(float time) {}
    virtual bool isDone() const { return true; }

    // The node being changed (not retained: the action manager keeps it alive while it runs).
    Node* getTarget() const { return _target; }
    // The node the action was started on; stays set after stop so that a manager can find it.
    Node* getOriginalTarget() const { return _originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // Changes on every start and stop. A composite compares it around a child's update to notice
    // that a call-back stopped or restarted it, and then touches nothing more.
    unsigned getRunId() const { return _runId; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;

private:
    int _tag = kInvalidTag;
    unsigned _runId = 0;
};

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    // Seconds.
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration = 0;
};

}  // namespace engine
