// Threads.h — whether the build can start threads. A web build without shared memory cannot: its
// loading work then runs on the main thread as it is queued, and hands results back the same way.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
