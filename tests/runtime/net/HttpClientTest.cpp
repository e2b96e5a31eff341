#include "runtime/net/HttpClient.h"
#include "runtime/net/UrlEncoding.h"
#include "support/runtime/HttpOutcomeRecorder.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using bm::test::HttpOutcomeRecorder;
using bm::test::LoopbackPeer;
using bm::test::peerClientOptions;
using bm::test::PeerReply;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using rt::HttpFailureKind;

constexpr auto patience = 10s;

rt::HttpClientOptions smallOptions() {
    auto options = peerClientOptions(5s);
    options.maxRedirects = 3;
    options.maxBodyBytes = 1024;
    return options;
}

class HttpClientTest : public ::testing::Test {
  protected:
    bool pumpUntilDone(const HttpOutcomeRecorder& recorder) {
        return pumpUntil([&] { return recorder.done(); }, patience, queue);
    }

    rt::CompletionQueue queue;
    LoopbackPeer peer;
    rt::HttpClient client{smallOptions(), queue};
};

// --- Requests as the peer sees them

TEST_F(HttpClientTest, PostSendsFormFieldsHeadersAndReadsTheReplyText) {
    peer.on("POST", "/login_facebook", PeerReply::respond(200, R"({"mt":"lf"})", "application/json"));
    HttpOutcomeRecorder result;
    rt::FormFields fields{{"gid", 3}, {"at", "t\xC3\xB6ken &=+ value"}, {"osg", -12}, {"rate", 0.25}};
    client.post(peer.url("/login_facebook"), fields, result.onComplete(), result.onFailure(),
                {{"X-Client", "brightmoss"}});
    ASSERT_TRUE(pumpUntilDone(result));

    ASSERT_TRUE(result.response()) << result.failure()->message;
    EXPECT_EQ(result.calls(), 1);
    EXPECT_EQ(result.response()->status, 200);
    EXPECT_EQ(result.response()->body, R"({"mt":"lf"})");
    EXPECT_EQ(result.response()->contentType, "application/json");
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& got = requests[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.field("gid"), "3");
    EXPECT_EQ(got.field("at"), "t\xC3\xB6ken &=+ value");
    EXPECT_EQ(got.field("osg"), "-12");
    EXPECT_EQ(got.field("rate"), "0.25");
    EXPECT_EQ(got.fields.size(), 4u);
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(got.header("X-Client"), "brightmoss");
}

TEST_F(HttpClientTest, PercentEncodedAddressPartsArriveDecoded) {
    peer.on("GET", "/me", PeerReply::respond(200, "{}"));
    HttpOutcomeRecorder result;
    std::string query =
        "?fields=" + rt::percentEncode("id,name") + "&q=" + rt::percentEncode("Zo\xC3\xAB & co=1");
    client.get(peer.url("/me" + query), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.response());
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("fields"), "id,name");
    EXPECT_EQ(requests[0].field("q"), "Zo\xC3\xAB & co=1");
}

TEST_F(HttpClientTest, BinaryBodyAndContentTypeArriveIntact) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    peer.on("GET", "/picture", PeerReply::respond(200, bytes, "image/png"));
    HttpOutcomeRecorder result;
    client.get(peer.url("/picture"), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.response());
    EXPECT_EQ(result.response()->body, bytes);
    EXPECT_EQ(result.response()->contentType, "image/png");
}

// --- Completion and failure routing

struct RoutingCase {
    const char* name;
    PeerReply reply;
    std::optional<std::string> body;  // set: completes with this body; else fails
    HttpFailureKind kind = HttpFailureKind::Transfer;
    long status = 0;
};

TEST_F(HttpClientTest, EachOutcomeReachesExactlyOneHandler) {
    const std::string compressible(2048, 'x');
    std::string incompressible;
    for (unsigned i = 0; i < 2048; ++i)
        incompressible += static_cast<char>((i * 2654435761u) >> 24);
    const RoutingCase cases[] = {
        {"ok", PeerReply::respond(200, "fine"), "fine"},
        {"created", PeerReply::respond(201, "made"), "made"},
        {"no-content", PeerReply::respond(204, ""), ""},
        {"chunked", PeerReply::respond(200, "in chunks").chunked(), "in chunks"},
        {"not-found", PeerReply::respond(404, "missing"), std::nullopt, HttpFailureKind::Status, 404},
        {"server-error", PeerReply::respond(500, R"({"mt":"er"})"), std::nullopt, HttpFailureKind::Status,
         500},
        {"not-modified", PeerReply::respond(304, ""), std::nullopt, HttpFailureKind::Status, 304},
        {"closed", PeerReply::closeConnection(), std::nullopt, HttpFailureKind::Transfer},
        {"garbage", PeerReply::garbage(), std::nullopt, HttpFailureKind::Transfer},
        // Caught from the announced length, while streaming, and after decompression.
        {"too-large", PeerReply::respond(200, incompressible, "application/octet-stream"), std::nullopt,
         HttpFailureKind::TooLarge},
        {"too-large-chunked", PeerReply::respond(200, incompressible, "application/octet-stream").chunked(),
         std::nullopt, HttpFailureKind::TooLarge},
        {"too-large-compressed", PeerReply::respond(200, compressible), std::nullopt,
         HttpFailureKind::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/") + c.name;
        peer.on("GET", path, c.reply);
        peer.on("POST", path, c.reply);
        HttpOutcomeRecorder viaGet;
        HttpOutcomeRecorder viaPost;
        client.get(peer.url(path), viaGet.onComplete(), viaGet.onFailure());
        client.post(peer.url(path), {{"k", "v"}}, viaPost.onComplete(), viaPost.onFailure());
        ASSERT_TRUE(pumpUntil([&] { return viaGet.done() && viaPost.done(); }, patience, queue));
        pumpFor(20ms, queue);  // a second, wrong delivery would show now
        for (const auto* result : {&viaGet, &viaPost}) {
            EXPECT_EQ(result->calls(), 1);
            if (c.body) {
                ASSERT_TRUE(result->response()) << result->failure()->message;
                EXPECT_EQ(result->response()->body, *c.body);
            } else {
                ASSERT_TRUE(result->failure());
                EXPECT_EQ(result->failure()->kind, c.kind) << result->failure()->message;
                EXPECT_EQ(result->failure()->status, c.status);
            }
        }
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, HandlersRunOnTheMainThreadOnlyWhenTheQueueDrains) {
    peer.on("GET", "/now", PeerReply::respond(200, "now"));
    HttpOutcomeRecorder result;
    client.get(peer.url("/now"), result.onComplete(), result.onFailure());
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(result.done());
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(pumpUntilDone(result));
    EXPECT_TRUE(result.ranOnThisThread());
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, RequestsWithoutHandlersAreStillSent) {
    peer.on("POST", "/player_level_like", PeerReply::respond(200, "{}"));
    peer.on("GET", "/quiet", PeerReply::respond(500, "no"));
    client.post(peer.url("/player_level_like"), {{"gid", 3}, {"pid", -1}, {"lvl", 12}});
    client.get(peer.url("/quiet"));
    ASSERT_TRUE(pumpUntil([&] { return client.inFlight() == 0; }, patience, queue));
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
}

TEST_F(HttpClientTest, UnusableRequestFailsOnTheNextDrainWithALoggedError) {
    struct BadCase {
        const char* name;
        std::string url;
        rt::HttpHeaders headers;
    };
    const BadCase cases[] = {
        {"empty address", "", {}},
        {"not an address", "not a url", {}},
        {"other scheme", "ftp://127.0.0.1/file", {}},
        {"file scheme", "file:///etc/passwd", {}},
        {"no host", "http://", {}},
        {"space in address", peer.url("/a b"), {}},
        {"line break in address", peer.url("/x\r\nHost: elsewhere"), {}},
        {"header line break", peer.url("/x"), {{"X-Injected", "a\r\nHost: elsewhere"}}},
        {"header name", peer.url("/x"), {{"Bad Name", "v"}}},
        {"empty header name", peer.url("/x"), {{"", "v"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bm::test::LogCapture log;
        HttpOutcomeRecorder result;
        client.get(c.url, result.onComplete(), result.onFailure(), c.headers);
        EXPECT_FALSE(result.done());
        queue.drain();
        ASSERT_TRUE(result.failure());
        EXPECT_EQ(result.failure()->kind, HttpFailureKind::BadRequest);
        EXPECT_EQ(result.calls(), 1);
        EXPECT_TRUE(log.contains("[error]")) << log.text();
        EXPECT_TRUE(log.contains("not sent")) << log.text();
    }
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    std::string closedAddress;
    {
        LoopbackPeer gone;
        closedAddress = gone.url("/x");
    }
    HttpOutcomeRecorder result;
    client.get(closedAddress, result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Connect) << result.failure()->message;
}

// --- Time-outs

TEST_F(HttpClientTest, PeerThatNeverAnswersFailsAtTheTimeOut) {
    rt::HttpClient impatient(peerClientOptions(300ms), queue);
    peer.on("GET", "/never", PeerReply::never());
    peer.on("POST", "/never", PeerReply::never());
    HttpOutcomeRecorder viaGet;
    HttpOutcomeRecorder viaPost;
    auto start = std::chrono::steady_clock::now();
    impatient.get(peer.url("/never"), viaGet.onComplete(), viaGet.onFailure());
    impatient.post(peer.url("/never"), {{"k", 1}}, viaPost.onComplete(), viaPost.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return viaGet.done() && viaPost.done(); }, patience, queue));
    auto waited = std::chrono::steady_clock::now() - start;
    for (const auto* result : {&viaGet, &viaPost}) {
        ASSERT_TRUE(result->failure());
        EXPECT_EQ(result->failure()->kind, HttpFailureKind::Timeout) << result->failure()->message;
    }
    EXPECT_GE(waited, 290ms);
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(HttpClientTest, PeerThatStopsByItselfDropsAHeldRequest) {
    LoopbackPeer shortLived(300ms);
    rt::HttpClient patient(smallOptions(), queue);  // 5 s: the peer's end comes first
    shortLived.on("GET", "/never", PeerReply::never());
    HttpOutcomeRecorder result;
    patient.get(shortLived.url("/never"), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Transfer) << result.failure()->message;
}

TEST_F(HttpClientTest, SlowReplyWithinTheTimeOutCompletes) {
    rt::HttpClient client2(peerClientOptions(2s), queue);
    peer.on("GET", "/slow", PeerReply::respond(200, "late but fine").after(300ms));
    HttpOutcomeRecorder result;
    client2.get(peer.url("/slow"), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.response()) << result.failure()->message;
    EXPECT_EQ(result.response()->body, "late but fine");
}

// --- Several requests in flight

TEST_F(HttpClientTest, ConcurrentRequestsCompleteInTheOrderTheyFinish) {
    peer.on("GET", "/slow", PeerReply::respond(200, "slow").after(900ms));
    peer.on("POST", "/middle", PeerReply::respond(500, "middle").after(450ms));
    peer.on("GET", "/fast", PeerReply::respond(200, "fast"));
    std::vector<std::string> order;
    auto note = [&order](std::string name) {
        return std::pair{[&order, name](const rt::HttpResponse&) { order.push_back(name); },
                         [&order, name](const rt::HttpFailure&) { order.push_back(name + " failed"); }};
    };
    auto [slowDone, slowFailed] = note("slow");
    auto [middleDone, middleFailed] = note("middle");
    auto [fastDone, fastFailed] = note("fast");
    client.get(peer.url("/slow"), slowDone, slowFailed);
    client.post(peer.url("/middle"), {{"n", 1}}, middleDone, middleFailed);
    client.get(peer.url("/fast"), fastDone, fastFailed);
    EXPECT_EQ(client.inFlight(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }, patience, queue));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "middle failed", "slow"}));
}

TEST_F(HttpClientTest, HandlerMayStartTheNextRequest) {
    peer.on("GET", "/me", PeerReply::respond(200, "profile"));
    peer.on("POST", "/login", PeerReply::respond(200, "logged in"));
    HttpOutcomeRecorder second;
    client.get(
        peer.url("/me"),
        [&](const rt::HttpResponse&) {
            client.post(peer.url("/login"), {{"gid", 3}}, second.onComplete());
        },
        [](const rt::HttpFailure& failure) { ADD_FAILURE() << failure.message; });
    ASSERT_TRUE(pumpUntilDone(second));
    ASSERT_TRUE(second.response());
    EXPECT_EQ(second.response()->body, "logged in");
}

// --- Redirects

TEST_F(HttpClientTest, GetFollowsRedirectsWithinTheBound) {
    peer.on("GET", "/picture", PeerReply::redirect("/hop"));
    peer.on("GET", "/hop", PeerReply::redirect(peer.url("/cdn/picture.png"), 301));
    peer.on("GET", "/cdn/picture.png", PeerReply::respond(200, "PNG", "image/png"));
    HttpOutcomeRecorder result;
    client.get(peer.url("/picture"), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.response()) << result.failure()->message;
    EXPECT_EQ(result.response()->body, "PNG");
    EXPECT_EQ(result.response()->contentType, "image/png");
    std::vector<std::string> paths;
    for (const auto& request : peer.requests())
        paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/picture", "/hop", "/cdn/picture.png"}));
}

TEST_F(HttpClientTest, RedirectLoopFailsAfterTheBound) {
    peer.on("GET", "/loop", PeerReply::redirect("/loop"));
    HttpOutcomeRecorder result;
    client.get(peer.url("/loop"), result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Redirects) << result.failure()->message;
    EXPECT_EQ(peer.requestCount(), 1u + smallOptions().maxRedirects);
}

TEST_F(HttpClientTest, PostIsNotRedirected) {
    peer.on("POST", "/moved", PeerReply::redirect("/elsewhere"));
    peer.on("POST", "/elsewhere", PeerReply::respond(200, "should not be reached"));
    peer.on("GET", "/elsewhere", PeerReply::respond(200, "should not be reached"));
    HttpOutcomeRecorder result;
    client.post(peer.url("/moved"), {{"k", "v"}}, result.onComplete(), result.onFailure());
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->kind, HttpFailureKind::Status);
    EXPECT_EQ(result.failure()->status, 302);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(HttpClientTest, AuthorizationHeaderIsNotForwardedToAnotherOrigin) {
    LoopbackPeer other;
    rt::HttpClient redirecting(smallOptions(),
                               queue);  // gone before the peers: no connection keeps them waiting
    other.on("GET", "/landing", PeerReply::respond(200, "landed"));
    peer.on("GET", "/me/picture", PeerReply::redirect(other.url("/landing")));
    HttpOutcomeRecorder result;
    redirecting.get(peer.url("/me/picture"), result.onComplete(), result.onFailure(),
                    {{"Authorization", "Bearer token-for-the-first-origin"}});
    ASSERT_TRUE(pumpUntilDone(result));
    ASSERT_TRUE(result.response()) << result.failure()->message;
    ASSERT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(peer.requests()[0].header("Authorization"), "Bearer token-for-the-first-origin");
    auto landed = other.requests();
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FALSE(landed[0].header("Authorization"));
}

// --- Cancellation

TEST_F(HttpClientTest, CancelAllDropsEveryRequestWithoutCallingItsHandlers) {
    peer.on("GET", "/later", PeerReply::respond(200, "later").after(150ms));
    peer.on("GET", "/never", PeerReply::never());
    HttpOutcomeRecorder later;
    HttpOutcomeRecorder never;
    HttpOutcomeRecorder rejected;
    client.get(peer.url("/later"), later.onComplete(), later.onFailure());
    client.get(peer.url("/never"), never.onComplete(), never.onFailure());
    client.get("ftp://127.0.0.1/", rejected.onComplete(), rejected.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 2; }, patience, queue));
    client.cancelAll();
    EXPECT_EQ(client.inFlight(), 0u);
    pumpFor(400ms, queue);
    EXPECT_EQ(later.calls() + never.calls(), 0);
    EXPECT_EQ(rejected.calls(), 1);  // delivered by the drain above, before the cancel
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsItsRequests) {
    peer.on("GET", "/later", PeerReply::respond(200, "later").after(100ms));
    HttpOutcomeRecorder result;
    {
        rt::HttpClient shortLived(smallOptions(), queue);
        shortLived.get(peer.url("/later"), result.onComplete(), result.onFailure());
        ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, patience, queue));
    }
    pumpFor(300ms, queue);
    EXPECT_EQ(result.calls(), 0);
}

TEST_F(HttpClientTest, HandlerThatCancelsStopsLaterDeliveriesOfTheSameFrame) {
    HttpOutcomeRecorder second;
    bool firstRan = false;
    client.get("ftp://127.0.0.1/first", {}, [&](const rt::HttpFailure&) {
        firstRan = true;
        client.cancelAll();
    });
    client.get("ftp://127.0.0.1/second", second.onComplete(), second.onFailure());
    queue.drain();
    queue.drain();
    EXPECT_TRUE(firstRan);
    EXPECT_EQ(second.calls(), 0);
}

}  // namespace

namespace {

// A web-service POST may charge gold: a connection that dies before its reply must not make libcurl send
// it again on a fresh one, or the service takes the charge twice.
TEST_F(HttpClientTest, APostWhoseConnectionDiesIsSentOnceAndFails) {
    peer.on("GET", "/warm", PeerReply::respond(200, "ok"));
    peer.onSequence("POST", "/charge",
                    {PeerReply::closeConnection(), PeerReply::respond(200, R"({"mt":"ok"})")});
    // The first call leaves a kept-alive connection that the POST would reuse.
    HttpOutcomeRecorder warm;
    client.get(peer.url("/warm"), warm.onComplete(), warm.onFailure());
    ASSERT_TRUE(pumpUntilDone(warm));
    ASSERT_TRUE(warm.response());

    HttpOutcomeRecorder charge;
    client.post(peer.url("/charge"), {{"pid", 7}}, charge.onComplete(), charge.onFailure());
    ASSERT_TRUE(pumpUntilDone(charge));
    pumpFor(50ms, queue);

    int sent = 0;
    for (const auto& request : peer.requests())
        sent += request.path == "/charge";
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(charge.calls(), 1);
    ASSERT_TRUE(charge.failure());
    EXPECT_EQ(charge.failure()->kind, HttpFailureKind::Transfer);
}

}  // namespace
