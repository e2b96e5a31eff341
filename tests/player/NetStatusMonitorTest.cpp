/*
 * Drives a NetStatusMonitor against a loopback peer and compares the statuses it dispatches with
 * the answers scripted for its probe path. The fixture wires the monitor to scripted change
 * notices and collects the statuses in one vector. A test sets the peer's reply first, then
 * triggers a probe with start() or a notice, and pumps until the status arrives. Where a further
 * status must not come, it pumps for a fixed time and checks that the vector did not grow.
 */
#include "player/NetStatusMonitor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ScriptedNetworkChanges.h"
#include "player/NetStatusEvent.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

constexpr auto patience = 10s;

// A monitor of the peer's probe path, its notices on demand, and every status it dispatched.
class NetStatusMonitorTest : public ::testing::Test {
  protected:
    // The listener captures the fixture, so the monitor must not outlive it; the tests keep theirs
    // in a local variable.
    std::unique_ptr<NetStatusMonitor> makeMonitor(std::string url) {
        auto monitor =
            std::make_unique<NetStatusMonitor>(changes.notifier(), std::move(url), peerClientOptions(1s));
        monitor->addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [this](rt::Event& event) {
            auto* status = event.as<NetStatusEvent>();
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->type(), "networkStatusChanged");
            statuses.push_back(status->status());
        });
        return monitor;
    }

    bool waitForStatuses(std::size_t count) {
        return pumpUntil([&] { return statuses.size() >= count; }, patience);
    }

    LoopbackPeer peer;
    ScriptedNetworkChanges changes;
    std::vector<bool> statuses;
};

TEST_F(NetStatusMonitorTest, EachProbeDispatchesOneStatusAndEnds) {
    struct Case {
        const char* name;
        PeerReply reply;
        bool status;
    };
    const Case cases[] = {
        {"answers", PeerReply::respond(200, "pong"), true},
        {"fails", PeerReply::respond(503, "down"), false},
        {"closes the connection", PeerReply::closeConnection(), false},
        {"never answers", PeerReply::never(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the status of the case before must go or the wait below
        // would end at once.
        statuses.clear();
        peer.on("GET", "/mping/", c.reply);
        auto monitor = makeMonitor(peer.url("/mping/"));
        monitor->start();
        EXPECT_TRUE(monitor->probing());
        EXPECT_TRUE(statuses.empty()) << "answered from inside start";
        ASSERT_TRUE(waitForStatuses(1));
        // Leaves time for a second status, which the exact comparison below would then catch.
        pumpFor(30ms);
        EXPECT_EQ(statuses, std::vector<bool>{c.status});
        EXPECT_FALSE(monitor->probing());
    }
    for (const PeerRequest& request : peer.requests())
        EXPECT_EQ(request.path, "/mping/");
}

TEST_F(NetStatusMonitorTest, EveryNetworkChangeNoticeProbesAgainAndNothingElseDoes) {
    peer.on("GET", "/mping/", PeerReply::respond(200, "pong"));
    auto monitor = makeMonitor(peer.url("/mping/"));
    pumpFor(50ms);
    EXPECT_EQ(peer.requestCount(), 0u) << "no probe before start or a notice";

    changes.notice();
    ASSERT_TRUE(waitForStatuses(1));
    peer.on("GET", "/mping/", PeerReply::respond(503, "flight mode"));
    changes.notice();
    ASSERT_TRUE(waitForStatuses(2));
    pumpFor(50ms);
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_EQ(peer.requestCount(), 2u);
}

// The newer probe decides; the older one's answer, though it arrives first, is never reported.
TEST_F(NetStatusMonitorTest, TwoQuickNoticesGiveOneFinalCorrectState) {
    // The older probe answers 503 after 200 ms, the newer one 200 after 600 ms, so a stale false
    // would arrive first and end the wait for one status.
    peer.on("GET", "/mping/", PeerReply::respond(503, "still down").after(200ms));
    auto monitor = makeMonitor(peer.url("/mping/"));
    changes.notice();
    // The first request must have reached the peer before the reply is replaced, or both probes
    // would get the second answer.
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, patience));
    peer.on("GET", "/mping/", PeerReply::respond(200, "back").after(600ms));
    changes.notice();
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 2; }, patience));

    ASSERT_TRUE(waitForStatuses(1));
    pumpFor(100ms);
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_FALSE(monitor->probing());
}

TEST_F(NetStatusMonitorTest, AStoppedProbeNeverReports) {
    peer.on("GET", "/mping/", PeerReply::respond(200, "pong").after(100ms));
    auto monitor = makeMonitor(peer.url("/mping/"));
    monitor->start();
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, patience));
    monitor->stop();
    EXPECT_FALSE(monitor->probing());
    // Outlasts the 100 ms delay of the reply, so an answer that still counted would show up.
    pumpFor(300ms);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(NetStatusMonitorTest, WithoutAnAddressNothingIsProbed) {
    LogCapture log;
    auto monitor = makeMonitor("");
    monitor->start();
    changes.notice();
    pumpFor(50ms);
    EXPECT_FALSE(monitor->probing());
    EXPECT_TRUE(statuses.empty());
    // Both start() and the notice meet the empty address, yet the message is logged once.
    EXPECT_EQ(log.count("no probe address"), 1);
}

TEST(NetStatusMonitorAddress, TheProbePathFollowsTheConfiguredHost) {
    EXPECT_EQ(NetStatusMonitor::probeUrlFor("https://reach.example"), "https://reach.example/mping/");
    // Trailing slashes are dropped before the path is added, both of them here.
    EXPECT_EQ(NetStatusMonitor::probeUrlFor("https://reach.example//"), "https://reach.example/mping/");
    EXPECT_EQ(NetStatusMonitor::probeUrlFor(""), "");
}

}  // namespace
}  // namespace bm::test
