// ReplayRunTest.cpp — a headless run is a function of its script and seed alone: the same play from
// launch to the gallery, once pinned to two cores and once on all of them, side by side so that each
// slows the other, ends on the same picture to the pixel.
#include "tests/game/dressing/DressingRun.h"

#include "engine/textures/Image.h"

#include <sched.h>

namespace {

using namespace dressingtest;

// Starts the host with the current process's processors limited to the first two it may use; the
// child keeps them, the test gets all of its own back.
int startPinnedToTwoCores(const std::vector<std::string>& args, const fs::path& output) {
    cpu_set_t all, two;
    if (sched_getaffinity(0, sizeof all, &all) != 0) return -1;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    if (sched_setaffinity(0, sizeof two, &two) != 0) return -1;
    const int pid = test::startProcess(test::hostBinary(), args, output);
    sched_setaffinity(0, sizeof all, &all);
    return pid;
}

class ReplayRun : public DressingRun {
protected:
    // The host's arguments for a run in `run` (its data, shots and log below it).
    std::vector<std::string> arguments(const fs::path& run) const {
        return {"--headless", "--size", "384x682", "--seed", "7", "--writable", (run / "data").string(),
                "--script", (folder / "script.txt").string(), "--screenshot-dir", (run / "shots").string(),
                "--log", (run / "log.txt").string()};
    }
};

TEST_F(ReplayRun, ThePlayEndsOnTheSamePictureOnTwoCoresAsOnAll) {
    Script s;
    const float shown = toDressing(s, 2);
    s.at(panelOpenAt(shown, 2));
    chooseItem(s, 0, 1);
    closeCategory(s);
    s.at(std::max(s.now(), shown + 8.5f)).tap(kNextX, kStageButtonY);
    s.at(s.now() + kStageChange).tap(kNextX, kStageButtonY);
    s.at(s.now() + kStageChange).tap(kNextX, kStageButtonY);
    const float show = s.now();
    s.at(show + kShowPhotoShown).tap(kPhotoCloseX, kPhotoCloseY);
    s.at(show + kIntoShowFreeze + 0.3f).tap(kNextX, kStageButtonY);
    untilSelection(s);
    s.tap(kBookX, kBookY).until("scene P004").at(s.now() + 1).dump("gallery");
    std::ofstream(folder / "script.txt") << s.text();

    const fs::path pinned = folder / "pinned", free = folder / "free";
    for (const fs::path& run : {pinned, free}) seedSettings(run / "data", "00!00!00!00!00!00!00!00!00!");
    setenv("VELORINE_TEST_DATE", "2027-01-04", 1);
    const int pinnedPid = startPinnedToTwoCores(arguments(pinned), pinned / "output.txt");
    const int freePid = test::startProcess(test::hostBinary(), arguments(free), free / "output.txt");
    const int pinnedStatus = test::waitForProcess(pinnedPid), freeStatus = test::waitForProcess(freePid);
    unsetenv("VELORINE_TEST_DATE");
    ASSERT_EQ(pinnedStatus, 0) << test::readTextFile(pinned / "output.txt");
    ASSERT_EQ(freeStatus, 0) << test::readTextFile(free / "output.txt");

    engine::Image onTwo, onAll;
    ASSERT_TRUE(onTwo.initWithImageFile((pinned / "shots" / "final.png").string()));
    ASSERT_TRUE(onAll.initWithImageFile((free / "shots" / "final.png").string()));
    ASSERT_EQ(onTwo.getWidth(), onAll.getWidth());
    ASSERT_EQ(onTwo.getHeight(), onAll.getHeight());
    size_t differing = 0;
    for (size_t i = 0; i < onTwo.getDataLen(); ++i) differing += onTwo.getData()[i] != onAll.getData()[i];
    EXPECT_EQ(differing, 0u) << "bytes that differ between the two final pictures";
    EXPECT_TRUE(test::SceneDumpTree(pinned / "shots" / "gallery.json").hasClass("P004"));
    EXPECT_TRUE(fs::exists(pinned / "data" / "savedPhoto001.png")) << "the play reached its photo";
}

}  // namespace
