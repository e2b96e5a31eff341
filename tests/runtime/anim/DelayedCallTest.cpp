/*
 * Checks when and how often a delayed call fires by feeding it time by hand through advanceTime(),
 * so no test depends on a real clock. Each callback only counts or records, and the expectations
 * then compare that with the due times covered so far. The later tests cover zero and tiny delays,
 * a disposed target and invalid input, where the captured log is checked too.
 */
#include "runtime/anim/DelayedCall.h"

#include "AnimTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using animtest::LogCapture;

// 1/30 has no exact binary form, so the summed frames can differ slightly from frames * frame; the
// call must still land on the exact frame. The two extra advances would overwrite calledAt if it
// came late or twice.
TEST(DelayedCall, CallsOnTheFrameItsDelayEnds) {
    const double frame = 1.0 / 30.0;
    for (int frames = 1; frames <= 90; ++frames) {
        int calledAt = -1;
        int advance = 0;
        rt::DelayedCall call([&] { calledAt = advance; }, frames * frame);
        for (advance = 1; advance <= frames + 2; ++advance)
            call.advanceTime(frame);
        EXPECT_EQ(calledAt, frames) << frames << " frames";
        EXPECT_TRUE(call.isComplete());
    }
}

TEST(DelayedCall, OneAdvanceCrossingSeveralDueTimesMakesEachCallAndCarriesTheRest) {
    int calls = 0;
    rt::DelayedCall call([&] { ++calls; }, 0.1);
    call.setRepeatCount(5);
    // Passes the due times 0.1, 0.2 and 0.3 and carries 0.05.
    call.advanceTime(0.35);
    EXPECT_EQ(calls, 3);
    call.advanceTime(0.04);
    EXPECT_EQ(calls, 3);
    call.advanceTime(0.01);  // 0.05 carried + 0.05 = the fourth due time
    EXPECT_EQ(calls, 4);
    // Enough time for ten calls, but only one of the five is left.
    call.advanceTime(1.0);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(call.isComplete());
}

TEST(DelayedCall, EndlessKeepsCallingEveryDelay) {
    int calls = 0;
    rt::DelayedCall call([&] { ++calls; }, 0.1);
    call.setRepeatCount(0);
    call.advanceTime(1.0);
    EXPECT_EQ(calls, 10);
    call.advanceTime(0.25);
    EXPECT_EQ(calls, 12);
    EXPECT_FALSE(call.isComplete());
}

// A finite count is used up within one advance, even one of zero length. An endless call fires
// once per advance, since repeating without a delay would never finish.
TEST(DelayedCall, ZeroDelayCallsOnTheNextAdvance) {
    int finiteCalls = 0;
    rt::DelayedCall finite([&] { ++finiteCalls; }, 0.0);
    finite.setRepeatCount(3);
    finite.advanceTime(0.0);
    EXPECT_EQ(finiteCalls, 3);
    EXPECT_TRUE(finite.isComplete());

    int endlessCalls = 0;
    rt::DelayedCall endless([&] { ++endlessCalls; }, 0.0);
    endless.setRepeatCount(0);
    endless.advanceTime(1.0);
    endless.advanceTime(1.0);
    EXPECT_EQ(endlessCalls, 2);
}

TEST(DelayedCall, ATinyDelayCannotStallTheFrame) {
    LogCapture log;
    int calls = 0;
    rt::DelayedCall call([&] { ++calls; }, 1e-7);
    call.setRepeatCount(0);
    // About ten million calls fall due here, so the cap applies. The zero advance afterwards adds
    // none, which shows that the excess was discarded and not postponed.
    call.advanceTime(1.0);
    EXPECT_EQ(calls, rt::DelayedCall::maxCallsPerAdvance);
    EXPECT_TRUE(log.contains("backlog is dropped"));
    call.advanceTime(0.0);
    EXPECT_EQ(calls, rt::DelayedCall::maxCallsPerAdvance);
}

TEST(DelayedCall, NeverCallsOnceItsTargetIsDisposed) {
    auto owner = std::make_shared<animtest::Node>();
    int calls = 0;
    rt::DelayedCall call([&] { ++calls; }, 0.1, owner);
    call.setRepeatCount(0);
    call.advanceTime(0.1);
    owner->dispose();
    // Ten more calls would be due by now; the count stays at the one made before the disposal.
    call.advanceTime(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(call.isTargetGone());
}

TEST(DelayedCall, BadInputIsLoggedAndReplacedBySafeValues) {
    LogCapture log;
    int calls = 0;
    rt::DelayedCall call([&] { ++calls; }, -2.0);
    EXPECT_TRUE(log.contains("delay -2"));
    call.setRepeatCount(-1);
    EXPECT_TRUE(log.contains("repeat count -1"));
    call.advanceTime(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(log.contains("advanceTime(inf) ignored"));
    EXPECT_EQ(calls, 0);
    // One call and completion show that the delay now acts as 0 and the repeat count as 1.
    call.advanceTime(0.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(call.isComplete());
}

}  // namespace
