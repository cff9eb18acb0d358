// ZKUtilsTimer.h — the invisible scheduling anchor for callbacks that belong to no node: delayed
// functions, the next-frame delivery of the Java side's answers and the volume fades. One
// instance, made on first use and kept for the process; never in a scene, so its schedules
// survive scene changes. Main thread only.
#pragma once

#include "engine/base/Ref.h"

#include <functional>

class ZKUtilsTimer : public engine::Ref {
public:
    // The one instance, created on first use.
    static ZKUtilsTimer* getInstance();
    static void delayExecute(float delay, std::function<void(float)> fn) { getInstance()->execute(delay, fn); }

    // Runs fn once, `delay` seconds from now (0: on the next scheduler update), under the key
    // "_utilsTimer" + the running count of executes.
    void execute(float delay, std::function<void(float)> fn);
    // Runs onTimer once on the next scheduler update; a second start before then changes nothing.
    void start();
    // Hands the stored answer of the Java side to the pending bridge callback.
    void onTimer(float dt);

    ~ZKUtilsTimer() override = default;

private:
    ZKUtilsTimer() = default;
};
