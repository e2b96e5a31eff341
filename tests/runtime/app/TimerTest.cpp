/*
 * Runs timers and the shared timer queue on a clock that moves only when a test moves it, so the
 * tick times are repeatable. A test starts timers, calls pass() to advance the clock and run the
 * queue once, then compares the recorded events or the timer's count with a schedule worked out by
 * hand. The queue and the installed clock are shared by the whole process, so the fixture installs
 * a fresh clock before each test and empties the queue after it.
 */
#include "runtime/app/Clock.h"
#include "runtime/app/ManualClock.h"
#include "runtime/app/Timer.h"
#include "runtime/app/TimerQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

// Drives the shared timer queue on a manual clock, as the application's timer step does.
struct TimerTest : ::testing::Test {
    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    std::vector<std::string> events;

    void SetUp() override { rt::Clock::install(clock); }
    // Running timers are kept alive by the queue, and their handlers point into the fixture or a
    // test's locals, so they must be dropped before those are gone and the next test runs the
    // queue.
    void TearDown() override {
        rt::TimerQueue::shared().clear();
        rt::Clock::install(nullptr);
    }

    // Makes a single queue pass after the whole advance, however many delays it spans. Handlers
    // therefore see the final time: a tick due at 10 during pass(35) is recorded as "@35".
    void pass(double ms) {
        clock->advance(ms);
        rt::TimerQueue::shared().runDue();
    }

    // Returns a timer that is not yet started. The handlers outlive this call, so they hold their
    // own copy of the name; the recorded time is cut to whole milliseconds.
    std::shared_ptr<rt::Timer> recorded(const std::string& name, double delayMs, int repeats) {
        auto t = rt::Timer::create(delayMs, repeats);
        t->setOnTick([this, name](rt::Timer& timer) {
            events.push_back(name + " tick " + std::to_string(timer.currentCount()) + " @" +
                             std::to_string(int(clock->runMs())));
        });
        t->setOnComplete([this, name](rt::Timer&) { events.push_back(name + " done"); });
        return t;
    }
};

TEST_F(TimerTest, OneShotFiresOnceAtItsDelayWithFractionsHonoured) {
    struct Case {
        double delayMs;
        double justBefore;
    };
    // Values exact in binary, so the clock lands on the due time itself.
    for (Case c : {Case{100, 99.5}, Case{0.25, 0.125}, Case{16.5, 16.25}, Case{2.75, 2.5}}) {
        events.clear();
        clock->advance(1);  // a start time that is not 0
        auto t = recorded("t", c.delayMs, 1);
        t->start();
        pass(c.justBefore);
        EXPECT_TRUE(events.empty()) << c.delayMs;
        // Adds just the remainder, for example 100 - 99.5 = 0.5, so the clock stands exactly on
        // the due time. The two events are the tick and the completion.
        pass(c.delayMs - c.justBefore);
        EXPECT_EQ(events.size(), 2u) << c.delayMs;
        EXPECT_FALSE(t->running());
        pass(10 * c.delayMs);
        EXPECT_EQ(events.size(), 2u) << "a one-shot fired again, delay " << c.delayMs;
    }
}

// Frames of 1/30 s add up to whole milliseconds only on paper: the frame a timer fires on must not depend on
// how long the clock ran before it started.
TEST_F(TimerTest, AFrameTimerFiresOnTheSameFrameWhenEverItStarts) {
    struct Case {
        double frameMs, delayMs;
        int frames;
    };
    for (Case c : {Case{1000.0 / 30, 300, 9}, Case{1000.0 / 30, 500, 15}, Case{1000.0 / 30, 1500, 45},
                   Case{1000.0 / 60, 250, 15}, Case{1000.0 / 60, 1000, 60}}) {
        // Tries 286 starting points, so the rounding error built up in the clock varies. Nine
        // frames of 1000/30 ms may sum to slightly less than 300, and the timer must still fire on
        // the ninth.
        for (int before = 0; before < 2000; before += 7) {
            for (int i = 0; i < 7; ++i)
                pass(c.frameMs);
            auto t = rt::Timer::create(c.delayMs, 1);
            bool fired = false;
            t->setOnComplete([&fired](rt::Timer&) { fired = true; });
            t->start();
            int frames = 0;
            // The limit of twice the expected frames turns a timer that never fires into a failed
            // assertion instead of an endless loop.
            while (!fired && frames < 2 * c.frames) {
                pass(c.frameMs);
                ++frames;
            }
            ASSERT_EQ(frames, c.frames) << "a " << c.delayMs << " ms timer started after " << before + 7
                                        << " frames of " << c.frameMs << " ms";
        }
    }
}

TEST_F(TimerTest, ZeroDelayNeverFiresFromStartButOnALaterPass) {
    auto t = recorded("t", 0, 1);
    t->start();
    EXPECT_TRUE(events.empty());
    // No time passes here; the queue pass alone is what lets a zero delay fire.
    pass(0);
    EXPECT_EQ(events, (std::vector<std::string>{"t tick 1 @0", "t done"}));

    // Started from a handler during a pass: waits for the next pass even though it is due at once.
    events.clear();
    auto inner = recorded("inner", 0, 1);
    auto outer = rt::Timer::create(5, 1);
    outer->setOnTick([&](rt::Timer&) { inner->start(); });
    outer->start();
    pass(5);
    EXPECT_TRUE(events.empty());
    pass(0);
    EXPECT_EQ(events, (std::vector<std::string>{"inner tick 1 @5", "inner done"}));
}

TEST_F(TimerTest, RepeatCountTicksThenCompletesEvenWhenOnePassCoversSeveralDelays) {
    auto t = recorded("t", 10, 3);
    t->start();
    // Ticks are due at 10, 20 and 30, and all three run in this pass before the completion. The
    // repeat count ends the timer, so nothing is left for 40.
    pass(35);
    EXPECT_EQ(events, (std::vector<std::string>{"t tick 1 @35", "t tick 2 @35", "t tick 3 @35", "t done"}));
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_FALSE(t->running());
}

TEST_F(TimerTest, DueTicksOfSeveralTimersFireInTimeOrderWithTiesInStartOrder) {
    std::vector<std::string> order;
    auto make = [&](const std::string& name, double delay, int repeats) {
        auto t = rt::Timer::create(delay, repeats);
        t->setOnTick([&order, name](rt::Timer& timer) {
            order.push_back(name + std::to_string(timer.currentCount()));
        });
        t->start();
        return t;
    };
    auto a = make("a", 10, 3);  // 10 20 30
    auto b = make("b", 15, 2);  // 15 30
    auto c = make("c", 30, 1);  // 30
    // The pass merges the schedules by due time, not timer by timer. At 30 all three are due, and
    // they fire as a3, b2, c1 because a was started first and c last.
    pass(45);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2", "a3", "b2", "c1"}));
}

TEST_F(TimerTest, EndlessTimerKeepsTimeWithoutDriftUntilStopped) {
    auto t = recorded("t", 33.4, 0);
    t->start();
    // 300 frames of 1/30 s: ticks land on the timer's own schedule, not the frame's.
    for (int i = 0; i < 300; ++i)
        pass(1000.0 / 30.0);
    // 10000 / 33.4 is 299.4, so 299 ticks. Counting each delay from the frame that fired would
    // need two frames of 33.33 ms per tick and give only about 150.
    EXPECT_EQ(t->currentCount(), int(10'000.0 / 33.4));
    EXPECT_TRUE(t->running());
    t->stop();
    auto count = t->currentCount();
    pass(1000);
    EXPECT_EQ(t->currentCount(), count);
    EXPECT_EQ(std::count(events.begin(), events.end(), "t done"), 0);
}

TEST_F(TimerTest, StopCancelsPendingTicksStartResumesAndResetStartsOver) {
    auto t = recorded("t", 10, 3);
    t->start();
    pass(10);
    t->stop();
    pass(100);
    EXPECT_EQ(t->currentCount(), 1);

    // The clock stands at 110, so the remaining ticks are due at 120 and 130: the 9 ms pass stops
    // at 119, and the 11 ms pass reaches 130 and delivers both.
    t->start();  // resumes: two ticks left, counted from now
    pass(9);
    EXPECT_EQ(t->currentCount(), 1);
    pass(11);
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_EQ(events.back(), "t done");

    t->start();  // a completed timer starts over
    pass(30);
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "t done"), 2);

    t->start();
    pass(10);
    t->reset();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 0);
}

TEST_F(TimerTest, HandlersMayStopOrDisposeTimersThatAreDueInTheSamePass) {
    auto victim = recorded("victim", 10, 1);
    auto killer = rt::Timer::create(5, 1);
    killer->setOnTick([&](rt::Timer&) { victim->stop(); });
    victim->start();
    killer->start();
    // One pass covers both due times. The killer is due at 5 and runs first although it was
    // started second, so the victim's tick at 10 must be dropped after the pass has begun.
    pass(20);
    EXPECT_TRUE(events.empty());

    auto self = recorded("self", 10, 0);
    // Replaces the recording tick handler. The 50 ms pass covers five delays, yet disposing inside
    // the first tick must end the catch-up there.
    self->setOnTick([&](rt::Timer& t) {
        events.push_back("self tick");
        t.dispose();
    });
    self->start();
    pass(50);
    EXPECT_EQ(events, (std::vector<std::string>{"self tick"}));
    self->start();  // a disposed timer stays stopped
    EXPECT_FALSE(self->running());
}

TEST_F(TimerTest, RunningTimerStaysAliveWithoutAnOwnerUntilItCompletes) {
    std::weak_ptr<rt::Timer> weak;
    int fired = 0;
    {
        auto t = rt::Timer::create(50, 1);
        t->setOnComplete([&](rt::Timer&) { ++fired; });
        t->start();
        weak = t;
    }
    ASSERT_FALSE(weak.expired());
    pass(50);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired()) << "the queue should let go of a completed timer";
    EXPECT_EQ(rt::TimerQueue::shared().runningCount(), 0u);
}

TEST_F(TimerTest, ShortDelaysCatchUpBoundedlyAndZeroDelayTicksOncePerPass) {
    auto tiny = recorded("tiny", 0.001, 0);
    tiny->start();
    pass(10'000);  // would be ten million ticks
    // One pass delivers at most maxTicksPerPass ticks to a timer, so a tiny delay after a long gap
    // cannot hold up the frame.
    EXPECT_EQ(tiny->currentCount(), rt::TimerQueue::maxTicksPerPass);
    pass(0.002);
    EXPECT_GT(tiny->currentCount(), rt::TimerQueue::maxTicksPerPass) << "the capped timer must keep running";
    tiny->stop();

    // A zero delay is still due after each tick, so catching up would not end by itself; one tick
    // per pass gives five for five passes.
    auto zero = recorded("zero", 0, 0);
    zero->start();
    for (int i = 0; i < 5; ++i)
        pass(0);
    EXPECT_EQ(zero->currentCount(), 5);
}

TEST_F(TimerTest, BadArgumentsAreLoggedAndMadeSafe) {
    auto negativeDelay = rt::Timer::create(-5, 1);
    EXPECT_EQ(negativeDelay->delay(), 0);
    auto nanDelay = rt::Timer::create(std::nan(""), 1);
    EXPECT_EQ(nanDelay->delay(), 0);
    auto negativeRepeat = recorded("n", 10, -3);
    // A negative count becomes 1 and not 0, since 0 means a timer that repeats without end.
    EXPECT_EQ(negativeRepeat->repeatCount(), 1);
    negativeRepeat->start();
    pass(100);
    EXPECT_EQ(events, (std::vector<std::string>{"n tick 1 @100", "n done"}));

    // Not owned by a shared_ptr: start() refuses instead of crashing.
    rt::Timer onStack(10, 1);
    onStack.start();
    EXPECT_FALSE(onStack.running());
}

}  // namespace
