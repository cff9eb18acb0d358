// DressingStagesTest.cpp — each princess dressed by a child from launch: items chosen in every
// group and free pieces dragged onto her, the four stages walked with next and last, the show's
// stage changed by both arrows and by drags, her photo saved on every show, and next from the show
// back to the selection, whose book now leads to the gallery.
#include "tests/game/dressing/DressingRun.h"

namespace {

using namespace dressingtest;

std::string stage(int n) { return "stage0" + std::to_string(n); }

// The stage sprite shown, 0 when none is.
int shownStage(const test::SceneDumpTree& tree) {
    int shown = 0;
    for (int n = 1; n <= 3; ++n)
        if (tree.isShown(stage(n))) shown = shown ? -1 : n;
    return shown;
}

// The group whose category icons the panel shows: 1 dress design, 2 make-up, 3 dress-up; 0 when
// none is shown.
int shownGroup(const std::filesystem::path& dump) {
    const char* const folders[] = {"02_dressDesign/icon/", "03_makeUp/icon/", "04_dressUp/icon/"};
    int shown = 0;
    for (int group = 1; group <= 3; ++group)
        if (countShown(dump, folders[group - 1]) > 0) shown = shown ? -1 : group;
    return shown;
}

class DressingStages : public DressingRun, public ::testing::WithParamInterface<int> {};

TEST_P(DressingStages, ThroughEveryStageWithNextAndLastToThePhotoAndBack) {
    const int princess = GetParam();
    const int own = princess, right = princess % 3 + 1;
    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    const float shown = toDressing(s, princess);
    s.at(shown + 0.5f).dump("entered");

    // Dress design: a coat and a belt by taps, skirt pieces dragged on and tapped on.
    s.at(panelOpenAt(shown, princess));
    chooseItem(s, 0, 1);
    s.dump("coat");
    closeCategory(s);
    chooseItem(s, 3, 2);
    s.dump("belt");
    closeCategory(s);
    s.tap(kPanelX, kIconY[2]).at(s.now() + kCategoryOpens);
    dragPieceOut(s, 0, 330, 420);
    s.tap(kPanelX, kThumbY[1]).at(s.now() + 0.5f).dump("skirt").screenshot("design");
    closeCategory(s);

    // Make-up, back to the dress design with last, and forward again.
    s.at(std::max(s.now(), shown + 8.5f))
        .tap(kNextX, kStageButtonY)
        .at(s.now() + kStageChange)
        .dump("makeup");
    chooseItem(s, 0, 2);
    s.dump("eyebrows").screenshot("makeup");
    closeCategory(s);
    s.tap(kLastX, kStageButtonY).at(s.now() + kStageChange).dump("lastToDesign");
    s.tap(kNextX, kStageButtonY).at(s.now() + kStageChange);
    s.tap(kNextX, kStageButtonY).at(s.now() + kStageChange).dump("dressup");

    // Dress-up: hair by a tap, a flower dragged onto her head; last and next once more.
    chooseItem(s, 0, 2);
    closeCategory(s);
    s.tap(kPanelX, kIconY[2]).at(s.now() + kCategoryOpens);
    dragPieceOut(s, 0, 320, 930);
    s.dump("flower").screenshot("dressup");
    closeCategory(s);
    s.tap(kLastX, kStageButtonY).at(s.now() + kStageChange).dump("lastToMakeup");
    s.tap(kNextX, kStageButtonY).at(s.now() + kStageChange);

    // The show: the photo layer, then the stages by arrows and drags.
    const float show = s.now();
    s.tap(kNextX, kStageButtonY).at(show + 1.2f).dump("revealing").at(show + kShowPhotoShown).dump("photo");
    s.screenshot("photo")
        .tap(kPhotoCloseX, kPhotoCloseY)
        .at(s.now() + 0.5f)
        .dump("arrows")
        .screenshot("show");
    s.tap(kRightArrowX, kArrowY).at(s.now() + 0.7f).dump("arrowRight");
    s.tap(kLeftArrowX, kArrowY).at(s.now() + 0.7f).dump("arrowLeft");
    for (int i = 1; i <= 3; ++i)
        s.drag(500, 700, 250, 700, 0.2f).at(s.now() + 0.7f).dump("dragLeft" + std::to_string(i));

    // Last leaves the show; next brings her back for a second photo, then next to the selection.
    s.at(std::max(s.now(), show + kIntoShowFreeze + 0.3f))
        .tap(kLastX, kStageButtonY)
        .at(s.now() + 4)
        .dump("leftShow");
    const float again = s.now();
    s.tap(kNextX, kStageButtonY).at(again + kShowPhotoShown).tap(kPhotoCloseX, kPhotoCloseY);
    s.at(again + kIntoShowFreeze + 0.3f)
        .tap(kNextX, kStageButtonY);
    untilSelection(s);
    s.dump("selection");
    ASSERT_TRUE(play(s)) << log;

    ASSERT_TRUE(dump("entered").hasClass("P003")) << log;
    EXPECT_FALSE(dump("entered").isShown("last"));
    EXPECT_EQ(shownStage(dump("entered")), 0) << "no show scenery while she is dressed";

    EXPECT_NE(highlightedThumbnail(dumpFile("coat")).find("01_coat/thum/thum002"), std::string::npos);
    EXPECT_EQ(countShown(dumpFile("belt"), "04_belt/belt/belt003"), 1) << "the belt is bound to her";
    EXPECT_GE(countShown(dumpFile("skirt"), "03_skirtUpper/skirtUpper/skirtUpper"), 2)
        << "one dragged, one tapped";
    EXPECT_EQ(shownGroup(dumpFile("skirt")), 1);

    EXPECT_EQ(shownGroup(dumpFile("makeup")), 2);
    EXPECT_TRUE(dump("makeup").isShown("last"));
    EXPECT_NE(highlightedThumbnail(dumpFile("eyebrows")).find("01_eyeBrow/thum/thum003"), std::string::npos);
    EXPECT_EQ(shownGroup(dumpFile("lastToDesign")), 1);
    EXPECT_FALSE(dump("lastToDesign").isShown("last"));
    EXPECT_EQ(shownGroup(dumpFile("dressup")), 3);
    EXPECT_EQ(countShown(dumpFile("flower"), "03_flower/flower/flower001"), 1) << "the flower is on her head";
    EXPECT_EQ(shownGroup(dumpFile("lastToMakeup")), 2);

    EXPECT_FALSE(dump("revealing").isShown("next")) << "frozen into the show";
    EXPECT_TRUE(dump("photo").hasClass("QZSnapshotLayer"));
    EXPECT_EQ(shownStage(dump("arrows")), own);
    EXPECT_TRUE(dump("arrows").isShown("left"));
    EXPECT_TRUE(dump("arrows").isShown("bg_show"));
    EXPECT_EQ(shownGroup(dumpFile("arrows")), 0) << "the panel is closed for the show";
    EXPECT_EQ(shownStage(dump("arrowRight")), right);
    EXPECT_EQ(shownStage(dump("arrowLeft")), own);
    EXPECT_EQ(shownStage(dump("dragLeft1")), right);
    EXPECT_EQ(shownStage(dump("dragLeft2")), princess == 1 ? 3 : princess == 2 ? 1 : 2);
    EXPECT_EQ(shownStage(dump("dragLeft3")), own) << "three drags left return to her own stage";
    EXPECT_EQ(shownGroup(dumpFile("leftShow")), 3) << "last from the show reopens the dress-up";
    EXPECT_FALSE(dump("leftShow").isShown("bg_show"));
    EXPECT_FALSE(dump("leftShow").isShown("left"));

    ASSERT_TRUE(dump("selection").hasClass("P002")) << log;
    EXPECT_TRUE(dump("selection").isShown("book")) << "a princess is saved now";
    EXPECT_TRUE(fs::exists(writable / "savedPhoto001.png"));
    EXPECT_TRUE(fs::exists(writable / "savedPhoto002.png"));
    EXPECT_EQ(storedSequence(settings()), "01!02!00!00!00!00!00!00!00!");
}

INSTANTIATE_TEST_SUITE_P(Princesses, DressingStages, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& param) { return princessName(param.param); });

}  // namespace
