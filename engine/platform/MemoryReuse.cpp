// MemoryReuse.cpp — glibc's allocator: picture-sized blocks from the heap instead of their own
// mappings, and no trimming of the heap's free top below a few scenes' worth.
#include "engine/platform/MemoryReuse.h"

#include <malloc.h>

namespace engine {

namespace {

constexpr int kOwnMappingAbove = 32 << 20;  // above a 2048 x 2048 picture
constexpr int kTrimAbove = 256 << 20;

}  // namespace

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
#endif
}

}  // namespace engine
