// MemoryFigures.cpp — /proc/self/statm and glibc's heap statistics (summed over its heaps).
#include "bench/support/MemoryFigures.h"

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>

namespace bench {

// Takes a snapshot of the process's memory in kB and formats it, either as it stands or as signed
// differences from an earlier snapshot.
MemoryFigures MemoryFigures::now() {
    MemoryFigures figures;
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    // statm counts in pages: 250 resident pages of 4096 bytes give 250 * 4 = 1000 kB. If the file
    // can't be read, the figure is 0.
    figures.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the blocks malloc mapped on their own, so hblkhd is added.
    figures.heapInUseKb = long((heap.uordblks + heap.hblkhd) / 1024);
    figures.heapFreeKb = long(heap.fordblks / 1024);
    return figures;
}

std::string MemoryFigures::text() const {
    char line[96];
    std::snprintf(line, sizeof line, "resident_kb %ld, heap_kb %ld, heap_free_kb %ld", residentKb, heapInUseKb,
                  heapFreeKb);
    return line;
}

std::string MemoryFigures::growthSince(const MemoryFigures& earlier) const {
    char line[128];
    std::snprintf(line, sizeof line, "%+ld kB resident, %+ld kB heap in use, %+ld kB heap kept free",
                  residentKb - earlier.residentKb, heapInUseKb - earlier.heapInUseKb, heapFreeKb - earlier.heapFreeKb);
    return line;
}

}  // namespace bench
