/*
 * Runs Facebook login, logout and request dialogs against a local peer that plays both the Graph
 * API and the game's service, and checks what was sent and what the game made of the answers. A
 * test prepares replies, calls start() and logs in, then pumps the loop until the traffic it waits
 * for has happened. Dialog results come back through the receiver registered under
 * "onFacebookUICallback" and are collected in the fixture. Replies must be set before the step
 * that triggers their request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LoginTest.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using Parameters = std::vector<std::pair<std::string, std::string>>;

class FacebookSession : public LoginTest {
  protected:
    // Starts with the dialog responder answering `answer` and noting the parameters it was shown.
    void startWithDialogs(rt::AppRequestResult answer) {
        // The hooks go in after start() and before any login or dialog. The responder holds its
        // own copy of the answer, so the same answer is given to each dialog the test opens.
        start();
        facebook->setDialogResponder([this, answer](const rt::AppRequestDialog& dialog) {
            shown = dialog.parameters();
            return answer;
        });
        platform->addCallback("onFacebookUICallback",
                              [this](const FacebookUIResult& result) { results.push_back(result); });
    }

    // Stays unset until a dialog really opens, which tells "no dialog" apart from "a dialog
    // without parameters".
    std::optional<Parameters> shown;
    std::vector<FacebookUIResult> results;
};

TEST_F(FacebookSession, TheTokenTravelsOnlyInTheGraphHeaderAndTheServiceBodyAndIsNeverLogged) {
    // The middle id is a piece of path and not a request id. Put into a Graph path as it stands,
    // it would lead to another address, so it has to be passed over.
    graph("me/apprequests", {{"data", {{{"id", "111_2001"}}, {{"id", "../me"}}, {{"id", "333_2002"}}}}});
    peer.on("POST", "/graph/v2.6/111_2001", jsonReply(true));
    peer.on("POST", "/graph/v2.6/333_2002", jsonReply(true));
    LogCapture logs;
    start();
    ASSERT_TRUE(login());
    // Waits for one of the two deletions only. They run in parallel, so settle() lets the rest
    // finish before the requests are read.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/graph/v2.6/111_2001") == 1; }, patience));
    settle();

    int graphRequests = 0;
    for (const PeerRequest& request : peer.requests()) {
        SCOPED_TRACE(request.target);
        // The token must not be part of the request target, where it would end up in ordinary
        // request logs. The next check covers a field of its own under the usual name.
        EXPECT_EQ(request.target.find(token), std::string::npos);
        EXPECT_FALSE(request.field("access_token"));
        if (request.path.starts_with("/graph/")) {
            ++graphRequests;
            EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + token);
        } else {
            EXPECT_FALSE(request.header("Authorization"));
            // Compares two truth values: the field must be present in the service login and absent
            // from the other requests outside the Graph paths.
            EXPECT_EQ(request.field("at").has_value(), request.path == "/service/login_facebook");
        }
    }
    // Four reads (profile, friends, invitable friends and app requests) and two deletions. A new
    // Graph call during login changes this number.
    EXPECT_EQ(graphRequests, 6);
    EXPECT_FALSE(logs.contains(token));
    EXPECT_FALSE(logs.contains("srv-secret"));

    // Each listed request is deleted; an id that is no request id is skipped. (The deletions go out last to
    // first, but in parallel, so the peer may see them in either order.)
    std::vector<std::string> deleted;
    for (const PeerRequest& request : peer.requests()) {
        // On the Graph side only the deletions are sent as POST, with the real method in a field,
        // so this filter leaves just them.
        if (request.method != "POST" || !request.path.starts_with("/graph/")) continue;
        deleted.push_back(request.path);
        EXPECT_EQ(request.field("method"), "delete");
    }
    // Sorted because the order of arrival is not fixed.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"/graph/v2.6/111_2001", "/graph/v2.6/333_2002"}));
    EXPECT_EQ(requestsTo("/graph/v2.6/me/apprequests")[0].field("fields"), "id");
    EXPECT_EQ(requestsTo("/graph/v2.6/me")[0].field("fields"), "id,name,currency,locale");
    EXPECT_EQ(requestsTo("/graph/v2.6/me/friends")[0].field("fields"), "id,name");
}

TEST_F(FacebookSession, AKeptSessionLogsInWithoutAskingForPermissions) {
    // Starts with a session already stored, so login can use its token, and the list of
    // permissions asked for must stay empty.
    start(rt::FacebookSession{token, "1001"});
    EXPECT_TRUE(platform->loginFbFromCache());
    ASSERT_TRUE(login());
    EXPECT_TRUE(askedPermissions.empty());
    EXPECT_EQ(platform->getAccessToken(), token);
}

TEST_F(FacebookSession, ASessionThatDoesNotOpenCancelsAndLogsOut) {
    // Both answers run on one platform: the first pass starts it and the second only changes what
    // the next login is told. The journal is cleared each time, so the wait below cannot be
    // satisfied by the entry of the pass before.
    for (const auto& answer :
         {rt::FacebookLoginResult::failed("no app"), rt::FacebookLoginResult::cancelled()}) {
        loginAnswer = answer;
        journal.clear();
        if (!platform) start();
        platform->loginFacebook();
        ASSERT_TRUE(pumpUntil([&] { return !journal.empty(); }, patience));
        EXPECT_EQ(journal, std::vector<std::string>{"cancelLogin"});
        EXPECT_FALSE(player->isConnected());
        // The peer's record is not cleared between the passes, so zero here covers both: without a
        // session not even the profile is read.
        EXPECT_EQ(countOf("/graph/v2.6/me"), 0u);
    }
}

TEST_F(FacebookSession, AFailedInvitableFriendsReadHoldsNothingUpAndKeepsTheEarlierList) {
    start();
    ASSERT_TRUE(login());
    ASSERT_EQ(platform->getNumberOfInvitableFriends(), 1);
    EXPECT_EQ(platform->getInvitableFriendIdAtIndex(0), "inv-1");
    EXPECT_EQ(platform->getInvitableFriendNameAtIndex(0), "Di");
    EXPECT_EQ(platform->getInvitableFriendPictureUrlFromUid("inv-1"), "https://pic/di");
    EXPECT_EQ(platform->getInvitableFriendPictureUrlFromUid("inv-9"), "");
    platform->logoutFacebook();

    // From here the read fails with status 500. The second login must still complete, and the list
    // of one friend from the first login must remain, even though a logout came between.
    peer.on("GET", "/graph/v2.6/me/invitable_friends", PeerReply::respond(500, "{}"));
    ASSERT_TRUE(login());
    EXPECT_EQ(platform->getNumberOfInvitableFriends(), 1);
    EXPECT_EQ(platform->getInvitableFriendIdAtIndex(0), "inv-1");
}

TEST_F(FacebookSession, AFailedProfileReadNeverReachesTheServerLogin) {
    // The status is a success and only the body is unusable, so the failure shows when the reply
    // is parsed.
    peer.on("GET", "/graph/v2.6/me", PeerReply::respond(200, "<html>"));
    start();
    platform->loginFacebook();
    // The friends read goes out in spite of the bad profile, which makes it a good sign that the
    // login's reads are under way.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/graph/v2.6/me/friends") == 1; }, patience));
    // A request that must not happen cannot be waited for, so the loop runs for a fixed time
    // before the count is checked.
    pumpFor(500ms);
    EXPECT_EQ(countOf("/service/login_facebook"), 0u);
    // The login stays open: nothing has reported it as done or cancelled, and the name is still
    // the default one.
    EXPECT_TRUE(platform->loggingInToServer());
    EXPECT_EQ(platform->getFacebookName(), MobilePlatformWrapper::defaultFacebookName);
}

// --- Request dialogs

struct DialogCase {
    const char* name;
    // A pointer to the method that opens the dialog, so one test body serves the four operations.
    // They can share it because each takes its ids as a single string, joined by commas when there
    // are several.
    void (MobilePlatformWrapper::*open)(const std::string&);
    const char* ids;
    Parameters parameters;
};

class FacebookSessionDialogs : public FacebookSession, public ::testing::WithParamInterface<DialogCase> {};

// Sending energy to one friend and to several are separate cases because their "data" values
// differ: gift_life for one, gift_energy for several.
TEST_P(FacebookSessionDialogs, EachDialogSendsItsParametersAndTheResultReachesTheReceiver) {
    const DialogCase& c = GetParam();
    startWithDialogs(rt::AppRequestResult::sent("5550123", {"2001"}));
    ASSERT_TRUE(login());

    (platform->*c.open)(c.ids);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }, patience));
    // An unset value is unequal to any list, so this also fails if no dialog was shown. The
    // parameters are kept in a vector, so their order counts too.
    EXPECT_EQ(shown, c.parameters);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].contains("error_code"));
    EXPECT_EQ(results[0]["request"], "5550123");
}

// Without a localizer installed the message is its key.
INSTANTIATE_TEST_SUITE_P(Operations, FacebookSessionDialogs,
                         ::testing::Values(DialogCase{"Invite",
                                                      &MobilePlatformWrapper::inviteFriendsWithFriendIds,
                                                      "inv-1,inv-2",
                                                      {{"message", "invite msg"}, {"to", "inv-1,inv-2"}}},
                                           DialogCase{"RequestEnergy",
                                                      &MobilePlatformWrapper::requestEnergyWithFriendIds,
                                                      "2001,2002",
                                                      {{"message", "request energy msg"},
                                                       {"to", "2001,2002"},
                                                       {"data", "request_energy"},
                                                       {"action_type", "askfor"},
                                                       {"object_id", "energy-object"}}},
                                           DialogCase{"SendEnergyToSeveral",
                                                      &MobilePlatformWrapper::sendEnergyWithFriendIds,
                                                      "2001,2002",
                                                      {{"message", "give energy msg"},
                                                       {"to", "2001,2002"},
                                                       {"data", "gift_energy"},
                                                       {"action_type", "send"},
                                                       {"object_id", "energy-object"}}},
                                           DialogCase{"SendEnergyToOne",
                                                      &MobilePlatformWrapper::sendEnergyWithFriendId,
                                                      "2001",
                                                      {{"message", "give energy msg"},
                                                       {"to", "2001"},
                                                       {"data", "gift_life"},
                                                       {"action_type", "send"},
                                                       {"object_id", "energy-object"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacebookSession, ACancelledOrRefusedDialogReachesTheReceiverWithAnErrorCode) {
    // This answer serves only the first dialog below; the second call never gets as far as the
    // responder.
    startWithDialogs(rt::AppRequestResult::cancelled());
    ASSERT_TRUE(login());
    platform->sendEnergyWithFriendId("2001");
    // Two ids joined badly can't open at all, and still answer.
    platform->inviteFriendsWithFriendIds("inv-1,,inv-2");
    // Waits for both results, since each call has to produce its own answer.
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }, patience));
    EXPECT_TRUE(results[0].contains("error_code"));
    EXPECT_TRUE(results[1].contains("error_code"));
}

}  // namespace
}  // namespace bm::test
