// LifecycleRunTest.cpp — a child's game interrupted and mashed: the game sent to the background in
// the middle of every scene and brought back (a return after more than 30 s starts a new session
// and keeps the princess being dressed), and everything pressed at once: next and last together,
// a thumbnail dragged while the panel slides, the camera during the show's photo, the back key
// during the show effect.
#include "tests/game/dressing/DressingRun.h"

namespace {

using namespace dressingtest;

constexpr float kShortAway = 3, kLongAway = 31;  // s; a new session after 30 s

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class LifecycleRun : public DressingRun {
protected:
    // Background now, foreground after `away`, and a dump either side.
    static void awayAndBack(Script& s, const std::string& name, float away) {
        s.dump(name + "Before").background().at(s.now() + away).foreground().at(s.now() + 0.5f).dump(name);
    }
};

TEST_F(LifecycleRun, BackgroundInEverySceneKeepsItsStateAndALongAbsenceStartsANewSession) {
    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    s.at(3.5f);
    awayAndBack(s, "welcome", kShortAway);
    // The play button pulses on; the script's clock simply moves on.
    const float playAt = s.now() + 0.5f;
    s.at(playAt).tap(kPlayX, kPlayY);
    const float greetingAt = selectionShownAt(playAt) + 1;
    s.at(greetingAt + 0.5f).tap(384, 1200);
    s.at(s.now() + 0.5f);
    awayAndBack(s, "selection", kLongAway);
    s.tap(kPrincessX[0], kPrincessY).until("scene P003");
    const float shown = s.now();
    s.at(panelOpenAt(shown, 1));
    chooseItem(s, 0, 1);
    awayAndBack(s, "dressing", kShortAway);
    awayAndBack(s, "dressingLong", kLongAway);
    closeCategory(s);
    s.at(std::max(s.now(), shown + 8.5f)).tap(kNextX, kStageButtonY);
    s.at(s.now() + 1.2f).tap(kNextX, kStageButtonY);
    s.at(s.now() + 1.2f).tap(kNextX, kStageButtonY);
    const float show = s.now();
    s.at(show + 2);
    awayAndBack(s, "showEffect", kShortAway);
    s.at(s.now() + kShowPhotoShown).tap(kPhotoCloseX, kPhotoCloseY).at(s.now() + 0.5f);
    awayAndBack(s, "show", kShortAway);
    s.at(std::max(s.now(), show + kIntoShowFreeze + 0.3f)).tap(kNextX, kStageButtonY);
    untilSelection(s);
    s.tap(kBookX, kBookY).until("scene P004").at(s.now() + 1);
    awayAndBack(s, "gallery", kShortAway);
    ASSERT_TRUE(play(s)) << log;

    for (const char* scene :
         {"welcome", "selection", "dressing", "dressingLong", "showEffect", "show", "gallery"}) {
        const test::SceneDumpTree before = dump(std::string(scene) + "Before"), after = dump(scene);
        ASSERT_TRUE(before.valid() && after.valid()) << scene;
        for (const char* className : {"P001", "P002", "P003", "P004"})
            EXPECT_EQ(before.hasClass(className), after.hasClass(className)) << scene << " " << className;
    }
    EXPECT_TRUE(dump("welcome").hasClass("P001"));
    EXPECT_TRUE(dump("selection").hasClass("P002"));
    EXPECT_TRUE(dump("dressingLong").hasClass("P003")) << log;
    // The coat chosen before both absences is still worn and highlighted.
    EXPECT_NE(highlightedThumbnail(dumpFile("dressing")).find("01_coat/thum/thum002"), std::string::npos);
    EXPECT_NE(highlightedThumbnail(dumpFile("dressingLong")).find("01_coat/thum/thum002"), std::string::npos);
    EXPECT_TRUE(dump("show").isShown("stage01"));
    EXPECT_TRUE(dump("show").isShown("left"));
    EXPECT_TRUE(dump("gallery").hasClass("P004")) << log;
    // The launch and the two long absences each start a session; the short ones resume it.
    EXPECT_EQ(count(log, "bridge: action 21"), 3) << log;
    EXPECT_EQ(count(log, "session resume less than"), 5) << log;
}

TEST_F(LifecycleRun, PressingEverythingAtOnceBreaksNothing) {
    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    const float shown = toDressing(s, 1);
    // Next and last together: the first freezes both, so only next counts.
    s.at(std::max(panelOpenAt(shown, 1), shown + 8.5f)).tap(kNextX, kStageButtonY).tap(kLastX, kStageButtonY);
    s.at(s.now() + kStageChange).dump("together");
    // A thumbnail dragged while the panel closes and reopens.
    s.tap(kNextX, kStageButtonY).press(kPanelX, kThumbY[1]);
    for (int i = 1; i <= 20; ++i) s.move(kPanelX - 15 * i, kThumbY[1] - 6 * i);
    s.release(kPanelX - 300, kThumbY[1] - 120).at(s.now() + kStageChange).dump("sliding");
    // The camera pressed again and again while the show takes her photo.
    s.tap(kNextX, kStageButtonY);
    const float show = s.now();
    for (float t = 4; t < 7; t += 0.3f) s.at(show + t).tap(kCameraX, kCameraY);
    s.at(show + 7.2f).tap(kPhotoCloseX, kPhotoCloseY).at(s.now() + 0.5f).dump("afterPhoto");
    // The back key during the show effect out of the show: "no" to going back keeps her dressing.
    s.at(std::max(s.now(), show + kIntoShowFreeze + 0.3f))
        .tap(kLastX, kStageButtonY)
        .at(s.now() + 0.5f)
        .backKey();
    s.at(s.now() + 4).dump("backSaidNo");
    // And into the show again: "yes" leaves for the selection in the middle of the effect.
    s.tap(kNextX, kStageButtonY).at(s.now() + 1.5f).answer("1").backKey();
    untilSelection(s);
    s.dump("leftMidEffect");
    s.tap(kPrincessX[1], kPrincessY).until("scene P003").dump("dressingAgain");
    ASSERT_TRUE(play(s)) << log;

    ASSERT_TRUE(dump("together").hasClass("P003")) << log;
    EXPECT_GT(countShown(dumpFile("together"), "03_makeUp/icon/"), 0) << "one step: the make-up";
    EXPECT_EQ(countShown(dumpFile("together"), "02_dressDesign/icon/"), 0);
    EXPECT_GT(countShown(dumpFile("sliding"), "04_dressUp/icon/"), 0) << "the dress-up opened all the same";
    EXPECT_EQ(countShown(dumpFile("sliding"), "04_dressUp/03_flower/flower/"), 0)
        << "nothing was dragged out";
    EXPECT_TRUE(dump("afterPhoto").isShown("left")) << "the photo closed, the stages can change";
    EXPECT_TRUE(fs::exists(writable / "savedPhoto001.png"));
    EXPECT_TRUE(dump("backSaidNo").hasClass("P003"));
    EXPECT_GT(countShown(dumpFile("backSaidNo"), "04_dressUp/icon/"), 0) << "back in the dress-up";
    EXPECT_FALSE(dump("backSaidNo").isShown("bg_show"));
    EXPECT_TRUE(dump("leftMidEffect").hasClass("P002")) << log;
    EXPECT_TRUE(dump("dressingAgain").hasClass("P003")) << log;
}

}  // namespace
