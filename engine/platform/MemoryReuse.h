// MemoryReuse.h — how the process keeps the memory it frees, and when it gives it back. Every
// scene brings tens of megabytes of pictures and lets the last scene's go; within a scene freed
// pictures are kept for the next ones (fetching pages from the system again costs a page fault
// each, about 2 ms for one 1024 x 1024 picture on a virtual machine), and between scenes what the
// old scene held goes back, so that the holes it leaves do not add up scene after scene.
#pragma once

namespace engine {

// Gives the pages of every freed block back to the system; the blocks stay the allocator's. For
// the moment the process's need falls for good (a scene left behind), not for the churn within a
// scene. Takes a few milliseconds on the calling thread for tens of megabytes.
void returnFreedMemory();

}  // namespace engine
