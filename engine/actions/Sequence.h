// Sequence.h — composites of finite actions: one after another (Sequence) and all at once
// (Spawn). Both take any number of actions, instant ones included, and survive call-backs that
// stop or restart them, or remove their target, in the middle of an update.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefVector.h"

#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null (logged) when any action is null. No actions make an empty sequence that is done at once.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Children that time has passed get update(1) in order, so instants fire exactly once when
    // crossed; eased time going back re-enters earlier children without restarting them.
    void update(float time) override;

private:
    // The child that `time` (seconds) falls in: the last whose start time has been reached.
    std::size_t childAt(double time) const;
    double localTime(std::size_t index, double time) const;
    void startChild(std::size_t index);

    RefVector<FiniteTimeAction> _actions;
    std::vector<double> _starts;  // start of each child in seconds
    std::vector<bool> _started;   // per child, in this run
    long _current = -1;           // the child last updated; -1 before the first update
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Shorter children hold their end state once done; instants fire on the first update.
    void update(float time) override;

private:
    RefVector<FiniteTimeAction> _actions;
    std::vector<bool> _fired;  // instants fired in this run
};

}  // namespace engine
