/*
 * Drives a per-advance callback through a Juggler. Each run receives the seconds of its advance,
 * and the callback leaves the clock either by stopping itself or once its target is disposed.
 */
#include "runtime/anim/FrameCall.h"

#include "AnimTestSupport.h"
#include "runtime/anim/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using animtest::Node;

TEST(FrameCall, CallsOnEveryAdvanceWithItsSecondsUntilStopped) {
    rt::Juggler juggler;
    std::vector<double> steps;
    std::shared_ptr<rt::FrameCall> call;
    // The lambda holds `call` by reference because the pointer is still empty here; it is assigned
    // before the first advance, so the third run can stop it.
    call = std::make_shared<rt::FrameCall>([&](double seconds) {
        steps.push_back(seconds);
        if (steps.size() == 3) call->stop();
    });
    juggler.add(call);
    juggler.advanceTime(1.0 / 30);
    juggler.advanceTime(1.0 / 60);
    juggler.advanceTime(0.5);
    juggler.advanceTime(0.5);
    EXPECT_EQ(steps, (std::vector<double>{1.0 / 30, 1.0 / 60, 0.5}));
    // Stopped from its own call, it leaves the clock after that advance.
    EXPECT_FALSE(juggler.contains(call));
}

TEST(FrameCall, EndsWithItsTarget) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    int calls = 0;
    auto call = std::make_shared<rt::FrameCall>([&](double) { ++calls; }, rt::TargetRef(node));
    juggler.add(call);
    juggler.advanceTime(0.1);
    node->dispose();
    juggler.advanceTime(0.1);
    // Advanced by hand, it must still not run, so the count stays at 1.
    call->advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(juggler.contains(call));
}

}  // namespace
