// QuitSignals.h — SIGTERM and SIGINT end a run cleanly, with the settings saved. main() blocks
// them before any thread starts, so only a watcher thread of their own takes them. Between frames
// the watcher just raises a flag the views read, and the run ends as after a closed window. While
// the main thread waits in a modal dialog, which no signal interrupts, the watcher saves what must
// be kept and ends the process itself; a child process the host forks (SDL's message box) dies
// with it.
#pragma once

#include <functional>

namespace host {

// Once, from main() before any other thread exists. `saveNow` runs on the watcher thread, and only
// while the main thread is held in a ModalWait.
void startQuitWatcher(std::function<void()> saveNow);
// A quit signal came; the run should end after this frame.
bool quitRequested();

// Marks the main thread's wait for a modal dialog, for its whole life. A quit signal arriving
// meanwhile ends the process with status 0 after `saveNow`. When a quit was asked for already,
// `quitting()` says so and nothing is marked: the dialog should not open.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
    bool quitting() const { return _quitting; }

private:
    bool _quitting = false;
};

}  // namespace host
