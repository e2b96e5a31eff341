/*
 * Drives whole applications through single steps and full runs, and checks what happens in a frame
 * and across the application's life. Hooks, listeners and timers append to local lists or
 * counters, so the order and number of calls can be compared afterwards. One application may exist
 * at a time, so tests that need a second one close the first by ending its scope. The completion
 * queue is shared by the process and outlives an application, unlike its pending timers.
 */
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LogCapture.h"

#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/app/Timer.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/display/Stage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using rt::FramePhase;
using rt::test::HeadlessApp;

TEST(Application, OneStepRunsInputCompletionsTimersAnimationEnterFrameRenderInThatOrder) {
    HeadlessApp h;
    auto& app = h.app();
    std::vector<std::string> order;
    // Registered in reverse of the frame order, so only the frame order can put them right.
    app.addFrameHook(FramePhase::Render, [&](double) { order.push_back("render"); });
    app.addFrameHook(FramePhase::EnterFrame, [&](double) { order.push_back("enter-frame"); });
    app.addFrameHook(FramePhase::Animation, [&](double) { order.push_back("animation"); });
    // A delay of 0 makes the timer due in the very first step, so it takes part in the frame being
    // checked.
    auto timer = rt::Timer::create(0, 1);
    timer->setOnComplete([&](rt::Timer&) { order.push_back("timer"); });
    timer->start();
    // Posted after the timer was started, yet it has to run before it.
    rt::CompletionQueue::shared().post([&] { order.push_back("completion"); });
    app.addPointerListener([&](const rt::PointerEvent&) { order.push_back("input"); });
    h.pointer(0, rt::PointerPhase::Hover, 5, 5);

    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "completion", "timer", "animation", "enter-frame",
                                               "render"}));
}

TEST(Application, HooksGetTheFramesDtAndTheClockHasMovedByIt) {
    HeadlessApp h;
    std::vector<double> dts;
    double clockAtHook = -1;
    h.app().addFrameHook(FramePhase::Animation, [&](double dt) {
        dts.push_back(dt);
        clockAtHook = rt::Clock::current().runMs();
        EXPECT_EQ(rt::Clock::current().frameDt(), dt);
    });
    h.step(0.05);
    h.step(1.0 / 30.0);
    // The dt values are compared exactly because hooks must receive the very number passed to
    // step. The clock reading below needs a tolerance: 50 + 33.333... ms is rounded when stored.
    EXPECT_EQ(dts, (std::vector<double>{0.05, 1.0 / 30.0}));
    // The manual clock keeps whole nanoseconds.
    EXPECT_NEAR(clockAtHook, 50.0 + 1000.0 / 30.0, 1e-6);
    EXPECT_EQ(h.app().frameCount(), 2);
}

TEST(Application, HooksOfAPhaseRunInAddOrderAndMayAddOrRemoveHooksMidFrame) {
    HeadlessApp h;
    auto& app = h.app();
    std::vector<std::string> seen;
    // Declared before the first hook because that hook captures it by reference; the real id is
    // filled in two statements later, before any frame runs.
    rt::ListenerId b = 0;
    app.addFrameHook(FramePhase::EnterFrame, [&](double) {
        seen.push_back("a");
        // remove succeeds once, so "late" is added once. In frame one "a" takes out "b" before its
        // turn, and the new hook waits for the next frame, giving a, c. With "c" removed too,
        // frame two gives a, late.
        if (app.remove(b)) app.addFrameHook(FramePhase::EnterFrame, [&](double) { seen.push_back("late"); });
    });
    b = app.addFrameHook(FramePhase::EnterFrame, [&](double) { seen.push_back("b"); });
    auto c = app.addFrameHook(FramePhase::EnterFrame, [&](double) { seen.push_back("c"); });

    h.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    seen.clear();
    EXPECT_TRUE(app.removeFrameHook(c));
    EXPECT_FALSE(app.removeFrameHook(c));
    h.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

TEST(Application, RunStopsAtTheFrameLimitOrWhenAHookExits) {
    {
        HeadlessApp h;
        int frames = 0;
        h.app().addFrameHook(FramePhase::EnterFrame, [&](double) {
            // The exit is requested inside frame three, and run must return without starting a
            // fourth.
            if (++frames == 3) h.app().exit();
        });
        EXPECT_EQ(h.app().run(), 0);
        EXPECT_EQ(frames, 3);
        EXPECT_TRUE(h.app().exitRequested());
    }
    // This application is created directly, not through HeadlessApp, so the test itself selects
    // SDL's dummy driver, which needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    rt::ApplicationOptions options;
    options.frameLimit = 4;
    auto app = rt::Application::create(options);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(app->frameCount(), 4);
}

TEST(Application, OnlyOneRunsAtATimeAndAFailedStartIsReported) {
    {
        HeadlessApp h;
        EXPECT_EQ(rt::Application::instance(), &h.app());
        EXPECT_EQ(rt::Application::create(), nullptr);
    }
    // The scope above has closed its application, which must clear the instance; otherwise the
    // create calls below would be refused for the wrong reason.
    EXPECT_EQ(rt::Application::instance(), nullptr);

    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(rt::Application::create(), nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_NE(rt::Application::create(), nullptr) << "a failed start must leave SDL able to start again";
}

TEST(Application, ClosingDropsPendingTimersButLeavesCompletionPollersToTheirServices) {
    // A weak pointer observes the timer without keeping it alive. The 1000 ms delay is far longer
    // than one step, so the timer is still waiting when the application closes.
    std::weak_ptr<rt::Timer> timer;
    int polls = 0;
    auto poller = rt::CompletionQueue::shared().addPoller([&] { ++polls; });
    {
        HeadlessApp h;
        auto t = rt::Timer::create(1000, 1);
        t->start();
        timer = t;
        h.step();
    }
    EXPECT_TRUE(timer.expired());
    {
        HeadlessApp h;
        h.step();
    }
    // One step in each of the two applications makes two polls.
    EXPECT_EQ(polls, 2) << "a service's poller must survive the application being closed and opened again";
    // The poller holds a reference to the local counter, so it must leave the shared queue before
    // this function returns.
    rt::CompletionQueue::shared().removePoller(poller);
}

TEST(Application, AWindowPastTheHeadlessLimitOpensCutWithAWarning) {
    // Capturing starts before the application is built because the warning is logged while the
    // window opens.
    bm::test::LogCapture log;
    HeadlessApp h(9000, 100);
    EXPECT_EQ(h.app().stage().stageWidth(), rt::ApplicationOptions::maxHeadlessWindowSide);
    EXPECT_EQ(h.app().stage().stageHeight(), 100);
    EXPECT_TRUE(log.contains("8192x100")) << log.text();
}

TEST(Application, ScreenCanBeKeptAwakeAndAllowedToSleep) {
    HeadlessApp h;
    h.app().keepScreenAwake(false);
    EXPECT_FALSE(h.app().screenKeptAwake());
    h.app().keepScreenAwake(true);
    EXPECT_TRUE(h.app().screenKeptAwake());
}

}  // namespace
