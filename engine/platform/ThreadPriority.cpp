// ThreadPriority.cpp — on Linux a thread has a nice value of its own.
#include "engine/platform/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// As background threads on Android: the main thread gets about nine tenths of a core they share.
constexpr int kLoadingNice = 10;

}  // namespace

void lowerCurrentThreadPriority() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoadingNice);
#endif
}

}  // namespace engine
