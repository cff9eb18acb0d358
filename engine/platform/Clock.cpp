// Clock.cpp — the engine's one clock. Real time is a steady clock counted from its first use;
// virtual time is a number that only the director (or a test) moves. Readable from any thread.
#include "engine/platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& realStart() {
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

std::atomic<bool> g_virtual{false};
std::atomic<double> g_virtualNow{0};

}  // namespace

double Clock::now() {
    if (g_virtual.load(std::memory_order_acquire)) return g_virtualNow.load(std::memory_order_acquire);
    return std::chrono::duration<double>(SteadyClock::now() - realStart()).count();
}

int64_t Clock::nowMilliseconds() {
    // The epsilon keeps sums of 1/60 s steps on their exact millisecond (60 steps are 1000, not 999).
    return static_cast<int64_t>(std::floor(now() * 1000 + 1e-6));
}

void Clock::useVirtualTime(bool enabled, double start) {
    g_virtualNow.store(start, std::memory_order_release);
    g_virtual.store(enabled, std::memory_order_release);
}

bool Clock::isVirtual() { return g_virtual.load(std::memory_order_acquire); }

void Clock::advance(double seconds) {
    if (!isVirtual()) return;
    double current = g_virtualNow.load(std::memory_order_relaxed);
    while (!g_virtualNow.compare_exchange_weak(current, current + seconds, std::memory_order_acq_rel)) {
    }
}

}  // namespace engine
