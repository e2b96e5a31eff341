#include "runtime/net/HttpClient.h"
#include "support/runtime/HttpOutcomeRecorder.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TestCertificate.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using bm::test::LoopbackPeer;
using bm::test::PeerReply;
using bm::test::pumpUntil;

TEST(HttpClientLog, NamesEndpointAndOutcomeButNoTokenFieldValueOrBody) {
    const std::string secrets[] = {"tok-AUTH-7731",   "query-TOKEN-5521", "field-VALUE-9910",
                                   "session-SC-4410", "body-REPLY-3318",  "userinfo-PW-2207"};
    rt::CompletionQueue queue;
    bm::test::TestCertificate certificate;
    LoopbackPeer peer(certificate);
    peer.on("POST", "/login_facebook", PeerReply::respond(200, R"({"mt":"lf","s":"body-REPLY-3318"})"));
    peer.on("POST", "/buy_moves_with_gold", PeerReply::respond(500, "body-REPLY-3318"));
    peer.on("GET", "/me", PeerReply::respond(200, "body-REPLY-3318"));
    peer.on("GET", "/me/friends", PeerReply::never());
    peer.on("GET", "/me/apprequests", PeerReply::redirect("/me?access_token=query-TOKEN-5521"));

    bm::test::LogCapture log;
    {
        rt::HttpClient client(bm::test::peerClientOptions(300ms, certificate.certificatePath()), queue);
        rt::HttpHeaders auth{{"Authorization", "Bearer tok-AUTH-7731"}};
        client.post(peer.url("/login_facebook"), {{"at", "field-VALUE-9910"}, {"gid", 3}}, {}, {}, auth);
        client.post(peer.url("/buy_moves_with_gold"), {{"sc", "session-SC-4410"}});
        client.get(peer.url("/me?access_token=query-TOKEN-5521&fields=id"), {}, {}, auth);
        client.get(peer.url("/me/friends?access_token=query-TOKEN-5521"), {}, {}, auth);
        client.get(peer.url("/me/apprequests"), {}, {}, auth);
        std::string withUserInfo = peer.url("/x");
        withUserInfo.replace(withUserInfo.find("127."), 0, "user:userinfo-PW-2207@");
        client.get(withUserInfo + "?k=query-TOKEN-5521");
        client.get("ftp://127.0.0.1/nothing?access_token=query-TOKEN-5521");
        ASSERT_TRUE(pumpUntil([&] { return client.inFlight() == 0; }, 10s, queue));
        client.get(peer.url("/me/friends?access_token=query-TOKEN-5521"), {}, {}, auth);
    }  // cancelled with one request in flight

    std::string text = log.text();
    for (const auto& secret : secrets)
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    // The endpoints and outcomes are there, so the capture did see the client's lines.
    EXPECT_NE(text.find(peer.url("/login_facebook") + " -> 200"), std::string::npos) << text;
    EXPECT_NE(text.find(peer.url("/buy_moves_with_gold") + " failed (status)"), std::string::npos) << text;
    EXPECT_NE(text.find(peer.url("/me/friends") + " failed (time-out)"), std::string::npos) << text;
    EXPECT_NE(text.find("ftp://127.0.0.1/nothing not sent"), std::string::npos) << text;
    EXPECT_NE(text.find("cancelled 1 request"), std::string::npos) << text;
}

}  // namespace
