// HostTest.cpp — runs build/bin/velorine headless as a separate process (no shell in between)
// and checks what it leaves behind: the final frame of a picture preview, scripted dumps and
// screenshots, and the refusal of bad scripts and options.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::readTextFile;

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "assets");
        host = test::hostBinary();
        ASSERT_TRUE(fs::exists(host)) << host;
    }

    // Exit status of the host with these arguments; its output goes to `output`.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--writable", (folder / "data").string()});
        int status = test::runProcess(host, args, folder / "output.txt");
        output = readTextFile(folder / "output.txt");
        return status;
    }

    std::string writeScript(const std::string& text) {
        std::string path = (folder / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    // A picture of one colour with a differently coloured top-left pixel.
    void writePicture(const std::string& name, int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 220;
            pixels[i + 1] = 30;
            pixels[i + 2] = 40;
            pixels[i + 3] = 255;
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height, false));
        ASSERT_TRUE(image.saveToFile((folder / "assets" / name).string()));
    }

    test::TempFolder temp;
    fs::path folder = temp.path(), host;
    std::string output;
};

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

bool near(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

TEST_F(HostRun, ViewedPictureIsCentredAtDesignScaleOverGrey) {
    writePicture("dress.png", 100, 60);
    fs::path shots = folder / "shots";
    ASSERT_EQ(run({"--headless", "--assets", (folder / "assets").string(), "--view", "dress.png", "--frames",
                   "2", "--screenshot-dir", shots.string()}),
              0)
        << output;
    engine::Image frame;
    ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
    ASSERT_EQ(frame.getWidth(), 768);
    ASSERT_EQ(frame.getHeight(), 1363);
    // 768 x 1363 pixels show the design 1:1; the picture spans x 334..433 and y 651..710 from the top.
    const Pixel dress{220, 30, 40}, grey{128, 128, 128};
    struct Probe {
        int x, y;
        Pixel expected;
    };
    for (const Probe& probe : {Probe{384, 681, dress}, Probe{335, 652, dress}, Probe{432, 709, dress},
                               Probe{332, 681, grey}, Probe{435, 681, grey}, Probe{384, 649, grey},
                               Probe{384, 713, grey}, Probe{0, 0, grey}, Probe{767, 1362, grey}}) {
        Pixel got = pixelAt(frame, probe.x, probe.y);
        EXPECT_TRUE(near(got, probe.expected))
            << "at " << probe.x << "," << probe.y << ": " << got.r << " " << got.g << " " << got.b;
    }
}

TEST_F(HostRun, ViewedSkeletonWearsTheSkinAskedForAndFillsTheView) {
    // A page with a red and a blue half; two skins show one 40 x 20 box each. No skin is named
    // "default", so the first one shows unless another is asked for.
    std::vector<uint8_t> pixels(16 * 8 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        bool left = (i / 4) % 16 < 8;
        pixels[i] = left ? 220 : 30;
        pixels[i + 1] = 30;
        pixels[i + 2] = left ? 40 : 200;
        pixels[i + 3] = 255;
    }
    engine::Image page;
    ASSERT_TRUE(page.initWithRawData(pixels.data(), 16, 8, false));
    ASSERT_TRUE(page.saveToFile((folder / "assets" / "boxes.png").string()));
    std::ofstream(folder / "assets" / "boxes.atlas")
        << "\nboxes.png\nsize: 16,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "red\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
           "blue\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
    std::ofstream(folder / "assets" / "boxes.json") << R"({"bones": [{"name": "root", "x": 300, "y": -70}],
        "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
        "skins": {"red": {"s": {"box": {"path": "red", "width": 40, "height": 20}}},
                  "blue": {"s": {"box": {"path": "blue", "width": 40, "height": 20}}}}})";
    const Pixel red{220, 30, 40}, blue{30, 30, 200}, grey{128, 128, 128};
    struct Case {
        std::vector<std::string> skin;
        Pixel expected;
    } cases[] = {{{}, red}, {{"--skin", "blue"}, blue}, {{"--skin", "green"}, red}};
    for (const Case& c : cases) {
        fs::path shots = folder / "shots";
        std::vector<std::string> args = {"--headless", "--assets", (folder / "assets").string(), "--view",
                                         "boxes.json", "--frames", "2", "--screenshot-dir", shots.string()};
        args.insert(args.end(), c.skin.begin(), c.skin.end());
        ASSERT_EQ(run(args), 0) << output;
        engine::Image frame;
        ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
        // The box is framed at 90% of the width (x 38 to 729) wherever its bone puts it; near its
        // ends the page filter blends in the neighbouring region.
        for (int x : {100, 384, 668})
            EXPECT_TRUE(near(pixelAt(frame, x, 681), c.expected)) << x << "\n" << output;
        EXPECT_TRUE(near(pixelAt(frame, 20, 681), grey));
        EXPECT_TRUE(near(pixelAt(frame, 384, 450), grey)) << "the box is half as high as wide";
        if (c.skin.size() == 2 && c.skin[1] == "green") {
            EXPECT_NE(output.find("no skin 'green'"), std::string::npos) << output;
        }
    }
}

// Under LeakSanitizer (scripts/sanitize) the run must also leave nothing behind.
TEST_F(HostRun, ViewOfMissingUnknownOrRefusedFileFailsAndReleasesWhatItMade) {
    std::ofstream(folder / "assets" / "notes.xyz") << "?";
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
        EXPECT_EQ(output.find("detected memory leaks"), std::string::npos) << file << "\n" << output;
    }
}

TEST_F(HostRun, ScriptTapsDumpsAndScreenshots) {
    fs::path shots = folder / "shots";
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
    EXPECT_TRUE(final.initWithImageFile((shots / "final.png").string()));
    EXPECT_FALSE(fs::exists(shots / "never.json")) << "nothing runs after quit";
    EXPECT_NE(readTextFile(folder / "run.log").find("host: dump "), std::string::npos);
}

TEST_F(HostRun, BadScriptLineStopsTheRunBeforeItStarts) {
    struct Case {
        const char* line;
        const char* says;
    };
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
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(status, 0) << output;
    engine::Image frame;
    ASSERT_TRUE(frame.initWithImageFile((shots / "final.png").string())) << output;
    EXPECT_EQ(frame.getWidth(), 540);
    EXPECT_EQ(frame.getHeight(), 960);
}

TEST_F(HostRun, BadOptionsAreRefused) {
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
