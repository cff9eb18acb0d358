// HostLaunchTest.cpp — runs build/bin/velorine headless with the game library, as a player would
// start it, and checks its log: the native entry, the launch line, the splash handing over to the
// welcome scene with its quit question, the common sounds found, and the session rule driven by
// background/foreground.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class HostLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        host = test::hostBinary();
        ASSERT_TRUE(fs::exists(host)) << host;
    }

    // Runs the host headless with `extra` arguments; returns its exit status and fills `log`.
    int run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--writable", (folder / "data").string(),
                                         "--log", (folder / "L").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        fs::remove(folder / "L");  // the host appends to its log file
        int status = test::runProcess(host, args, folder / "output.txt");
        log = test::readTextFile(folder / "L");
        return status;
    }

    std::string writeScript(const std::string& text) {
        std::string path = (folder / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    test::TempFolder temp;
    fs::path folder = temp.path(), host;
    std::string log;
};

TEST_F(HostLaunch, RunsTheLaunchSequenceAndShowsTheWelcomeScene) {
    // The back key on the welcome scene asks the host's quit question, in the game's Chinese.
    ASSERT_EQ(run({"--script", writeScript("wait 4.5\nkey back\nwait 0.5\n")}), 0) << log;
    const std::string lines[] = {
        "main: velorine_native_init",
        "ZKUtils: applicationDidFinishLaunching: -- APP TARGET Google --",
        "ZKUtils: Splash::onCreateNextScene: welcome scene built",
        "ZKUtils: bridge: action 14 ()",
        "ZKUtils: dialog: '' '你确定要退出游戏吗？' answered 2 (of 是, 否)",
    };
    size_t previous = 0;
    for (const std::string& line : lines) {
        size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        EXPECT_GE(at, previous) << line;  // in launch order
        previous = at;
    }
    EXPECT_EQ(count(log, "Not found sound file"), 0) << log;  // every common sound was preloaded
    EXPECT_EQ(count(log, "bridge: action 21"), 1) << log;     // the session start, 2 s in
}

TEST_F(HostLaunch, BackgroundOfThirtySecondsOrMoreStartsANewSession) {
    struct Case {
        const char* away;
        int sessions;
        int shortReturns;
    };
    for (const Case& c : {Case{"29", 1, 1}, Case{"31", 2, 0}}) {
        std::string script = std::string("wait 3\nbackground\nwait ") + c.away + "\nforeground\nwait 3\n";
        ASSERT_EQ(run({"--script", writeScript(script)}), 0) << log;
        EXPECT_EQ(count(log, "bridge: action 21"), c.sessions) << c.away << "\n" << log;
        EXPECT_EQ(count(log, "session resume less than: 30000"), c.shortReturns) << c.away;
        fs::remove_all(folder / "data");
    }
}

}  // namespace
