// Playback of a timeline action: one frame per 1/60 s step, looping with the end frame shown,
// frame events once per pass, the last-frame callback, named ranges, pausing, time speed, and
// callbacks that stop or restart the action under it.
#include "TimelineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using PlaybackTest = TimelineFixture;

// Notes events ("name@frame") and last-frame calls ("last@frame") in order.
struct Journal {
    // Both callbacks keep the address of this object, so it must not be moved or destroyed while
    // the action can still fire them. It has to exist before the play starts, or an event on the
    // first frame is missed.
    explicit Journal(ActionTimeline* action) : _action(action) {
        action->setFrameEventCallback([this](Frame* frame) {
            // The number is the frame the action shows at that moment, not the index stored in the
            // event frame. The cast relies on the callback being handed event frames.
            entries.push_back(static_cast<EventFrame*>(frame)->getEvent() + "@" +
                              std::to_string(_action->getCurrentFrame()));
        });
        action->setLastFrameCallback(
            [this] { entries.push_back("last@" + std::to_string(_action->getCurrentFrame())); });
    }
    std::vector<std::string> entries;

private:
    // A plain pointer without ownership; the action has to stay alive for as long as entries are
    // being written.
    ActionTimeline* _action;
};

// The second delta is slightly under 1/60, so simply truncating delta * 60 would still give frame
// 0 after the first step. The test checks each of 600 steps, so rounding errors may neither lose
// nor gain a frame along the way.
TEST_F(PlaybackTest, EachStepOfASixtiethAdvancesOneFrame) {
    // Sixtieths as floats, and one float step short of that.
    for (float delta : {1.0f / 60, std::nextafter(1.0f / 60, 0.0f)}) {
        SCOPED_TRACE(delta);
        ActionTimeline* play = run(action(600, {}));
        play->gotoFrameAndPlay(0, false);
        for (int frame = 1; frame <= 600; ++frame) {
            stepFrames(1, delta);
            // Asserted, so that one slip stops the test instead of failing again for each later
            // frame.
            ASSERT_EQ(play->getCurrentFrame(), frame);
        }
        EXPECT_FALSE(play->isPlaying());
        // The time must be that of the end frame, 600 / 60. A plain sum of the float steps would
        // be off by far more than this check allows.
        EXPECT_DOUBLE_EQ(play->getCurrentTime(), 10.0);
        root->stopAction(play);
    }
}

// A pass over 0 to 5 takes six steps, since the end frame is shown for a full step before frame 0
// returns. Twelve steps therefore make two passes and end on the first frame of a third.
TEST_F(PlaybackTest, ALoopShowsItsEndFrameThenStartsOverAndFiresEachEventOncePerPass) {
    ActionTimeline* play =
        run(action(5, {timeline(kChildTag, {eventAt(0, "a"), eventAt(3, "b"), eventAt(5, "c")}),
                       timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{0, 0}),
                                            keyframe<PositionFrame>(5, Vec2{50, 0})})}));
    Journal journal(play);
    // The event at frame 0 fires inside this call, so the first "a@0" is there before any step.
    play->gotoFrameAndPlay(0, 5, true);
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        stepFrames(1);
        frames.push_back(play->getCurrentFrame());
        if (play->getCurrentFrame() == 5) {
            EXPECT_EQ(child->getPositionX(), 50);
        }
        if (play->getCurrentFrame() == 0) {
            EXPECT_EQ(child->getPositionX(), 0);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
    // On the end frame its own event comes before the last-frame call, and the events of the next
    // pass follow one step later.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a@0", "b@3", "c@5", "last@5", "a@0", "b@3", "c@5",
                                                         "last@5", "a@0"}));
    EXPECT_TRUE(play->isPlaying());
}

// The range has ten frames, so a position past the end wraps by 10. At speed 3, seven steps show
// 3, 6, 9, 2, 5, 8, 1: the event at 1 counts three times and the one at 9 twice, although frame 9
// itself is skipped in the second pass.
TEST_F(PlaybackTest, EventsAndTheLastFrameCountOncePerPassAtAnyTimeSpeed) {
    struct Case {
        float speed;
        int steps;
        std::vector<int> firstFrames;
        int events, lasts;
    };
    // The range is 0..9 with events at 1 and 9.
    const Case cases[] = {
        {2, 10, {2, 4, 6, 8, 0}, 4, 2},        // 10 is past the end: the pass starts over at 0
        {3, 7, {3, 6, 9, 2}, 5, 2},            // 12 wraps to 2; frames stepped over still count
        {0.5f, 40, {0, 1, 1, 2, 2, 3}, 4, 2},  // each frame shows for two steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ActionTimeline* play = run(action(9, {timeline(kChildTag, {eventAt(1, "odd"), eventAt(9, "end")})}));
        play->setTimeSpeed(c.speed);
        int events = 0, lasts = 0;
        play->setFrameEventCallback([&](Frame*) { ++events; });
        play->setLastFrameCallback([&] { ++lasts; });
        play->gotoFrameAndPlay(0, 9, true);
        std::vector<int> frames;
        for (int i = 0; i < c.steps; ++i) {
            stepFrames(1);
            // Only the first few frames are compared, while both counters run over all steps.
            if (frames.size() < c.firstFrames.size()) frames.push_back(play->getCurrentFrame());
        }
        EXPECT_EQ(frames, c.firstFrames);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(lasts, c.lasts);
        root->stopAction(play);
    }
}

// The range starts at 10, so the end is reached after ten steps, not twenty, and the callback must
// not come after nine.
TEST_F(PlaybackTest, APlayThatRunsOnceStopsOnItsEndFrameAndStaysOnTheNode) {
    ActionTimeline* play = run(action(30, {timeline(kChildTag, {keyframe<PositionFrame>(10, Vec2{0, 0}),
                                                                keyframe<PositionFrame>(20, Vec2{10, 0})})}));
    int lasts = 0;
    play->setLastFrameCallback([&] { ++lasts; });
    play->gotoFrameAndPlay(10, 20, false);
    stepFrames(9);
    EXPECT_EQ(lasts, 0);
    stepFrames(1);
    EXPECT_EQ(lasts, 1);
    EXPECT_FALSE(play->isPlaying());
    EXPECT_EQ(play->getCurrentFrame(), 20);
    // The time counts from frame 0 of the timeline, not from the frame where the play began.
    EXPECT_DOUBLE_EQ(play->getCurrentTime(), 20.0 / 60);
    // Steps after the end change nothing: no second callback, and the action still counts as
    // running on its node.
    stepFrames(30);
    EXPECT_EQ(lasts, 1);
    EXPECT_EQ(play->getCurrentFrame(), 20);
    EXPECT_EQ(child->getPositionX(), 10);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    // Resuming a play that ran to its end changes nothing.
    play->resume();
    EXPECT_FALSE(play->isPlaying());
}

TEST_F(PlaybackTest, NamedRangesPlayByName) {
    ActionTimeline* play = run(action(40, {timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{0, 0}),
                                                                keyframe<PositionFrame>(40, Vec2{40, 0})})}));
    EXPECT_TRUE(play->addAnimationInfo({"aniShow", 0, 10}));
    EXPECT_TRUE(play->addAnimationInfo({"aniClose", 20, 30}));
    // A taken name and a range that ends before it starts are both refused with false.
    EXPECT_FALSE(play->addAnimationInfo({"aniShow", 5, 6}));  // the first one stays
    EXPECT_FALSE(play->addAnimationInfo({"backwards", 8, 2}));
    EXPECT_EQ(play->getAnimationInfo("aniShow")->endIndex, 10);
    EXPECT_FALSE(play->isAnimationInfoExists("backwards"));

    play->play("aniClose", false);
    EXPECT_EQ(child->getPositionX(), 20);  // the start frame shows at once
    // The range is only ten frames long, so the extra steps must not carry it past 30.
    stepFrames(15);
    EXPECT_EQ(play->getCurrentFrame(), 30);
    EXPECT_EQ(child->getPositionX(), 30);

    play->play("aniShow", true);
    stepFrames(3);
    play->play("noSuchRange", false);  // plays nothing: the loop goes on
    EXPECT_NE(logged.find("noSuchRange"), std::string::npos) << logged;
    stepFrames(8);
    // Three steps before the failed request and eight after it make eleven, exactly one pass over
    // 0 to 10. Had the request restarted or stopped the loop, another frame would show.
    EXPECT_EQ(play->getCurrentFrame(), 0);
    EXPECT_TRUE(play->isPlaying());

    play->removeAnimationInfo("aniShow");
    EXPECT_EQ(play->getAnimationInfo("aniShow"), nullptr);
    // Only "aniClose" is left, as the refused ranges were not stored.
    EXPECT_EQ(play->getAnimationInfos().size(), 1u);
}

// The node is updated to frame 5, halfway to 100, but the event there stays silent, even though
// the play was running from frame 2.
TEST_F(PlaybackTest, GotoFrameAndPauseShowsAFrameWithoutItsEvents) {
    ActionTimeline* play =
        run(action(20, {timeline(kChildTag, {eventAt(5, "e"), eventAt(6, "f")}),
                        timeline(kChildTag, {keyframe<PositionFrame>(0, Vec2{0, 0}),
                                             keyframe<PositionFrame>(10, Vec2{100, 0})})}));
    Journal journal(play);
    play->gotoFrameAndPlay(0, 20, false);
    stepFrames(2);
    play->gotoFrameAndPause(5);
    EXPECT_EQ(child->getPositionX(), 50);
    EXPECT_FALSE(play->isPlaying());
    stepFrames(10);
    EXPECT_EQ(play->getCurrentFrame(), 5);
    EXPECT_TRUE(journal.entries.empty());
    // Resuming goes on from the paused frame in the range played before.
    play->resume();
    // The step fires only the event at 6. The one at 5 counts as passed and is not made up for.
    stepFrames(1);
    EXPECT_EQ(play->getCurrentFrame(), 6);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"f@6"}));
    play->pause();
    stepFrames(5);
    EXPECT_EQ(play->getCurrentFrame(), 6);
}

TEST_F(PlaybackTest, FramesPerSecondSetTheLengthOfAFrame) {
    ActionTimeline* play = run(action(30, {}));
    play->setFramesPerSecond(30);
    play->gotoFrameAndPlay(0, false);
    // Ten steps are 10/60 of a second, which is five frames at 30 a second.
    stepFrames(10);
    EXPECT_EQ(play->getCurrentFrame(), 5);
    EXPECT_DOUBLE_EQ(play->getFrameInterval(), 1.0 / 30);
}

// The callbacks run in the middle of a step, so the action must notice afterwards that it was
// stopped or restarted and not carry on with what it had planned.
TEST_F(PlaybackTest, CallbacksMayStopOrRestartTheActionUnderThem) {
    // An event that stops the action and removes its node: the other event of the frame is dropped.
    {
        ActionTimeline* play = run(action(
            10, {timeline(kChildTag, {eventAt(2, "stop")}), timeline(kChildTag, {eventAt(2, "after")})}));
        std::vector<std::string> seen;
        play->setFrameEventCallback([&](Frame* frame) {
            seen.push_back(static_cast<EventFrame*>(frame)->getEvent());
            // Stops the action whose step is still firing, then takes away the node its timelines
            // drive. The second event, due on the same frame, must not follow.
            root->stopAllActions();
            child->removeFromParent();
        });
        play->gotoFrameAndPlay(0, true);
        stepFrames(5);
        EXPECT_EQ(seen, (std::vector<std::string>{"stop"}));
        EXPECT_FALSE(play->isPlaying());
        EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    }
    // A last-frame callback that restarts a play once: it runs again from its start frame.
    root->addChild(child);
    ActionTimeline* play = run(action(4, {timeline(kChildTag, {eventAt(0, "start")})}));
    int starts = 0, lasts = 0;
    play->setFrameEventCallback([&](Frame*) { ++starts; });
    play->setLastFrameCallback([&] {
        // The count limits this to one restart; without it each end would start the play again.
        if (++lasts == 1) play->gotoFrameAndPlay(0, false);
    });
    play->gotoFrameAndPlay(0, false);
    // Four steps reach the end, the callback goes back to 0 and fires the event there a second
    // time, and four more steps reach the end again. The remaining steps must leave frame 4 in
    // place.
    stepFrames(20);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(lasts, 2);
    EXPECT_EQ(play->getCurrentFrame(), 4);
}

// The play is put in a state unlike a fresh one, at frame 4 of a loop over 2 to 8, so a request
// that changes anything before being refused shows up.
TEST_F(PlaybackTest, BadRequestsAreRefusedAndLogged) {
    ActionTimeline* play = run(action(10, {}));
    play->gotoFrameAndPlay(2, 8, 4, true);
    struct Case {
        std::function<void()> request;
        const char* logs;
    };
    const Case cases[] = {
        {[&] { play->gotoFrameAndPlay(-1, 5, false); }, "not a range"},
        {[&] { play->gotoFrameAndPlay(6, 3, false); }, "not a range"},
        {[&] { play->gotoFrameAndPause(-3); }, "negative frame"},
        {[&] { play->setTimeSpeed(-1); }, "not a speed"},
        {[&] { play->setFramesPerSecond(0); }, "not a frame rate"},
        {[&] { play->setDuration(-5); }, "negative duration"},
        {[&] { play->addTimeline(nullptr); }, "null timeline"},
        {[&] { play->step(-1); }, "not a time step"},
    };
    for (const Case& c : cases) {
        // Cleared for each request, so that the message found must come from that one.
        logged.clear();
        c.request();
        EXPECT_NE(logged.find(c.logs), std::string::npos) << c.logs << "\n" << logged;
        EXPECT_TRUE(play->isPlaying()) << c.logs;
        EXPECT_EQ(play->getStartFrame(), 2) << c.logs;
        EXPECT_EQ(play->getEndFrame(), 8) << c.logs;
        EXPECT_EQ(play->getCurrentFrame(), 4) << c.logs;
    }
    EXPECT_EQ(play->getTimeSpeed(), 1);
    EXPECT_EQ(play->getDuration(), 10);

    // A current frame outside the range is clamped into it.
    play->gotoFrameAndPlay(2, 8, 12, false);
    // The requested frame 12 lies past the end 8, so the play is placed on 8 instead of being
    // refused.
    EXPECT_EQ(play->getCurrentFrame(), 8);
    // A timeline action offers no reversed copy and answers with null, so callers have to check.
    EXPECT_EQ(play->reverse(), nullptr);
}

}  // namespace
}  // namespace engine::test
