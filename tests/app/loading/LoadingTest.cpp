// LoadingTest.cpp — scene switches on the real preloader and its events, under the engine clock:
// how each switch is presented, when the next scene is built and shown, and the back key's
// silence for the whole switch. The scenes are small test scenes registered here.
#include "app/Loading.h"
#include "app/PLoader.h"
#include "app/SelectedPrincess.h"
#include "components/QZToolbar.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/platform/Clock.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "tests/components/ComponentFixture.h"

#include <chrono>
#include <functional>
#include <map>

namespace {

constexpr int64_t kFrameMs = 17;

// What the test scenes saw: when each number was built, and the node it got.
std::map<GameNumber, int64_t> g_builtAt;
std::map<GameNumber, engine::Node*> g_builtNode;

engine::Node* buildTestScene(GameNumber number) {
    g_builtAt[number] = ZKUtils::millisecond();
    g_builtNode[number] = engine::Node::create();
    return g_builtNode[number];
}

// A real preload of a real layout; `clockSeconds` of engine time pass while it runs.
void preloadTaking(double clockSeconds) {
    ZKLayerJsonPreload::getInstance()->asyncPreload("game/json/loading04.json", nullptr,
                                                    [clockSeconds](const std::string&, void*) {
                                                        engine::Clock::advance(clockSeconds);
                                                    });
}

constexpr GameNumber kSelection = 2, kDressing = 3, kPlain = 5, kNothingQueued = 6, kQuickPreload = 7,
                     kSlowPreload = 8;
// Stand-ins for the game's own scenes 2 and 3 while the library registers none; where it does, its
// registration stays and the switch is watched through the scenes it brings in.
PLoader selection(kSelection, [](void*) { return buildTestScene(kSelection); });
PLoader dressing(kDressing, [](void*) { return buildTestScene(kDressing); });
PLoader plain(kPlain, [](void*) { return buildTestScene(kPlain); });
PLoader nothingQueued(kNothingQueued, [](void*) { return buildTestScene(kNothingQueued); }, [] {});
PLoader quickPreload(kQuickPreload, [](void*) { return buildTestScene(kQuickPreload); }, [] { preloadTaking(0); });
PLoader slowPreload(kSlowPreload, [](void*) { return buildTestScene(kSlowPreload); }, [] { preloadTaking(3); });

class SceneSwitch : public componenttest::ComponentTest {
protected:
    void SetUp() override {
        componenttest::ComponentTest::SetUp();
        g_isNoneLoading = false;
        g_builtAt.clear();
        g_builtNode.clear();
    }
    void TearDown() override {
        g_isNoneLoading = false;
        componenttest::ComponentTest::TearDown();
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    static Loading* loadingLayerOf(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* loading = dynamic_cast<Loading*>(child)) return loading;
        return nullptr;
    }
    // The fade that shows `node`, when it is what runs now.
    bool fadingTo(engine::Node* node) const {
        auto* fade = dynamic_cast<engine::TransitionFade*>(running());
        return node && fade && fade->getInScene() && node->getParent() == fade->getInScene();
    }

    // Steps frames until `done`; the engine time then, or -1 after `maxSeconds`. The switch state is
    // checked on every frame on the way. With `waitForLoads` each frame waits for the preloader's
    // workers, as the headless host's do, when they read real scene files.
    int64_t stepUntil(const std::function<bool()>& done, double maxSeconds, bool switching, bool waitForLoads = false) {
        for (int frame = 0; frame < int(maxSeconds * 60); ++frame) {
            if (done()) return ZKUtils::millisecond();
            EXPECT_EQ(Loading::isLoading(), switching) << "frame " << frame;
            EXPECT_EQ(QZToolbar::isBackKeyEnabled(), !switching) << "frame " << frame;
            if (waitForLoads) test::waitForLoadingThreads();
            gl.advance();
        }
        return done() ? ZKUtils::millisecond() : -1;
    }
    // The scene a fade is bringing in other than the loading scene, or null.
    engine::Scene* nextSceneFadingIn() const {
        auto* fade = dynamic_cast<engine::TransitionFade*>(running());
        engine::Scene* next = fade ? fade->getInScene() : nullptr;
        return next && !loadingLayerOf(next) ? next : nullptr;
    }
    // Runs the rest of a switch through the loading scene: live again once the fade to the next
    // scene starts, which then runs.
    void finishSwitch() {
        engine::Scene* next = nullptr;
        ASSERT_GE(stepUntil([&] { return (next = nextSceneFadingIn()) != nullptr; }, 60, true, true), 0);
        ASSERT_GE(stepUntil([&] { return running() == next; }, 1, false), 0);
    }
    // Engine time at which the loading scene itself runs (its fade in is over).
    int64_t untilLoadingSceneRuns() {
        return stepUntil([this] { return loadingLayerOf(running()) != nullptr; }, 3, true);
    }
};

TEST_F(SceneSwitch, OnlyTheWelcomeToSelectionSwitchFadesDirectly) {
    struct Case {
        GameNumber number;
        bool noneLoading;
        int loadingType;
    };
    for (Case c : {Case{kSelection, true, Loading::kLoadingTypeDirect}, Case{kSelection, false, Loading::kLoadingTypeScene},
                   Case{kDressing, true, Loading::kLoadingTypeScene}}) {
        g_isNoneLoading = c.noneLoading;
        Loading::gotoScene(c.number);
        EXPECT_EQ(Loading::getLoadingType(), c.loadingType) << c.number << c.noneLoading;
        if (c.loadingType == Loading::kLoadingTypeDirect) {
            // Built before the fade starts, nothing in between, live again at once.
            EXPECT_FALSE(Loading::isLoading());
            EXPECT_TRUE(QZToolbar::isBackKeyEnabled());
            gl.advance();
            auto* fade = dynamic_cast<engine::TransitionFade*>(running());
            ASSERT_NE(fade, nullptr);
            EXPECT_FLOAT_EQ(fade->getDuration(), Loading::kDirectFadeTime);
            engine::Scene* next = nextSceneFadingIn();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getChildrenCount(), 1u);
            EXPECT_GE(stepUntil([&] { return running() == next; }, 2.5, false), 0);
        } else {
            gl.advance();
            EXPECT_EQ(nextSceneFadingIn(), nullptr) << "the loading scene comes first";
            ASSERT_GE(untilLoadingSceneRuns(), 0);
            finishSwitch();
        }
    }
}

TEST_F(SceneSwitch, NextSceneIsShownNoEarlierThanTheMinimumAndAtOnceAfterASlowPreload) {
    struct Case {
        GameNumber number;
        int64_t builtAfter[2];  // ms after the loading scene began: earliest, latest
        int64_t shownAfter[2];
    };
    for (Case c : {Case{kPlain, {100, 100 + 2 * kFrameMs}, {1500, 1500 + 2 * kFrameMs}},
                   Case{kNothingQueued, {100, 100 + 2 * kFrameMs}, {1500, 1500 + 2 * kFrameMs}},
                   Case{kQuickPreload, {100, 1000}, {1500, 1500 + 2 * kFrameMs}},
                   Case{kSlowPreload, {3100, 3100 + 30 * kFrameMs}, {3100, 3100 + 32 * kFrameMs}}}) {
        Loading::gotoScene(c.number);
        const int64_t began = untilLoadingSceneRuns();
        ASSERT_GE(began, 0) << c.number;
        // Real time between frames: the preload decodes its pictures in real time on the workers.
        const int64_t shown = stepUntil(
            [&] { return g_builtNode.count(c.number) && fadingTo(g_builtNode[c.number]); }, 6, true, 10);
        ASSERT_GE(shown, 0) << c.number;
        const int64_t built = g_builtAt[c.number];
        EXPECT_GE(built - began, c.builtAfter[0] - kFrameMs) << c.number;
        EXPECT_LE(built - began, c.builtAfter[1]) << c.number;
        EXPECT_GE(shown - began, c.shownAfter[0] - kFrameMs) << c.number;
        EXPECT_LE(shown - began, c.shownAfter[1]) << c.number;
        if (c.number == kSlowPreload) {
            EXPECT_LE(shown - built, 2 * kFrameMs) << "no wait after a slow preload";
        }
        EXPECT_EQ(ZKLayerJsonPreload::getInstance()->getTaskCount(), 0) << c.number;
        stepUntil([&] { return running() == g_builtNode[c.number]->getParent(); }, 1, false);
    }
}

TEST_F(SceneSwitch, BackKeyDoesNothingWhileASwitchRuns) {
    int backKeys = 0;
    auto addBackKey = [&](engine::Scene* scene) {
        QZToolbar* backKey = QZToolbar::createBackKey([&] { ++backKeys; });
        ASSERT_NE(backKey, nullptr);
        scene->addChild(backKey);
    };
    addBackKey(scene);
    Loading::gotoScene(kPlain);
    back();
    ASSERT_GE(untilLoadingSceneRuns(), 0);
    addBackKey(running());
    for (int press = 0; press < 3; ++press) {
        wait(0.4);
        back();
    }
    EXPECT_EQ(backKeys, 0);
    finishSwitch();
    addBackKey(running());
    wait(1);
    back();
    EXPECT_EQ(backKeys, 1) << "the back key works again once the next scene runs";
}

TEST_F(SceneSwitch, DressingSceneLoadsOnThePrincessesOwnLoadingScreen) {
    const int previous = g_selectPrincess;
    g_selectPrincess = 2;
    Loading::gotoScene(kDressing);
    ASSERT_GE(untilLoadingSceneRuns(), 0);
    Loading* loading = loadingLayerOf(running());
    ZKLayerJson* layout = nullptr;
    for (engine::Node* child : loading->getChildren())
        if (auto* json = dynamic_cast<ZKLayerJson*>(child)) layout = json;
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getJsonFileName(), "game/json/loading02.json");
    const engine::Rect placed = layout->getBoundingBox();
    EXPECT_FLOAT_EQ(placed.getMidX(), engine::Director::getInstance()->getWinSize().width / 2) << "centred";
    EXPECT_FLOAT_EQ(placed.getMinY(), 0) << "standing on the bottom edge";
    engine::Node* floating = layout->getSubNode("loading02_bg003");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->getNumberOfRunningActions(), 1u);
    finishSwitch();
    g_selectPrincess = previous;
}

}  // namespace
