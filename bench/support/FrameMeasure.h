// FrameMeasure.h — what the frame benchmarks measure besides time: C++ allocations while a frame
// runs (a steady frame should make none) and microseconds between two points. Linking this library
// replaces the global operator new, so only benchmark programs link it.
#pragma once

#include <chrono>

namespace bench {

// Counts operator new calls while counting is on.
void setAllocationCounting(bool enabled);
unsigned long allocationCount();

using Clock = std::chrono::steady_clock;

inline double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace bench
