// ThrottleTimerTest.cpp — the click throttle on the engine clock, delayed functions and the timer's
// keys, under the virtual clock.
#include "framework/platform/ZKUtils.h"
#include "framework/platform/ZKUtilsTimer.h"

#include "engine/base/Scheduler.h"
#include "tests/framework/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Clock;

// Drives the click throttle, the millisecond clock and delayed functions by setting the virtual
// clock or stepping it with frames(), 60 frames to a second, and reads the results straight back.
// Random numbers and calendar strings are checked by range, length and format instead, since their
// values are not fixed. The timer is a shared instance, so the key test first finds out where its
// numbering stands.
class ZKUtilsThrottle : public test::FrameTest {};

TEST_F(ZKUtilsThrottle, RefusedCallsDoNotResetTheTime) {
    // (milliseconds after the first call, key, expected)
    struct Case { int at; const char* key; bool accepted; };
    const int64_t start = ZKUtils::millisecond();
    // With a limit of 2000 ms the gap must exceed it: 2000 is refused and 2001 accepted. Had the
    // refusals at 1500 or 2000 restarted the wait, 2001 would be refused too. The next wait runs
    // from 2001, so 4001 is exactly 2000 later and refused.
    for (auto c : {Case{0, "camera", true}, Case{1500, "camera", false}, Case{1500, "other", true},
                   Case{2000, "camera", false}, Case{2001, "camera", true}, Case{2100, "camera", false},
                   Case{4001, "camera", false}, Case{4002, "camera", true}}) {
        Clock::useVirtualTime(true, (start + c.at) / 1000.0);
        EXPECT_EQ(ZKUtils::canClick(c.key, 2000), c.accepted) << c.key << " at " << c.at;
    }
}

TEST_F(ZKUtilsThrottle, MillisecondsFollowTheEngineClock) {
    Clock::useVirtualTime(true, 12.5);
    EXPECT_EQ(ZKUtils::millisecond(), 12500);
    frames(60);
    EXPECT_EQ(ZKUtils::millisecond(), 13500);
}

TEST_F(ZKUtilsThrottle, RandomIntStaysBelowTheBound) {
    ZKUtils::randomize();
    EXPECT_EQ(ZKUtils::randomInt(0), 0);
    for (long n : {1L, 3L, -5L, 1000L})
        for (int i = 0; i < 200; ++i) {
            long value = ZKUtils::randomInt(n);
            EXPECT_GE(value, 0);
            EXPECT_LT(value, std::labs(n));
        }
}

TEST_F(ZKUtilsThrottle, CalendarStringsHaveTheirLength) {
    EXPECT_EQ(ZKUtils::getSystemYMDHMS().size(), 14u);
    EXPECT_EQ(ZKUtils::getSystemYMD(), ZKUtils::getSystemYMDHMS().substr(0, 8));
}

TEST_F(ZKUtilsThrottle, TestDateReplacesTheCalendarDayOnlyWhenWellFormed) {
    // Read before the variable is set, because a malformed date must fall back to this real day.
    const std::string today = ZKUtils::getSystemYMD();
    struct Case { const char* date; std::string ymd; };
    for (const Case& c : {Case{"2027-01-01", "20270101"}, Case{"2026-12-26", "20261226"},
                          Case{"26-12-2026", today}, Case{"2026-13-01", today}, Case{"2026-12-26x", today}}) {
        setenv("VELORINE_TEST_DATE", c.date, 1);
        EXPECT_EQ(ZKUtils::getSystemYMD(), c.ymd) << c.date;
        EXPECT_EQ(ZKUtils::getSystemYMDHMS().substr(0, 8), c.ymd) << c.date;
    }
    // The environment belongs to the process, so a date left set would reach later tests.
    unsetenv("VELORINE_TEST_DATE");
}

class ZKUtilsDelay : public test::FrameTest {};

TEST_F(ZKUtilsDelay, ZeroDelayRunsOnTheNextFrameNotAtOnce) {
    std::vector<int> order;
    ZKUtils::delayExecute(0, [&](float) { order.push_back(1); });
    ZKUtilsTimer::delayExecute(0, [&](float) { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // each ran once
}

TEST_F(ZKUtilsDelay, DelayIsMeasuredOnTheClockAndTheFunctionGetsTheFramesTime) {
    int runs = 0;
    float received = 0;
    ZKUtils::delayExecute(0.5f, [&](float elapsed) {
        ++runs;
        received = elapsed;
    });
    // 29 frames make about 0.483 s, short of the delay; the 30th reaches 0.5 s. The function then
    // receives that frame's 1/60 s, not the 0.5 s waited.
    frames(29);
    EXPECT_EQ(runs, 0);
    frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(received, 1.0f / 60, 1e-4f);
    frames(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(ZKUtilsDelay, KeysCountUpOnTheTimer) {
    ZKUtils::delayExecute(10, [](float) {});
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    ZKUtilsTimer* timer = ZKUtilsTimer::getInstance();
    int first = 0;
    // Earlier delays may have used up numbers, so the key of the pending function is searched for
    // rather than assumed to be 1.
    for (int n = 1; n < 10000 && !first; ++n)
        if (scheduler->isScheduled(ZKUtils::stringAddInt("_utilsTimer", n, 1), timer)) first = n;
    ASSERT_GT(first, 0);
    ZKUtils::delayExecute(10, [](float) {});
    EXPECT_TRUE(scheduler->isScheduled(ZKUtils::stringAddInt("_utilsTimer", first + 1, 1), timer));
    EXPECT_EQ(timer, ZKUtilsTimer::getInstance());
}

}  // namespace
