// MemoryReuse.h — how the process keeps memory it frees. Every scene brings tens of megabytes of
// pictures and lets the last scene's go; fetching those pages from the system again costs a page
// fault each (about 2 ms for one 1024 x 1024 picture on a virtual machine), so freed blocks stay
// in the process for the next scene.
#pragma once

namespace engine {

// Process-wide and idempotent; the director sets it when it is made.
void keepFreedMemoryForReuse();

}  // namespace engine
