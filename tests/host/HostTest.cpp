// HostTest.cpp — runs build/bin/velorine headless as a separate process (no shell in between)
// and checks what it leaves behind: the final frame of a picture preview, scripted dumps and
// screenshots, and the refusal of bad scripts and options.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::readTextFile;

// Drives the host program from outside and judges it by its exit status, its printed output and
// the files it leaves. The fixture gives a test a temporary folder, whose assets part the helpers
// fill with pictures or scripts. A test then either calls run, which blocks until the host ends,
// or starts the process itself, polls its log and sends it a signal. The expected statuses follow
// one scheme: 0 for a run that ended as asked, 1 for one that failed at its task, 2 for options or
// a script refused before anything runs. Environment variables are set just around the start of
// the child, so later tests in this process do not inherit them.
class HostRun : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing host binary shows as one
    // clear message instead of a string of failed runs. The assets folder must exist before a test
    // writes into it, as an ofstream creates no folders.
    void SetUp() override {
        fs::create_directories(folder / "assets");
        host = test::hostBinary();
        ASSERT_TRUE(fs::exists(host)) << host;
    }

    // Exit status of the host with these arguments; its output goes to `output`.
    int run(std::vector<std::string> args) {
        // Settings go to the temporary folder, so a run neither reads nor changes those of a real
        // installation. The pair goes in front of whatever the caller passed; args is a copy, so
        // the caller's list stays as it was.
        args.insert(args.begin(), {"--writable", (folder / "data").string()});
        int status = test::runProcess(host, args, folder / "output.txt");
        // Replaces the text of the run before, so output speaks of the latest run only; tests with
        // several cases must check it before they run the next one.
        output = readTextFile(folder / "output.txt");
        return status;
    }

    // Polls until `done` holds while the child `pid` runs; false when it ended first, or when a
    // minute passed (a run that went wrong, ended here instead of at the suite's time limit).
    static bool runsUntil(int pid, const std::function<bool()>& done) {
        int status = 0;
        // The condition is tested before the child's state, so a child that met it and then ended
        // still counts as a success.
        for (int poll = 0; !done(); ++poll) {
            // WNOHANG makes this a glance instead of a wait. A match also collects the child, so
            // after a false result the pid is used up and must be neither waited for nor signalled
            // again.
            if (waitpid(pid, &status, WNOHANG) == pid) return false;
            // 6000 polls with 10 ms of sleep between them make the minute. The child is killed and
            // collected here because the callers' ASSERT leaves the test at once and would
            // otherwise let it run on.
            if (poll == 6000) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return false;
            }
            usleep(10000);
        }
        return true;
    }

    // Each call overwrites the same script.txt. The unnamed stream is closed at the end of its
    // statement, so the text is on disk before the path is returned and a host can be started with
    // it right away.
    std::string writeScript(const std::string& text) {
        std::string path = (folder / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    // A picture of one colour with a differently coloured top-left pixel.
    void writePicture(const std::string& name, int width, int height) {
        // Four bytes a pixel in the order red, green, blue, alpha; 100 x 60 gives 24000 bytes. The
        // fill, 220 30 40, is the colour the tests look for in the screenshots.
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 220;
            pixels[i + 1] = 30;
            pixels[i + 2] = 40;
            pixels[i + 3] = 255;
        }
        engine::Image image;
        // An ASSERT in a helper leaves only the helper, not the test that called it; the test
        // would go on and fail later, at its own run.
        ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height, false));
        ASSERT_TRUE(image.saveToFile((folder / "assets" / name).string()));
    }

    test::TempFolder temp;
    // Initialised from temp, so temp must stay declared above it: members are built in the order
    // of their declaration.
    fs::path folder = temp.path(), host;
    std::string output;
};

// Alpha is left out; the tests compare visible colour only.
struct Pixel {
    int r, g, b;
};

// Takes the data as four bytes a pixel, rows from the top without padding. In a frame 768 wide,
// (384, 681) is pixel 681 * 768 + 384 = 523392, at byte 2093568. Nothing checks the range, so x
// and y must lie inside the image.
Pixel pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

// Three steps a channel absorb rounding in drawing: 217 to 223 all pass for 220. The test colours
// lie much further apart than that, so they cannot be mistaken for each other.
bool near(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// The spare width is 768 - 100 = 668, so the picture starts at x 334. The spare height, 1363 - 60
// = 1303, is odd and puts the edges on half pixels, which is why the probes keep a little away
// from them.
TEST_F(HostRun, ViewedPictureIsCentredAtDesignScaleOverGrey) {
    writePicture("dress.png", 100, 60);
    fs::path shots = folder / "shots";
    ASSERT_EQ(run({"--headless", "--assets", (folder / "assets").string(), "--view", "dress.png", "--frames",
                   "2", "--screenshot-dir", shots.string()}),
              0)
        << output;
    engine::Image frame;
    ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
    // The run names no size, so this also pins down the default headless frame. The probes below
    // are absolute pixels and mean nothing at another size, hence the ASSERT.
    ASSERT_EQ(frame.getWidth(), 768);
    ASSERT_EQ(frame.getHeight(), 1363);
    // 768 x 1363 pixels show the design 1:1; the picture spans x 334..433 and y 651..710 from the top.
    const Pixel dress{220, 30, 40}, grey{128, 128, 128};
    struct Probe {
        int x, y;
        Pixel expected;
    };
    // The first three probes are the centre and two opposite corners of the picture, the next four
    // lie just outside its four sides, and the last two are opposite corners of the frame. A shift
    // or a wrong scale of a few pixels fails at least one.
    for (const Probe& probe : {Probe{384, 681, dress}, Probe{335, 652, dress}, Probe{432, 709, dress},
                               Probe{332, 681, grey}, Probe{435, 681, grey}, Probe{384, 649, grey},
                               Probe{384, 713, grey}, Probe{0, 0, grey}, Probe{767, 1362, grey}}) {
        Pixel got = pixelAt(frame, probe.x, probe.y);
        EXPECT_TRUE(near(got, probe.expected))
            << "at " << probe.x << "," << probe.y << ": " << got.r << " " << got.g << " " << got.b;
    }
}

// --stats draws the frame figures at the top left over what runs, in the headless screenshot too:
// a dark panel with white text and a graph of green bars; the rest of the frame is untouched.
TEST_F(HostRun, StatsAreDrawnInTheTopLeftCornerOverWhatRuns) {
    writePicture("dress.png", 100, 60);
    fs::path shots = folder / "shots";
    ASSERT_EQ(run({"--headless", "--stats", "--assets", (folder / "assets").string(), "--view", "dress.png",
                   "--frames", "30", "--screenshot-dir", shots.string()}),
              0)
        << output;
    engine::Image frame;
    ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
    // The panel covers x 8..308 and y 8..208 from the top (design points are pixels here).
    int dark = 0, white = 0, bars = 0;
    // The scan stays two pixels inside the panel's edges and covers 296 x 196 pixels. Half of
    // these, 29008, must be dark, which leaves room for the text and the bars.
    for (int y = 10; y < 206; ++y)
        for (int x = 10; x < 306; ++x) {
            const Pixel p = pixelAt(frame, x, y);
            dark += p.r < 60 && p.g < 60 && p.b < 60;
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    // The graph's foot: a bar a frame drawn, green within the frame's time, red past it.
    for (int x = 8; x < 308; ++x) {
        const Pixel p = pixelAt(frame, x, 206);
        // Either colour counts, so a slow machine whose frames run past their time does not fail
        // the test.
        bars += (p.g > 180 && p.r < 160 && p.b < 160) || (p.r > 200 && p.g < 120 && p.b < 120);
    }
    EXPECT_GT(dark, 296 * 196 / 2) << "the panel darkens the corner";
    EXPECT_GT(white, 100) << "the figures are written";
    // The formula gives a bar 300 / 120 = 2.5 columns, so 29 bars fill about 72; in whole numbers
    // half of that is 36, and more than 36 coloured columns must be found.
    EXPECT_GT(bars, 29 * 300 / 120 / 2) << "the graph has a bar for each of the 29 frames before the last";
    // One point on the picture and one on the bare background, both outside the panel, must look
    // as they do without the figures.
    EXPECT_TRUE(near(pixelAt(frame, 384, 681), {220, 30, 40}));
    EXPECT_TRUE(near(pixelAt(frame, 500, 100), {128, 128, 128}));
}

TEST_F(HostRun, ViewedSkeletonWearsTheSkinAskedForAndFillsTheView) {
    // A page with a red and a blue half; two skins show one 40 x 20 box each. No skin is named
    // "default", so the first one shows unless another is asked for.
    std::vector<uint8_t> pixels(16 * 8 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // i / 4 is the pixel's number and % 16 its column: byte 28 is pixel 7, still red, and byte
        // 32 is pixel 8, the first blue one.
        bool left = (i / 4) % 16 < 8;
        pixels[i] = left ? 220 : 30;
        pixels[i + 1] = 30;
        pixels[i + 2] = left ? 40 : 200;
        pixels[i + 3] = 255;
    }
    engine::Image page;
    ASSERT_TRUE(page.initWithRawData(pixels.data(), 16, 8, false));
    ASSERT_TRUE(page.saveToFile((folder / "assets" / "boxes.png").string()));
    // The two regions are the page's halves as painted above: red from x 0 and blue from x 8, each
    // 8 x 8.
    std::ofstream(folder / "assets" / "boxes.atlas")
        << "\nboxes.png\nsize: 16,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "red\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
           "blue\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
    // Both skins fill the same slot under the same attachment name and differ only in the region
    // they point to, so a change of skin changes the colour and nothing else. The root bone is far
    // off the origin, so the box is centred only if the view follows the skeleton's bounds.
    std::ofstream(folder / "assets" / "boxes.json") << R"({"bones": [{"name": "root", "x": 300, "y": -70}],
        "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
        "skins": {"red": {"s": {"box": {"path": "red", "width": 40, "height": 20}}},
                  "blue": {"s": {"box": {"path": "blue", "width": 40, "height": 20}}}}})";
    const Pixel red{220, 30, 40}, blue{30, 30, 200}, grey{128, 128, 128};
    struct Case {
        std::vector<std::string> skin;
        // An unknown skin is no error: the run still ends with 0, shows the first skin and says in
        // the output that there is no "green".
        Pixel expected;
    } cases[] = {{{}, red}, {{"--skin", "blue"}, blue}, {{"--skin", "green"}, red}};
    for (const Case& c : cases) {
        fs::path shots = folder / "shots";
        std::vector<std::string> args = {"--headless", "--assets", (folder / "assets").string(), "--view",
                                         "boxes.json", "--frames", "2", "--screenshot-dir", shots.string()};
        args.insert(args.end(), c.skin.begin(), c.skin.end());
        // All cases write the same final.png, so the status is asserted first; after a failed run
        // the picture of the case before could still be lying there.
        ASSERT_EQ(run(args), 0) << output;
        engine::Image frame;
        ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
        // The box is framed at 90% of the width (x 38 to 729) wherever its bone puts it; near its
        // ends the page filter blends in the neighbouring region.
        for (int x : {100, 384, 668})
            EXPECT_TRUE(near(pixelAt(frame, x, 681), c.expected)) << x << "\n" << output;
        EXPECT_TRUE(near(pixelAt(frame, 20, 681), grey));
        // The box is 691 pixels wide and 346 high around the middle row 681, so it starts near row
        // 509 and leaves 450 grey. Were it as high as wide, it would start near row 336 and cover
        // this point.
        EXPECT_TRUE(near(pixelAt(frame, 384, 450), grey)) << "the box is half as high as wide";
        if (c.skin.size() == 2 && c.skin[1] == "green") {
            EXPECT_NE(output.find("no skin 'green'"), std::string::npos) << output;
        }
    }
}

// Under LeakSanitizer (scripts/sanitize) the run must also leave nothing behind.
TEST_F(HostRun, ViewOfMissingUnknownOrRefusedFileFailsAndReleasesWhatItMade) {
    std::ofstream(folder / "assets" / "notes.xyz") << "?";
    // Valid JSON with a number where the list of bones belongs, so the refusal comes from reading
    // the skeleton and not from parsing the text.
    std::ofstream(folder / "assets" / "broken.json") << R"({"skeleton": {}, "bones": 7})";
    std::ofstream(folder / "assets" / "broken.atlas") << "broken.png\n";
    const std::pair<const char*, const char*> cases[] = {
        {"missing.png", "cannot preview"}, {"notes.xyz", "cannot preview"}, {"broken.json", "must be an array"}};
    for (auto [file, reason] : cases) {
        EXPECT_EQ(
            run({"--headless", "--assets", (folder / "assets").string(), "--view", file, "--frames", "1"}), 1)
            << file << "\n"
            << output;
        EXPECT_NE(output.find(reason), std::string::npos) << output;
        // Only a build with the sanitizer prints this text; in an ordinary build the check holds
        // by itself.
        EXPECT_EQ(output.find("detected memory leaks"), std::string::npos) << file << "\n" << output;
    }
}

TEST_F(HostRun, ScriptTapsDumpsAndScreenshots) {
    fs::path shots = folder / "shots";
    // The dump and the screenshot take their file names from the script, while the second dump
    // stands after quit and must leave no file. The lines before them are checked only by being
    // accepted and run through to a status of 0.
    std::string script = writeScript(
        "# every kind of line once\n"
        "wait 0.1\n"
        "tap 384 681\n"
        "press 100 100\nmove 120 110\nrelease 120 110\n"
        "drag 100 100 300 300 0.2\n"
        "pinch 384 681 100 300 0.2\n"
        "key back\nkey menu\n"
        "answer 1\n"
        "background\nwait 0.5\nforeground\n"
        "dump tree\n"
        "screenshot after-tap.png\n"
        "quit\n"
        "dump never\n");
    ASSERT_EQ(run({"--headless", "--size", "270x480", "--script", script, "--screenshot-dir", shots.string(),
                   "--log", (folder / "run.log").string()}),
              0)
        << output;

    rapidjson::Document tree;
    tree.Parse(readTextFile(shots / "tree.json").c_str());
    ASSERT_TRUE(tree.IsObject()) << readTextFile(shots / "tree.json");
    for (const char* member :
         {"class", "name", "tag", "position", "worldBounds", "visible", "opacity", "zOrder", "children"})
        EXPECT_TRUE(tree.HasMember(member)) << member;
    EXPECT_NE(std::string(tree["class"].GetString()).find("Scene"), std::string::npos)
        << tree["class"].GetString();

    engine::Image shot, final;
    ASSERT_TRUE(shot.initWithImageFile((shots / "after-tap.png").string()));
    EXPECT_EQ(shot.getWidth(), 270);
    EXPECT_EQ(shot.getHeight(), 480);
    // final.png is written at the end of a run without being asked for by name, also when the
    // script ends it with quit.
    EXPECT_TRUE(final.initWithImageFile((shots / "final.png").string()));
    EXPECT_FALSE(fs::exists(shots / "never.json")) << "nothing runs after quit";
    EXPECT_NE(readTextFile(folder / "run.log").find("host: dump "), std::string::npos);
}

TEST_F(HostRun, BadScriptLineStopsTheRunBeforeItStarts) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Names of dumps and screenshots must be plain, so a script cannot write outside the
    // screenshot folder. "nan" is a case of its own because the C library's number parsing accepts
    // it, and a comparison with a range would not reliably catch it.
    for (const Case& c :
         {Case{"tap 1", "tap wants 2"}, Case{"tap a b", "'a' is not a number"},
          Case{"jump 1 2", "unknown command 'jump'"}, Case{"key home", "back or menu"},
          Case{"screenshot ../escape", "plain file name"}, Case{"dump a/b", "plain file name"},
          Case{"wait -1", "a duration must be between"}, Case{"wait 1e12", "a duration must be between"},
          Case{"drag 1 2 3 4", "drag wants 5"}, Case{"answer", "answer needs a text"},
          Case{"tap 1 nan", "is not a number"}, Case{"until soon", "until wants scene CLASS"},
          Case{"until scene", "until wants scene CLASS"}, Case{"until shown a b c", "until wants"},
          Case{"until shown menu x", "'x' is not a number"}, Case{"until idle 0", "an until limit must be"},
          Case{"turn 1 2 0 90 1", "radius must be above 0"}, Case{"turn 1 2 3 4", "turn wants 5"}}) {
        fs::path shots = folder / "shots";
        // The bad line is the third, after two good ones, so the message must carry ":3:". That
        // first.json is missing shows that the whole script is read before its first command runs.
        std::string script = writeScript(std::string("dump first\nwait 0\n") + c.line + "\nquit\n");
        EXPECT_EQ(
            run({"--headless", "--size", "64x64", "--script", script, "--screenshot-dir", shots.string()}), 2)
            << c.line << "\n"
            << output;
        EXPECT_NE(output.find(script + ":3: "), std::string::npos) << c.line << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.line << "\n" << output;
        EXPECT_FALSE(fs::exists(shots / "first.json")) << "the good lines before it did not run";
    }
}

TEST_F(HostRun, UntilGoesOnWhenItsStateHoldsAndFailsTheRunWhenItsLimitPasses) {
    fs::path shots = folder / "shots";
    writePicture("picture.png", 8, 8);
    // The first three waits are met, a node that does not exist counting as hidden, so
    // reached.json appears. The fifth line waits for a node that never comes and gives up after
    // its own limit of 0.5 s; the run had begun by then, so the status is 1, not the 2 of a
    // refused script.
    std::string script = writeScript(
        "until idle\n"
        "until hidden no-such-node\n"
        "until scene engine::Scene 1\n"
        "dump reached\n"
        "until shown no-such-node 0.5\n"
        "dump never\n");
    EXPECT_EQ(run({"--headless", "--size", "64x64", "--assets", (folder / "assets").string(), "--view",
                   (folder / "assets" / "picture.png").string(), "--script", script, "--screenshot-dir",
                   shots.string()}),
              1)
        << output;
    EXPECT_TRUE(fs::exists(shots / "reached.json")) << output;
    EXPECT_NE(output.find(script + ":5: still waiting for shown no-such-node after 0.5 s"), std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(shots / "never.json")) << "nothing runs after an until that waited in vain";
}

TEST_F(HostRun, WindowModeDrawsAtTheWindowSize) {
    // SDL's off-screen video driver gives a real window and GL ES context without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::path shots = folder / "shots";
    int status = run({"--frames", "3", "--screenshot-dir", shots.string()});
    // Cleared before the ASSERT, which would leave the test at once and keep the variable set for
    // the tests after it.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(status, 0) << output;
    engine::Image frame;
    ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
    EXPECT_EQ(frame.getWidth(), 540);
    EXPECT_EQ(frame.getHeight(), 960);
}

TEST_F(HostRun, FrameBuffersBeyondTheDriverAreRefusedBeforeTheyAreMade) {
    struct Case {
        bool window;
        const char* size;
    };
    // 5000x4000 has much shorter sides than the other size but still 20 million pixels, and must
    // be refused as well. One case repeats the check in a window.
    for (const Case& c : {Case{false, "16384x16384"}, Case{false, "5000x4000"}, Case{true, "16384x16384"}}) {
        std::vector<std::string> args = {"--frames", "3", "--size", c.size};
        if (c.window)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else
            args.insert(args.begin(), "--headless");
        int status = run(args);
        unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(status, 2) << c.size << "\n" << output;
        EXPECT_NE(output.find(std::string("--size ") + c.size + " is more than"), std::string::npos) << output;
        // The game writes this line when it starts, and the quit signal test waits for it; without
        // it in the output the refusal came first.
        EXPECT_EQ(output.find("APP TARGET"), std::string::npos) << "the game must not start";
    }
}

// The game is started, then told to end as a system ends programs: it stops after the frame,
// saves its settings and leaves with status 0, in a window as headless.
TEST_F(HostRun, QuitSignalEndsTheRunCleanly) {
    for (bool window : {false, true}) {
        const fs::path log = folder / "run.log";
        // Both passes use the same paths. A log left by the first would satisfy the wait below
        // before the second host was ready for its signal, and old settings would hide that the
        // second run saved none.
        fs::remove(log);
        fs::remove_all(folder / "data");
        // run would block until the host ends, so the process is started directly and the writable
        // folder has to be passed by hand. The script waits an hour, so only the signal can end
        // the run in time.
        std::vector<std::string> args = {"--writable", (folder / "data").string(), "--script",
                                         writeScript("wait 3600\n"), "--log", log.string()};
        if (window)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else
            args.insert(args.begin(), "--headless");
        int pid = test::startProcess(host, args, folder / "output.txt");
        unsetenv("SDL_VIDEODRIVER");
        // Must hold before any kill: a pid of 0 or -1 would send the signal to this test's process
        // group or to every process it may reach.
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(runsUntil(pid, [&] { return readTextFile(log).find("-- APP TARGET Google --") != std::string::npos; }))
            << "the host ended before it was told to\n" << readTextFile(folder / "output.txt");
        kill(pid, SIGTERM);
        EXPECT_EQ(test::waitForProcess(pid), 0) << window << "\n" << readTextFile(folder / "output.txt");
        EXPECT_NE(readTextFile(log).find("signal 15: ending the run"), std::string::npos) << readTextFile(log);
        EXPECT_NE(readTextFile(folder / "data" / "UserDefault.xml").find("isFirstRunAfterInstall2"),
                  std::string::npos);
    }
}

// The same during a real message box, which holds the main thread: the settings are saved, the
// host ends with status 0, and the box (a process SDL forks) does not stay behind on the screen.
TEST_F(HostRun, QuitSignalDuringAMessageBoxSavesAndTakesTheBoxAlong) {
    // Declared first so that it outlives the host that draws on it; the box needs a real X
    // display, which the off-screen driver does not offer.
    test::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (scripts/setup installs it)";
    const fs::path log = folder / "run.log";
    setenv("DISPLAY", display.name().c_str(), 1);
    // Back on the welcome scene asks whether to quit.
    int pid = test::startProcess(host,
                                 {"--writable", (folder / "data").string(), "--script",
                                  writeScript("until scene P001\nkey back\nwait 3600\n"), "--log", log.string()},
                                 folder / "output.txt");
    unsetenv("DISPLAY");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(runsUntil(
        pid, [&] { return readTextFile(log).find("host: message box ") != std::string::npos; }))
        << readTextFile(folder / "output.txt");
    // SDL shows the box from a child process of the host.
    std::string box;
    // Linux lists here the pids of the processes started by the host's main thread, separated by
    // spaces. The log line may come before the fork, so the file is polled until it has content;
    // atoi then takes the first pid.
    const std::string children = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    ASSERT_TRUE(runsUntil(pid, [&] { return !(box = readTextFile(children)).empty(); }))
        << readTextFile(folder / "output.txt");
    const int boxPid = std::atoi(box.c_str());

    // Goes to the host alone, not to the box, so the box can only disappear if the host ends it.
    kill(pid, SIGTERM);
    EXPECT_EQ(test::waitForProcess(pid), 0) << readTextFile(folder / "output.txt");
    EXPECT_NE(readTextFile(log).find("signal 15 while a dialog is open: saving and ending"), std::string::npos)
        << readTextFile(log);
    // An answer in the log would mean that the box was closed as if by a user and the host had not
    // ended on the signal.
    EXPECT_EQ(readTextFile(log).find("answered"), std::string::npos) << "nobody answered it";
    EXPECT_NE(readTextFile(folder / "data" / "UserDefault.xml").find("isFirstRunAfterInstall2"), std::string::npos);
    // Gone, or a corpse nobody has collected yet.
    std::string state;
    // The box is the host's child, not this test's, so waitpid cannot be used and its state is
    // read from /proc for up to about five seconds.
    for (int i = 0; i < 500; ++i) {
        std::string stat = readTextFile("/proc/" + std::to_string(boxPid) + "/stat");
        // The line reads like "1234 (name) S 1 ...". The name may itself hold spaces and brackets,
        // so the last ")" is searched for; the state letter stands two characters after it. No
        // bracket at all means the process has no entry any more.
        size_t close = stat.rfind(')');
        state = close == std::string::npos ? "gone" : stat.substr(close + 2, 1);
        if (state == "gone" || state == "Z") break;
        usleep(10000);
    }
    EXPECT_TRUE(state == "gone" || state == "Z") << "the box is still up: " << state;
    // Only after a failed check: ends the box so that it does not outlive the test.
    if (state != "gone" && state != "Z") kill(boxPid, SIGKILL);
}

TEST_F(HostRun, BadOptionsAreRefused) {
    // The first list names its type so that the plain ones after it can be converted to it. The
    // cases cover a size without a height, a zero width, counts out of range, a word for a number,
    // an unknown option and an option without its value.
    for (std::vector<std::string> args : {std::vector<std::string>{"--size", "12"},
                                          {"--size", "0x10"},
                                          {"--frames", "0"},
                                          {"--frames", "-3"},
                                          {"--seed", "-1"},
                                          {"--seed", "x"},
                                          {"--bogus"},
                                          {"--script"}}) {
        EXPECT_EQ(run(args), 2) << args[0] << "\n" << output;
        EXPECT_NE(output.find("usage: velorine"), std::string::npos) << output;
    }
}

}  // namespace
