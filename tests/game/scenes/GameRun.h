// GameRun.h — plays the real game from launch: build/bin/velorine headless on the virtual clock as
// a child process, driven by a script, with its own writable folder (kept across runs of one test,
// as a device keeps it across restarts), its dumps, screenshots and log. Also the places a child
// taps and how long the spoken lines last, so scripts can wait exactly as long as the game does.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "tests/support/HostProcess.h"
#include "tests/support/SceneDumpTree.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenetest {

namespace fs = std::filesystem;

// Design points (y up) of what a child touches.
constexpr float kPlayX = 384, kPlayY = 420;
constexpr float kCrownX = 40, kCrownY = 40;
// Inside the touch areas "game01" … "game03", below the speech bubbles.
constexpr float kPrincessX[] = {140, 384, 628};
constexpr float kPrincessY = 500;

// Seconds of a sound file of the pack.
inline float soundSeconds(const std::string& file) {
    return engine::AudioEngine::getDurationFromFile(std::string(VELORINE_ASSETS) + "/" + file);
}

// Seconds from launch until the selection scene has faded in after play is tapped at `tapAt`:
// the fairy's line, 1 s, then the 1.8 s direct fade.
inline float selectionShownAt(float tapAt) { return tapAt + soundSeconds("sound/lead.mp3") + 1 + 1.8f; }

// A host script written on a time line: `at` waits until that many seconds after launch, and the
// other lines count the frames they take, so lines land where the game's own times put them.
// `until` waits for a state instead ("scene P003", "shown NAME", "hidden NAME", "idle [NAME]"); how
// long that takes is not known here, so the time line goes on from where it was: later times taken
// from now() stay right, and earlier ones only ever wait longer.
class Script {
public:
    Script& until(const std::string& condition) { return line("until " + condition); }
    Script& at(float seconds) {
        if (seconds > _now) line("wait " + std::to_string(seconds - _now));
        _now = std::max(_now, seconds);
        return *this;
    }
    Script& tap(float x, float y) {
        return take(line("tap " + std::to_string(x) + " " + std::to_string(y)), 2);
    }
    Script& pinch(float x, float y, float distance) {
        const std::string d = std::to_string(distance);
        return take(line("pinch " + std::to_string(x) + " " + std::to_string(y) + " " + d + " " + d + " 0.1"),
                    8);
    }
    // Two fingers `radius` from (x, y) on either side, turning `degrees` counter-clockwise.
    Script& turn(float x, float y, float radius, float degrees, float seconds) {
        line("turn " + point(x, y) + " " + std::to_string(radius) + " " + std::to_string(degrees) + " " +
             std::to_string(seconds));
        _now += 2 / 60.0f + seconds;
        return *this;
    }
    Script& backKey() { return take(line("key back"), 1); }
    // One finger: down, moved (a frame each), up.
    Script& press(float x, float y) { return take(line("press " + point(x, y)), 1); }
    Script& move(float x, float y) { return take(line("move " + point(x, y)), 1); }
    Script& release(float x, float y) { return take(line("release " + point(x, y)), 1); }
    Script& drag(float x1, float y1, float x2, float y2, float seconds) {
        line("drag " + point(x1, y1) + " " + point(x2, y2) + " " + std::to_string(seconds));
        _now += 2 / 60.0f + seconds;
        return *this;
    }
    // The answer of the next native dialog ("1" the first button).
    Script& answer(const std::string& text) { return line("answer " + text); }
    Script& background() { return line("background"); }
    Script& foreground() { return line("foreground"); }
    Script& dump(const std::string& name) { return line("dump " + name); }
    Script& screenshot(const std::string& name) { return take(line("screenshot " + name), 1); }
    float now() const { return _now; }
    const std::string& text() const { return _text; }

private:
    static std::string point(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
    Script& line(const std::string& text) {
        _text += text + "\n";
        return *this;
    }
    Script& take(Script& self, int frames) {
        _now += frames / 60.0f;
        return self;
    }

    std::string _text;
    float _now = 0;
};

class GameRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(test::hostBinary())) << test::hostBinary(); }

    // Runs the game from launch through `script`; false (with the output) when the host failed.
    // `testDate` (YYYY-MM-DD) fixes the calendar day the game sees.
    ::testing::AssertionResult play(const Script& script, const char* testDate = nullptr) {
        fs::remove_all(shots);
        fs::remove(folder / "log.txt");
        std::ofstream(folder / "script.txt") << script.text();
        if (testDate) setenv("VELORINE_TEST_DATE", testDate, 1);
        std::vector<std::string> args = {"--headless", "--size", frameSize, "--writable", writable.string(),
                                         "--script", (folder / "script.txt").string(), "--screenshot-dir",
                                         shots.string(), "--log", (folder / "log.txt").string()};
        for (const fs::path& front : assetFolders) args.insert(args.end(), {"--assets", front.string()});
        if (!assetFolders.empty()) args.insert(args.end(), {"--assets", VELORINE_ASSETS});
        const int status = test::runProcess(test::hostBinary(), args, folder / "output.txt");
        if (testDate) unsetenv("VELORINE_TEST_DATE");
        log = test::readTextFile(folder / "log.txt");
        if (status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit " << status << "\n"
                                             << test::readTextFile(folder / "output.txt");
    }

    test::SceneDumpTree dump(const std::string& name) const {
        return test::SceneDumpTree(shots / (name + ".json"));
    }
    bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }
    std::string settings() const { return test::readTextFile(writable / "UserDefault.xml"); }

    test::TempFolder temp;
    fs::path folder = temp.path(), writable = folder / "data", shots = folder / "shots";
    std::vector<fs::path> assetFolders;  // searched before the generated pack, in this order
    std::string frameSize = "384x682";   // pixels, WxH
    std::string log;
};

}  // namespace scenetest
