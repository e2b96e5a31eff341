/*
 * Drives UrlAvailabilityMonitor against a peer on the loopback interface and checks what it
 * reports, when, and when it must keep quiet. A monitor gets a handler, start() sends a request
 * through the fixture's client, and the outcome comes back through the completion queue, so a test
 * sees nothing until it pumps that queue. A Recorder or a plain counter gathers the outcomes. The
 * tests that stop or destroy a monitor early first wait until no request is in flight, then pump a
 * little longer, as silence seen sooner would prove nothing.
 */
#include "Recorder.h"
#include "runtime/services/UrlAvailabilityMonitor.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using bm::test::LoopbackPeer;
using bm::test::PeerReply;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using bm::test::Recorder;
using rt::UrlAvailabilityMonitor;

constexpr auto patience = 10s;

class UrlAvailabilityMonitorTest : public ::testing::Test {
  protected:
    // The outcome of one check of the address.
    std::optional<bool> check(const std::string& url) {
        UrlAvailabilityMonitor monitor(url, client);
        Recorder<bool> statuses;
        monitor.setStatusHandler(statuses.handler());
        monitor.start();
        EXPECT_FALSE(statuses.any()) << "answered from inside the call";
        // nullopt equals neither true nor false, so a check that never answers fails the cases
        // expecting false as well as those expecting true.
        if (!pumpUntil([&] { return statuses.any(); }, patience, queue)) return std::nullopt;
        EXPECT_EQ(statuses.count(), 1u);
        EXPECT_EQ(monitor.available(), statuses.last());
        return statuses.last();
    }

    // Declared before the client, which is built with it: members are destroyed in reverse order,
    // so the queue also outlives the client.
    rt::CompletionQueue queue;
    LoopbackPeer peer;
    rt::HttpClient client{bm::test::peerClientOptions(1s), queue};
};

TEST_F(UrlAvailabilityMonitorTest, AvailableExactlyWhenTheAddressAnswersWith2xx) {
    peer.on("GET", "/ok", PeerReply::respond(200, "pong"));
    peer.on("GET", "/empty", PeerReply::respond(204, ""));
    // Counts as available because the redirect is followed to /ok and its 200; the redirect's own
    // status is not a 2xx.
    peer.on("GET", "/moved", PeerReply::redirect("/ok"));
    peer.on("GET", "/error", PeerReply::respond(500, "down"));
    peer.on("GET", "/closed", PeerReply::closeConnection());
    peer.on("GET", "/garbage", PeerReply::garbage());
    // With no reply at all, check() gives false only if the request ends by itself within
    // patience; otherwise it gives nullopt and the case fails.
    peer.on("GET", "/silent", PeerReply::never());
    EXPECT_EQ(check(peer.url("/ok")), true);
    EXPECT_EQ(check(peer.url("/empty")), true);
    EXPECT_EQ(check(peer.url("/moved")), true);
    EXPECT_EQ(check(peer.url("/missing")), false);  // 404
    EXPECT_EQ(check(peer.url("/error")), false);
    EXPECT_EQ(check(peer.url("/closed")), false);
    EXPECT_EQ(check(peer.url("/garbage")), false);
    EXPECT_EQ(check(peer.url("/silent")), false) << "a silent peer must not hold the check forever";
    EXPECT_EQ(check(""), false);
}

TEST_F(UrlAvailabilityMonitorTest, RefusedConnectionIsUnavailable) {
    std::string closedAddress;
    {
        // The peer lives just long enough to lend its address; after the block nothing of it
        // listens there.
        LoopbackPeer gone;
        closedAddress = gone.url("/mping/");
    }
    EXPECT_EQ(check(closedAddress), false);
}

TEST_F(UrlAvailabilityMonitorTest, RunsFromStartUntilStopAndReportsEachCheck) {
    peer.on("GET", "/mping/", PeerReply::respond(200, "ok"));
    UrlAvailabilityMonitor monitor(peer.url("/mping/"), client);
    Recorder<bool> statuses;
    monitor.setStatusHandler(statuses.handler());
    EXPECT_FALSE(monitor.running());
    EXPECT_FALSE(monitor.available()) << "available before any check";

    monitor.start();
    EXPECT_TRUE(monitor.running());
    monitor.start();  // a check is under way: not a second one
    ASSERT_TRUE(pumpUntil([&] { return statuses.any(); }, patience, queue));
    // Leaves time for a wrongly sent second request or a second report to show up before the
    // counts are read.
    pumpFor(50ms, queue);
    EXPECT_EQ(statuses.values(), std::vector<bool>{true});
    EXPECT_EQ(peer.requestCount(), 1u);
    EXPECT_TRUE(monitor.running());

    monitor.start();  // checks again
    ASSERT_TRUE(pumpUntil([&] { return statuses.count() == 2; }, patience, queue));
    EXPECT_EQ(peer.requestCount(), 2u);
    monitor.stop();
    EXPECT_FALSE(monitor.running());
    EXPECT_TRUE(monitor.available()) << "the last check's outcome stays readable";
}

TEST_F(UrlAvailabilityMonitorTest, StoppedMonitorNeverReportsItsCheckInFlight) {
    peer.on("GET", "/slow", PeerReply::respond(200, "ok").after(100ms));
    UrlAvailabilityMonitor monitor(peer.url("/slow"), client);
    Recorder<bool> statuses;
    monitor.setStatusHandler(statuses.handler());
    monitor.start();
    monitor.stop();
    // The reply is due after 100 ms, so the request has to be over first: checking at once would
    // pass even if a late reply were still reported.
    ASSERT_TRUE(pumpUntil([&] { return client.inFlight() == 0; }, patience, queue));
    pumpFor(20ms, queue);
    EXPECT_FALSE(statuses.any());
    EXPECT_FALSE(monitor.available());

    // Started again, it checks anew instead of waiting for the dropped check.
    monitor.start();
    ASSERT_TRUE(pumpUntil([&] { return statuses.any(); }, patience, queue));
    EXPECT_TRUE(statuses.last());
    // The dropped request reached the peer too, so the second start makes it two.
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(UrlAvailabilityMonitorTest, DestroyedMonitorNeverCallsBack) {
    peer.on("GET", "/slow", PeerReply::respond(200, "ok").after(100ms));
    Recorder<bool> statuses;
    {
        UrlAvailabilityMonitor monitor(peer.url("/slow"), client);
        monitor.setStatusHandler(statuses.handler());
        // The block ends with the request still under way, so its completion comes when the
        // monitor is gone.
        monitor.start();
    }
    ASSERT_TRUE(pumpUntil([&] { return client.inFlight() == 0; }, patience, queue));
    pumpFor(20ms, queue);
    EXPECT_FALSE(statuses.any());
}

TEST_F(UrlAvailabilityMonitorTest, HandlerMayStopOrDestroyTheMonitor) {
    peer.on("GET", "/mping/", PeerReply::respond(200, "ok"));
    auto monitor = std::make_unique<UrlAvailabilityMonitor>(peer.url("/mping/"), client);
    int calls = 0;
    // The handler destroys the monitor that holds it, so the count goes up first and nothing
    // captured is touched after the reset.
    monitor->setStatusHandler([&](bool) {
        ++calls;
        monitor->stop();
        monitor.reset();
    });
    monitor->start();
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, patience, queue));
    pumpFor(20ms, queue);
    EXPECT_EQ(calls, 1);
}

}  // namespace
