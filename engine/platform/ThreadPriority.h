// ThreadPriority.h — loading threads give way to the main thread, so that a frame is not held up
// while pictures decode on a machine with few cores.
#pragma once

namespace engine {

// Lowers the calling thread's scheduling priority; a platform that refuses keeps it as it is.
void lowerCurrentThreadPriority();

}  // namespace engine
