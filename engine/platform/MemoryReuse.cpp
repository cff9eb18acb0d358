// MemoryReuse.cpp — glibc's allocator: picture-sized blocks from the heap instead of their own
// mappings, no trimming of the heap's free top below a few scenes' worth, and one heap for every
// thread.
//
// One heap: pictures are decoded and uploaded on whichever worker is free, and a software GL
// driver keeps a texture's pixels in the heap of the thread that uploaded it; with a heap per
// thread each worker's heap grew to the most it ever held, and their sum kept rising scene after
// scene as the pictures fell to other workers. The small blocks of the busy paths come from each
// thread's own cache, so the shared heap costs them nothing.
#include "engine/platform/MemoryReuse.h"

#include <malloc.h>

namespace engine {
namespace {

constexpr int kOwnMappingAbove = 32 << 20;  // above a 2048 x 2048 picture
constexpr int kTrimAbove = 256 << 20;

bool keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
    mallopt(M_ARENA_MAX, 1);
#endif
    return true;
}

// Set while the library loads: a thread's heap is chosen by its first allocation, and the GL
// driver starts its threads when a context is made, before the director exists.
[[maybe_unused]] const bool g_keptForReuse = keepFreedMemoryForReuse();

}  // namespace

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
