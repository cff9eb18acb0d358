// ShowLeavingRunTest.cpp — the show left for the selection half a second before its automatic
// photo, by the back key's "go back?" answered yes: the fading scene is not saved and nothing in
// the gallery changes, whether it was empty or full (a tenth photo would overwrite the oldest).
// On the way in, the fairy is tapped just after the panel closed for the show: she stays shut and
// the princess stands where the dress-up put her.
#include "tests/game/dressing/DressingRun.h"

namespace {

using namespace dressingtest;

// From the show scenery appearing to the photo: the decoration opens (1 + 1 s), she is surprised
// (1.5 s).
constexpr float kRevealToPhoto = 3.5f;
// The fairy's closed place, where she waits at the right edge.
constexpr float kFairyX = 768 - 50, kFairyY = 1363 * 0.75f - 30;

// What gallery photo `n` is seeded from: a picture of the pack that differs for every number.
std::string seededPicture(int n) { return "game/05_UI/photo/number0" + std::to_string(n) + ".png"; }

struct Gallery {
    const char* name;
    const char* sequence;
    int photos;
};

void PrintTo(const Gallery& gallery, std::ostream* out) { *out << gallery.name << " gallery"; }

class ShowLeaving : public DressingRun, public ::testing::WithParamInterface<Gallery> {};

TEST_P(ShowLeaving, LeavingJustBeforeThePhotoSavesNothingAndKeepsEveryPhoto) {
    const Gallery& gallery = GetParam();
    seedSettings(writable, gallery.sequence);
    for (int n = 1; n <= gallery.photos; ++n) seedPhoto(writable, n, seededPicture(n));
    Script s;
    toDressing(s, 1);
    s.until("shown next").tap(kNextX, kStageButtonY);
    const float makeUp = s.now();
    s.at(makeUp + 1.2f).tap(kNextX, kStageButtonY).at(makeUp + 2.4f).tap(kNextX, kStageButtonY);
    s.at(makeUp + 2.4f + 0.5f).tap(kFairyX, kFairyY);  // the panel has closed for the show
    s.until("shown bg_show");
    const float revealed = s.now();
    s.at(revealed + 2.5f).dump("show");
    s.at(revealed + kRevealToPhoto - 0.5f).answer("1").backKey();
    untilSelection(s);
    s.dump("selection");
    ASSERT_TRUE(play(s)) << log;

    const test::SceneDumpTree show = dump("show");
    ASSERT_TRUE(show.hasClass("P003")) << log;
    EXPECT_EQ(countShown(dumpFile("show"), "05_UI/frame/"), 0) << "the fairy's frame stays shut";
    EXPECT_NEAR(show.positionOf("bigModel").first, show.positionOf("smallModel_02").first, 1)
        << "the princess is not shifted for an open panel";

    ASSERT_TRUE(dump("selection").hasClass("P002")) << log;
    EXPECT_EQ(storedSequence(settings()), gallery.sequence) << "no photo recorded";
    EXPECT_EQ(fs::exists(writable / "savedPhoto001.png"), gallery.photos > 0);
    for (int n = 1; n <= gallery.photos; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "savedPhoto%03d.png", n);
        EXPECT_TRUE(test::readTextFile(writable / name) ==
                    test::readTextFile(std::string(VELORINE_ASSETS) + "/" + seededPicture(n)))
            << name << " is kept as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Galleries, ShowLeaving,
                         ::testing::Values(Gallery{"Empty", "00!00!00!00!00!00!00!00!00!", 0},
                                           Gallery{"Full", "01!02!03!04!05!06!07!08!09!", 9}),
                         [](const ::testing::TestParamInfo<Gallery>& param) { return param.param.name; });

}  // namespace
