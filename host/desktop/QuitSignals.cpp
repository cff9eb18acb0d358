// QuitSignals.cpp — the signal watcher thread and the modal-wait mark it reads.
#include "host/desktop/QuitSignals.h"

#include "engine/platform/Log.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace host {
namespace {

struct Watch {
    std::mutex mutex;  // held while the process ends from the watcher: the modal wait cannot end then
    bool modal = false;
    std::function<void()> saveNow;
    std::atomic<bool> quit{false};
};

Watch& watch() {
    static Watch instance;
    return instance;
}

void takeSignals(sigset_t signals) {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) continue;
        Watch& w = watch();
        std::lock_guard lock(w.mutex);
        w.quit = true;
        if (!w.modal) {
            engine::log("host", "signal %d: ending the run", signal);
            continue;
        }
        engine::log("host", "signal %d while a dialog is open: saving and ending", signal);
        if (w.saveNow) w.saveNow();
        std::_Exit(0);
    }
}

}  // namespace

void startQuitWatcher(std::function<void()> saveNow) {
    watch().saveNow = std::move(saveNow);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Every thread made from here on inherits the mask, so the signals wait for the watcher.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(takeSignals, signals).detach();
}

bool quitRequested() { return watch().quit; }

ModalWait::ModalWait() {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    _quitting = w.quit;
    w.modal = !_quitting;
}

ModalWait::~ModalWait() {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    w.modal = false;
}

}  // namespace host
