#include "Recorder.h"
#include "runtime/services/DesktopFacebook.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TestCertificate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using bm::test::LogCapture;
using bm::test::LoopbackPeer;
using bm::test::PeerReply;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using bm::test::Recorder;
using bm::test::TestCertificate;
using rt::GraphErrorKind;
using rt::GraphReply;

constexpr auto patience = 10s;
const char* const token = "EAAB-secret-token";

rt::DesktopFacebookOptions aimedAt(std::string graphBaseUrl, bool loggedIn = true) {
    rt::DesktopFacebookOptions options;
    options.graphBaseUrl = std::move(graphBaseUrl);
    options.http = bm::test::peerClientOptions(5s);
    if (loggedIn) options.cachedSession = rt::FacebookSession{token, "100004567"};
    return options;
}

class DesktopFacebookGraphTest : public ::testing::Test {
  protected:
    GraphReply get(rt::FacebookService::GraphPath path, rt::FacebookService::GraphQuery query = {}) {
        Recorder<GraphReply> replies;
        facebook->graphGet(std::move(path), std::move(query), replies.handler());
        EXPECT_FALSE(replies.any()) << "answered from inside the call";
        EXPECT_TRUE(pumpUntil([&] { return replies.any(); }, patience, queue));
        return replies.any() ? replies.last() : GraphReply{};
    }

    rt::CompletionQueue queue;
    LoopbackPeer peer;
    std::unique_ptr<rt::DesktopFacebook> facebook =
        std::make_unique<rt::DesktopFacebook>(aimedAt(peer.url("/")), queue);
};

TEST_F(DesktopFacebookGraphTest, GetCarriesTheTokenInAHeaderNeverInTheAddressOrTheLog) {
    peer.on("GET", "/v2.6/me",
            PeerReply::respond(200, R"({"id":"100004567","name":"Zo\u00eb"})", "application/json"));
    LogCapture logs;
    GraphReply reply = get({"me"}, {{"fields", "id,name,currency,locale"}});

    ASSERT_TRUE(reply.ok()) << reply.error->message;
    EXPECT_EQ(reply.json["name"], "Zo\xC3\xAB");
    EXPECT_EQ(reply.json["id"], "100004567");
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), std::string("Bearer ") + token);
    EXPECT_EQ(requests[0].field("fields"), "id,name,currency,locale");
    EXPECT_EQ(requests[0].target.find(token), std::string::npos);
    EXPECT_FALSE(requests[0].field("access_token"));
    EXPECT_FALSE(logs.contains(token));
}

TEST_F(DesktopFacebookGraphTest, EachPathSegmentIsEncodedOnItsOwn) {
    peer.on("GET", "/v2.6/me/friends", PeerReply::respond(200, R"({"data":[]})"));
    GraphReply friends = get({"me", "friends"}, {{"fields", "id,name"}});
    ASSERT_TRUE(friends.ok());
    EXPECT_TRUE(friends.json["data"].is_array());

    // An id from outside can't climb out of its segment or add a query.
    get({"12/../me?x=1 2"});
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/v2.6/12%2F..%2Fme%3Fx%3D1%202");
}

TEST_F(DesktopFacebookGraphTest, EmptyAndDotSegmentsAreRefusedWithoutSending) {
    LogCapture logs;
    for (const auto& path : std::vector<rt::FacebookService::GraphPath>{{}, {""}, {"."}, {"me", ".."}}) {
        GraphReply reply = get(path);
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error->kind, GraphErrorKind::BadRequest);
    }
    EXPECT_EQ(peer.requestCount(), 0u);
    EXPECT_TRUE(logs.contains("Graph request not sent"));
}

TEST_F(DesktopFacebookGraphTest, PostSendsTheFormFieldsWithTheTokenInAHeader) {
    peer.on("POST", "/v2.6/123456_789", PeerReply::respond(200, R"({"success":true})"));
    Recorder<GraphReply> replies;
    facebook->graphPost({"123456_789"}, {{"method", "delete"}}, replies.handler());
    ASSERT_TRUE(pumpUntil([&] { return replies.any(); }, patience, queue));
    ASSERT_TRUE(replies.last().ok());
    EXPECT_EQ(replies.last().json["success"], true);
    EXPECT_EQ(replies.last().body, R"({"success":true})");
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].field("method"), "delete");
    EXPECT_EQ(requests[0].header("Authorization"), std::string("Bearer ") + token);
    EXPECT_EQ(requests[0].body.find(token), std::string::npos);
}

TEST_F(DesktopFacebookGraphTest, ReplyThatIsNotJsonIsALoggedErrorAndTheServiceGoesOn) {
    peer.on("GET", "/v2.6/me", PeerReply::respond(200, "<html>maintenance</html>", "text/html"));
    peer.on("GET", "/v2.6/me/friends", PeerReply::respond(200, R"({"data":[{"id":"1","name":"A"}]})"));
    LogCapture logs;
    GraphReply bad = get({"me"});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error->kind, GraphErrorKind::MalformedReply);
    EXPECT_TRUE(bad.json.is_null());
    EXPECT_TRUE(logs.contains("is not JSON"));
    EXPECT_FALSE(logs.contains("maintenance")) << "a body reached the log";

    GraphReply good = get({"me", "friends"});
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.json["data"][0]["name"], "A");
}

TEST_F(DesktopFacebookGraphTest, RefusalsAndBrokenConnectionsAreReportedByKind) {
    peer.on("GET", "/v2.6/me", PeerReply::respond(400, R"({"error":{"code":190}})"));
    peer.on("GET", "/v2.6/me/friends", PeerReply::closeConnection());
    GraphReply refused = get({"me"});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->kind, GraphErrorKind::Status);
    EXPECT_EQ(refused.error->status, 400);
    GraphReply broken = get({"me", "friends"});
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error->kind, GraphErrorKind::Network);
}

TEST_F(DesktopFacebookGraphTest, WithoutASessionNothingIsSent) {
    facebook = std::make_unique<rt::DesktopFacebook>(aimedAt(peer.url("/"), false), queue);
    GraphReply reply = get({"me"});
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error->kind, GraphErrorKind::NotLoggedIn);
    Recorder<GraphReply> posted;
    facebook->graphPost({"1_2"}, {{"method", "delete"}}, posted.handler());
    ASSERT_TRUE(pumpUntil([&] { return posted.any(); }, patience, queue));
    EXPECT_EQ(posted.last().error->kind, GraphErrorKind::NotLoggedIn);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(DesktopFacebookGraphTest, WithoutAGraphAddressEveryCallFailsLaterAsOffline) {
    facebook = std::make_unique<rt::DesktopFacebook>(aimedAt(""), queue);
    GraphReply reply = get({"me"});
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error->kind, GraphErrorKind::Offline);
    Recorder<GraphReply> posted;
    facebook->graphPost({"1_2"}, {}, posted.handler());
    EXPECT_FALSE(posted.any());
    ASSERT_TRUE(pumpUntil([&] { return posted.any(); }, patience, queue));
    EXPECT_EQ(posted.last().error->kind, GraphErrorKind::Offline);
}

TEST_F(DesktopFacebookGraphTest, PlainHttpToAnotherHostIsRefusedSoTheTokenNeverTravelsInClear) {
    LogCapture logs;
    facebook = std::make_unique<rt::DesktopFacebook>(aimedAt("http://graph.example.com"), queue);
    EXPECT_TRUE(logs.contains("must use HTTPS"));
    GraphReply reply = get({"me"});
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error->kind, GraphErrorKind::BadRequest);
}

TEST_F(DesktopFacebookGraphTest, DestroyingTheServiceDropsARequestInFlight) {
    peer.on("GET", "/v2.6/me", PeerReply::never());
    Recorder<GraphReply> replies;
    facebook->graphGet({"me"}, {}, replies.handler());
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, patience, queue));
    facebook.reset();
    pumpFor(100ms, queue);
    EXPECT_FALSE(replies.any());
}

TEST(DesktopFacebookTlsTest, GraphOverHttpsVerifiesThePeer) {
    rt::CompletionQueue queue;
    TestCertificate certificate;
    LoopbackPeer peer(certificate);
    peer.on("GET", "/v2.6/me", PeerReply::respond(200, R"({"id":"100004567"})"));

    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        auto options = aimedAt(peer.url("/"));
        if (trusted) options.http.caFile = certificate.certificatePath();
        rt::DesktopFacebook facebook(options, queue);
        Recorder<GraphReply> replies;
        facebook.graphGet({"me"}, {}, replies.handler());
        ASSERT_TRUE(pumpUntil([&] { return replies.any(); }, patience, queue));
        if (trusted) {
            ASSERT_TRUE(replies.last().ok()) << replies.last().error->message;
            EXPECT_EQ(replies.last().json["id"], "100004567");
        } else {
            ASSERT_FALSE(replies.last().ok());
            EXPECT_EQ(replies.last().error->kind, GraphErrorKind::Network);
        }
    }
}

}  // namespace
