// MemoryFigures.h — the process's memory as the memory benchmarks print it: resident memory, and
// the allocator's split of its heap into blocks in use and free blocks. A heap in use that climbs
// is a leak or an unbounded cache; resident memory that climbs while the heap in use stays is the
// allocator's retention or fragmentation. Free blocks whose pages were given back (at a scene
// switch) still count as free blocks but no longer as resident.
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
