/*
 * Checks the web client against a scripted peer, mostly through one table of endpoints that holds
 * the call, the fields it must send, the reply tags it accepts and the text its reply must read
 * as. into() turns each typed reply into a Told, so that replies of different types can be
 * compared in the same loops. Handlers run only while the test pumps, never inside the call, so
 * each test makes its calls, pumps until the handlers have run and then looks at the results.
 * Accepted, Refused and Failed separate a usable answer, an answer that can't be used, and no
 * proper answer.
 */
#include "player/WebServiceClient.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PeerReply.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using Fields = std::map<std::string, std::string>;

// What a handler was told, with the reply fields written out.
struct Told {
    WebOutcome outcome;
    // Empty unless the outcome is accepted, so the fields of a refused reply are never looked at.
    std::string reply;
    std::string errorCode;
};
using Done = std::function<void(const Told&)>;

// The describe() overloads write a reply as one line of text, and into() picks the one for its
// reply type. A new reply type needs an overload here, and its text must match the read column of
// the table.
std::string describe(const LoginReply& r) {
    return fmt::format("id={} fbUid={} pc={} pl={} spwc={} g={} s={} gfre={}", r.playerId, r.facebookUid,
                       r.promotionalCode, r.promotionalLevel, r.spinWaitingMs, r.gold, r.secret,
                       r.goldForRefillEnergies);
}
std::string describe(const ScoreSyncReply& r) {
    return fmt::format("fsid={} ss={}", r.firstStageId, fmt::join(r.scores, ","));
}
// The map is sorted by uid, so the text does not depend on the order in the reply.
std::string describe(const std::map<std::string, int>& scores) {
    std::vector<std::string> entries;
    for (const auto& [uid, score] : scores)
        entries.push_back(uid + "=" + std::to_string(score));
    return fmt::format("{}", fmt::join(entries, " "));
}
std::string describe(const StageFriendsScoresReply& r) {
    return fmt::format("sid={} {}", r.stageId, describe(r.scores));
}
std::string describe(const FriendsStagesReply& r) {
    return describe(r.levels);
}
std::string describe(const FbRequestsReply& r) {
    std::vector<std::string> entries;
    for (const FbRequest& request : r.requests)
        entries.push_back(std::to_string(request.rt) + ":" + request.uid);
    return fmt::format("{}", fmt::join(entries, " "));
}
std::string describe(const AcceptEnergiesReply& r) {
    return fmt::format("{}", fmt::join(r.senders, " "));
}
// An accepted reply without fields reads as empty text, which is what its table entries expect.
std::string describe(const NoReplyFields&) {
    return "";
}
std::string describe(const BuyItemReply& r) {
    return fmt::format("sg={} iid={} eia={}", r.goldCharged, r.itemId, r.amount);
}
std::string describe(const GoldChargedReply& r) {
    return fmt::format("sg={}", r.goldCharged);
}
std::string describe(const SpinReply& r) {
    return fmt::format("eg={} eh={}", r.gold, r.hammers);
}

// Adapts a Done to the handler type of one endpoint. The handler holds its own copy of done, as it
// runs after the call has returned. The error code is passed on whatever the outcome.
template <class Reply>
WebServiceClient::Handler<Reply> into(Done done) {
    return [done](const WebResult<Reply>& result) {
        done({result.outcome, result.accepted() ? describe(result.reply) : "", result.errorCode});
    };
}

// These two values come back in the table as the pid and sc fields.
const ServiceIdentity kIdentity{7, "s3cr3t"};

struct Endpoint {
    // Also the path of the request, after a slash.
    const char* name;
    std::function<void(Done)> call;
    // The complete set: it is compared for equality, so a field too many fails the test just as a
    // missing one does.
    Fields sent;
    // Every tag that marks a reply as accepted. Some endpoints take two, and tests that need just
    // one use the first.
    std::vector<std::string> tags;
    std::string replyFields;  // the accepted reply without its tag, numbers partly as text
    // What describe() makes of replyFields. Where the two differ, a conversion is being tested:
    // "g":80.9 is read as 80, while spwc keeps its fraction.
    std::string read;
};

const std::vector<Endpoint>& endpoints() {
    // Built once and kept, so references to its entries stay valid after a test's loop has moved
    // on.
    static const std::vector<Endpoint> table{
        {"login_facebook",
         [](Done d) { WebServiceClient::loginFacebook("token-1", 30, into<LoginReply>(d)); },
         {{"gid", "3"}, {"at", "token-1"}, {"osg", "30"}},
         {"lf"},
         R"("id":"12","fbUid":1234567890123,"pc":"PROMO","pl":"15","spwc":3600000.5,"g":80.9,"s":"k3y","gfre":"9")",
         "id=12 fbUid=1234567890123 pc=PROMO pl=15 spwc=3600000.5 g=80 s=k3y gfre=9"},
        {"sss",
         [](Done d) {
             // The scores travel as one field holding a JSON list. The first stage is the argument
             // 1, while tsid is added by the client. In the reply, 300.7 is cut to 300 and the
             // text "250" is read as a number.
             WebServiceClient::syncScores(kIdentity, {100, 200, 300}, 1, into<ScoreSyncReply>(d));
         },
         {{"gid", "3"},
          {"pid", "7"},
          {"sc", "s3cr3t"},
          {"scs", "[100,200,300]"},
          {"fsid", "1"},
          {"tsid", "60"}},
         {"sss"},
         R"("fsid":"1","ss":[100,"250",300.7])",
         "fsid=1 ss=100,250,300"},
        {"get_stage_friends_scores",
         [](Done d) {
             // Uids are sent as a JSON list of text, in the order given here, though the scores
             // read back are sorted.
             WebServiceClient::getStageFriendsScores({"oflp3", "f1"}, 12, into<StageFriendsScoresReply>(d));
         },
         {{"gid", "3"}, {"fuids", R"(["oflp3","f1"])"}, {"sid", "12"}},
         {"gsfss"},
         R"("sid":"12","sfss":{"f1":"5000","oflp3":700})",
         "sid=12 f1=5000 oflp3=700"},
        {"get_friends_stages",
         [](Done d) { WebServiceClient::getFriendsStages({"f1"}, into<FriendsStagesReply>(d)); },
         {{"gid", "3"}, {"fuids", R"(["f1"])"}},
         {"gfss"},
         R"("fss":{"f1":"33"})",
         "f1=33"},
        {"get_fb_requests",
         [](Done d) { WebServiceClient::getFbRequests(kIdentity, "me", into<FbRequestsReply>(d)); },
         {{"gid", "3"}, {"pid", "7"}, {"sc", "s3cr3t"}, {"fbuid", "me"}},
         {"gfbrqs"},
         R"("fbrqs":[{"rt":1,"uid":"a"},{"rt":"2","uid":"b"}])",
         "1:a 2:b"},
        {"accept_energies",
         [](Done d) {
             // The imb field is not an argument of the call; the client adds it.
             WebServiceClient::acceptEnergies(kIdentity, "me", {"a"}, into<AcceptEnergiesReply>(d));
         },
         {{"gid", "3"},
          {"pid", "7"},
          {"sc", "s3cr3t"},
          {"rfuid", "me"},
          {"sfuids", R"(["a"])"},
          {"imb", "1"}},
         {"aes"},
         R"("sfuids":["a"])",
         "a"},
        {"reply_fb_requests",
         [](Done d) {
             // Replying and sending have the same fields and differ in path and tag. The client
             // adds rqtt to both.
             WebServiceClient::replyFbRequests(kIdentity, "me", {"a", "b"}, into<NoReplyFields>(d));
         },
         {{"gid", "3"},
          {"pid", "7"},
          {"sc", "s3cr3t"},
          {"sfuid", "me"},
          {"rfuids", R"(["a","b"])"},
          {"rqtt", "e"}},
         {"rfbrqs"},
         "",
         ""},
        {"send_fb_requests",
         [](Done d) { WebServiceClient::sendFbRequests(kIdentity, "me", {"a"}, into<NoReplyFields>(d)); },
         {{"gid", "3"},
          {"pid", "7"},
          {"sc", "s3cr3t"},
          {"sfuid", "me"},
          {"rfuids", R"(["a"])"},
          {"rqtt", "e"}},
         {"sfbrqs"},
         "",
         ""},
        {"ignore_fb_requests",
         [](Done d) {
             // Here the last argument is sent as rqti, and there is no rqtt.
             WebServiceClient::ignoreFbRequests(kIdentity, "me", {"a"}, 2, into<NoReplyFields>(d));
         },
         {{"gid", "3"},
          {"pid", "7"},
          {"sc", "s3cr3t"},
          {"sfuid", "me"},
          {"rfuids", R"(["a"])"},
          {"rqti", "2"}},
         {"ifbrqs"},
         "",
         ""},
        {"buy_item_with_gold_mobile",
         [](Done d) { WebServiceClient::buyItemWithGold(kIdentity, 1, into<BuyItemReply>(d)); },
         {{"gid", "3"}, {"pid", "7"}, {"sc", "s3cr3t"}, {"iid", "1"}},
         {"biwgm", "biwg"},
         R"("sg":"9","iid":1,"eia":3)",
         "sg=9 iid=1 eia=3"},
        {"buy_moves_with_gold",
         [](Done d) { WebServiceClient::buyMovesWithGold(kIdentity, 14, 3, into<GoldChargedReply>(d)); },
         {{"gid", "3"}, {"pid", "7"}, {"sc", "s3cr3t"}, {"sid", "14"}, {"t", "3"}},
         {"bmwg"},
         R"("sg":27)",
         "sg=27"},
        {"refill_energy_with_gold_mobile",
         [](Done d) { WebServiceClient::refillEnergyWithGold(kIdentity, 8, into<GoldChargedReply>(d)); },
         {{"gid", "3"}, {"pid", "7"}, {"sc", "s3cr3t"}, {"sid", "8"}},
         {"rewgm", "rewg"},
         R"("sg":"9")",
         "sg=9"},
        {"player_spin_lucky_wheel",
         [](Done d) { WebServiceClient::spinLuckyWheel(kIdentity, into<SpinReply>(d)); },
         {{"gid", "3"}, {"pid", "7"}, {"sc", "s3cr3t"}},
         {"pslw"},
         R"("eg":"3","eh":0)",
         "eg=3 eh=0"},
    };
    return table;
}

// Puts a tag in front of ready-made JSON fields. body("bmwg", R"("sg":27)") gives
// {"mt":"bmwg","sg":27}. With no fields the comma is left out too, as the text would not be JSON
// otherwise.
std::string body(const std::string& tag, const std::string& fields) {
    return R"({"mt":")" + tag + "\"" + (fields.empty() ? "" : "," + fields) + "}";
}

Fields fieldsOf(const PeerRequest& request) {
    Fields fields;
    for (const auto& [name, value] : request.fields)
        fields.emplace(name, value);
    // emplace() keeps the first of two fields with the same name, so a repeated field shows up
    // only as a smaller map: three fields sent with one name twice leave two entries.
    EXPECT_EQ(fields.size(), request.fields.size()) << "a field was sent twice to " << request.path;
    return fields;
}

class WebServiceClientTest : public PlayerTest {
  protected:
    // Calls every endpoint, each answered as `reply` says, and waits for its handler. One at a time, as
    // the peer serves only a few connections at once; all at once for replies that never come.
    std::map<std::string, Told> callAll(const std::function<PeerReply(const Endpoint&)>& reply,
                                        bool allAtOnce = false) {
        std::map<std::string, Told> told;
        // All replies are in place before the first call, so no request can meet a path without an
        // answer.
        for (const Endpoint& e : endpoints())
            peer.on("POST", std::string("/") + e.name, reply(e));
        for (const Endpoint& e : endpoints()) {
            // The name is copied into the handler. A second run of the same handler would not
            // change the map, since emplace() leaves an existing entry alone.
            e.call([&told, name = e.name](const Told& t) { told.emplace(name, t); });
            if (!allAtOnce) {
                EXPECT_TRUE(pumpUntil([&] { return told.contains(e.name); }, 5s)) << e.name;
            }
        }
        // When all calls are made at once, this is the only wait. A handler still missing after it
        // is a test failure, but the map is returned all the same.
        EXPECT_TRUE(pumpUntil([&] { return told.size() == endpoints().size(); }, 5s));
        return told;
    }
};

// Runs once for each tag, so an endpoint with two tags is called twice and must read both replies
// alike.
TEST_F(WebServiceClientTest, EachEndpointSendsItsFieldsAndReadsEveryAcceptedTag) {
    for (const Endpoint& e : endpoints()) {
        for (const std::string& tag : e.tags) {
            SCOPED_TRACE(std::string(e.name) + " answered " + tag);
            peer.on("POST", std::string("/") + e.name,
                    PeerReply::respond(200, body(tag, e.replyFields), "application/json"));
            std::optional<Told> told;
            // The peer keeps counting over the whole test, so the single request is measured from
            // here.
            std::size_t before = peer.requestCount();
            e.call([&](const Told& t) { told = t; });
            EXPECT_FALSE(told) << "a handler ran inside the call";
            ASSERT_TRUE(pumpUntil([&] { return told.has_value(); }, 5s));
            EXPECT_EQ(told->outcome, WebOutcome::Accepted);
            EXPECT_EQ(told->reply, e.read);

            ASSERT_EQ(peer.requestCount(), before + 1);
            // The call has been answered and nothing else is outstanding, so the last request is
            // the one just made.
            PeerRequest request = peer.requests().back();
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.path, std::string("/") + e.name);
            EXPECT_EQ(fieldsOf(request), e.sent);
        }
    }
}

// Every reply here has status 200, so it is the content alone that makes it a refusal. The right
// fields under a missing, empty or foreign tag are refused as well, which shows that the tag is
// checked and not just the fields.
TEST_F(WebServiceClientTest, EverythingElseThatComesBackIsARefusal) {
    struct Case {
        const char* name;
        std::function<std::string(const Endpoint&)> body;
    };
    const Case cases[] = {
        {"not JSON", [](const Endpoint&) { return std::string("<html>busy</html>"); }},
        {"a JSON list", [](const Endpoint&) { return std::string("[1,2]"); }},
        {"no tag", [](const Endpoint& e) { return "{" + e.replyFields + "}"; }},
        {"an empty tag", [](const Endpoint& e) { return body("", e.replyFields); }},
        {"a tag that is not text", [](const Endpoint&) { return std::string(R"({"mt":5})"); }},
        {"another endpoint's tag", [](const Endpoint& e) { return body("zz", e.replyFields); }},
        {"the error reply", [](const Endpoint&) { return std::string(R"({"mt":"er","ec":"lf0005"})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto told = callAll(
            [&](const Endpoint& e) { return PeerReply::respond(200, c.body(e), "application/json"); });
        for (const Endpoint& e : endpoints()) {
            SCOPED_TRACE(e.name);
            ASSERT_TRUE(told.contains(e.name));
            EXPECT_EQ(told[e.name].outcome, WebOutcome::Refused);
            // Only the reply tagged "er" brings an error code. In the other cases the code must
            // stay empty.
            EXPECT_EQ(told[e.name].errorCode, std::string(c.name) == "the error reply" ? "lf0005" : "");
        }
    }
}

TEST_F(WebServiceClientTest, AnExpectedTagWithUnreadableFieldsIsARefusal) {
    auto told = callAll([](const Endpoint& e) {
        // For the first endpoint this is {"mt":"lf","unrelated":1}: the right tag with none of the
        // fields the client reads.
        return PeerReply::respond(200, body(e.tags.front(), R"("unrelated":1)"), "application/json");
    });
    for (const Endpoint& e : endpoints()) {
        SCOPED_TRACE(e.name);
        // Replies whose fields nobody reads have nothing to be missing.
        EXPECT_EQ(told[e.name].outcome, e.replyFields.empty() ? WebOutcome::Accepted : WebOutcome::Refused);
    }
}

TEST_F(WebServiceClientTest, AnErrorStatusAndATimeOutAreFailures) {
    for (const PeerReply& reply : {PeerReply::respond(500, "oops"), PeerReply::never()}) {
        // Calls that never get an answer are made together, so their waits overlap and don't add
        // up over the table.
        const bool timeOut = reply.kind() == PeerReply::Kind::Never;
        SCOPED_TRACE(timeOut ? "time-out" : "status 500");
        auto told = callAll([&](const Endpoint&) { return reply; }, timeOut);
        for (const Endpoint& e : endpoints())
            EXPECT_EQ(told[e.name].outcome, WebOutcome::Failed) << e.name;
    }
}

// Text must be a number from end to end: a leading space or trailing letters refuse it, though
// "1e2" is read as 100. Fractions are cut towards zero, so -3.5 becomes -3. 2147483647 is the
// largest int that fits, and one more is refused, not wrapped or clamped.
TEST_F(WebServiceClientTest, WholeNumbersArriveAsNumbersOrNumericTextAndAreCut) {
    struct Case {
        const char* sg;
        // Empty where the reply must be refused.
        std::optional<int> read;
    };
    const Case cases[] = {
        {"27", 27},         {R"("27")", 27},  {"27.9", 27},        {R"("27.9")", 27},
        {"-3.5", -3},       {R"("-3")", -3},  {R"("1e2")", 100},   {"2147483647", 2147483647},
        {"2147483648", {}}, {"1e12", {}},     {R"("")", {}},       {R"(" 27")", {}},
        {R"("27abc")", {}}, {R"("nan")", {}}, {R"("inf")", {}},    {"true", {}},
        {"null", {}},       {"[27]", {}},     {R"({"v":27})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sg);
        peer.on("POST", "/buy_moves_with_gold",
                PeerReply::respond(200, body("bmwg", std::string(R"("sg":)") + c.sg), "application/json"));
        // Kept with its type, without into(), so the number itself can be compared.
        std::optional<WebResult<GoldChargedReply>> told;
        WebServiceClient::buyMovesWithGold(kIdentity, 1, 0, [&](const auto& result) { told = result; });
        ASSERT_TRUE(pumpUntil([&] { return told.has_value(); }, 5s));
        if (c.read) {
            EXPECT_EQ(told->outcome, WebOutcome::Accepted);
            EXPECT_EQ(told->reply.goldCharged, *c.read);
        } else {
            EXPECT_EQ(told->outcome, WebOutcome::Refused);
        }
    }
}

// Entries of a map or of the request list stand alone; an unreadable entry of a list that is read as
// a whole refuses the reply, so nothing is credited for part of it.
TEST_F(WebServiceClientTest, UnreadableEntries) {
    // Must exist before the calls, as the skipped entries are checked in what it captures.
    LogCapture log;
    // Of the three entries only "a" is a number. "b" and "c" are skipped, which makes the two in
    // the log line below.
    peer.on("POST", "/get_stage_friends_scores",
            PeerReply::respond(200, R"({"mt":"gsfss","sid":3,"sfss":{"a":1,"b":"x","c":null}})"));
    peer.on("POST", "/get_fb_requests",
            PeerReply::respond(
                200, R"({"mt":"gfbrqs","fbrqs":[{"rt":1,"uid":"a"},{"rt":"x","uid":"b"},5,{"uid":"c"}]})"));
    // One sender out of two is unreadable, and the whole reply is refused. The score list below is
    // refused for its "x" in the same way.
    peer.on("POST", "/accept_energies", PeerReply::respond(200, R"({"mt":"aes","sfuids":["a",{}]})"));
    peer.on("POST", "/sss", PeerReply::respond(200, R"({"mt":"sss","fsid":1,"ss":[5,"x",7]})"));
    std::map<std::string, Told> told;
    // Files each result under the tag of its reply. The name is a literal, so the pointer may be
    // kept.
    auto keep = [&](const char* name) { return [&told, name](const Told& t) { told.emplace(name, t); }; };
    WebServiceClient::getStageFriendsScores({"a"}, 3, into<StageFriendsScoresReply>(keep("gsfss")));
    WebServiceClient::getFbRequests(kIdentity, "me", into<FbRequestsReply>(keep("gfbrqs")));
    WebServiceClient::acceptEnergies(kIdentity, "me", {"a"}, into<AcceptEnergiesReply>(keep("aes")));
    WebServiceClient::syncScores(kIdentity, {}, 1, into<ScoreSyncReply>(keep("sss")));
    ASSERT_TRUE(pumpUntil([&] { return told.size() == 4; }, 5s));

    EXPECT_EQ(told["gsfss"].outcome, WebOutcome::Accepted);
    EXPECT_EQ(told["gsfss"].reply, "sid=3 a=1");
    EXPECT_EQ(told["gfbrqs"].outcome, WebOutcome::Accepted);
    EXPECT_EQ(told["gfbrqs"].reply, "1:a");
    EXPECT_EQ(told["aes"].outcome, WebOutcome::Refused);
    EXPECT_EQ(told["sss"].outcome, WebOutcome::Refused);
    EXPECT_NE(log.text().find("skipped 2 entries of \"sfss\""), std::string::npos) << log.text();
    // The three are the entry whose rt is "x", the bare 5, and the one without rt.
    EXPECT_NE(log.text().find("skipped 3 requests"), std::string::npos) << log.text();
}

TEST_F(WebServiceClientTest, NotificationsAreSentWithoutHandlersAlsoForAPlayerWithoutAnId) {
    // The reply has no tag, which would be a refusal at the other endpoints, but here nobody is
    // told the outcome.
    for (const char* name : {"player_level_like", "player_level_share", "player_share_won"})
        peer.on("POST", std::string("/") + name, PeerReply::respond(200, "{}"));
    // The id -1 is sent as it is, and no secret goes with it.
    WebServiceClient::notifyLevelLike(-1, 5);
    WebServiceClient::notifyLevelShare(12, 6);
    WebServiceClient::notifyShareWon(-1, 7);
    // With no handler to wait for, the test waits for the peer and the client: three requests have
    // arrived and none is still in flight.
    ASSERT_TRUE(
        pumpUntil([&] { return peer.requestCount() == 3 && Helper::httpClient().inFlight() == 0; }, 5s));

    std::map<std::string, Fields> sent;
    for (const PeerRequest& request : peer.requests())
        sent[request.path] = fieldsOf(request);
    EXPECT_EQ(sent["/player_level_like"], (Fields{{"gid", "3"}, {"pid", "-1"}, {"lvl", "5"}}));
    EXPECT_EQ(sent["/player_level_share"], (Fields{{"gid", "3"}, {"pid", "12"}, {"lvl", "6"}}));
    EXPECT_EQ(sent["/player_share_won"], (Fields{{"gid", "3"}, {"pid", "-1"}, {"lvl", "7"}}));
}

TEST_F(WebServiceClientTest, WithoutAServiceAddressNothingIsSentAndHandlersHearAFailureLater) {
    WebServiceClient::setBaseUrlForTests("");
    EXPECT_FALSE(WebServiceClient::isAvailable());
    std::map<std::string, Told> told;
    for (const Endpoint& e : endpoints())
        e.call([&told, name = e.name](const Told& t) { told.emplace(name, t); });
    WebServiceClient::notifyLevelLike(3, 1);
    // The failure is known at once but told later, so a caller may rely on its handler not running
    // before the call returns.
    EXPECT_TRUE(told.empty()) << "a handler ran inside the call";

    // No time has to pass; one step of the loop delivers every failure.
    advance(0);
    EXPECT_EQ(told.size(), endpoints().size());
    for (const auto& [name, t] : told)
        EXPECT_EQ(t.outcome, WebOutcome::Failed) << name;
    // Gives a request sent by mistake time to reach the peer before the count is taken.
    pumpFor(50ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

// Covers the three ways a secret could get into the log: the token sent at login, the secret in a
// reply, and the player's own secret.
TEST_F(WebServiceClientTest, TheSecretNeverReachesTheLog) {
    LogCapture log;
    // The secret comes beside a g that is no number, so it passes through the handling of a reply
    // with unreadable fields.
    peer.on("POST", "/login_facebook",
            PeerReply::respond(200, R"({"mt":"lf","id":1,"s":"k3y-from-the-reply","g":"lots"})"));
    // The error body repeats the secret that was sent, so logging the body of a failed reply would
    // show it.
    peer.on("POST", "/sss", PeerReply::respond(500, "s3cr3t"));
    std::vector<WebOutcome> outcomes;
    WebServiceClient::loginFacebook("token-1", 0, [&](const auto& r) { outcomes.push_back(r.outcome); });
    WebServiceClient::syncScores(kIdentity, {1}, 1, [&](const auto& r) { outcomes.push_back(r.outcome); });
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }, 5s));

    std::string text = log.text();
    // Makes sure that something was logged about the login. In an empty log the search below would
    // succeed without proving anything.
    EXPECT_NE(text.find("login_facebook"), std::string::npos) << text;
    for (const char* secret : {"k3y-from-the-reply", "s3cr3t", "token-1"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;
}

}  // namespace
}  // namespace bm::test
