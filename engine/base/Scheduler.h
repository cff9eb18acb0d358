// Scheduler.h — per-frame updates with priority and keyed timed callbacks, per target.
// Owned by the director and ticked once per frame on the main thread. Safe against callbacks
// that schedule, unschedule or delete their own target during the tick.
#pragma once

#include "engine/base/Ref.h"

#include <climits>
#include <functional>
#include <string>

namespace engine {

// Seconds. A sum of float frame steps this close to a due time counts as reaching it, so that
// 120 steps of 1/60 s reach 2 s on the 120th step. Timers and actions share it.
constexpr double kTimeTolerance = 1e-6;

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    // A repeat count that never runs out.
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    // Priorities below this are the engine's own (the action manager's update).
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Advances everything by `delta` seconds (scaled by the time scale): functions queued for the
    // main thread first, then updates by priority, then timers in the order they were scheduled.
    // Entries added during the tick start on the next one; removed ones are never called again.
    void update(float delta);

    // Calls `callback` every `interval` seconds (0: every frame), first after `delay` (0: after one
    // interval), then `repeat` more times (0: once). A key names the callback for its target;
    // scheduling the same key again replaces the interval only. The target is not retained.
    // A tick longer than the interval catches up: the callback runs once per interval that
    // passed, each time with the interval as its argument (every-frame callbacks get the tick).
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update for `target`, called in ascending priority order (ties: first scheduled first).
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& update);
    void unscheduleUpdate(void* target);

    // Removes the target's timers and update.
    void unscheduleAllForTarget(void* target);
    // A timer or the update is scheduled for `target`.
    bool isTargetScheduled(const void* target) const;
    void unscheduleAll();

    // A target's pause state lives while it has something scheduled: `paused` given to schedule
    // applies to a target that has nothing yet, and pausing a target with nothing does nothing.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Runs `function` on the main thread at the start of the next tick. Callable from any thread.
    void performFunctionInMainThread(std::function<void()> function);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Impl;
    Impl* _impl;  // owned; hides the containers from every includer of Node.h
    float _timeScale = 1;
};

}  // namespace engine
