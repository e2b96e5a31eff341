/*
 * Checks the manual clock that tests steer, the real clock, and the process-wide slot that decides
 * which one the program reads. Run time moves only forward by accepted steps, while the epoch time
 * may be set to another value independently.
 */
#include "runtime/app/Clock.h"
#include "runtime/app/ManualClock.h"
#include "runtime/app/RealClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

struct ClockTest : ::testing::Test {
    // The installed clock is shared by the process, so it is reset even when a test stops at a
    // failed assertion.
    void TearDown() override { rt::Clock::install(nullptr); }
};

TEST_F(ClockTest, ManualClockMovesRunTimeAndEpochTogether) {
    rt::ManualClock clock(5'000.0);
    EXPECT_EQ(clock.runMs(), 0.0);
    clock.advance(1000.0 / 30.0);
    clock.advance(0.25);
    // To the nanosecond, never short of the steps taken.
    EXPECT_GE(clock.runMs(), 1000.0 / 30.0 + 0.25);
    EXPECT_NEAR(clock.runMs(), 1000.0 / 30.0 + 0.25, 1e-6);
    EXPECT_NEAR(clock.epochMs(), 5'000.0 + 1000.0 / 30.0 + 0.25, 1e-6);
    clock.advance(100 - 0.25);
    EXPECT_NEAR(clock.runMs(), 1000.0 / 30.0 + 100, 1e-6);

    // The wall clock may jump on its own (device time changed, game closed for a day); run time does not.
    clock.setEpochMs(86'400'000.0);
    EXPECT_DOUBLE_EQ(clock.epochMs(), 86'400'000.0);
    EXPECT_NEAR(clock.runMs(), 1000.0 / 30.0 + 100, 1e-6);
}

TEST_F(ClockTest, ManualClockRefusesStepsThatWouldBreakRunTime) {
    rt::ManualClock clock;
    clock.advance(10);
    // A negative step would turn time back, NaN would spoil later sums and infinity could never be
    // left again. Each must leave the reading at exactly 10.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        clock.advance(bad);
        EXPECT_EQ(clock.runMs(), 10.0) << bad;
    }
    clock.setEpochMs(std::nan(""));
    EXPECT_EQ(clock.epochMs(), rt::ManualClock::defaultEpochMs + 10);
}

TEST_F(ClockTest, InstalledClockIsWhatEveryoneReadsAndNullRestoresARealClock) {
    auto manual = std::make_shared<rt::ManualClock>();
    rt::Clock::install(manual);
    // Comparing addresses proves that the installed object itself is read, so advancing it through
    // the test's own pointer is seen by others.
    EXPECT_EQ(&rt::Clock::current(), manual.get());
    manual->advance(42);
    EXPECT_EQ(rt::Clock::current().runMs(), 42.0);

    rt::Clock::install(nullptr);
    ASSERT_NE(dynamic_cast<rt::RealClock*>(&rt::Clock::current()), nullptr);
}

TEST_F(ClockTest, RealClockTellsWallTimeAndRunTimeNeverGoesBack) {
    rt::RealClock clock;
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The two clocks are read at different moments, so a generous five seconds is allowed between
    // them.
    EXPECT_NEAR(clock.epochMs(), wallMs, 5'000.0);
    double previous = clock.runMs();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 1000; ++i) {
        double now = clock.runMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
