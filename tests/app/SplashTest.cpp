// SplashTest.cpp — the splash shows the registered welcome scene no earlier than 3 s after the
// splash was made, at once when its first frame came later than that, and then sends action 14.
// Also the scene names and the registry's first-wins rule.
#include "app/Common.h"
#include "app/PBase.h"
#include "app/PLoader.h"
#include "app/Splash.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "tests/app/AppTestSupport.h"

namespace {

constexpr int kSplashDone = 14;

class SplashScene : public apptest::AppTest {
protected:
    // Frames until the running scene is no longer `splash`; -1 when it stays for `maxFrames`.
    int framesUntilReplaced(engine::Scene* splash, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            gl.step();
            if (engine::Director::getInstance()->getRunningScene() != splash) return frame;
        }
        return -1;
    }
};

TEST_F(SplashScene, ShowsTheRegisteredWelcomeSceneAfterThreeSecondsOrAtOnceWhenLate) {
    ASSERT_NE(PLoader::getLoader(1), nullptr) << "the welcome scene registers itself";
    struct Case {
        double lateSeconds;        // the first frame comes this late, as after a slow start
        int64_t earliest, latest;  // ms from the splash's creation to the frame that shows the welcome scene
    };
    for (const Case& c : {Case{0, 3000, 3000 + 3 * 17}, Case{4, 4000, 4000 + 4 * 17}}) {
        sent.clear();
        int64_t created = ZKUtils::millisecond();
        engine::Scene* splash = Splash::createScene();
        engine::Director::getInstance()->replaceScene(splash);
        engine::Clock::advance(c.lateSeconds);
        ASSERT_GT(framesUntilReplaced(splash, 400), 0) << c.lateSeconds;
        int64_t shown = ZKUtils::millisecond() - created;
        EXPECT_GE(shown, c.earliest) << c.lateSeconds;
        EXPECT_LE(shown, c.latest) << c.lateSeconds;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        ASSERT_EQ(running->getChildrenCount(), 1u);
        auto* welcome = dynamic_cast<PBase*>(running->getChildren().front());
        ASSERT_NE(welcome, nullptr);
        EXPECT_EQ(welcome->getGameNumber(), 1);
        EXPECT_EQ(countSent(kSplashDone), 1);
    }
}

TEST(SceneNames, ByNumberAndBack) {
    for (auto [number, name] : {std::pair{1, "P001Welcome"},
                                {2, "P002SelectFairy"},
                                {3, "P003Velorine"},
                                {4, "P004"},
                                {12, "P012"}}) {
        EXPECT_EQ(Common::getGameName(number), name) << number;
        EXPECT_EQ(Common::getGameNumber(name), number) << name;
    }
    EXPECT_EQ(Common::getGameNumber("P007Anything"), 7);
    EXPECT_EQ(Common::getGameNumber(""), 0);
}

TEST(SceneRegistry, FirstRegistrationOfANumberStays) {
    static PLoader first(
        90, [](void*) -> engine::Node* { return nullptr; }, [] {});
    static PLoader second(90, [](void*) -> engine::Node* { return nullptr; });
    EXPECT_EQ(PLoader::getLoader(90), &first);
    EXPECT_TRUE(bool(PLoader::getLoader(90)->getAsyncLoadSceneSelector()));
    EXPECT_EQ(PLoader::getLoader(91), nullptr);
}

}  // namespace
