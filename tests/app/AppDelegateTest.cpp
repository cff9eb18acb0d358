// AppDelegateTest.cpp — the launch sequence, the session rule on background and foreground, the
// store that skips the session calls, the more-games sounds and the screen-scale factors.
#include "tests/support/SkipOutsideCI.h"
#include "app/AppDelegate.h"
#include "app/ScreenScale.h"
#include "app/Splash.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Launches a real AppDelegate on a headless view under virtual time and judges it by its effects:
// actions recorded by the fake transport, captured log lines, the running scene and the shared
// sound records. The fixture's run() steps frames so that delayed callbacks fire, and a test that
// clears the sent list between phases counts only what the last phase sent. The screen-scale test
// stands outside the fixture because each case needs a view of another size, so it prepares its
// own writable folder and settings.
constexpr int kMoreGameData = 21, kRatingCheck = 22, kMoreGameEvents = 89;

class AppLaunch : public apptest::AppTest {
protected:
    // ASSERT_TRUE leaves only this helper, so after a failed launch the calling test still runs on
    // with the failure recorded.
    void launch() {
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    // A session refresh sends the more-games data and the rating check.
    int sessionRefreshes() const {
        // The two actions must come in pairs whenever this is called; the count of one then stands
        // for both.
        EXPECT_EQ(countSent(kMoreGameData), countSent(kRatingCheck));
        return countSent(kMoreGameData);
    }

    // Kept in the fixture so that a test can destroy it early; otherwise it goes with the fixture,
    // after TearDown.
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppLaunch, StartsTheSplashInChineseWithTheCommonSoundsLoaded) {
    // A stored language other than Chinese shows that launching overwrites the setting rather than
    // filling in a missing one.
    engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", 0);  // English stored before
    // The language folder has to end up ahead of a path that was already there.
    engine::FileUtils::getInstance()->setSearchPaths({"extra/"});
    launch();

    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -1), 1);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "zh-cn/");

    engine::Director* director = engine::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    engine::GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize().width, 768);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1363);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);

    // One frame: 1/60 * 60 + 0.5 truncates to a single step.
    run(1.0 / 60);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<Splash*>(running->getChildren().front()), nullptr);

    for (const char* effect : {"button", "button03", "camera", "close", "popup"})
        EXPECT_GE(ZKUtils::getEffectIndexByKey(effect), 0) << effect;
    // The sandbox empties the registry before each test, so these seven records all come from this
    // launch.
    EXPECT_EQ(Common::sound.records().size(), 7u);
    EXPECT_EQ(countSent(kMoreGameEvents), 1);
    EXPECT_TRUE(logged("ZKUtils: applicationDidFinishLaunching: -- APP TARGET Google --"));

    EXPECT_EQ(sessionRefreshes(), 0);
    // The session start is delayed by about 2 s: nothing was sent after the first frame, and 126
    // more frames pass the mark.
    run(2.1);
    EXPECT_EQ(sessionRefreshes(), 1);
    using Table = ConfigDataTemplate<CommonTemplate>;
    // The expected id and store address come from the table, so the test holds whatever the
    // deployment settings contain.
    EXPECT_EQ(lastSent(kMoreGameData)->param, ",1," + Table::Tem("Google:THIS_APP_ID")->value);
    EXPECT_EQ(lastSent(kRatingCheck)->param, ",," + Table::Tem("Google:THIS_APP_STORE_URL")->value + ",0");
}

TEST_F(AppLaunch, AsksForFullColourDepthStencilSurface) {
    AppDelegate delegate;
    delegate.initGLContextAttrs();
    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

TEST_F(AppLaunch, ReturnAfterThirtySecondsOrMoreStartsANewSession) {
    launch();
    run(2.1);
    // Times away are in milliseconds and sit on both sides of the limit: 29999 resumes the old
    // session, exactly 30000 already starts a new one.
    for (auto [away, newSession] : {std::pair{int64_t(29999), false}, {int64_t(30000), true}}) {
        // Without clearing both records, the launch or the previous round would count towards this
        // one.
        sent.clear();
        logLines.clear();
        // The clock is set outright instead of stepping frames: the app leaves at 100 s and
        // returns at 129.999 s or 130 s.
        engine::Clock::useVirtualTime(true, 100.0);
        app->applicationDidEnterBackground();
        EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
        engine::Clock::useVirtualTime(true, 100.0 + double(away) / 1000);
        app->applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
        EXPECT_EQ(logged("applicationWillEnterForeground: session resume less than: 30000"), !newSession)
            << away;
        // 1.9 s is 114 frames and the 0.2 s below adds 12, so the two checks bracket the 2 s
        // delay.
        run(1.9);
        EXPECT_EQ(sessionRefreshes(), 0) << away;  // the resume callback waits 2 s
        run(0.2);
        EXPECT_EQ(sessionRefreshes(), newSession ? 1 : 0) << away;
    }
}

TEST_F(AppLaunch, ForegroundWithoutBackgroundIsANewSession) {
    launch();
    run(2.1);
    sent.clear();
    // Measured from zero, 2 s would look like a short absence; with no recorded departure the
    // return must still count as a new session.
    app->applicationWillEnterForeground();  // the clock reads only about 2 s
    run(2.1);
    EXPECT_EQ(sessionRefreshes(), 1);
}

TEST_F(AppLaunch, HuaweiInTouchStoreSkipsTheSessionCalls) {
    // Has to precede launch(), which already schedules a session start. The new transport writes
    // to the same sent list.
    useStore("Huawei_InTouch");
    launch();
    run(2.1);
    app->applicationWillEnterForeground();
    run(2.1);
    EXPECT_EQ(sessionRefreshes(), 0);
    EXPECT_EQ(countSent(kMoreGameEvents), 1);  // everything else still happens
}

TEST_F(AppLaunch, MoreGamesPanelEventsPlayTheirSounds) {
    launch();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    struct Case {
        const char* data;
        const char* key;  // null: nothing plays
    };
    for (const Case& c : {Case{"nonsense", nullptr}, Case{"", nullptr}, Case{"show", "Common:popup"},
                          Case{"close", "Common:close"}, Case{"selected", "Common:button"}}) {
        // An id of -1 marks a sound that has not played; resetting every record keeps the previous
        // case's sound out of this one.
        for (auto& [key, record] : Common::sound.records()) record.soundId = -1;
        dispatcher->dispatchCustomEvent(ZKUtils::kMoreGameEvent, const_cast<char*>(c.data));
        for (auto& [key, record] : Common::sound.records()) {
            // Checks every record, so a case fails if its own sound stays silent or if another one
            // plays as well.
            bool expected = c.key && key == c.key;
            EXPECT_EQ(record.soundId != -1, expected) << c.data << " " << key;
        }
    }
    dispatcher->dispatchCustomEvent(ZKUtils::kMoreGameEvent, nullptr);  // no data: ignored
}

TEST_F(AppLaunch, DelegateGoneRemovesItsListenerAndTimers) {
    launch();
    // Destroyed before the 2 s session timer is due, so the timer is still pending at this point.
    app.reset();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ZKUtils::kMoreGameEvent,
                                                                               const_cast<char*>("show"));
    // "show" would have played this sound had the listener survived.
    EXPECT_EQ(Common::sound.records()["Common:popup"].soundId, -1);
    run(2.1);
    EXPECT_EQ(sessionRefreshes(), 0);
}

TEST(AppScreenScale, CropsTheSideThatOverflows) {
    struct Case {
        int width, height;
        bool widthCropped;
    };
    // The design size is 768 x 1363 and the view is filled without borders. At width 1000 the
    // scale is 1000/768, about 1.302, so the height overflows and 768/1000 = 0.768 of it shows. At
    // width 600 the scale stays 1 and 600/768 = 0.78125 of the width shows. At 768 nothing is
    // cropped.
    for (const Case& c : {Case{1000, 1363, false}, Case{600, 1363, true}, Case{768, 1363, false}}) {
        test::GLTestEnvironment gl(c.width, c.height);
        if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
        char pattern[] = "/tmp/velorine-scale-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        engine::FileUtils::getInstance()->setWritablePath(pattern);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(VELORINE_ASSETS);
        // Drops the settings object of the previous case, so that the next use starts from the new
        // folder.
        engine::UserDefault::destroyInstance();
        {
            // The inner block ends the delegate's life before the settings and the folder are
            // removed, and while the GL environment still exists.
            AppDelegate app;
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            float expectedWidth = c.widthCropped ? float(c.width) / 768 : 1.f;
            float expectedHeight = c.width > 768 ? 1363.f / (1363.f * c.width / 768) : 1.f;
            EXPECT_NEAR(TO_SCALE_WIDTH, expectedWidth, 1e-4) << c.width;
            EXPECT_NEAR(TO_SCALE_HEIGHT, expectedHeight, 1e-4) << c.width;
            EXPECT_LE(TO_SCALE_WIDTH, 1.f);
            EXPECT_LE(TO_SCALE_HEIGHT, 1.f);
        }
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(pattern);
    }
}

}  // namespace
