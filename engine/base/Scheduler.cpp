// Scheduler.cpp — the frame tick: main-thread function queue, per-frame updates by priority and
// keyed timers. Entries live in flat lists that never shrink or reorder during a tick: removal
// marks an entry dead, additions wait in pending lists, and both are applied after the tick.
#include "engine/base/Scheduler.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Callbacks run from two lists of heap entries, one for per-frame updates and one for timers,
// while a map from target to state records what a target has scheduled and whether it is paused.
// Scheduling builds an entry, links it to the target's state and puts it on a pending list, from
// which settle moves it to the running list. Removal unlinks the entry and marks it dead at once,
// but settle is what frees it. A dead entry's state pointer may dangle, so `dead` has to be tested
// before `state` is read. Only the queue of main-thread functions is guarded by a mutex; the rest
// must stay on the ticking thread.
struct TargetState;

struct UpdateEntry {
    void* target;
    int priority;
    Scheduler::Callback callback;
    TargetState* state;  // valid while !dead
    bool dead = false;
};

struct TimerEntry {
    void* target;
    std::string key;
    Scheduler::Callback callback;
    double interval;
    double delay;
    unsigned repeat;
    TargetState* state;  // valid while !dead
    double elapsed = 0;
    uint64_t calls = 0;
    // True until the first call of a timer with a delay; it makes tickTimer measure against
    // `delay` instead of `interval`.
    bool waitingForDelay;
    bool dead = false;
};

// What one target has scheduled; erased when it has nothing left.
struct TargetState {
    bool paused = false;
    // These pointers own nothing: the entries belong to the lists in Impl, so an entry must be
    // unlinked here before settle may free it.
    UpdateEntry* update = nullptr;
    std::vector<TimerEntry*> timers;
};

}  // namespace

// Entries sit behind unique_ptr so that their addresses survive the vectors growing, and an
// unordered_map keeps its elements in place when it rehashes, which is what lets entries and
// states point at each other.
struct Scheduler::Impl {
    std::vector<std::unique_ptr<UpdateEntry>> updates;  // ascending priority, ties in scheduling order
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;
    std::vector<std::unique_ptr<TimerEntry>> timers;  // in scheduling order
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers;
    std::unordered_map<const void*, TargetState> targets;
    // While this is set, settle does nothing, so the tick loops can index the lists and a running
    // callback can't be freed under itself.
    bool ticking = false;
    bool hasDead = false;

    std::mutex mainThreadMutex;
    std::vector<std::function<void()>> mainThreadFunctions;

    // `paused` counts only for a target new to the map. One that already has something scheduled
    // keeps its present pause state.
    TargetState& stateFor(void* target, bool paused) {
        auto [it, inserted] = targets.try_emplace(target);
        if (inserted) it->second.paused = paused;
        return it->second;
    }

    TargetState* findState(const void* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }

    TimerEntry* findTimer(const std::string& key, const void* target) {
        TargetState* state = findState(target);
        if (!state) return nullptr;
        for (TimerEntry* timer : state->timers)
            if (timer->key == key) return timer;
        return nullptr;
    }

    // `state` is a dangling reference after the erase, so callers make this their last use of it.
    void dropStateIfEmpty(const void* target, TargetState& state) {
        if (!state.update && state.timers.empty()) targets.erase(target);
    }

    // The entry itself stays in its list, and its callback stays callable, until settle runs. The
    // state may be gone on return.
    void removeTimer(TimerEntry* timer) {
        TargetState& state = *timer->state;
        std::erase(state.timers, timer);
        timer->dead = true;
        hasDead = true;
        dropStateIfEmpty(timer->target, state);
    }

    void removeUpdate(UpdateEntry* entry) {
        TargetState& state = *entry->state;
        state.update = nullptr;
        entry->dead = true;
        hasDead = true;
        dropStateIfEmpty(entry->target, state);
    }

    // Marks the entries without unlinking them one by one, since the state that lists them is
    // erased as a whole.
    void removeAllOf(const void* target) {
        TargetState* state = findState(target);
        if (!state) return;
        for (TimerEntry* timer : state->timers) timer->dead = true;
        if (state->update) state->update->dead = true;
        hasDead = true;
        targets.erase(target);
    }

    // Outside a tick, changes apply at once; during one they wait for its end.
    void settle() {
        if (ticking) return;
        // Dead entries go before the merge, so one that was scheduled and removed within the same
        // tick never reaches the running list.
        if (hasDead) {
            std::erase_if(updates, [](const auto& entry) { return entry->dead; });
            std::erase_if(pendingUpdates, [](const auto& entry) { return entry->dead; });
            std::erase_if(timers, [](const auto& timer) { return timer->dead; });
            std::erase_if(pendingTimers, [](const auto& timer) { return timer->dead; });
            hasDead = false;
        }
        // upper_bound finds the place behind equal priorities, which keeps ties in scheduling
        // order: adding priority 0 to 0, 0, 5 inserts at index 2.
        for (auto& entry : pendingUpdates) {
            auto at =
                std::upper_bound(updates.begin(), updates.end(), entry->priority,
                                 [](int priority, const auto& other) { return priority < other->priority; });
            updates.insert(at, std::move(entry));
        }
        pendingUpdates.clear();
        for (auto& timer : pendingTimers) timers.push_back(std::move(timer));
        pendingTimers.clear();
    }

    void runMainThreadFunctions() {
        std::vector<std::function<void()>> functions;
        {
            // The lock covers only the swap. Functions run without it, so they may queue more work
            // without deadlock; that work waits for the next tick.
            std::lock_guard lock(mainThreadMutex);
            functions.swap(mainThreadFunctions);
        }
        for (auto& function : functions) function();
    }

    void tickUpdates(float delta) {
        // Pending entries are outside this range: they start next tick.
        for (std::size_t i = 0, count = updates.size(); i < count; ++i) {
            UpdateEntry& entry = *updates[i];
            if (!entry.dead && !entry.state->paused) entry.callback(delta);
        }
    }

    // Runs the timer's callback once; the last call removes the timer first, so that the callback
    // may schedule the same key again.
    void fire(TimerEntry& timer, float argument) {
        // The first call counts too, so `repeat` 2 gives three calls: the third makes `calls` 3,
        // which exceeds 2, and removes the timer. The entry is still there to run its callback
        // because settle waits for the end of the tick.
        ++timer.calls;
        if (timer.repeat != kRepeatForever && timer.calls > uint64_t{timer.repeat}) removeTimer(&timer);
        timer.callback(argument);
    }

    // Pays out the elapsed time in steps. With a delay of 1, an interval of 0.5 and a tick of 1.6
    // s, a repeating timer is called with 1, then with 0.5, and carries 0.1 over.
    void tickTimer(TimerEntry& timer, double delta) {
        timer.elapsed += delta;
        // Tested again after each call, because the callback may have removed or paused its own
        // target. Time not yet paid out when it pauses stays in `elapsed` and counts after
        // resuming.
        while (!timer.dead && !timer.state->paused) {
            double due = timer.waitingForDelay ? timer.delay : timer.interval;
            // Must return after one call: with nothing to subtract from `elapsed`, the loop would
            // not end.
            if (due <= 0) {  // every frame
                float argument = static_cast<float>(timer.elapsed);
                timer.elapsed = 0;
                timer.waitingForDelay = false;
                fire(timer, argument);
                return;
            }
            if (timer.elapsed + kTimeTolerance < due) return;
            // Subtracting instead of zeroing keeps the overshoot, so the rhythm doesn't drift.
            // Within the tolerance the result may be slightly negative, which the next step makes
            // up for.
            timer.elapsed -= due;
            bool wasDelay = timer.waitingForDelay;
            timer.waitingForDelay = false;
            // A one-shot timer is handed the frame's elapsed time, a repeating one the time it waited.
            fire(timer, static_cast<float>(timer.repeat == 0 ? delta : due));
            // An every-frame timer behind a delay runs once in the tick that ends the delay.
            if (wasDelay && timer.interval <= 0) {
                timer.elapsed = 0;
                return;
            }
        }
    }

    void tickTimers(double delta) {
        for (std::size_t i = 0, count = timers.size(); i < count; ++i) {
            TimerEntry& timer = *timers[i];
            if (!timer.dead && !timer.state->paused) tickTimer(timer, delta);
        }
    }
};

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() { delete _impl; }

void Scheduler::update(float delta) {
    // A nested tick would end by clearing `ticking` and settling, freeing entries that the outer
    // loops still use.
    if (_impl->ticking) {
        log("Scheduler", "update: called from inside a tick, ignored");
        return;
    }
    if (!(delta >= 0)) {  // also NaN
        log("Scheduler", "update: invalid delta %f, using 0", static_cast<double>(delta));
        delta = 0;
    }
    delta *= _timeScale;

    // Runs before `ticking` is set, so whatever these functions schedule is settled at once and
    // takes part in this same tick.
    _impl->runMainThreadFunctions();
    _impl->settle();
    _impl->ticking = true;
    _impl->tickUpdates(delta);
    _impl->tickTimers(delta);
    _impl->ticking = false;
    _impl->settle();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) {
        log("Scheduler", "schedule: '%s' without %s ignored", key.c_str(), callback ? "target" : "callback");
        return;
    }
    double checkedInterval = interval > 0 ? interval : 0;  // negative and NaN mean every frame
    // Callback, delay, repeat count and elapsed time stay as they were. Cutting an interval from 1
    // to 0.3 with 0.8 s already elapsed therefore brings two calls on the next tick.
    if (TimerEntry* existing = _impl->findTimer(key, target)) {
        existing->interval = checkedInterval;
        return;
    }
    auto timer = std::make_unique<TimerEntry>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = checkedInterval;
    timer->delay = delay > 0 ? delay : 0;
    timer->repeat = repeat;
    // Without a delay the first call comes after one interval. With a delay of 5 and an interval
    // of 2, calls come at 5 s, 7 s and so on.
    timer->waitingForDelay = timer->delay > 0;
    timer->state = &_impl->stateFor(target, paused);
    timer->state->timers.push_back(timer.get());
    _impl->pendingTimers.push_back(std::move(timer));
    _impl->settle();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = _impl->findTimer(key, target)) {
        _impl->removeTimer(timer);
        _impl->settle();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _impl->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& update) {
    if (!update || !target) {
        log("Scheduler", "scheduleUpdate: without %s ignored", update ? "target" : "callback");
        return;
    }
    // Scheduling again replaces the update (and its place in the order).
    if (TargetState* state = _impl->findState(target); state && state->update) {
        // Done by hand instead of through removeUpdate, which could erase the state and with it
        // the target's pause flag. The flag survives, and `paused` is then ignored.
        state->update->dead = true;
        state->update = nullptr;
        _impl->hasDead = true;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = update;
    entry->state = &_impl->stateFor(target, paused);
    entry->state->update = entry.get();
    _impl->pendingUpdates.push_back(std::move(entry));
    _impl->settle();
}

void Scheduler::unscheduleUpdate(void* target) {
    if (TargetState* state = _impl->findState(target); state && state->update) {
        _impl->removeUpdate(state->update);
        _impl->settle();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    _impl->removeAllOf(target);
    _impl->settle();
}

bool Scheduler::isTargetScheduled(const void* target) const { return _impl->findState(target) != nullptr; }

void Scheduler::unscheduleAll() {
    // All four lists are marked before the map is cleared, since clearing it leaves every entry's
    // state pointer dangling. Queued main-thread functions are not affected.
    for (auto& entry : _impl->updates) entry->dead = true;
    for (auto& entry : _impl->pendingUpdates) entry->dead = true;
    for (auto& timer : _impl->timers) timer->dead = true;
    for (auto& timer : _impl->pendingTimers) timer->dead = true;
    _impl->targets.clear();
    _impl->hasDead = true;
    _impl->settle();
}

// Holds back the update and the timers alike. A timer gathers no time meanwhile: paused at 0.3 s
// of 1 s, it still needs 0.7 s after resuming.
void Scheduler::pauseTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) state->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* state = _impl->findState(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetState* state = _impl->findState(target);
    return state && state->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // Calling an empty std::function would throw in the middle of the tick, so it is dropped here.
    if (!function) return;
    std::lock_guard lock(_impl->mainThreadMutex);
    _impl->mainThreadFunctions.push_back(std::move(function));
}

}  // namespace engine
