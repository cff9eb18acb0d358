// Action.cpp — start and stop bookkeeping shared by every action.
#include "engine/actions/Action.h"

#include <cassert>

namespace engine {

void Action::startWithTarget(Node* target) {
    assert(target && "an action needs a target");
    _target = target;
    _originalTarget = target;
    ++_runId;
}

void Action::stop() {
    _target = nullptr;
    ++_runId;
}

}  // namespace engine
