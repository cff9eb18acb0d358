// SelectionSceneTest.cpp — the princess selection as a child meets it from launch: the first visit
// ever, whose welcome talk blocks every touch until it has been spoken; a later visit (the host
// restarted on the same writable folder), whose greeting talk a tap closes; the first run's return
// from the dressing scene, through the loading scene to a spoken greeting; two princesses touched
// at once, whose speech bubbles lie on the screen; the dressing scene 0.2 s after the chosen
// princess's answer; and the book, hidden until a princess has been saved.
#include "tests/game/scenes/GameRun.h"

namespace {

using namespace scenetest;

constexpr float kTapPlayAt = 4;
const float kArrival = selectionShownAt(kTapPlayAt);
// The greeting comes 1 s after the fade in.
const float kGreetingAt = kArrival + 1;

std::string bubble(int princess) { return "talk_modle00" + std::to_string(princess) + "_001"; }

// The script from launch to the selection scene's greeting.
Script toSelection() { return std::move(Script().at(kTapPlayAt).tap(kPlayX, kPlayY)); }

class SelectionScene : public GameRun {
protected:
    // Which line (1 or 2) the princess's bubble shows; 0 when it is hidden.
    static int lineOf(const test::SceneDumpTree& tree, int princess) {
        if (!tree.isShown(bubble(princess))) return 0;
        const std::string picture = tree.stringOf(bubble(princess), "picture");
        for (int line : {1, 2})
            if (picture.find("modle00" + std::to_string(princess) + "_00" + std::to_string(line)) !=
                std::string::npos)
                return line;
        return 0;
    }
};

TEST_F(SelectionScene, FirstVisitTalkBlocksTouchesUntilItIsSpokenAndHappensOnce) {
    const float welcomeEnds = kGreetingAt + soundSeconds("sound/welcome001.mp3");
    Script first = toSelection();
    first.at(kArrival - 0.5f)
        .tap(kPrincessX[2], kPrincessY)
        .at(kGreetingAt + 0.5f)
        .dump("talk")
        .screenshot("talk")
        .tap(kPrincessX[1], kPrincessY)
        .backKey();
    first.at(kGreetingAt + 1.0f).dump("blocked").at(welcomeEnds + 0.5f).dump("welcomed");
    ASSERT_TRUE(play(first));
    const test::SceneDumpTree talk = dump("talk"), blocked = dump("blocked"), welcomed = dump("welcomed");
    ASSERT_TRUE(talk.hasClass("P002")) << log;
    EXPECT_TRUE(talk.isShown("welcome_001"));
    EXPECT_NE(talk.stringOf("welcome_001", "picture").find("welcome_001.png"), std::string::npos);
    EXPECT_TRUE(blocked.isShown("welcome_001")) << "a tap does not close the first talk";
    EXPECT_FALSE(blocked.isShown(bubble(2))) << "the tap during the talk chose nobody";
    EXPECT_FALSE(blocked.isShown(bubble(3))) << "nor the tap during the fade";
    EXPECT_TRUE(blocked.hasClass("P002"));
    EXPECT_FALSE(welcomed.isShown("welcome_001")) << "the talk is gone once spoken";
    EXPECT_FALSE(talk.isShown("book")) << "no princess saved yet";
    EXPECT_FALSE(talk.isShown("Particle_book"));
    EXPECT_NE(settings().find(R"(<entry key="isFirstRunP002">false</entry>)"), std::string::npos)
        << settings();

    // Restarted on the same folder and coming from the welcome scene: a greeting with picture 1 or 2,
    // closed by a tap on a princess, which is not chosen by it.
    Script later = toSelection();
    later.at(kGreetingAt + 0.5f)
        .dump("greeting")
        .tap(kPrincessX[0], kPrincessY)
        .at(kGreetingAt + 1.0f)
        .dump("closed");
    ASSERT_TRUE(play(later));
    const test::SceneDumpTree greeting = dump("greeting"), closed = dump("closed");
    ASSERT_TRUE(greeting.isShown("welcome_001")) << log;
    const std::string picture = greeting.stringOf("welcome_001", "picture");
    EXPECT_TRUE(picture.find("welcome_001.png") != std::string::npos ||
                picture.find("welcome_002.png") != std::string::npos)
        << picture;
    EXPECT_FALSE(closed.findByName("welcome_001")) << "the tap closed the talk";
    EXPECT_FALSE(closed.isShown(bubble(1))) << "and chose nobody";
}

TEST_F(SelectionScene, FirstRunsReturnFromTheDressingComesThroughTheLoadingSceneToASpokenGreeting) {
    // A fresh install: the first visit's talk, spoken to its end, then a princess and back.
    Script s = toSelection();
    s.until("scene P002").until("shown welcome_001").until("hidden welcome_001");
    s.at(s.now() + 0.5f).tap(kPrincessX[0], kPrincessY).until("scene P003");
    const float dressing = s.now();
    s.at(dressing + 1).answer("1").backKey().at(dressing + 2).dump("leaving");
    s.until("scene P002").at(s.now() + 1.5f).dump("back");
    ASSERT_TRUE(play(s)) << log;
    EXPECT_TRUE(dump("leaving").hasClass("Loading"))
        << "a 0.8 s fade to the loading scene, not the direct one";
    ASSERT_TRUE(dump("back").hasClass("P002")) << log;
    EXPECT_FALSE(dump("back").findByName("welcome_001")) << "no talk, only a spoken greeting";
}

TEST_F(SelectionScene, TwoPrincessesTouchedTogetherChooseOneAndHerAnswerOpensTheDressingScene) {
    std::filesystem::create_directories(writable);
    std::ofstream(writable / "UserDefault.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot><entry key="isFirstRunP002">false</entry></userDefaultRoot>
)";
    // Princess 1 and 3 at once, while the greeting talk is closed by the first finger's tap.
    const float touchAt = kGreetingAt + 0.5f;
    Script script = toSelection();
    script.at(touchAt)
        .tap(kPrincessX[1], 1200)
        .at(touchAt + 0.5f)
        .pinch(kPrincessX[1], kPrincessY, kPrincessX[2] - kPrincessX[0]);
    const float chosenAt = script.now();
    script.backKey().at(chosenAt + 0.5f).dump("chosen").screenshot("chosen");
    // Her answer lasts one of two lines; dumps just before and after 0.2 s past either end.
    auto answerEnd = [chosenAt](int princess, int line) {
        return chosenAt + soundSeconds(std::string("sound/") + (princess == 1 ? "flower" : "butterfly") +
                                       "Princess00" + std::to_string(line) + ".mp3");
    };
    const std::vector<float> ends = {answerEnd(1, 1), answerEnd(1, 2), answerEnd(3, 1), answerEnd(3, 2)};
    std::vector<std::pair<float, std::string>> dumps;
    for (size_t i = 0; i < ends.size(); ++i) {
        dumps.emplace_back(ends[i] + 0.1f, "before" + std::to_string(i));
        dumps.emplace_back(ends[i] + 0.3f, "after" + std::to_string(i));
        dumps.emplace_back(ends[i] + 1.2f, "loading" + std::to_string(i));
    }
    std::sort(dumps.begin(), dumps.end());
    for (const auto& [time, name] : dumps) {
        script.at(time).dump(name);
        if (name.starts_with("after")) script.backKey();  // during the fade: nothing happens
    }
    ASSERT_TRUE(play(script));

    const test::SceneDumpTree chosen = dump("chosen");
    const int first = lineOf(chosen, 1), third = lineOf(chosen, 3);
    ASSERT_TRUE((first != 0) != (third != 0)) << "exactly one of the two answers: " << first << " " << third;
    EXPECT_FALSE(chosen.isShown(bubble(2)));
    for (int p = 1; p <= 3; ++p) {
        const test::SceneDumpTree::Bounds box = chosen.boundsOf(bubble(p));
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= 768 && box.y + box.height <= 1363)
            << "princess " << p << "'s bubble lies on the screen: " << box.x << ", " << box.y << " "
            << box.width << " x " << box.height;
    }
    const int princess = first ? 1 : 3;
    const size_t at = size_t(std::find(ends.begin(), ends.end(), answerEnd(princess, first ? first : third)) -
                             ends.begin());
    const std::string step = std::to_string(at);
    const test::SceneDumpTree before = dump("before" + step), after = dump("after" + step),
                              loading = dump("loading" + step);
    EXPECT_TRUE(before.hasClass("P002"));
    EXPECT_FALSE(before.isInTransition()) << "the switch waits 0.2 s after her answer";
    EXPECT_TRUE(after.isInTransition()) << "then fades to the loading scene";
    EXPECT_TRUE(loading.hasClass("Loading")) << log;
    EXPECT_TRUE(loading.findByName("loading0" + std::to_string(princess) + "_bg003"))
        << "her own loading screen";
}

TEST_F(SelectionScene, BookShowsOnceAPrincessIsSaved) {
    std::filesystem::create_directories(writable);
    std::ofstream(writable / "UserDefault.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot>
  <entry key="isFirstRunP002">false</entry>
  <entry key="photoSavedSequence">01!00!00!00!00!00!00!00!00!</entry>
</userDefaultRoot>
)";
    std::filesystem::copy_file(std::string(VELORINE_ASSETS) + "/game/05_UI/choose.png",
                               writable / "savedPhoto001.png");
    ASSERT_TRUE(play(toSelection().at(kGreetingAt + 0.5f).dump("saved").screenshot("saved")));
    const test::SceneDumpTree saved = dump("saved");
    ASSERT_TRUE(saved.hasClass("P002")) << log;
    EXPECT_TRUE(saved.isShown("book"));
    EXPECT_TRUE(saved.isShown("Particle_book"));
}

}  // namespace
