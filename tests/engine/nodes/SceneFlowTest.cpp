// The director's scene switching, the fade transition's notifications and the frame loop.
#include "tests/support/GLTestEnvironment.h"

#include "engine/actions/MoveActions.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/platform/Clock.h"

#include <string>
#include <vector>

using engine::Director;
using engine::Scene;

namespace {

// Drives the director frame by frame through gl.step and checks what has changed after each step.
// RecordingScene writes its lifecycle calls to the fixture's log, so the order in which an old and
// a new scene are told about a switch can be compared as a list. Frames advance a controlled clock
// by 1/60 s, which is why durations in seconds translate into exact numbers of steps.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* scene = engine::createAutoreleased<RecordingScene>();
        // Needed before the scene runs, since the overrides write through the pointer unchecked.
        scene->_log = log;
        scene->setName(name);
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        _log->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(getName() + ":entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        _log->push_back(getName() + ":leaving");
    }
    void onExit() override {
        Scene::onExit();
        _log->push_back(getName() + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        _log->push_back(getName() + ":cleanup");
    }

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace

// The log outlives the scenes that write to it: the director lets go of them in TearDown.
class SceneFlow : public test::GLTest {
protected:
    void TearDown() override { Director::getInstance()->reset(); }
    std::vector<std::string> log;
};

TEST_F(SceneFlow, ReplaceSceneSwitchesAtTheNextFrame) {
    Director* director = Director::getInstance();
    RecordingScene* first = RecordingScene::create(&log, "first");
    director->runWithScene(first);
    // runWithScene only queues the scene; it becomes the running one during the next frame.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    gl.step();
    EXPECT_EQ(director->getRunningScene(), first);

    RecordingScene* second = RecordingScene::create(&log, "second");
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    // Discards the entries from first's own entry, leaving only the switch in the log.
    log.clear();
    gl.step();
    EXPECT_EQ(director->getRunningScene(), second);
    // The old scene is finished completely, cleanup included, before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"first:leaving", "first:exit", "first:cleanup", "second:enter",
                                             "second:entered"}));
}

TEST_F(SceneFlow, FadeTellsTheOutgoingSceneAtTheStartAndTheIncomingOneAtTheEnd) {
    Director* director = Director::getInstance();
    RecordingScene* outgoing = RecordingScene::create(&log, "out");
    // Both scenes are kept by the test across the switch, in which the director gives up the
    // outgoing one; the releases at the end match these retains.
    outgoing->retain();
    gl.runScene(outgoing);
    RecordingScene* incoming = RecordingScene::create(&log, "in");
    incoming->retain();
    log.clear();

    // A one second fade is 60 frames long, and the step counts below are chosen around that.
    director->replaceScene(engine::TransitionFade::create(1.0f, incoming, engine::Color3B::white()));
    gl.step();
    // The incoming scene has entered but not finished entering: that notice waits until the fade
    // is over.
    EXPECT_EQ(log, (std::vector<std::string>{"out:leaving", "in:enter"}));
    // Events are off for the whole fade, so input cannot reach either scene half-way through.
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());

    gl.step(29);  // half-way: the curtain is closed
    EXPECT_TRUE(test::colorNear(gl.readPixel({384, 680}), engine::Color4B(255, 255, 255, 255), 12));
    // Still the same two entries, so reaching the middle of the fade notifies nobody.
    EXPECT_EQ(log.size(), 2u);

    // That makes 1 + 29 + 32 = 62 frames, two beyond the 60 of the fade, which leaves room for the
    // final switch.
    gl.step(32);  // the fade is over and the incoming scene has taken over
    EXPECT_EQ(director->getRunningScene(), incoming);
    // out exits before in is told it has fully entered, and out's cleanup comes last of all.
    EXPECT_EQ(log,
              (std::vector<std::string>{"out:leaving", "in:enter", "out:exit", "in:entered", "out:cleanup"}));
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(incoming->isVisible());
    // The curtain is gone and the incoming scene draws nothing, so the pixel is black.
    EXPECT_TRUE(test::colorNear(gl.readPixel({384, 680}), engine::Color4B(0, 0, 0, 255)));
    incoming->release();
    outgoing->release();
}

TEST_F(SceneFlow, ATransitionNeedsAnIncomingSceneOtherThanTheRunningOne) {
    EXPECT_EQ(engine::TransitionFade::create(1, nullptr), nullptr);
    Scene* running = gl.runScene();
    EXPECT_EQ(engine::TransitionFade::create(1, running), nullptr);
}

TEST_F(SceneFlow, NodesUpdateOnlyWhileRunningAndTheLoopStopsWhenAsked) {
    Director* director = Director::getInstance();
    Scene* scene = gl.runScene();
    int ticks = 0;
    engine::RefPtr<engine::Node> node(engine::Node::create());  // outlives the frames' pool drains
    // An interval of 0 means once per frame, so ticks counts the frames in which the node was
    // updated.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    gl.step(2);
    EXPECT_EQ(ticks, 0);  // not in the running tree: paused

    scene->addChild(node.get());
    gl.step(2);
    EXPECT_EQ(ticks, 2);

    // While stopped, steps must leave the tick count, the frame count and the clock alone; the
    // values are saved first to compare against.
    director->stopAnimation();
    uint64_t frames = director->getTotalFrames();
    double time = engine::Clock::now();
    gl.step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_EQ(engine::Clock::now(), time);

    director->startAnimation();
    gl.step();
    EXPECT_EQ(ticks, 3);
    // The first frame after restarting lasts a normal 1/60 s; the three stopped steps are not made
    // up for.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60);
    EXPECT_NEAR(engine::Clock::now() - time, 1.0 / 60, 1e-9);

    node->removeFromParent();
    gl.step();
    EXPECT_EQ(ticks, 3);  // removed with cleanup: unscheduled
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SceneFlow, ActionsWaitForTheNodeToEnterAndPauseWhileItIsOut) {
    Scene* scene = gl.runScene();
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // 60 units in one second is one unit per frame, so the distances below equal the frames run
    // inside the scene.
    node->runAction(engine::MoveBy::create(1, {60, 0}));
    gl.step(10);
    EXPECT_EQ(node->getPositionX(), 0);

    scene->addChild(node.get());
    gl.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->removeFromParentAndCleanup(false);  // kept: paused, not stopped
    gl.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node.get());
    // Only 30 frames of the move are left, so the ten extra show that it stops at 60 and does not
    // overshoot.
    gl.step(40);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(SceneFlow, PurgeRunsEveryHookAndEndStopsTheView) {
    Director* director = Director::getInstance();
    int purges = 0;
    // Hooks add up: the second does not replace the first, so one purge counts two.
    director->addPurgeHook([&] { ++purges; });
    director->addPurgeHook([&] { ++purges; });
    director->purgeCachedData();
    EXPECT_EQ(purges, 2);

    gl.runScene(RecordingScene::create(&log, "scene"));
    // Keeps the view readable after the director has dropped its own reference to it.
    engine::RefPtr<engine::HeadlessGLView> view(gl.view());
    director->end();
    // The effects of end() are checked after one more frame, in which the shutdown is carried out.
    gl.step();
    EXPECT_TRUE(view->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(log.back(), "scene:cleanup");
}
