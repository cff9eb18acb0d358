// AnimationTest.cpp — the action lists of a version-1 layout: keyframe steps and durations,
// positions relative to the parent's anchor, every easing number, looping, tags, and playing,
// stopping and querying by name.
#include "tests/framework/layout_v1/LayoutV1Fixture.h"

#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <cmath>

using layoutv1::LayoutV1Test;

namespace {

// One image "star" inside a 200 x 100 panel "box" at anchor (0.5, 0.5), with `actions` as the
// "actionlist" elements.
std::string starLayout(const std::string& actions) {
    // "box" leaves out its own anchor and so takes the default (0.5, 0.5): its children's
    // coordinates count from (100, 50), half of 200 x 100. That is why the tests below expect 100
    // more in x and 50 more in y than their keyframes say. `actions` is pasted in as it is, so
    // several animations need commas between them.
    return R"({"widgetTree": {"classname": "Panel", "options": {"anchorPointX": 0, "anchorPointY": 0}, "children": [
        {"classname": "Panel", "options": {"name": "box", "width": 200, "height": 100, "x": 300, "y": 300},
         "children": [{"classname": "ImageView", "options": {"name": "star", "fileNameData": {"path": "pic/red.png"}}},
                      {"classname": "ImageView", "options": {"name": "moon", "fileNameData": {"path": "pic/blue.png"}}}]}]},
        "animation": {"actionlist": [)" +
           actions + "]}}";
}

// Keyframes for "star" as an animation named `name`.
std::string starAnimation(const std::string& name, const std::string& frames, const std::string& extra = "") {
    // With a "unittime" of 0.1 s, frame 10 falls at 1 s and frame 30 at 3 s. `extra` goes in right
    // after that number, so it has to bring its own leading comma. The tests find the running
    // action through tag 77, whatever the animation is called.
    return R"({"name": ")" + name + R"(", "unittime": 0.1)" + extra +
           R"(, "actionnodelist": [{"name": "star", "ActionTag": 77, "actionframelist": [)" + frames + "]}]}";
}

}  // namespace

// The action is stepped by hand instead of through the running scene, so each check falls at an
// exact time. The duration comes from the last frame: 30 * 0.1 = 3 s.
TEST_F(LayoutV1Test, KeyframesBecomeTimedStepsToPositionsFromTheParentAnchor) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("walk", R"(
        {"frameid": 0, "positionx": 0, "positiony": 0},
        {"frameid": 10, "positionx": 40, "positiony": 20, "rotation": 90, "scalex": 2, "scaley": 3, "opacity": 511},
        {"frameid": 30, "positionx": -40, "positiony": 0, "opacity": 0})")));
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("walk"), 3.0f);
    EXPECT_FALSE(layer->isAnimationLoop("walk"));
    engine::Node* star = layer->getSubNode("star");
    ASSERT_TRUE(star);

    // There is no timeline object to hand back for a version-1 animation, so the result is null
    // even though the animation starts.
    EXPECT_EQ(layer->playAnimation("walk", false, true, nullptr, {}), nullptr);
    engine::Action* action = star->getActionByTag(77);
    ASSERT_TRUE(action);
    EXPECT_TRUE(layer->isAnimationPlaying("walk"));
    action->step(0);  // the step into frame 0 takes no time
    // The keyframe's (0, 0) plus the parent's anchor point at (100, 50).
    EXPECT_EQ(star->getPosition(), (engine::Vec2{100, 50}));
    // The step from frame 0 to frame 10 lasts 1 s, so 0.5 s is half of each change: x goes 100 to
    // 140 and stands at 120, y 50 to 70 at 60, rotation 0 to 90 at 45, the scales 1 to 2 at 1.5
    // and 1 to 3 at 2. Members that frame 0 leaves out start from 0 for the rotation and 1 for the
    // scales.
    action->step(0.5f);  // halfway to frame 10, linearly
    EXPECT_NEAR(star->getPositionX(), 120, 1e-3);
    EXPECT_NEAR(star->getPositionY(), 60, 1e-3);
    EXPECT_NEAR(star->getRotation(), 45, 1e-3);
    EXPECT_NEAR(star->getScaleX(), 1.5, 1e-4);
    EXPECT_NEAR(star->getScaleY(), 2, 1e-4);
    action->step(0.5f);
    EXPECT_EQ(star->getOpacity(), 255);  // the low 8 bits of 511
    action->step(1.0f);                  // halfway through the 2 s step to frame 30
    // Between 100 + 40 = 140 at frame 10 and 100 - 40 = 60 at frame 30, the middle is 100.
    EXPECT_NEAR(star->getPositionX(), 100, 1e-3);
    action->step(1.0f);
    EXPECT_NEAR(star->getPositionX(), 60, 1e-3);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_TRUE(action->isDone());
}

// The tracks end at frames 20 and 50, and the longer one gives 50 * 0.1 = 5 s; with no "unittime"
// in the text, 0.1 is the default. The track for "sun" would make it 9 s, so the result also shows
// that a track without a node does not count.
TEST_F(LayoutV1Test, TheLongestTrackIsTheDurationAndTracksOfUnknownNodesAreSkipped) {
    test::LogLines log;
    ZKLayerJson1x* layer = load(starLayout(R"(
        {"name": "both", "actionnodelist": [
          {"name": "star", "ActionTag": 1, "actionframelist": [{"frameid": 20}]},
          {"name": "moon", "ActionTag": 2, "actionframelist": [{"frameid": 10}, {"frameid": 50}]},
          {"name": "sun", "ActionTag": 3, "actionframelist": [{"frameid": 90}]},
          {"name": "moon", "ActionTag": 4, "actionframelist": []}]},
        {"name": "no tracks", "actionnodelist": []},
        {"actionnodelist": [{"name": "star", "actionframelist": [{"frameid": 5}]}]})"));
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("both"), 5.0f);
    // The skipped track is reported by the name of the node that was not found.
    EXPECT_TRUE(log.contains("sun"));
    layer->playAnimation("both", false, false, nullptr, {});
    EXPECT_TRUE(layer->getSubNode("star")->getActionByTag(1));
    EXPECT_TRUE(layer->getSubNode("moon")->getActionByTag(2));
    // A track with an empty frame list makes no action, although its node exists and has another
    // track in the same animation.
    EXPECT_FALSE(layer->getSubNode("moon")->getActionByTag(4));
    // Animations without tracks or without a name are not kept.
    for (const char* name : {static_cast<const char*>("no tracks"), static_cast<const char*>(""),
                             static_cast<const char*>(nullptr)}) {
        // A null name has to be accepted by each of these calls and behave like an unknown one.
        // The message replaces it with "null" because streaming a null C string is undefined.
        EXPECT_EQ(layer->getAnimationDuration(name), 0) << (name ? name : "null");
        EXPECT_FALSE(layer->isAnimationLoop(name));
        EXPECT_EQ(layer->playAnimation(name, true, false, nullptr, {}), nullptr);
        EXPECT_FALSE(layer->isAnimationPlaying(name));
        layer->stopAnimation(name);
    }
}

// One animation is made per number, all in a single layout, and each is sampled against the
// engine's own easing function. The last three rows pin the fallback: 28, -1 and 99 have no curve
// and play linearly.
TEST_F(LayoutV1Test, EveryTweenTypeEasesItsStepWithTheEnginesCurve) {
    using T = engine::TweenType;
    // The file's numbers; the format skips elastic out, elastic in-out and back in.
    // clang-format off
    const std::pair<int, T> table[] = {
        {0, T::kLinear},           {1, T::kSineEaseIn},       {2, T::kSineEaseOut},      {3, T::kSineEaseInOut},
        {4, T::kQuadEaseIn},       {5, T::kQuadEaseOut},      {6, T::kQuadEaseInOut},    {7, T::kCubicEaseIn},
        {8, T::kCubicEaseOut},     {9, T::kCubicEaseInOut},   {10, T::kQuartEaseIn},     {11, T::kQuartEaseOut},
        {12, T::kQuartEaseInOut},  {13, T::kQuintEaseIn},     {14, T::kQuintEaseOut},    {15, T::kQuintEaseInOut},
        {16, T::kExpoEaseIn},      {17, T::kExpoEaseOut},     {18, T::kExpoEaseInOut},   {19, T::kCircEaseIn},
        {20, T::kCircEaseOut},     {21, T::kCircEaseInOut},   {22, T::kElasticEaseIn},   {23, T::kBackEaseOut},
        {24, T::kBackEaseInOut},   {25, T::kBounceEaseIn},    {26, T::kBounceEaseOut},   {27, T::kBounceEaseInOut},
        {28, T::kLinear},          {-1, T::kLinear},          {99, T::kLinear},
    };
    // clang-format on
    std::string animations;
    // Each animation moves "star" from x 0 to x 100 in 1 s and carries its number in both the name
    // and the "tweenType" of the second keyframe, the one the step leads to.
    for (auto [number, type] : table) {
        if (!animations.empty()) animations += ",";
        animations += starAnimation("tween" + std::to_string(number),
                                    R"({"frameid": 0}, {"frameid": 10, "positionx": 100, "tweenType": )" +
                                        std::to_string(number) + "}");
    }
    ZKLayerJson1x* layer = load(starLayout(animations));
    ASSERT_TRUE(layer);
    engine::Node* star = layer->getSubNode("star");
    for (auto [number, type] : table) {
        // Every one of these animations uses tag 77 on the same node. Asking to stop all actions
        // first clears the previous curve's action, so the lookup below can only find the new one.
        layer->playAnimation(("tween" + std::to_string(number)).c_str(), true, false, nullptr, {});
        engine::Action* action = star->getActionByTag(77);
        ASSERT_TRUE(action) << number;
        // One time on each side of the middle, since the in-out curves use a different half of
        // their formula there.
        for (float time : {0.3f, 0.7f}) {
            // Starting over makes `time` count from the beginning; without it the second sample
            // would land at 0.3 + 0.7 = 1 s, where the curves have reached their end. The step
            // into frame 0 takes no time and puts x back to 100, so what the last sample left
            // behind does not matter.
            action->stop();
            action->startWithTarget(star);
            action->step(time);
            // The step lasts 1 s, so the elapsed time is also the progress. Taking off the
            // anchor's 100 leaves the eased part of a 100 point move: linear at 0.3 s gives x =
            // 130, which is 30 here.
            EXPECT_NEAR(star->getPositionX() - 100, 100 * engine::tween::ease(type, time), 1e-3)
                << "tweenType " << number << " at " << time;
        }
    }
}

// The duration of a looping animation is that of one round, not of the endless repetition.
TEST_F(LayoutV1Test, LoopingTracksRepeatForeverAndReplayingStartsOver) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("swing", R"(
        {"frameid": 0, "positionx": 0}, {"frameid": 10, "positionx": 100})",
                                                         R"(, "loop": true)")));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isAnimationLoop("swing"));
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("swing"), 1.0f);
    engine::Node* star = layer->getSubNode("star");
    layer->playAnimation("swing", false, false, nullptr, {});
    gl.step(60 * 3 + 30);  // three and a half rounds
    EXPECT_TRUE(layer->isAnimationPlaying("swing"));
    // After 210 frames, or 3.5 s, the fourth round is half done: 100 + 50 = 150. A frame moves the
    // star by about 1.7, so the tolerance of 5 allows for a few frames either way.
    EXPECT_NEAR(star->getPositionX(), 150, 5);

    layer->playAnimation("swing", false, false, nullptr, {});
    // Six frames are 0.1 s, which gives 100 + 10 = 110. Had the first run gone on, it would be at
    // 0.6 of its round and x would be near 160.
    gl.step(6);
    EXPECT_NEAR(star->getPositionX(), 110, 5) << "a replay starts from the first keyframe";
    layer->stopAnimation("swing");
    EXPECT_FALSE(layer->isAnimationPlaying("swing"));
}

// Runs an action the layout knows nothing about on the same node, and checks that it survives a
// plain play and ends when stopping all is asked for.
TEST_F(LayoutV1Test, PlayingStopsOnlyItsOwnTrackUnlessAskedToStopAll) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("walk", R"({"frameid": 10, "positionx": 50})")));
    ASSERT_TRUE(layer);
    engine::Node* star = layer->getSubNode("star");
    for (bool stopAll : {false, true}) {
        // Clears what the previous round left, so that neither tag 5 nor tag 77 can be found from
        // an earlier pass.
        star->stopAllActions();
        // Five seconds long and never stepped here, so it can only disappear by being stopped.
        engine::Action* other = engine::RotateBy::create(5, 90);
        other->setTag(5);
        star->runAction(other);
        layer->playAnimation("walk", stopAll, false, nullptr, {});
        EXPECT_EQ(star->getActionByTag(5) != nullptr, !stopAll) << "stopAll " << stopAll;
        EXPECT_TRUE(star->getActionByTag(77));
    }
}

// The two animations drive different nodes under different tags, so each name's playing state
// rests on its own action.
TEST_F(LayoutV1Test, AllAnimationsPlayAndStopTogether) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("a", R"({"frameid": 10})") + "," + R"(
        {"name": "b", "actionnodelist": [{"name": "moon", "ActionTag": 8, "actionframelist": [{"frameid": 10}]}]})"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->playAllAnimation(false, false, nullptr, {}), nullptr);
    EXPECT_TRUE(layer->isAnimationPlaying("a"));
    EXPECT_TRUE(layer->isAnimationPlaying("b"));
    layer->stopAllAnimation();
    EXPECT_FALSE(layer->isAnimationPlaying("a"));
    EXPECT_FALSE(layer->isAnimationPlaying("b"));
    // A version-1 layer has no timeline, not even after its animations have played.
    EXPECT_EQ(layer->getActionTimeline(), nullptr);
}

// The animation outlives its node's place in the tree: playing, querying and stopping must still
// work once "star" is no longer a child of anything.
TEST_F(LayoutV1Test, AnAnimatedNodeTakenOutOfTheTreeStillPlaysSafely) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("walk", R"({"frameid": 10, "positionx": 50})")));
    ASSERT_TRUE(layer);
    layer->removeSubNode("star", true);
    // Drops references still waiting in the pool, so that the node cannot be alive merely because
    // the pool has not been emptied yet.
    engine::AutoreleasePool::current().clear();
    layer->playAnimation("walk", true, false, nullptr, {});
    EXPECT_TRUE(layer->isAnimationPlaying("walk"));
    layer->stopAllAnimation();
    EXPECT_FALSE(layer->isAnimationPlaying("walk"));
}

// A second read into the same layer must leave nothing of the first: neither children, nor index
// entries, nor animations.
TEST_F(LayoutV1Test, ReadingAnotherFileReplacesTheTreeTheIndexAndTheAnimations) {
    ZKLayerJson1x* layer = load(starLayout(starAnimation("walk", R"({"frameid": 10, "positionx": 50})")));
    ASSERT_TRUE(layer);
    // Written straight to the folder, because load() would create a new layer instead of reading
    // into this one.
    folder.write("other.json", R"({"widgetTree": {"classname": "Panel", "children": [
        {"classname": "Label", "options": {"name": "only"}}]}})");
    ASSERT_TRUE(layer->initFromJsonFile("other.json"));
    EXPECT_EQ(layer->getJsonFileName(), "other.json");
    // "box", "star" and "moon" are gone from the index; only the new label counts.
    EXPECT_EQ(layer->getSubNodeCount(), 1);
    EXPECT_TRUE(layer->getSubLabel("only"));
    // One child, so the old tree was removed and not merely covered by the new one.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getAnimationDuration("walk"), 0);
    // Playing everything must not bring back "walk" from the first file.
    layer->playAllAnimation(true, false, nullptr, {});
    EXPECT_FALSE(layer->isAnimationPlaying("walk"));
}
