// FrameMeasure.cpp — the counting operator new behind the frame benchmarks.
#include "bench/support/FrameMeasure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<unsigned long> g_allocations{0};

}  // namespace

namespace bench {

void setAllocationCounting(bool enabled) { g_counting = enabled; }
unsigned long allocationCount() { return g_allocations; }

}  // namespace bench

// The replacements pair malloc with free; GCC cannot see that they replace the standard pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
