// Action.cpp — start and stop bookkeeping shared by every action.
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_runId;
}

void Action::stop() {
    _target = nullptr;
    ++_runId;
}

}  // namespace engine
