// BackgroundWork.h — counts the work handed to loading threads, from the moment it is queued until
// its result is handed back to the main thread. A run on the virtual clock holds that work while a
// frame runs and waits for it between frames, so that game time never runs ahead of loading on a
// slow or busy machine, no result turns up in the middle of a frame, and every scripted run lands
// its input on the same frames everywhere.
#pragma once

#include <chrono>
#include <cstddef>

namespace engine {

class BackgroundWork {
public:
    // Any thread: `count` pieces of work were queued.
    static void begin(std::size_t count = 1);
    // Any thread: `count` pieces are done and their results, if any, are queued for the main
    // thread; or they were dropped unfinished.
    static void end(std::size_t count = 1);
    static std::size_t outstanding();

    // While held, loading threads start a piece of work only inside `runUntilIdle`. Released, they
    // run freely again (before they are joined, or they would wait forever).
    static void holdBetweenFrames(bool held);
    // Loading threads, before each piece of work: at once unless held.
    static void awaitTurn();
    // Main thread, between frames: lets held work run and blocks until nothing is outstanding;
    // false when `limit` passed first.
    static bool runUntilIdle(std::chrono::milliseconds limit);
};

}  // namespace engine
