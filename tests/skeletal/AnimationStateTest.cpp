// Animation state: events at their times, completion, queued entries with delays, listeners
// that start animations, reverse play, cross-fades, track layering and clearing.
#include "skeletal/AnimationState.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// Drives one arm bone with short animations, then compares its rotation and a text log of
// notifications after measured steps. The arm has no setup rotation, so keyed angles read back
// unchanged: swing turns 90 degrees per second, while close, open, idle and tilt hold 40, -40, 10
// and 30, so a reading tells which of them posed the arm and in what mix.
const char* const kActor = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "events": {"hit": {"int": 1, "float": 2.5, "string": "pow"}},
  "animations": {
    "swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
              "events": [{"time": 0.25, "name": "hit"}, {"time": 0.75, "name": "hit", "int": 5, "float": 1, "string": "bam"}]},
    "lift": {"bones": {"arm": {"translate": [{"time": 0, "y": 0}, {"time": 1, "y": 10}]}}},
    "close": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 40}, {"time": 0.5, "angle": 40}]}}},
    "open": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -40}, {"time": 0.5, "angle": -40}]}}},
    "react": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": 30}]}}},
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 10}, {"time": 0.5, "angle": 10}]}}},
    "tilt": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 30}, {"time": 0.5, "angle": 30}]}}},
    "still": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 50}]}}}
  }})";

const char* name(EventType type) {
    switch (type) {
        case EventType::Start:
            return "start";
        case EventType::Interrupt:
            return "interrupt";
        case EventType::End:
            return "end";
        case EventType::Complete:
            return "complete";
        case EventType::Dispose:
            return "dispose";
        case EventType::Event:
            return "event";
    }
    return "?";
}

// Tests act on state, move time with step(), and compare what take() returns with the
// notifications they expect. take() empties the log, so a check sees just what happened since the
// previous one.
class Actor : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = loadSkeleton(kActor);
        // A fatal failure here leaves SetUp before the null data is dereferenced, and gtest then
        // skips the test body.
        ASSERT_TRUE(loaded.data) << loaded.error;
        skeleton = std::make_unique<Skeleton>(*loaded.data);
        stateData = std::make_unique<AnimationStateData>(*loaded.data);
        state = std::make_unique<AnimationState>(*stateData);
        state->setListener([this](TrackEntry* entry, EventType type, const Event* event) {
            std::string line = std::string(name(type)) + " " + entry->getAnimation()->getName();
            if (event) line += " " + std::to_string(event->intValue) + " " + event->stringValue;
            log.push_back(line);
            // Called after the line is stored, so whatever the hook sets off is logged behind its
            // cause: "complete react" comes before "interrupt react".
            if (onNotification) onNotification(entry, type);
        });
    }
    // One frame as the drawing node runs it.
    void step(float delta) {
        // The order matters: update moves the time, apply poses the bones for that time, and world
        // transforms are computed from the finished local pose.
        state->update(delta);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    float rotation() const { return skeleton->findBone("arm")->rotation; }
    const char* current(int track = 0) const {
        TrackEntry* entry = state->getCurrent(track);
        return entry ? entry->getAnimation()->getName().c_str() : "(none)";
    }

    skeletal::testing::Loaded loaded;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationStateData> stateData;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
    std::function<void(TrackEntry*, EventType)> onNotification;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Actor, EventsFireAtTheirTimesWithTheirValuesThenComplete) {
    state->setAnimation(0, "swing", false);
    EXPECT_EQ(take(), Strings{"start swing"});
    step(0.2f);
    EXPECT_EQ(take(), Strings{});
    step(0.1f);
    EXPECT_EQ(take(), Strings{"event swing 1 pow"}) << "unkeyed values are the event's own";
    EXPECT_NEAR(rotation(), 27, 1e-3f);
    step(0.5f);
    EXPECT_EQ(take(), Strings{"event swing 5 bam"});
    step(0.3f);
    EXPECT_EQ(take(), Strings{"complete swing"});
    step(1);
    EXPECT_EQ(take(), Strings{}) << "a finished entry completes once and holds its last pose";
    EXPECT_NEAR(rotation(), 90, 1e-3f);
}

TEST_F(Actor, LoopingFiresEventsEveryLoopAndCompletesBetweenThem) {
    state->setAnimation(0, "swing", true);
    take();
    step(0.8f);
    EXPECT_EQ(take(), (Strings{"event swing 1 pow", "event swing 5 bam"}));
    step(0.5f);  // crosses the loop end at 1.0 and reaches 0.3
    EXPECT_EQ(take(), (Strings{"complete swing", "event swing 1 pow"}));
    // Time goes from 1.3 to 11.35, so from 0.3 in one loop to 0.35 in another. Fired are the
    // events left in the old loop (0.75), then the completion, then those already passed in the
    // new loop (0.25); the loops skipped in between fire nothing.
    step(10.05f);  // a long frame: one completion, not ten
    EXPECT_EQ(take(), (Strings{"event swing 5 bam", "complete swing", "event swing 1 pow"}));
    EXPECT_NEAR(state->getCurrent(0)->getAnimationTime(), 0.35f, 1e-3f);
}

TEST_F(Actor, QueuedEntryStartsAfterItsDelayOnThePreviousEntrysTime) {
    // What the show decoration does: close once, open one second after close started.
    state->setAnimation(0, "close", false);
    // The delay counts from the start of close, not from its end. close is 0.5 long, so it
    // completes at 0.5 and holds its pose until 1.0.
    TrackEntry* open = state->addAnimation(0, "open", false, 1.0f);
    ASSERT_TRUE(open);
    EXPECT_EQ(state->getCurrent(0)->getNext(), open);
    step(0.6f);
    EXPECT_STREQ(current(), "close");
    EXPECT_EQ(take(), (Strings{"start close", "complete close"}));
    step(0.3f);
    EXPECT_STREQ(current(), "close");
    EXPECT_NEAR(rotation(), 40, 1e-3f);
    step(0.15f);
    EXPECT_STREQ(current(), "open");
    EXPECT_NEAR(open->getTrackTime(), 0.05f, 1e-4f);
    EXPECT_NEAR(rotation(), -40, 1e-3f) << "no mix by default";
    EXPECT_EQ(take(), (Strings{"interrupt close", "start open"}));
    // The replaced entry is interrupted at the switch but ended and disposed one frame later, even
    // without a mix.
    step(0.01f);
    EXPECT_EQ(take(), (Strings{"end close", "dispose close"}));
}

TEST_F(Actor, QueuedEntryWithoutDelayStartsAtTheEndLessTheMix) {
    stateData->setMix("close", "open", 0.2f);
    state->setAnimation(0, "close", false);
    // A delay of 0 asks for a computed one: the length of close less the mix, 0.5 - 0.2 = 0.3.
    state->addAnimation(0, "open", false, 0);
    step(0.25f);
    EXPECT_STREQ(current(), "close");
    step(0.1f);
    EXPECT_STREQ(current(), "open") << "0.5 long, 0.2 of mix: starts at 0.3";
    TrackEntry* open = state->getCurrent(0);
    EXPECT_EQ(open->getMixDuration(), 0.2f);
    EXPECT_NEAR(open->getTrackTime(), 0.05f, 1e-4f);

    // Queued behind a looping entry: at the end of the loop in progress.
    state->setAnimation(0, "swing", true);
    step(1.4f);
    // At 1.4 swing is in its second loop, which ends at 2.0. No mix is set from swing to tilt, so
    // nothing is taken off.
    TrackEntry* next = state->addAnimation(0, "tilt", false, 0);
    EXPECT_NEAR(next->getDelay(), 2, 1e-4f);
}

TEST_F(Actor, CompletionListenerMayStartTheNextAnimation) {
    // The princess: whatever completes on track 0, idle starts again, looping.
    onNotification = [this](TrackEntry* entry, EventType type) {
        if (type == EventType::Complete && entry->getTrackIndex() == 0) state->setAnimation(0, "idle", true);
    };
    state->setAnimation(0, "react", false);
    step(0.3f);
    EXPECT_NEAR(rotation(), 22.5f, 1e-3f);
    // Time 0.5 passes the end at 0.4. The completion makes idle current within this same step,
    // while react is kept until a later frame ends it.
    step(0.2f);
    EXPECT_STREQ(current(), "idle");
    EXPECT_EQ(take(), (Strings{"start react", "complete react", "interrupt react", "start idle"}));
    step(0.1f);
    EXPECT_NEAR(rotation(), 10, 1e-3f);
    step(0.1f);
    EXPECT_EQ(take(), (Strings{"end react", "dispose react"}));
    // A looping idle completing restarts itself: the state stays sound across many loops.
    for (int i = 0; i < 12; ++i) step(0.1f);
    EXPECT_STREQ(current(), "idle");
    EXPECT_NEAR(rotation(), 10, 1e-3f);
}

// With its one key at time 0 the animation has no duration, so both frames reach the loop end
// again: two steps, two completions.
TEST_F(Actor, ZeroLengthLoopCompletesEveryFrame) {
    state->setAnimation(0, "still", true);
    step(0.1f);
    step(0.1f);
    EXPECT_EQ(take(), (Strings{"start still", "complete still", "complete still"}));
    EXPECT_NEAR(rotation(), 50, 1e-3f);
}

TEST_F(Actor, NegativeTimeScaleRunsBackwardsFiringEventsInReverse) {
    // Reverse play: stand at the end, then run the time backwards.
    state->setAnimation(0, "swing", false);
    // Stops just short of the end at 1.0, so swing has not completed going forwards and the later
    // completion comes from reaching the start.
    step(0.99f);
    take();
    state->setTimeScale(-1);
    step(0.5f);
    EXPECT_NEAR(state->getCurrent(0)->getAnimationTime(), 0.49f, 1e-4f);
    EXPECT_NEAR(rotation(), 0.49f * 90, 1e-3f);
    EXPECT_EQ(take(), Strings{"event swing 5 bam"});
    // 0.49 - 0.6 lies below 0: the key at 0.25 fires first, then the completion, and the pose
    // stops at the first key.
    step(0.6f);
    EXPECT_EQ(take(), (Strings{"event swing 1 pow", "complete swing"})) << "reaching the start completes";
    EXPECT_NEAR(rotation(), 0, 1e-3f);
    step(0.5f);
    EXPECT_EQ(take(), Strings{});

    // Per-entry time scales multiply with the state's.
    state->setTimeScale(1);
    TrackEntry* entry = state->setAnimation(0, "swing", false);
    entry->setTimeScale(0.5f);
    step(0.5f);
    EXPECT_NEAR(entry->getTrackTime(), 0.25f, 1e-5f);
}

TEST_F(Actor, CrossFadeBlendsSharedAndSeparateProperties) {
    // Mixes belong to an ordered pair: idle to tilt is set here, tilt to idle is not and so
    // switches without a fade.
    stateData->setMix("idle", "tilt", 1);
    stateData->setMix("idle", "lift", 1);
    state->setAnimation(0, "idle", true);
    step(0.1f);
    state->setAnimation(0, "tilt", true);
    step(0.5f);
    EXPECT_NEAR(rotation(), 20, 1e-3f) << "half of 10 and half of 30";
    step(0.6f);
    EXPECT_NEAR(rotation(), 30, 1e-3f);

    state->setAnimation(0, "idle", true);
    step(2);  // no mix from tilt: idle at once
    state->setAnimation(0, "lift", false);
    // Half the mix: the rotation fades from 10 towards the setup 0 and reads 5. lift keys y as 5
    // at time 0.5, and half weight makes that 2.5.
    step(0.5f);
    EXPECT_NEAR(rotation(), 5, 1e-3f) << "keyed only by the entry fading out: heads for setup";
    EXPECT_NEAR(skeleton->findBone("arm")->y, 2.5f, 1e-3f) << "keyed only by the new entry: fades in";
    step(0.6f);
    EXPECT_NEAR(rotation(), 0, 1e-3f);
    take();
    step(0.01f);
    EXPECT_EQ(take(), (Strings{"end idle", "dispose idle"})) << "the faded-out entry ends after its mix";
}

TEST_F(Actor, HigherTracksOverrideLowerOnes) {
    state->setAnimation(0, "idle", true);
    state->setAnimation(1, "tilt", true);
    step(0.1f);
    EXPECT_NEAR(rotation(), 30, 1e-3f);
    state->clearTrack(1);
    step(0.1f);
    EXPECT_NEAR(rotation(), 10, 1e-3f);
}

TEST_F(Actor, EmptyAnimationFadesToTheSetupPoseAndClearsTheTrack) {
    state->setAnimation(0, "idle", true);
    step(0.1f);
    // The empty animation keys nothing, so over 0.5 seconds idle fades towards the setup rotation
    // 0: half the mix leaves 5.
    state->setEmptyAnimation(0, 0.5f);
    step(0.25f);
    EXPECT_NEAR(rotation(), 5, 1e-3f);
    step(0.3f);
    EXPECT_NEAR(rotation(), 0, 1e-3f);
    for (int i = 0; i < 3; ++i) step(0.1f);
    EXPECT_STREQ(current(), "(none)");
}

TEST_F(Actor, ReplacingOrClearingEndsAndDisposesInOrder) {
    // Set twice before any frame: the first never showed, so it is replaced, not faded from.
    state->setAnimation(0, "idle", true);
    // idle has not been applied yet, so there is no pose to fade from: it is ended and disposed at
    // once, before tilt starts.
    TrackEntry* tilt = state->setAnimation(0, "tilt", true);
    EXPECT_EQ(tilt->getMixingFrom(), nullptr);
    EXPECT_EQ(take(), (Strings{"start idle", "interrupt idle", "end idle", "dispose idle", "start tilt"}));

    // Queued entries that never start are only disposed.
    state->addAnimation(0, "lift", false, 5);
    state->addAnimation(0, "react", false, 5);
    // This frame applies tilt, so unlike idle above it is kept as the entry to mix from when swing
    // replaces it. Its end is logged once the tracks are cleared.
    step(0.1f);
    state->setAnimation(0, "swing", false);
    EXPECT_EQ(take(), (Strings{"dispose lift", "dispose react", "interrupt tilt", "start swing"}));

    // The entry's own listener hears before the state's.
    std::vector<std::string> order;
    state->getCurrent(0)->setListener([&](TrackEntry*, EventType type, const Event*) {
        order.push_back(std::string("entry ") + name(type));
    });
    // Filters by swing because clearing the track also ends tilt, which would add lines of its own
    // to the order.
    onNotification = [&](TrackEntry* entry, EventType type) {
        if (entry->getAnimation()->getName() == "swing") order.push_back(std::string("state ") + name(type));
    };
    state->clearTracks();
    EXPECT_STREQ(current(), "(none)");
    EXPECT_EQ(order, (Strings{"entry end", "state end", "entry dispose", "state dispose"}));
    EXPECT_EQ(take(), (Strings{"end swing", "dispose swing", "end tilt", "dispose tilt"}));
}

TEST_F(Actor, DelayOnAnEmptyTrackWaitsBeforeStarting) {
    // There is no previous entry to measure against, so the delay of 0.5 runs on frame time. After
    // 0.4 the entry still stands at 0; after 0.6 it has 0.1, the part beyond the delay.
    TrackEntry* entry = state->addAnimation(0, "swing", false, 0.5f);
    step(0.4f);
    EXPECT_EQ(entry->getTrackTime(), 0);
    EXPECT_NEAR(rotation(), 0, 1e-4f);
    step(0.2f);
    EXPECT_NEAR(entry->getTrackTime(), 0.1f, 1e-4f);
}

TEST_F(Actor, UnknownNamesAndTracksChangeNothing) {
    // Silences log output from the refusals below. EXPECT rather than ASSERT lets the test run on
    // to the last line, which turns it back on.
    engine::setLogToStderr(false);
    EXPECT_EQ(state->setAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "dance", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, loaded.data->findAnimation("idle"), true), nullptr);
    EXPECT_FALSE(stateData->setMix("idle", "dance", 1));
    EXPECT_EQ(state->getCurrent(7), nullptr);
    state->clearTrack(7);
    EXPECT_FALSE(state->apply(*skeleton));
    EXPECT_EQ(take(), Strings{});
    engine::setLogToStderr(true);
}
