// WelcomeSceneTest.cpp — the game from launch to the welcome scene and on to the selection, as a
// child plays it: the splash's three seconds, the title screen with its toolbar, the award
// countdown on a Saturday, a Thursday, a Friday and a Sunday (and its words in either language),
// and play pressed twice with taps and the back key during the fairy's flight and the fade, ending
// in the direct fade to the selection.
#include "game/P001.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game/scenes/GameRun.h"

namespace {

using namespace scenetest;

class WelcomeScene : public GameRun {};

TEST_F(WelcomeScene, SplashHandsOverAfterThreeSecondsToTheTitleScreen) {
    ASSERT_TRUE(play(Script().at(2.9f).dump("splash").at(3.1f).dump("welcome").at(5.5f).dump("idle")));
    EXPECT_FALSE(dump("splash").hasClass("P001"));
    const test::SceneDumpTree welcome = dump("welcome"), idle = dump("idle");
    ASSERT_TRUE(welcome.hasClass("P001")) << log;
    EXPECT_TRUE(logged("bridge: action 14 ()")) << log;
    EXPECT_TRUE(logged("bridge: action 115 ()")) << "the sign-in button is shown";

    EXPECT_TRUE(idle.isShown("play"));
    EXPECT_FALSE(idle.isShown("QZSpine_fairy"));
    EXPECT_EQ(idle.stringOf("QZSpine_logo", "animation"), "aniIdle");
    // Parents, award, information and the sound switch.
    for (int tag : {131, 114, 126, 3102}) EXPECT_TRUE(idle.isTagShown(tag)) << tag;
}

TEST_F(WelcomeScene, AwardCountdownCountsTheDaysToFriday) {
    struct Case {
        const char* date;
        const char* text;
    };
    for (const Case& c : {Case{"2026-12-26", "6 天"}, Case{"2026-12-24", "1 天"}, Case{"2026-12-25", "0 天"},
                          Case{"2027-01-03", "5 天"}}) {
        ASSERT_TRUE(play(Script().at(3.5f).tap(kCrownX, kCrownY).at(4.5f).dump("award"), c.date)) << c.date;
        const test::SceneDumpTree award = dump("award");
        EXPECT_TRUE(award.hasClass("QZModalDialog")) << c.date;
        EXPECT_EQ(award.stringOf("countdownLabel", "text"), c.text) << c.date;
    }
}

class AwardCountdown : public apptest::SandboxTest {};

TEST_F(AwardCountdown, SaysTheDaysInTheSelectedLanguage) {
    struct Case {
        int language;
        const char* date;
        const char* text;
    };
    for (const Case& c : {Case{1, "20261226", "6 天"}, Case{1, "20261224", "1 天"}, Case{0, "20261226", "6  Days"},
                          Case{0, "20261224", "1  Day"}, Case{0, "20261225", "0  Day"}}) {
        ConfigLanguageSetting::instance()->setCurLanguage(c.language);
        EXPECT_EQ(P001::countdownText(c.date), c.text) << c.language << " " << c.date;
    }
}

TEST_F(WelcomeScene, AwardGoButtonClosesTheDialogAndOpensTheAwardPage) {
    // The dialog is centred: its "award002" button sits 151 points below the window's middle.
    ASSERT_TRUE(play(Script().at(3.5f).tap(kCrownX, kCrownY).at(4.5f).tap(384, 531).at(5.5f).dump("closed")));
    EXPECT_FALSE(dump("closed").hasClass("QZModalDialog")) << "removed after closing";
    EXPECT_TRUE(logged("bridge: action 43 (openAward,home)")) << log;
    EXPECT_TRUE(logged("bridge: action 29 (velorine|https://www.velorine.example/award)")) << log;
}

TEST_F(WelcomeScene, PlayFliesTheFairyOnceAndFadesStraightToTheSelection) {
    const float tapAt = 4, shownAt = selectionShownAt(tapAt), fadeStart = shownAt - 1.8f;
    Script script;
    script.at(tapAt)
        .tap(kPlayX, kPlayY)
        .tap(kPlayX, kPlayY)
        .at(tapAt + 0.5f)
        .dump("flying")
        .screenshot("flying");
    script.tap(kCrownX, kCrownY)
        .at(tapAt + 0.8f)
        .tap(kPlayX, kPlayY)
        .backKey()
        .at(tapAt + 1.5f)
        .dump("flown");
    script.at(fadeStart - 0.1f).dump("beforeFade").at(fadeStart + 0.2f).dump("fadeBegun").backKey();
    script.at(fadeStart + 1.5f).dump("fading").at(shownAt + 0.1f).dump("selection");
    ASSERT_TRUE(play(script));
    const test::SceneDumpTree flying = dump("flying"), flown = dump("flown"), beforeFade = dump("beforeFade"),
                              fadeBegun = dump("fadeBegun"), fading = dump("fading"),
                              selection = dump("selection");
    EXPECT_FALSE(flying.isShown("play"));
    EXPECT_FALSE(flying.isTagShown(114)) << "the toolbar is hidden";
    EXPECT_TRUE(flying.isShown("QZSpine_fairy"));
    EXPECT_NE(flown.positionOf("QZSpine_fairy"), flying.positionOf("QZSpine_fairy")) << "she flies";
    EXPECT_FALSE(flown.hasClass("QZModalDialog")) << "the crown does nothing during the flight";

    // The line decides when the scene changes, however often play was tapped; the fade is the
    // long direct one, with no loading scene after it.
    EXPECT_TRUE(beforeFade.hasClass("P001"));
    EXPECT_FALSE(beforeFade.isInTransition());
    EXPECT_TRUE(fadeBegun.isInTransition()) << fadeBegun.rootClass();
    EXPECT_TRUE(fading.isInTransition()) << "still fading after 1.5 s";
    ASSERT_TRUE(selection.hasClass("P002")) << log;
    EXPECT_FALSE(selection.isInTransition());
}

}  // namespace
