// ClockTest.cpp — virtual time moves only when advanced and lands on exact milliseconds.
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace {

// Switches the process-wide clock to virtual time, advances it by hand and compares the readings
// with exact values. The switch is static state, so real time is restored after each case and
// cannot leak into the next.
class VirtualClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Clock::useVirtualTime(false); }
};

TEST_F(VirtualClockTest, StandsStillUntilAdvanced) {
    engine::Clock::useVirtualTime(true, 5.0);
    EXPECT_TRUE(engine::Clock::isVirtual());
    EXPECT_EQ(engine::Clock::now(), 5.0);
    EXPECT_EQ(engine::Clock::nowMilliseconds(), 5000);
    engine::Clock::advance(0.25);
    EXPECT_EQ(engine::Clock::nowMilliseconds(), 5250);
}

TEST_F(VirtualClockTest, SixtyFrameStepsMakeExactlyOneSecond) {
    engine::Clock::useVirtualTime(true);
    for (int frame = 1; frame <= 60 * 30; ++frame) {
        engine::Clock::advance(1.0 / 60);
        if (frame % 60 == 0) {
            // 1/60 has no exact binary form, so 1800 additions gather rounding error; the
            // millisecond reading must still land on whole seconds, such as 2000 at frame 120.
            ASSERT_EQ(engine::Clock::nowMilliseconds(), frame / 60 * 1000) << frame;
        }
    }
}

TEST_F(VirtualClockTest, RealTimeIgnoresAdvanceAndNeverGoesBack) {
    engine::Clock::useVirtualTime(true, 1000);
    engine::Clock::useVirtualTime(false);
    EXPECT_FALSE(engine::Clock::isVirtual());
    double before = engine::Clock::now();
    engine::Clock::advance(3600);
    double after = engine::Clock::now();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 60.0);
}

}  // namespace
