#include "runtime/net/HttpClient.h"
#include "support/runtime/HttpOutcomeRecorder.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TestCertificate.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using bm::test::HttpOutcomeRecorder;
using bm::test::LoopbackPeer;
using bm::test::peerClientOptions;
using bm::test::PeerReply;
using bm::test::pumpUntil;
using bm::test::TestCertificate;
using rt::HttpFailureKind;

constexpr auto patience = 10s;

rt::HttpClientOptions trusting(const std::string& caFile) {
    return peerClientOptions(5s, caFile);
}

HttpOutcomeRecorder fetch(rt::HttpClient& client, rt::CompletionQueue& queue, const std::string& url) {
    HttpOutcomeRecorder result;
    client.get(url, result.onComplete(), result.onFailure());
    EXPECT_TRUE(pumpUntil([&] { return result.done(); }, patience, queue));
    return result;
}

class HttpClientTlsTest : public ::testing::Test {
  protected:
    rt::CompletionQueue queue;
    TestCertificate certificate;
    LoopbackPeer peer{certificate};
};

TEST_F(HttpClientTlsTest, PostAndGetSucceedWithTheTestCertificateTrusted) {
    peer.on("POST", "/sss", PeerReply::respond(200, R"({"mt":"sss"})", "application/json"));
    peer.on("GET", "/me", PeerReply::respond(200, R"({"id":"1"})", "application/json"));
    rt::HttpClient client(trusting(certificate.certificatePath()), queue);
    HttpOutcomeRecorder posted;
    client.post(peer.url("/sss"), {{"gid", 3}, {"scs", "[1,2,3]"}}, posted.onComplete(), posted.onFailure());
    HttpOutcomeRecorder got;
    client.get(peer.url("/me?fields=id,name"), got.onComplete(), got.onFailure(),
               {{"Authorization", "Bearer graph-token"}});
    ASSERT_TRUE(pumpUntil([&] { return posted.done() && got.done(); }, patience, queue));

    ASSERT_TRUE(posted.response()) << posted.failure()->message;
    EXPECT_EQ(posted.response()->body, R"({"mt":"sss"})");
    ASSERT_TRUE(got.response()) << got.failure()->message;
    EXPECT_EQ(got.response()->body, R"({"id":"1"})");
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        if (request.method == "POST") {
            EXPECT_EQ(request.field("scs"), "[1,2,3]");
        } else {
            EXPECT_EQ(request.header("Authorization"), "Bearer graph-token");
            EXPECT_EQ(request.field("fields"), "id,name");
        }
    }
}

TEST_F(HttpClientTlsTest, UntrustedCertificateIsRefused) {
    peer.on("GET", "/me", PeerReply::respond(200, "must not be read"));
    TestCertificate stranger;
    const std::pair<const char*, std::string> cases[] = {
        {"system store only", ""},
        {"another certificate", stranger.certificatePath()},
    };
    for (const auto& [name, caFile] : cases) {
        SCOPED_TRACE(name);
        rt::HttpClient client(trusting(caFile), queue);
        auto result = fetch(client, queue, peer.url("/me"));
        ASSERT_TRUE(result.failure());
        EXPECT_EQ(result.failure()->kind, HttpFailureKind::Tls) << result.failure()->message;
    }
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(HttpClientTlsTest, TrustedCertificateForAnotherAddressIsRefused) {
    TestCertificate elsewhere("127.0.0.2");
    LoopbackPeer misnamed(elsewhere);
    misnamed.on("GET", "/me", PeerReply::respond(200, "must not be read"));
    rt::HttpClient client(trusting(elsewhere.certificatePath()), queue);
    auto result = fetch(client, queue, misnamed.url("/me"));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Tls) << result.failure()->message;
    EXPECT_EQ(misnamed.requestCount(), 0u);
}

TEST_F(HttpClientTlsTest, RedirectFromHttpsToPlainHttpIsNotFollowed) {
    LoopbackPeer plain;
    plain.on("GET", "/picture.png", PeerReply::respond(200, "PNG", "image/png"));
    peer.on("GET", "/picture", PeerReply::redirect(plain.url("/picture.png")));
    rt::HttpClient client(trusting(certificate.certificatePath()), queue);
    auto result = fetch(client, queue, peer.url("/picture"));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(plain.requestCount(), 0u);
}

TEST_F(HttpClientTlsTest, BrokenRepliesOverTlsFail) {
    struct BrokenCase {
        const char* path;
        PeerReply reply;
    };
    const BrokenCase cases[] = {
        {"/closed", PeerReply::closeConnection()},
        {"/garbage", PeerReply::garbage()},
        {"/error", PeerReply::respond(503, "busy")},
    };
    rt::HttpClient client(trusting(certificate.certificatePath()), queue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        peer.on("GET", c.path, c.reply);
        auto result = fetch(client, queue, peer.url(c.path));
        EXPECT_EQ(result.calls(), 1);
        EXPECT_TRUE(result.failure());
    }
}

TEST_F(HttpClientTlsTest, NeverAnsweringTlsPeerFailsAtTheTimeOut) {
    peer.on("GET", "/never", PeerReply::never());
    rt::HttpClient client(peerClientOptions(300ms, certificate.certificatePath()), queue);
    auto result = fetch(client, queue, peer.url("/never"));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Timeout) << result.failure()->message;
}

}  // namespace
