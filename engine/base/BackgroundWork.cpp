// BackgroundWork.cpp — one counter and one gate under a mutex, with a condition each for the
// waiting main thread and the waiting loading threads.
#include "engine/base/BackgroundWork.h"

#include <cassert>
#include <condition_variable>
#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable idle;    // the main thread waits on it for outstanding == 0
    std::condition_variable opened;  // loading threads wait on it for open
    std::size_t outstanding = 0;
    bool held = false;
    bool open = false;  // held work may run: the main thread is waiting between frames
};

State& state() {
    static State* shared = new State();  // loading threads may still end work at exit
    return *shared;
}

}  // namespace

void BackgroundWork::begin(std::size_t count) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.outstanding += count;
}

void BackgroundWork::end(std::size_t count) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    assert(s.outstanding >= count && "more work ended than began");
    s.outstanding -= count;
    if (s.outstanding == 0) s.idle.notify_all();
}

std::size_t BackgroundWork::outstanding() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.outstanding;
}

void BackgroundWork::holdBetweenFrames(bool held) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.held = held;
    if (!held) s.opened.notify_all();
}

void BackgroundWork::awaitTurn() {
    State& s = state();
    std::unique_lock lock(s.mutex);
    s.opened.wait(lock, [&s] { return !s.held || s.open; });
}

bool BackgroundWork::runUntilIdle(std::chrono::milliseconds limit) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    s.open = true;
    s.opened.notify_all();
    const bool idle = s.idle.wait_for(lock, limit, [&s] { return s.outstanding == 0; });
    s.open = false;
    return idle;
}

}  // namespace engine
