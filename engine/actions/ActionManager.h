// ActionManager.h — steps every running action once per frame, per target, in the order the
// actions were run. Owned by the director; scheduled on its scheduler at system priority.
// Actions may be added or removed, and targets destroyed, from inside an action's step.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void update(float delta);

    // Retains the action and starts it on `target` (which is retained while it has actions).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

private:
    struct Impl;
    Impl* _impl;  // owned
};

}  // namespace engine
