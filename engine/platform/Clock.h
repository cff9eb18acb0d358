// Clock.h — the engine's one clock. Steady wall time in a window; a virtual clock, advanced by
// the director in fixed steps, in headless runs and tests, so that every timed rule is exact.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Seconds since the clock started (or since the virtual clock was switched on).
    static double now();
    static int64_t nowMilliseconds();

    // Switches to virtual time, starting at `start` seconds; real time again with false.
    static void useVirtualTime(bool enabled, double start = 0);
    static bool isVirtual();
    // Moves virtual time forward; ignored for real time.
    static void advance(double seconds);
};

}  // namespace engine
