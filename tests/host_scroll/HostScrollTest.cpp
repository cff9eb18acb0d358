// HostScrollTest.cpp — runs build/bin/velorine headless on a layout with a vertical list of the
// asset pack's thumbnails beside the fairy skeleton, and drives the list the way a child does: a
// slow drag, a fling, a pull past the end and a tap. The node-tree dumps show where the list and
// its items are after each step; the screenshots show the list, its clip and background, and the
// skeleton animating.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include "engine/textures/Image.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fixture's list window, in design points (y up): the list is the scroll view "thumbList".
constexpr float kWindowLeft = 60, kWindowRight = 220, kWindowBottom = 300, kWindowTop = 1100;
constexpr int kThumbnails = 12;
constexpr float kSlowDrag = 300;  // points up, over a second: no fling
constexpr float kFling = 100;     // points up, in a twentieth of a second
constexpr float kPullStart = 320, kPullEnd = 1020;
// At the end of the list this lands on "thumb10" (checked against the dump before the tap).
constexpr float kTapX = 140, kTapY = 642;

// The script's numbers are the constants above; each dump names the step it follows.
const char* const kScript = R"(wait 0.2
screenshot start
dump start
drag 140 500 140 800 1
dump dragged
screenshot dragged
drag 140 500 140 600 0.05
dump fling0
wait 0.1
dump fling1
wait 0.6
dump fling2
wait 0.3
dump fling3
press 140 320
move 140 420
move 140 520
move 140 620
move 140 720
move 140 820
move 140 920
move 140 1020
wait 0.4
dump pulled
release 140 1020
wait 0.5
dump bounced
tap 140 642
wait 0.5
dump tapped
screenshot tapped
)";

struct Bounds {
    float x, y, width, height;
    bool contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

// One dump of the node tree, read back.
class Dump {
public:
    explicit Dump(const fs::path& file) { _tree.Parse(test::readTextFile(file).c_str()); }
    bool valid() const { return _tree.IsObject(); }

    // NaN for a node the dump lacks, so that the comparisons fail with the step's name.
    float listY() const {
        const rapidjson::Value* list = find(_tree, "thumbList");
        return list ? list->GetObject()["position"]["y"].GetFloat() : NAN;
    }
    Bounds bounds(const std::string& name) const {
        const rapidjson::Value* node = find(_tree, name);
        if (!node) return {NAN, NAN, NAN, NAN};
        const rapidjson::Value& b = node->GetObject()["worldBounds"];
        return {b["x"].GetFloat(), b["y"].GetFloat(), b["width"].GetFloat(), b["height"].GetFloat()};
    }
    bool has(const std::string& name) const { return find(_tree, name) != nullptr; }
    // The world bottom edges of thumb01 … thumb12, top to bottom.
    std::vector<float> thumbnailBottoms() const {
        std::vector<float> bottoms;
        for (int i = 1; i <= kThumbnails; ++i) bottoms.push_back(bounds(thumbnailName(i)).y);
        return bottoms;
    }
    static std::string thumbnailName(int i) { return (i < 10 ? "thumb0" : "thumb") + std::to_string(i); }

private:
    static const rapidjson::Value* find(const rapidjson::Value& node, const std::string& name) {
        if (!node.IsObject()) return nullptr;
        if (node.HasMember("name") && name == node["name"].GetString()) return &node;
        if (!node.HasMember("children")) return nullptr;
        for (const rapidjson::Value& child : node["children"].GetArray())
            if (const rapidjson::Value* found = find(child, name)) return found;
        return nullptr;
    }
    rapidjson::Document _tree;
};

// A rectangle of design points (y up), which headless screenshots show 1:1.
struct Region {
    int left, bottom, right, top;
};

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p =
        image.getData() + (static_cast<size_t>(image.getHeight() - 1 - y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The share of the region's pixels that differ between two frames.
double changedShare(const engine::Image& a, const engine::Image& b, Region region) {
    int changed = 0, all = 0;
    for (int y = region.bottom; y < region.top; ++y)
        for (int x = region.left; x < region.right; ++x, ++all)
            if (!near(pixelAt(a, x, y), pixelAt(b, x, y), 8)) ++changed;
    return double(changed) / all;
}

double shareNotGrey(const engine::Image& image, Region region) {
    int drawn = 0, all = 0;
    for (int y = region.bottom; y < region.top; ++y)
        for (int x = region.left; x < region.right; ++x, ++all)
            if (!near(pixelAt(image, x, y), {128, 128, 128}, 3)) ++drawn;
    return double(drawn) / all;
}

class HostScroll : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(test::hostBinary())) << test::hostBinary(); }

    // Runs the script over the fixture layout; the dumps and screenshots land in `shots`.
    int run() {
        std::ofstream(folder / "script.txt") << kScript;
        int status = test::runProcess(
            test::hostBinary(),
            {"--headless", "--writable", (folder / "data").string(), "--assets", VELORINE_ASSETS, "--view",
             VELORINE_TEST_DATA "/host_scroll/scroll_demo.json", "--script", (folder / "script.txt").string(),
             "--screenshot-dir", shots.string()},
            folder / "output.txt");
        output = test::readTextFile(folder / "output.txt");
        return status;
    }

    Dump dump(const char* name) const { return Dump(shots / (std::string(name) + ".json")); }
    std::string screenshot(const char* name) const { return (shots / (std::string(name) + ".png")).string(); }

    test::TempFolder temp;
    fs::path folder = temp.path(), shots = folder / "shots";
    std::string output;
};

TEST_F(HostScroll, DragFlingPullAndTapMoveTheThumbnailListLikeAFinger) {
    ASSERT_EQ(run(), 0) << output;
    for (const char* name :
         {"start", "dragged", "fling0", "fling1", "fling2", "fling3", "pulled", "bounced", "tapped"})
        ASSERT_TRUE(dump(name).valid()) << name << "\n" << output;

    // The list starts on its first page; its end is where the last thumbnail's bottom meets the
    // window's bottom.
    Dump start = dump("start");
    ASSERT_TRUE(start.has("fairy")) << "the skeleton was built beside the list";
    float first = start.listY();
    EXPECT_FLOAT_EQ(first, kWindowBottom);
    float end = first + (kWindowBottom - start.bounds("thumb12").y);
    ASSERT_GT(end, first + kSlowDrag + kFling) << "the list is long enough to scroll";

    // A slow drag moves the list and every item with the finger, and it stays where it was let go.
    Dump dragged = dump("dragged");
    EXPECT_NEAR(dragged.listY() - first, kSlowDrag, 1);
    std::vector<float> before = start.thumbnailBottoms(), after = dragged.thumbnailBottoms();
    for (int i = 0; i < kThumbnails; ++i)
        EXPECT_NEAR(after[i] - before[i], dragged.listY() - first, 0.01) << Dump::thumbnailName(i + 1);

    // A fast short drag flings: the list keeps moving after the release, further than the finger
    // went, and comes to rest inside its range.
    float released = dragged.listY() + kFling;
    float fling0 = dump("fling0").listY(), fling1 = dump("fling1").listY();
    float fling2 = dump("fling2").listY(), fling3 = dump("fling3").listY();
    EXPECT_GE(fling0, released - 1);
    EXPECT_GT(fling1, fling0) << "still moving after the release";
    EXPECT_GT(fling2, fling1);
    EXPECT_FLOAT_EQ(fling3, fling2) << "at rest";
    EXPECT_GE(fling2 - released, kFling) << "a fling carries on at least as far as the finger went";
    EXPECT_LE(fling2, end);

    // Pulled past its end the list follows the finger less and less; let go, it comes back.
    float pulled = dump("pulled").listY();
    float fingerWould = fling3 + (kPullEnd - kPullStart);
    EXPECT_GT(pulled, end + 10) << "a pull beyond the end still moves the list";
    EXPECT_LT(pulled - end, (fingerWould - end) / 2) << "the rubber band holds it back";
    Dump bounced = dump("bounced");
    EXPECT_NEAR(bounced.listY(), end, 0.5);

    // A tap on a thumbnail is no scroll: nothing moves.
    ASSERT_TRUE(bounced.bounds("thumb10").contains(kTapX, kTapY));
    Dump tapped = dump("tapped");
    EXPECT_FLOAT_EQ(tapped.listY(), bounced.listY());
    EXPECT_EQ(tapped.thumbnailBottoms(), bounced.thumbnailBottoms());
}

TEST_F(HostScroll, ScreenshotsShowTheListScrollInsideItsWindowWhileTheSkeletonPlays) {
    ASSERT_EQ(run(), 0) << output;
    engine::Image start, dragged, tapped;
    ASSERT_TRUE(start.initWithImageFile(screenshot("start"))) << output;
    ASSERT_TRUE(dragged.initWithImageFile(screenshot("dragged"))) << output;
    ASSERT_TRUE(tapped.initWithImageFile(screenshot("tapped"))) << output;
    ASSERT_EQ(start.getWidth(), 768);
    ASSERT_EQ(start.getHeight(), 1363);

    const Region window{int(kWindowLeft), int(kWindowBottom), int(kWindowRight), int(kWindowTop)};
    EXPECT_GT(changedShare(start, dragged, window), 0.25) << "the thumbnails moved";

    // The list's pink background stays in the window while the items scroll over it, and the
    // items outside the window are clipped (thumb07 lies below it at the start, thumb01 above it
    // after the drag).
    const Rgb pink{255, 214, 232}, grey{128, 128, 128};
    for (const engine::Image* frame : {&start, &dragged, &tapped}) {
        EXPECT_TRUE(near(pixelAt(*frame, int(kWindowLeft) + 6, int(kWindowTop) - 6), pink, 3));
        EXPECT_TRUE(near(pixelAt(*frame, int(kWindowLeft) + 6, int(kWindowBottom) + 6), pink, 3));
    }
    EXPECT_TRUE(near(pixelAt(start, 140, 200), grey, 3)) << "below the window";
    EXPECT_TRUE(near(pixelAt(dragged, 140, 1300), grey, 3)) << "above the window";

    // The fairy is drawn beside the list and its pose changes from shot to shot.
    const Region fairy{380, 560, 660, 840};
    EXPECT_GT(shareNotGrey(start, fairy), 0.1);
    EXPECT_GT(changedShare(start, dragged, fairy), 0.02);
    EXPECT_GT(changedShare(dragged, tapped, fairy), 0.02);
}

}  // namespace
