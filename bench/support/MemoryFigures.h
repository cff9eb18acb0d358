// MemoryFigures.h — the process's memory as the memory benchmarks print it: resident memory, and
// the allocator's split of its heap into blocks in use and free blocks it keeps for reuse. A heap
// in use that climbs is a leak or an unbounded cache; free blocks that climb while the heap in use
// stays are the allocator's retention or fragmentation. Resident minus both is what lives outside
// the allocator (code, stacks, the GL driver's own mappings).
#pragma once

#include <string>

namespace bench {

struct MemoryFigures {
    long residentKb = 0;
    long heapInUseKb = 0;  // own mappings of large blocks included
    long heapFreeKb = 0;

    static MemoryFigures now();
    // "resident_kb R, heap_kb H, heap_free_kb F".
    std::string text() const;
    // Each figure minus `earlier`'s, as "+R kB resident, +H kB heap in use, +F kB heap kept free".
    std::string growthSince(const MemoryFigures& earlier) const;
};

}  // namespace bench
