/*
 * Checks Helper's number formatting, its delayed callbacks and its web requests. The timer tests
 * replace the real clock with a manual one and run due timers by hand, so they take no real time
 * and fire at exact moments. The web tests talk to a loopback peer and must pump until the reply
 * has come back to the handlers. Both fixtures reset the globals, because Helper keeps its timers
 * and its HTTP client in shared state.
 */
#include "shell/Helper.h"

#include "runtime/app/ManualClock.h"
#include "runtime/app/TimerQueue.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace bm {
namespace {

using namespace std::chrono_literals;

TEST(HelperFormatting, IntegersAreGroupedInThrees) {
    // Groups are counted from the right and the minus sign is no digit: 100000 gives "100,000",
    // and -999999 gives "-999,999", not "-,999,999".
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {-5, "-5"},
        {-1234, "-1,234"},
        {-999999, "-999,999"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(Helper::intToDigitsString(value), expected) << value;
}

TEST(HelperFormatting, RealsHaveTwoDecimalsAndAGroupedWholePart) {
    // Rounding comes before the sign is decided: 0.005 goes up to "0.01", 1999999.994 goes down to
    // "1,999,999.99", and -0.004 becomes "0.00" with no minus left over.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.00"},      {0.99, "0.99"},       {19.99, "19.99"}, {99.99, "99.99"},
        {0.5, "0.50"},      {1234.5, "1,234.50"}, {0.005, "0.01"},  {1999999.994, "1,999,999.99"},
        {-19.99, "-19.99"}, {-0.004, "0.00"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(Helper::numberToDigitsString(value), expected) << value;
}

class HelperTimers : public ::testing::Test {
  protected:
    test::GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override { rt::Clock::install(_clock); }
    void TearDown() override {
        test::GlobalsGuard::resetAll();  // while the manual clock still stands
        rt::Clock::install(nullptr);
    }
    // Moving the clock fires nothing by itself; the due timers run in the second step, inside this
    // call.
    void advance(double ms) {
        _clock->advance(ms);
        rt::TimerQueue::shared().runDue();
    }

    std::shared_ptr<rt::ManualClock> _clock = std::make_shared<rt::ManualClock>();
};

TEST_F(HelperTimers, ZeroDelayCallsBackOnALaterTurnOnlyOnce) {
    int calls = 0;
    Helper::delayThenCallback(0, [&](DataTimer&) { ++calls; });
    // Even with no delay the callback must not run inside delayThenCallback; the caller can finish
    // its own work first.
    EXPECT_EQ(calls, 0);
    advance(0);
    EXPECT_EQ(calls, 1);
    advance(1000);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTimers, FractionalDelayAndDataReachTheCallback) {
    std::any seen;
    Helper::delayThenCallback(
        12.5, [&](DataTimer& timer) { seen = timer.data; }, std::string("payload"));
    // A delay cut to 12 would already have fired here, and one rounded up to 13 would still be
    // waiting after the next step.
    advance(12.4);
    EXPECT_FALSE(seen.has_value());
    advance(0.1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(std::any_cast<std::string>(seen), "payload");
}

TEST_F(HelperTimers, StopCancelsAndFiredOrStoppedTimersLeaveTheList) {
    int calls = 0;
    auto cancelled = Helper::delayThenCallback(100, [&](DataTimer&) { ++calls; });
    // Left to fire, so that the empty list at the end covers both ways out: this timer by firing,
    // the other by being stopped.
    Helper::delayThenCallback(50, [&](DataTimer&) {});
    EXPECT_EQ(Helper::timers().size(), 2u);
    cancelled->stop();
    advance(200);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Helper::timers().empty());
}

class HelperWeb : public ::testing::Test {
  protected:
    test::GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    // The 300 ms are well below the 5 s the tests pump for, so the silent peer's request can fail
    // in time.
    void SetUp() override { Helper::resetForTests(test::peerClientOptions(300ms)); }

    test::LoopbackPeer _peer;
};

TEST_F(HelperWeb, PostSendsFieldsAndHandsBackTheBody) {
    _peer.on("POST", "/getplayer", test::PeerReply::respond(200, R"({"mt":"ok"})", "application/json"));
    std::optional<std::string> body;
    Helper::loadWebService(_peer.url("/getplayer"), {{"gid", 3}, {"name", "Zoë & co"}},
                           [&](const std::string& reply) { body = reply; });
    ASSERT_TRUE(test::pumpUntil([&] { return body.has_value(); }, 5s));
    EXPECT_EQ(*body, R"({"mt":"ok"})");
    ASSERT_EQ(_peer.requestCount(), 1u);
    EXPECT_EQ(_peer.requests()[0].field("gid"), "3");
    // The ampersand also separates form fields and the ë is not ASCII, so the name arrives whole
    // only if it was escaped.
    EXPECT_EQ(_peer.requests()[0].field("name"), "Zoë & co");
}

TEST_F(HelperWeb, FailureAndTimeOutReachOnlyTheErrorHandler) {
    _peer.on("POST", "/down", test::PeerReply::respond(500, "oops", "text/plain"));
    _peer.on("GET", "/silent", test::PeerReply::never());
    int completes = 0;
    int errors = 0;
    Helper::loadWebService(
        _peer.url("/down"), {}, [&](const std::string&) { ++completes; }, [&] { ++errors; });
    Helper::getWebService(
        _peer.url("/silent"), [&](const std::string&) { ++completes; }, [&] { ++errors; });
    ASSERT_TRUE(test::pumpUntil([&] { return errors == 2; }, 5s));
    EXPECT_EQ(completes, 0);
}

TEST_F(HelperWeb, RequestWithoutHandlersIsStillSent) {
    _peer.on("POST", "/notify", test::PeerReply::respond(200, "{}", "application/json"));
    Helper::loadWebService(_peer.url("/notify"), {{"stage", 4}});
    // Both conditions are needed: the count shows that the request arrived, and nothing in flight
    // shows that its completion was handled without handlers.
    ASSERT_TRUE(test::pumpUntil(
        [&] { return Helper::httpClient().inFlight() == 0 && _peer.requestCount() == 1; }, 5s));
}

}  // namespace
}  // namespace bm
