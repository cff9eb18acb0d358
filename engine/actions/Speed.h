// Speed.h — runs another action faster or slower by scaling each step's delta.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Speed : public Action {
public:
    // Null (logged) without an action.
    static Speed* create(Action* action, float speed);
    bool init(Action* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float delta) override { _inner->step(delta * _speed); }
    bool isDone() const override { return _inner->isDone(); }

private:
    RefPtr<Action> _inner;
    float _speed = 1;
};

}  // namespace engine
