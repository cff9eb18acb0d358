// QuitSignals.cpp — the signal watcher thread and the modal-wait mark it reads.
#include "host/desktop/QuitSignals.h"

#include "engine/platform/Log.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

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

pid_t hostProcess = 0;

sigset_t quitSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

// In a child the host forks (SDL shows its message boxes from one): it must not outlive the host,
// or a quit during a dialog would leave the box on screen with nobody to answer it, and the quit
// signals it inherited blocked must end it again.
void inForkedChild() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != hostProcess) _exit(0);  // the host went before the death signal was asked for
    sigset_t signals = quitSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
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
    hostProcess = getpid();
    pthread_atfork(nullptr, nullptr, inForkedChild);
    sigset_t signals = quitSignals();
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
