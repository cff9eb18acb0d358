// QuitSignalsTest.cpp — SIGTERM reaches a host whose main thread sits in a modal dialog, which no
// signal interrupts: the process must still end at once, cleanly and with its settings saved.
// Between frames the signal only asks the frame loop to stop, and no dialog opens after it.
#include "host/desktop/QuitSignals.h"
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Each case forks a process of its own: the watcher thread and the signal mask stay there.
TEST(QuitSignalsDeathTest, EndTheProcessFromAModalWaitAndOnlyAskTheLoopOtherwise) {
    test::TempFolder temp;
    const std::string saved = temp.path() + "saved.txt";
    auto save = [saved] { std::ofstream(saved) << "saved"; };

    EXPECT_EXIT(
        {
            host::startQuitWatcher(save);
            host::ModalWait dialog;
            kill(getpid(), SIGTERM);
            sleep(120);  // the dialog is never answered; only the watcher can end this
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "signal 15 while a dialog is open: saving and ending");
    EXPECT_EQ(test::readTextFile(saved), "saved");

    std::remove(saved.c_str());
    EXPECT_EXIT(
        {
            host::startQuitWatcher(save);
            kill(getpid(), SIGTERM);
            while (!host::quitRequested()) usleep(1000);
            host::ModalWait late;  // a dialog asked for after the quit does not open
            std::_Exit(late.quitting() ? 4 : 5);
        },
        ::testing::ExitedWithCode(4), "signal 15: ending the run");
    EXPECT_EQ(test::readTextFile(saved), "") << "saving is the frame loop's job between frames";
}

}  // namespace
