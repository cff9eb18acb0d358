// SaveKillTest.cpp — hosts killed with SIGKILL among their writes, again and again on the same
// writable folders: the game's own photos (the one the show takes, then the camera button's) and
// the script's `photo` line, into galleries with room and full ones. Each kill follows a write the
// test saw the host make (a photo or the settings file appearing, changing or renamed), so it lands
// among the writes on any machine, however fast or busy. After every kill the settings parse, each
// listed photo is a whole picture, no photo listed before is lost (only a full gallery lets its
// oldest go, one at a time), and the list runs from the oldest photo to the newest.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 9;
constexpr int kRunners = 4;          // hosts alive at once, each on a writable folder of its own
constexpr int kGameRounds = 3;       // per runner: through the dressing scene into the show
constexpr int kPhotoLineRounds = 9;  // per runner: the script's `photo`, many times over
// A round is killed after a random count of the writes seen, up to these: a few photos' worth.
constexpr int kMostWritesInAGameRound = 14;
constexpr int kMostWritesInAPhotoLineRound = 40;

std::string photoFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "savedPhoto%03d.png", number);
    return name;
}

// Launch, play, choose the first princess, dress her through to the show, which takes a photo;
// then the camera button, one photo after another, each closed again (two seconds apart, as the
// button allows). Waits for scenes rather than for time where it can.
std::string gameScript() {
    std::string script =
        "until scene P001 60\nwait 4\ntap 384 420\n"                          // play
        "until scene P002 60\nwait 2\ntap 384 1200\nwait 0.5\ntap 140 500\n"  // the greeting, then her
        "until scene P003 60\nuntil shown next 60\nwait 4\n"
        "tap 708 1303\nwait 1.6\ntap 708 1303\nwait 1.6\ntap 708 1303\n"  // three stages to the show
        "wait 6.5\ntap 720 1310\nwait 2\n";                               // its photo shown, closed
    for (int i = 0; i < 40; ++i) script += "tap 60 1193\nwait 1\ntap 720 1310\nwait 1.2\n";
    return script;
}

std::string photoLineScript() {
    std::string script = "wait 0.05\n";  // the first frame makes the scene run
    for (int i = 0; i < 200; ++i) script += "photo\n";
    return script;
}

// One listed photo, told apart from any later picture under its number by its file.
struct Photo {
    int number;
    ino_t inode;
    int64_t modified;  // ns
    bool operator==(const Photo&) const = default;
};

// The gallery a folder holds: the stored list, each entry with its file.
struct Gallery {
    std::vector<Photo> listed;  // oldest first
    std::string problem;        // empty when sound
};

// Every change of any file in the folder shows here: names, inodes, sizes and times.
std::string fingerprint(const fs::path& folder) {
    std::string print;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return print;
    while (dirent* entry = readdir(dir)) {
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        print += std::string(entry->d_name) + ":" + std::to_string(info.st_ino) + ":" +
                 std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec) + "|";
    }
    closedir(dir);
    return print;
}

class FolderCheck {
public:
    explicit FolderCheck(fs::path folder) : _folder(std::move(folder)) {}

    // After a kill: sound on its own, and sound beside what it held before. Empty when it is.
    std::string problem() {
        Gallery now = read();
        if (!now.problem.empty()) return now.problem;
        std::string change = changeFromBefore(now.listed);
        if (!change.empty()) return change;
        _before = now.listed;
        return {};
    }
    int replaced() const { return _replaced; }
    int added() const { return _added; }

private:
    Gallery read() {
        Gallery gallery;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("savedPhoto", 0) == 0 && entry.path().extension() == ".png" &&
                !isWhole(entry.path())) {
                gallery.problem = name + " is not a whole picture";
                return gallery;
            }
        }
        pugi::xml_document document;
        if (!document.load_file((_folder / "UserDefault.xml").c_str()) ||
            !document.child("userDefaultRoot")) {
            gallery.problem = "the settings do not parse";
            return gallery;
        }
        std::string sequence;
        for (pugi::xml_node entry : document.child("userDefaultRoot").children("entry"))
            if (std::string(entry.attribute("key").value()) == "photoSavedSequence")
                sequence = entry.text().get();
        for (size_t at = 0; at + 2 < sequence.size(); at += 3) {
            const int number = std::atoi(sequence.substr(at, 2).c_str());
            if (number == 0) continue;
            struct stat info {};
            if (::stat((_folder / photoFile(number)).c_str(), &info) != 0) {
                gallery.problem = "the sequence " + sequence + " names a missing photo";
                return gallery;
            }
            const int64_t modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
            if (!gallery.listed.empty() && modified < gallery.listed.back().modified) {
                gallery.problem = "the sequence " + sequence + " lists photo " +
                                  std::to_string(gallery.listed.back().number) + " before photo " +
                                  std::to_string(number) + ", whose picture is older";
                return gallery;
            }
            gallery.listed.push_back({number, info.st_ino, modified});
        }
        return gallery;
    }

    // The photos listed before that are still listed keep their order and come first; after them
    // only new photos. Photos go only from the front, and only to make room in a full gallery: the
    // list holds as many as the new ones fill, or one fewer while a replacement was under way.
    std::string changeFromBefore(const std::vector<Photo>& now) {
        size_t gone = 0;
        while (gone < _before.size() && std::find(now.begin(), now.end(), _before[gone]) == now.end()) ++gone;
        const size_t kept = _before.size() - gone;
        if (now.size() < kept || !std::equal(_before.begin() + gone, _before.end(), now.begin()))
            return "a photo listed before was lost, or moved out of its place";
        for (size_t i = kept; i < now.size(); ++i)
            if (std::find(_before.begin(), _before.end(), now[i]) != _before.end())
                return "a photo listed before came back after newer ones";
        const size_t added = now.size() - kept, room = std::min<size_t>(kSlots, _before.size() + added);
        if (now.size() != room && !(_before.size() + added >= kSlots && now.size() == kSlots - 1))
            return std::to_string(gone) + " of the photos listed before went, with " + std::to_string(added) +
                   " new ones in a gallery of " + std::to_string(_before.size());
        _replaced += int(gone);
        _added += int(added);
        return {};
    }

    bool isWhole(const fs::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return true;  // gone meanwhile: nothing to be half of
        auto known = _whole.find(path);
        const auto identity =
            std::tuple{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        if (known != _whole.end() && known->second == identity) return true;
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        if (!image->initWithImageFile(path.string()) || image->getWidth() == 0) return false;
        _whole[path] = identity;
        return true;
    }

    fs::path _folder;
    std::vector<Photo> _before;
    std::map<fs::path, std::tuple<ino_t, off_t, time_t, long>> _whole;
    int _replaced = 0, _added = 0;
};

// The settings a child's device has once the first visit is over, with `photos` photos saved,
// oldest first (copies of a pack picture).
void seedFolder(const fs::path& folder, int photos) {
    fs::create_directories(folder);
    std::string sequence;
    for (int number = 1; number <= kSlots; ++number) {
        char slot[8];
        std::snprintf(slot, sizeof slot, "%02d!", number <= photos ? number : 0);
        sequence += slot;
        if (number > photos) continue;
        fs::copy_file(std::string(VELORINE_ASSETS) + "/game/05_UI/bg/stage01.png",
                      folder / photoFile(number));
        fs::last_write_time(folder / photoFile(number),
                            fs::file_time_type::clock::now() - std::chrono::seconds(100 - number));
    }
    std::ofstream(folder / "UserDefault.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
           "  <entry key=\"isFirstRunP002\">false</entry>\n"
           "  <entry key=\"photoSavedSequence\">"
        << sequence << "</entry>\n</userDefaultRoot>\n";
}

struct Runner {
    fs::path folder, output;
    int pid = -1;
    int round = 0;
    bool gameRound = false;
    int killAfter = 0;  // writes seen
    int writesSeen = 0;
    std::string lastPrint;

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
    const fs::path game = base / "game.txt", photos = base / "photos.txt";
    std::ofstream(game) << gameScript();
    std::ofstream(photos) << photoLineScript();
    setenv("LP_NUM_THREADS", "1", 0);  // hosts run side by side; more renderer threads only compete
    std::mt19937 random(20261226);

    std::vector<Runner> runners(kRunners);
    std::vector<FolderCheck> checks;
    for (int i = 0; i < kRunners; ++i) {
        runners[i].folder = base / ("writable" + std::to_string(i));
        runners[i].output = base / ("output" + std::to_string(i) + ".txt");
        seedFolder(runners[i].folder, i % 2 ? 0 : kSlots);  // half of them start full
        checks.emplace_back(runners[i].folder);
        ASSERT_EQ(checks[i].problem(), "");
    }
    constexpr int kRounds = kGameRounds + kPhotoLineRounds;
    int gameReplaced = 0, gameAdded = 0;
    for (;;) {
        int finished = 0;
        for (int i = 0; i < kRunners; ++i) {
            Runner& runner = runners[i];
            if (runner.pid < 0 && runner.round == kRounds) {
                ++finished;
                continue;
            }
            if (runner.pid < 0) {
                // The game's rounds spread among the others.
                runner.gameRound = runner.round % (kRounds / kGameRounds) == 0;
                const int most = runner.gameRound ? kMostWritesInAGameRound : kMostWritesInAPhotoLineRound;
                runner.killAfter = std::uniform_int_distribution<int>(1, most)(random);
                runner.writesSeen = 0;
                runner.lastPrint = fingerprint(runner.folder);
                runner.pid = test::startProcess(
                    test::hostBinary(),
                    {"--headless", "--size", "108x192", "--writable", runner.folder.string(), "--script",
                     (runner.gameRound ? game : photos).string()},
                    runner.output);
                ASSERT_GT(runner.pid, 0);
                continue;
            }
            const std::string print = fingerprint(runner.folder);
            if (print != runner.lastPrint) {
                runner.lastPrint = print;
                ++runner.writesSeen;
            }
            int status = 0;
            const bool exited = ::waitpid(runner.pid, &status, WNOHANG) == runner.pid;
            if (!exited && runner.writesSeen < runner.killAfter) continue;
            if (exited) {
                runner.pid = -1;  // reaped: nothing left to kill
                FAIL() << "the host ended before the kill, with status " << status << ", after "
                       << runner.writesSeen << " writes\n"
                       << test::readTextFile(runner.output);
            }
            ::kill(runner.pid, SIGKILL);
            ASSERT_EQ(test::waitForProcess(runner.pid), 128 + SIGKILL) << test::readTextFile(runner.output);
            runner.pid = -1;
            const int replacedBefore = checks[i].replaced(), addedBefore = checks[i].added();
            const std::string problem = checks[i].problem();
            ASSERT_EQ(problem, "") << "after " << runner.writesSeen << " writes in round " << runner.round
                                   << " of " << runner.folder
                                   << (runner.gameRound ? " (the game's photos)" : " (photo lines)");
            if (runner.gameRound) {
                gameReplaced += checks[i].replaced() - replacedBefore;
                gameAdded += checks[i].added() - addedBefore;
            }
            ++runner.round;
        }
        if (finished == kRunners) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_GT(gameAdded, 0) << "the game's own photos were never among the kills";
    EXPECT_GT(gameReplaced, 0) << "no full gallery let its oldest photo go in the game's rounds";
}

}  // namespace
