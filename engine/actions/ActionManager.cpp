// ActionManager.cpp — per-target lists of running actions, stepped once per frame. During an
// update nothing is erased: a removed action leaves an empty slot and waits, still retained, in
// a list released after the update. A target's reference goes to the autorelease pool when its
// last action goes, so that no call here deletes a node under its caller. Actions and targets
// added during an update are stepped from the next one.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct TargetActions {
    explicit TargetActions(Node* node) : target(node) { target->retain(); }
    ~TargetActions() { target->autorelease(); }
    TargetActions(const TargetActions&) = delete;
    TargetActions& operator=(const TargetActions&) = delete;

    Node* target;                         // retained by the record
    std::vector<RefPtr<Action>> actions;  // in the order run; empty slots during an update
    std::size_t running = 0;              // filled slots
    bool paused = false;
    bool removed = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetActions>> targets;  // in the order they got their first action
    std::unordered_map<const Node*, TargetActions*> byNode;
    bool updating = false;
    // Kept alive until the update ends: the action being stepped may be among them.
    std::vector<RefPtr<Action>> removedActions;
    std::vector<std::unique_ptr<TargetActions>> removedTargets;

    TargetActions* find(const Node* target) const {
        auto it = byNode.find(target);
        return it == byNode.end() ? nullptr : it->second;
    }

    void removeSlot(TargetActions& entry, std::size_t index) {
        RefPtr<Action> action = std::move(entry.actions[index]);
        if (!updating) entry.actions.erase(entry.actions.begin() + static_cast<long>(index));
        if (--entry.running == 0) removeTarget(entry);  // `entry` may be gone from here on
        // Stopped only when the lists are consistent again: a stop may call back into us.
        action->stop();
        if (updating) removedActions.push_back(std::move(action));
    }

    void removeTarget(TargetActions& entry) {
        if (entry.removed) return;
        entry.removed = true;
        byNode.erase(entry.target);
        std::vector<RefPtr<Action>> actions = std::move(entry.actions);
        entry.running = 0;
        for (RefPtr<Action>& action : actions) {
            if (action) action->stop();
        }
        if (updating) {
            for (RefPtr<Action>& action : actions)
                if (action) removedActions.push_back(std::move(action));
            return;  // the record itself goes after the update
        }
        std::erase_if(targets, [&](const auto& record) { return record.get() == &entry; });
    }

    // After an update: drop empty slots and removed targets, then release what waited.
    void settle() {
        for (auto it = targets.begin(); it != targets.end();) {
            if ((*it)->removed) {
                removedTargets.push_back(std::move(*it));
                it = targets.erase(it);
                continue;
            }
            std::erase_if((*it)->actions, [](const RefPtr<Action>& action) { return !action; });
            ++it;
        }
        // Swap out first: releasing an action may delete a node (held by a call-back) that removes more.
        std::vector<RefPtr<Action>> actions;
        actions.swap(removedActions);
        std::vector<std::unique_ptr<TargetActions>> records;
        records.swap(removedTargets);
        actions.clear();
        records.clear();
    }

    void step(TargetActions& entry, float delta) {
        for (std::size_t i = 0, count = entry.actions.size(); i < count && !entry.removed; ++i) {
            Action* action = entry.actions[i].get();
            if (!action) continue;
            action->step(delta);
            // The step may have removed it (or everything); only a still-listed action is finished here.
            if (entry.removed || entry.actions[i].get() != action) continue;
            if (action->isDone()) removeSlot(entry, i);
        }
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::update(float delta) {
    if (_impl->updating) {
        log("ActionManager", "update: called from inside an update, ignored");
        return;
    }
    _impl->updating = true;
    for (std::size_t i = 0, count = _impl->targets.size(); i < count; ++i) {
        TargetActions& entry = *_impl->targets[i];
        if (!entry.removed && !entry.paused) _impl->step(entry, delta);
    }
    _impl->updating = false;
    _impl->settle();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager", "addAction: %s is null, ignored", action ? "target" : "action");
        return;
    }
    if (action->getTarget() && action->getTarget() != target) {
        log("ActionManager", "addAction: the action runs on another target, ignored");
        return;
    }
    TargetActions* entry = _impl->find(target);
    if (entry && std::any_of(entry->actions.begin(), entry->actions.end(),
                             [&](const RefPtr<Action>& running) { return running.get() == action; })) {
        log("ActionManager", "addAction: the action already runs on this target, ignored");
        return;
    }
    if (!entry) {
        auto record = std::make_unique<TargetActions>(target);
        record->paused = paused;
        entry = record.get();
        _impl->byNode[target] = entry;
        _impl->targets.push_back(std::move(record));
    }
    entry->actions.emplace_back(action);
    ++entry->running;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetActions* entry = _impl->find(action->getOriginalTarget());
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() == action) {
            _impl->removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = _impl->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            _impl->removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    // Looked up again after each removal: the last one takes the target's record away.
    while (TargetActions* entry = _impl->find(target)) {
        auto& actions = entry->actions;
        auto it = std::find_if(actions.begin(), actions.end(), [tag](const RefPtr<Action>& action) {
            return action && action->getTag() == tag;
        });
        if (it == actions.end()) return;
        _impl->removeSlot(*entry, static_cast<std::size_t>(it - actions.begin()));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (TargetActions* entry = _impl->find(target)) _impl->removeTarget(*entry);
}

void ActionManager::removeAllActions() {
    while (!_impl->byNode.empty()) _impl->removeTarget(*_impl->byNode.begin()->second);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetActions* entry = _impl->find(target);
    if (!entry) return nullptr;
    for (const RefPtr<Action>& action : entry->actions)
        if (action && action->getTag() == tag) return action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetActions* entry = _impl->find(target);
    return entry ? entry->running : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* entry = _impl->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* entry = _impl->find(target)) entry->paused = false;
}

}  // namespace engine
