// SchedulerTest.cpp — timers, per-frame updates, pause, time scale and the main-thread queue,
// with callbacks that change the scheduler while it ticks.
#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Each test gets its own scheduler and moves time by calling update() with chosen steps, so the
// results do not depend on a clock.
class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { scheduler->release(); }

    // Ticks `steps` times by `delta` and returns the (1-based) steps on which `calls` grew.
    std::vector<int> stepsThatCalled(int steps, float delta, const int& calls) {
        std::vector<int> result;
        for (int step = 1; step <= steps; ++step) {
            int before = calls;
            scheduler->update(delta);
            // A step is listed once for each call, so two calls within one tick show up as the
            // same number twice.
            for (int i = before; i < calls; ++i) result.push_back(step);
        }
        return result;
    }

    Scheduler* scheduler = new Scheduler;
    int targetA = 0, targetB = 0, targetC = 0;  // only their addresses matter
};

TEST_F(SchedulerTest, TimersFollowIntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float delta;
        int steps;
        std::vector<int> expected;
    };
    // The repeat count excludes the first call, so 2 means three calls. With interval 0.25 and
    // ticks of 0.1 the due times 0.25, 0.5 and 0.75 are reached at steps 3, 5 and 8: lateness is
    // carried over and does not push later calls back. In the delay case the first call comes at
    // 0.5 (step 2) and the next a full second later, at 1.5 (step 6).
    const Case cases[] = {
        {"once after a delay", 0, 0, 0.5f, 0.1f, 10, {5}},
        {"every frame", 0, Scheduler::kRepeatForever, 0, 0.1f, 4, {1, 2, 3, 4}},
        {"interval with two repeats", 0.25f, 2, 0, 0.1f, 12, {3, 5, 8}},
        {"delay, then interval", 1, 1, 0.5f, 0.25f, 12, {2, 6}},
        {"every frame behind a delay", 0, 2, 0.3f, 0.1f, 8, {3, 4, 5}},
        {"forever", 0.5f, Scheduler::kRepeatForever, 0, 0.25f, 8, {2, 4, 6, 8}},
    };
    for (const Case& c : cases) {
        int calls = 0;
        scheduler->schedule([&](float) { ++calls; }, &targetA, c.interval, c.repeat, c.delay, false, "timer");
        EXPECT_EQ(stepsThatCalled(c.steps, c.delta, calls), c.expected) << c.name;
        // Scheduling an existing key changes its interval alone. A timer left over here would keep
        // its old callback, which refers to the counter of a finished case.
        scheduler->unscheduleAllForTarget(&targetA);
    }
}

TEST_F(SchedulerTest, OneShotTimerIsGoneAfterItsCall) {
    scheduler->schedule([](float) {}, &targetA, 0, 0, 0.2f, false, "once");
    EXPECT_TRUE(scheduler->isScheduled("once", &targetA));
    scheduler->update(0.25f);
    EXPECT_FALSE(scheduler->isScheduled("once", &targetA));
}

TEST_F(SchedulerTest, OneShotTimersReceiveTheFramesElapsedTime) {
    struct Case {
        const char* name;
        float interval;
        float delay;
    };
    const Case cases[] = {{"after a delay", 0, 0.5f}, {"after an interval", 0.5f, 0}, {"next frame", 0, 0}};
    for (const Case& c : cases) {
        std::vector<float> arguments;
        scheduler->schedule([&](float elapsed) { arguments.push_back(elapsed); }, &targetA, c.interval, 0,
                            c.delay, false, "once");
        // 40 frames make about 0.67 seconds, enough for each case to come due and to show that no
        // second call follows.
        for (int step = 0; step < 40; ++step) scheduler->update(1.0f / 60);
        // The argument is the length of the frame in which the timer fired, not the 0.5 seconds it
        // waited. The comparison also requires exactly one call.
        EXPECT_EQ(arguments, std::vector<float>{1.0f / 60}) << c.name;
        scheduler->unscheduleAllForTarget(&targetA);
    }
}

TEST_F(SchedulerTest, LongTickCatchesUpOnceForEveryInterval) {
    std::vector<float> arguments;
    int limitedCalls = 0;
    // A repeating timer gets its interval as the argument, unlike the one-shot timers above. One
    // tick of 1.0 is thus ten calls of 0.1 each.
    scheduler->schedule([&](float elapsed) { arguments.push_back(elapsed); }, &targetA, 0.1f, false, "tenth");
    scheduler->schedule([&](float) { ++limitedCalls; }, &targetB, 0.1f, 3, 0, false, "limited");
    scheduler->update(1.0f);
    ASSERT_EQ(arguments.size(), 10u);
    for (float argument : arguments) EXPECT_FLOAT_EQ(argument, 0.1f);
    // Repeat 3 stops the catching up after four calls although ten intervals fit into the tick,
    // and the finished timer is removed.
    EXPECT_EQ(limitedCalls, 4);
    EXPECT_FALSE(scheduler->isScheduled("limited", &targetB));
}

TEST_F(SchedulerTest, SixtiethStepsReachTheDueTimeOnTheExactStep) {
    // 1/60 has no exact float value, so a sum of such steps can end just short of the interval.
    // The call must still come on the nominal step, such as 120 and 240 for 2 seconds or 3 and 6
    // for 0.05, and not one later.
    for (float interval : {2.0f, 0.1f, 0.25f, 0.5f, 1.0f / 3, 1.5f, 0.05f, 1.0f}) {
        int calls = 0;
        scheduler->schedule([&](float) { ++calls; }, &targetA, interval, false, "timer");
        // The product may fall slightly beside a whole number, so it is rounded; cutting it off
        // could give one step too few.
        int due = static_cast<int>(std::lround(interval * 60));
        EXPECT_EQ(stepsThatCalled(2 * due, 1.0f / 60, calls), (std::vector<int>{due, 2 * due})) << interval;
        scheduler->unschedule("timer", &targetA);
    }
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesOnlyItsInterval) {
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, &targetA, 1.0f, false, "key");
    // The first callback stays in place. Had this one replaced it, each due step would be listed a
    // hundred times below.
    scheduler->schedule([&](float) { calls += 100; }, &targetA, 0.5f, false, "key");
    EXPECT_EQ(stepsThatCalled(4, 0.25f, calls), (std::vector<int>{2, 4}));
    // A timer is identified by key and target together, so removing the key from one target leaves
    // the other's alone.
    scheduler->schedule([](float) {}, &targetB, 1.0f, false, "key");  // same key, other target
    EXPECT_TRUE(scheduler->isScheduled("key", &targetB));
    scheduler->unschedule("key", &targetA);
    EXPECT_FALSE(scheduler->isScheduled("key", &targetA));
    EXPECT_TRUE(scheduler->isScheduled("key", &targetB));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    std::string order;
    int targets[6];
    // The letters spell the expected order: lower priorities first, and equal ones in the order
    // they were scheduled, as with 'b' before 'c' at -1.
    const std::pair<int, char> entries[] = {{5, 'f'},  {-1, 'b'}, {0, 'd'},
                                            {-1, 'c'}, {0, 'e'},  {INT_MIN, 'a'}};
    for (int i = 0; i < 6; ++i) {
        char name = entries[i].second;
        // The name is captured by value because the callback runs after the loop variable has
        // gone.
        scheduler->scheduleUpdate(&targets[i], entries[i].first, false,
                                  [&order, name](float) { order += name; });
    }
    scheduler->update(0.1f);
    EXPECT_EQ(order, "abcdef");

    // Scheduling a target's update again moves it to the new priority.
    scheduler->scheduleUpdate(&targets[0], -5, false, [&order](float) { order += 'F'; });
    order.clear();
    scheduler->update(0.1f);
    // Priority -5 falls between INT_MIN and -1, so the target moves from last to second. The
    // capital letter shows that the callback was replaced too, unlike with a timer key.
    EXPECT_EQ(order, "aFbcde");
}

TEST_F(SchedulerTest, EntriesAddedDuringATickStartOnTheNextTick) {
    std::string calls;
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float) {
        calls += 'a';
        // True on the first tick only, as the string already holds two letters when the second
        // reaches this point.
        if (calls == "a") {
            // Priority 10 comes after the running update, and timers come after updates. Both new
            // entries would still be reached in this tick if they were let in at once.
            scheduler->scheduleUpdate(&targetB, 10, false, [&](float) { calls += 'b'; });
            scheduler->schedule([&](float) { calls += 't'; }, &targetC, 0, false, "timer");
        }
    });
    scheduler->update(0.1f);
    EXPECT_EQ(calls, "a");
    scheduler->update(0.1f);
    EXPECT_EQ(calls, "aabt");
}

TEST_F(SchedulerTest, EntriesRemovedDuringATickAreNeverCalledAgain) {
    // A's update ('a', priority 0) makes the change; B's update ('b', priority 1) comes later in
    // the tick, then the timers of A ('s') and B ('t').
    void* a = &targetA;
    void* b = &targetB;
    struct Case {
        const char* name;
        std::function<void(Scheduler*)> change;
        std::string expected;  // over two ticks
    };
    // Each string joins two ticks. Removing just A's update leaves its timer: "abst", then "bst".
    // Removing the whole target also drops that timer later in the same tick: "abt", then "bt".
    const Case cases[] = {
        {"own update", [a](Scheduler* s) { s->unscheduleUpdate(a); },
         "abst"
         "bst"},
        {"own target", [a](Scheduler* s) { s->unscheduleAllForTarget(a); },
         "abt"
         "bt"},
        {"later target", [b](Scheduler* s) { s->unscheduleAllForTarget(b); },
         "as"
         "as"},
        {"later timer", [b](Scheduler* s) { s->unschedule("timer", b); },
         "abs"
         "abs"},
        {"everything", [](Scheduler* s) { s->unscheduleAll(); }, "a"},
    };
    for (const Case& c : cases) {
        std::string calls;
        scheduler->scheduleUpdate(a, 0, false, [&](float) {
            calls += 'a';
            // As long as A's update exists the change is made on each tick, so in the later cases
            // the second tick removes something already gone, which must do nothing.
            c.change(scheduler);
        });
        scheduler->scheduleUpdate(b, 1, false, [&](float) { calls += 'b'; });
        scheduler->schedule([&](float) { calls += 's'; }, a, 0, false, "timer");
        scheduler->schedule([&](float) { calls += 't'; }, b, 0, false, "timer");
        scheduler->update(0.1f);
        scheduler->update(0.1f);
        EXPECT_EQ(calls, c.expected) << c.name;
        // The callbacks refer to the string of this case, so none may stay behind for the next
        // one.
        scheduler->unscheduleAll();
    }
}

// Like a node: its destructor takes everything it scheduled away.
struct OwnedTarget {
    explicit OwnedTarget(Scheduler* s) : scheduler(s) {}
    // Callbacks often capture their target, so nothing scheduled for it may remain once it is
    // gone.
    ~OwnedTarget() { scheduler->unscheduleAllForTarget(this); }
    Scheduler* scheduler;
};

TEST_F(SchedulerTest, CallbackMayDeleteItsTarget) {
    auto* target = new OwnedTarget(scheduler);
    int updates = 0, timers = 0;
    scheduler->scheduleUpdate(target, 0, false, [&](float) { ++updates; });
    scheduler->schedule(
        [&, target](float) {
            ++timers;
            // The destructor unschedules the timer that is running right now and the one due next
            // in this tick. The scheduler has to keep the running callback alive until it returns
            // and must skip the other.
            delete target;
        },
        target, 0, false, "suicide");
    scheduler->schedule([&](float) { ++timers; }, target, 0, false, "after");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // The update ran once, before the timers of the first tick deleted its target. The second tick
    // finds nothing to call.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 1);
    EXPECT_FALSE(scheduler->isScheduled("after", target));
}

TEST_F(SchedulerTest, LastCallMayScheduleItsOwnKeyAgain) {
    int calls = 0;
    std::function<void(float)> chain = [&](float) {
        // This is the last call of a timer with repeat 0. The new timer under the same key must
        // survive the removal of the finished one when the callback returns.
        if (++calls < 3) scheduler->schedule(chain, &targetA, 0, 0, 0.5f, false, "chain");
    };
    scheduler->schedule(chain, &targetA, 0, 0, 0.5f, false, "chain");
    // Each link waits its own 0.5 seconds, two ticks of 0.25, and the third call schedules nothing
    // more.
    EXPECT_EQ(stepsThatCalled(8, 0.25f, calls), (std::vector<int>{2, 4, 6}));
}

TEST_F(SchedulerTest, PausedTargetsWaitWithoutLosingTime) {
    int calls = 0, updates = 0;
    scheduler->schedule([&](float) { ++calls; }, &targetA, 1.0f, false, "timer");
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float) { ++updates; });
    scheduler->update(0.75f);
    scheduler->pauseTarget(&targetA);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    // The paused time is neither counted nor made up later: 5 seconds pass without a call.
    scheduler->update(5.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 1);
    scheduler->resumeTarget(&targetA);
    // 0.75 seconds from before the pause plus 0.25 make the full second. Had the pause reset the
    // timer, there would be no call yet.
    scheduler->update(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 2);
}

TEST_F(SchedulerTest, PausedFlagAppliesToATargetWithNothingScheduled) {
    int calls = 0;
    // The paused argument counts only when the target has nothing scheduled yet. Later entries
    // join the state the target already has, whatever they pass.
    scheduler->schedule([&](float) { ++calls; }, &targetA, 0, true, "first");
    scheduler->schedule([&](float) { ++calls; }, &targetA, 0, false, "second");  // target stays paused
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 0);
    scheduler->pauseTarget(&targetB);  // nothing scheduled: not remembered
    EXPECT_FALSE(scheduler->isTargetPaused(&targetB));
    // Removing the last entry also forgets the paused state, so the third timer starts running.
    scheduler->unscheduleAllForTarget(&targetA);
    scheduler->schedule([&](float) { ++calls; }, &targetA, 0, false, "third");
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryDelta) {
    float seen = 0;
    int calls = 0;
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float delta) { seen = delta; });
    scheduler->schedule([&](float) { ++calls; }, &targetB, 1.0f, false, "timer");
    scheduler->setTimeScale(2);
    // Half a second at scale 2 counts as 1.0, for the argument of updates as well as for timers,
    // so the one-second timer comes due.
    scheduler->update(0.5f);
    EXPECT_FLOAT_EQ(seen, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, InvalidDeltaCountsAsNoTime) {
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, &targetA, 0.5f, false, "timer");
    // Counted as it is, a negative step would put the timer back by 3 seconds, and NaN would spoil
    // the elapsed time for good. The tick of 0.5 below shows that neither was added.
    scheduler->update(-3.0f);
    scheduler->update(NAN);
    EXPECT_EQ(calls, 0);
    scheduler->update(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, MainThreadFunctionsRunAtTheStartOfTheNextTick) {
    std::string order;
    // No update can have a lower priority than INT_MIN, so 'f' ahead of 'u' shows that queued
    // functions run before all updates.
    scheduler->scheduleUpdate(&targetA, INT_MIN, false, [&](float) { order += 'u'; });
    std::thread worker([&] {
        scheduler->performFunctionInMainThread([&] {
            order += 'f';
            // This adds to the queue while it is being worked off. If it ran at once, the first
            // tick would give "fgu".
            scheduler->performFunctionInMainThread([&] { order += 'g'; });  // next tick
        });
    });
    // The join makes sure the function is in the queue before the tick, so the result does not
    // depend on thread timing.
    worker.join();
    scheduler->update(0.1f);
    EXPECT_EQ(order, "fu");
    scheduler->update(0.1f);
    EXPECT_EQ(order, "fugu");
}

}  // namespace
}  // namespace engine
