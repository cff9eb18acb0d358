// SaveKillTest.cpp — starts the host again and again, each run saving photos the way the game
// keeps them (the photo file, the gallery sequence, the settings flush), and kills it with
// SIGKILL at a random moment. After every kill the settings parse, every photo is a whole
// picture (the old one or the new one), and the sequence names only photos that exist.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 200;
constexpr int kRunners = 4;  // hosts alive at once, each with a writable folder of its own
constexpr int kLongestDelayMs = 250;  // after the launch, before the kill
constexpr const char* kLaunched = "-- APP TARGET Google --";

std::string photoFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "savedPhoto%03d.png", number);
    return name;
}

// What one folder holds after a kill; empty when it is sound. Photos already found whole and
// not written since are not decoded again.
class FolderCheck {
public:
    explicit FolderCheck(fs::path folder) : _folder(std::move(folder)) {}

    std::string problem() {
        for (const auto& entry : fs::directory_iterator(_folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("savedPhoto", 0) == 0 && entry.path().extension() == ".png" && !isWhole(entry.path()))
                return name + " is not a whole picture";
        }
        fs::path settings = _folder / "UserDefault.xml";
        if (!fs::exists(settings)) return {};
        pugi::xml_document document;
        if (!document.load_file(settings.c_str()) || !document.child("userDefaultRoot"))
            return "the settings do not parse";
        std::string sequence;
        for (pugi::xml_node entry : document.child("userDefaultRoot").children("entry"))
            if (std::string(entry.attribute("key").value()) == "photoSavedSequence") sequence = entry.text().get();
        for (size_t at = 0; at + 2 < sequence.size(); at += 3) {
            int number = std::atoi(sequence.substr(at, 2).c_str());
            if (number == 0) continue;
            ++_named;
            if (!fs::exists(_folder / photoFile(number))) return "the sequence " + sequence + " names a missing photo";
        }
        return {};
    }
    int photosNamed() const { return _named; }

private:
    bool isWhole(const fs::path& path) {
        auto written = fs::last_write_time(path);
        auto known = _whole.find(path);
        if (known != _whole.end() && known->second == written) return true;
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        if (!image->initWithImageFile(path.string()) || image->getWidth() == 0) return false;
        _whole[path] = written;
        return true;
    }

    fs::path _folder;
    std::map<fs::path, fs::file_time_type> _whole;
    int _named = 0;
};

struct Runner {
    fs::path folder;
    int pid = -1;
    bool launched = false;
    Clock::time_point killAt;

    Runner() = default;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() {  // a failed check leaves no host behind
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        test::waitForProcess(pid);
    }
};

TEST(HostSaves, SurviveKillsAtRandomMomentsWhileWriting) {
    test::TempFolder temp;
    const fs::path base = temp.path();
    fs::path script = base / "photos.txt";
    {
        std::ofstream out(script);
        out << "wait 0.05\n";  // the first frame makes the scene run
        for (int i = 0; i < 200; ++i) out << "photo\n";
    }
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delayMs(0, kLongestDelayMs);

    std::vector<Runner> runners(kRunners);
    std::vector<FolderCheck> checks;
    for (int i = 0; i < kRunners; ++i) {
        runners[i].folder = base / ("writable" + std::to_string(i));
        fs::create_directories(runners[i].folder);
        checks.emplace_back(runners[i].folder);
    }
    auto output = [](const Runner& runner) { return runner.folder / "output.txt"; };

    int kills = 0;
    while (kills < kKills) {
        for (int i = 0; i < kRunners && kills < kKills; ++i) {
            Runner& runner = runners[i];
            if (runner.pid < 0) {
                runner.pid = test::startProcess(test::hostBinary(),
                                                {"--headless", "--writable", runner.folder.string(), "--script",
                                                 script.string()},
                                                output(runner));
                ASSERT_GT(runner.pid, 0);
                runner.launched = false;
                continue;
            }
            if (!runner.launched) {
                if (test::readTextFile(output(runner)).find(kLaunched) == std::string::npos) continue;
                runner.launched = true;
                runner.killAt = Clock::now() + std::chrono::milliseconds(delayMs(random));
            }
            if (Clock::now() < runner.killAt) continue;
            ::kill(runner.pid, SIGKILL);
            ASSERT_EQ(test::waitForProcess(runner.pid), 128 + SIGKILL) << test::readTextFile(output(runner));
            runner.pid = -1;
            ++kills;
            std::string problem = checks[i].problem();
            ASSERT_TRUE(problem.empty()) << "after kill " << kills << " in " << runner.folder << ": " << problem;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int named = 0;
    for (const FolderCheck& check : checks) named += check.photosNamed();
    EXPECT_GT(named, kKills) << "too few photos were saved for the kills to land among the writes";
}

}  // namespace
