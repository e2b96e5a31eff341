/*
 * Follows the player's list of Facebook requests from the service's reply to the changes that
 * accepting, answering, asking and ignoring make to it. The fixture saves a player, prepares the
 * service's list and logs in, which fetches it; tests then act on the player and compare the list,
 * the energy and the requests the peer received. In this data type 1 is an energy gift and type 2
 * a request for energy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoginTest.h"
#include "player/SQLiteHelper.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Counts how often it is told of unread requests, so a test can tell one announcement from
// several.
class UnreadRequests : public FbRequestListener {
  public:
    void gotUnreadFbRequestListener() override { ++told; }
    int told = 0;
};

// A logged-in player at `energy` of 5 whose service lists `requests`.
class FbRequests : public LoginTest {
  protected:
    // `requests` must be a JSON array (a braced list of one would be the element itself).
    void loggedInWith(int energy, const json& requests) {
        {
            const auto now = std::llround(rt::Clock::current().epochMs() / 1000.0);
            // Written before start(), so that the player begins with this energy. The helper is a
            // temporary and is gone before the game starts.
            SQLiteHelper(storage()).savePlayerStates(PlayerStates{-1, 0, energy, 5, now, 3, "", ""});
        }
        // The reply and the listener must both be in place before the login, because the login
        // itself fetches the list and announces it.
        service("get_fb_requests", {{"mt", "gfbrqs"}, {"fbrqs", requests}});
        start();
        player->addFbRequestListener(unread);
        ASSERT_TRUE(login());
        settle();
    }

    static json request(int type, const char* uid) { return {{"rt", type}, {"uid", uid}}; }

    // Reads the list through the same index access as the game. value() throws if an index below
    // the count has no entry.
    std::vector<FbRequest> list() const {
        std::vector<FbRequest> result;
        for (int i = 0; i < player->getNumberOfFbRequests(); ++i)
            result.push_back(player->getFbRequestAtIndex(i).value());
        return result;
    }

    // Accepts the gifts of `senders` and runs until the answer is in.
    std::optional<int> accept(const std::vector<std::string>& senders) {
        std::optional<int> answer;
        player->acceptEnergyGiftFromUids(senders, [&](int count) { answer = count; });
        // The answer has to come from a later turn of the loop, never before the call returns. If
        // none comes in time, the empty value returned equals no number, so the caller's
        // comparison fails.
        EXPECT_FALSE(answer) << "answered from inside the call";
        pumpUntil([&] { return answer.has_value(); }, patience);
        return answer;
    }

    std::shared_ptr<UnreadRequests> unread = std::make_shared<UnreadRequests>();
};

TEST_F(FbRequests, TheFetchedListIsKeptInOrderAndALongerListIsAnnounced) {
    loggedInWith(5, {request(1, "2001"), request(2, "2002"), request(7, "2003")});
    EXPECT_EQ(list(), (std::vector<FbRequest>{{1, "2001"}, {2, "2002"}, {7, "2003"}}));
    // One announcement for the whole list of three, not one per entry.
    EXPECT_EQ(unread->told, 1);
    // The valid indices are 0 to 2. One past the end and a negative index both give an empty
    // value.
    EXPECT_EQ(player->getFbRequestAtIndex(3), std::nullopt);
    EXPECT_EQ(player->getFbRequestAtIndex(-1), std::nullopt);
    auto fetches = requestsTo("/service/get_fb_requests");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].field("fbuid"), "1001");
    EXPECT_EQ(fetches[0].field("pid"), "7");
}

// A starting energy and the senders named in the service's reply, with the energy and the list
// expected afterwards.
struct AcceptCase {
    const char* name;
    int energy;
    json senders;  // sfuids of the reply
    int energyAfter;
    std::vector<FbRequest> left;
};

class FbRequestsAccept : public FbRequests, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(FbRequestsAccept, EachListedSenderGivesOneEnergyUpToTheMaximum) {
    const AcceptCase& c = GetParam();
    // Two gifts and a request from 2001, then a gift from 2002. The request shares its sender with
    // the gifts, which shows that accepting removes by type as well as by sender.
    loggedInWith(c.energy, {request(1, "2001"), request(1, "2001"), request(2, "2001"), request(1, "2002")});
    service("accept_energies", {{"mt", "aes"}, {"sfuids", c.senders}});

    // The answer is the number of senders in the reply, repeats included, and not the energy
    // gained. With three senders at 4 of 5 it is 3, although the energy rises by only 1.
    EXPECT_EQ(accept({"2001", "2002"}), static_cast<int>(c.senders.size()));
    EXPECT_EQ(player->energy(), c.energyAfter);
    EXPECT_EQ(list(), c.left);
    EXPECT_EQ(SQLiteHelper(storage()).loadPlayerStates()->energy, c.energyAfter);
    // At full energy the regeneration counter must stand at -1.
    if (c.energyAfter == 5) {
        EXPECT_EQ(player->energyRegenCounter(), -1);
    }
    auto sent = requestsTo("/service/accept_energies");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("rfuid"), "1001");
    // Each sender is named once, although 2001 has two gifts in the list.
    EXPECT_EQ(sent[0].field("sfuids"), R"(["2001","2002"])");
}

// Each sender in a reply removes one gift and gives one energy, up to 5. From 2, a reply naming
// 2001 once gives 3 and leaves the other gift from 2001; from 4, three names give 5 and leave only
// the request.
INSTANTIATE_TEST_SUITE_P(
    Replies, FbRequestsAccept,
    ::testing::Values(
        // Two gifts from one sender, the reply names that sender once: one gift leaves the list.
        AcceptCase{"DuplicateSenderListedOnce",
                   2,
                   json::array({"2001"}),
                   3,
                   {{1, "2001"}, {2, "2001"}, {1, "2002"}}},
        AcceptCase{"ThreeGiftsAtFourOfFive", 4, json::array({"2001", "2002", "2001"}), 5, {{2, "2001"}}},
        AcceptCase{
            "NoneAccepted", 1, json::array(), 1, {{1, "2001"}, {1, "2001"}, {2, "2001"}, {1, "2002"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FbRequests, ARefusedOrFailedAcceptanceAnswersMinusOneAndChangesNothing) {
    loggedInWith(2, json::array({request(1, "2001")}));
    // The first reply is a refusal inside a successful response, the second a failed response.
    // Neither changes anything, so the second pass starts from the same energy and list.
    for (PeerReply reply :
         {PeerReply::respond(200, R"({"mt":"er","ec":"ae01"})"), PeerReply::respond(500, "")}) {
        peer.on("POST", "/service/accept_energies", reply);
        EXPECT_EQ(accept({"2001"}), -1);
        EXPECT_EQ(player->energy(), 2);
        EXPECT_EQ(list(), (std::vector<FbRequest>{{1, "2001"}}));
    }
}

TEST_F(FbRequests, AnsweringAndIgnoringChangeTheListAtOnceAskingDoesNot) {
    loggedInWith(5, {request(2, "2001"), request(2, "2001"), request(1, "2002"), request(2, "2002")});

    // Removes one request for energy per id: of the two from 2001 one remains, and the one from
    // 2002 goes. The gift from 2002 stays, since its type is different.
    player->sendEnergyGiftToUids({"2001", "2002"});
    EXPECT_EQ(list(), (std::vector<FbRequest>{{2, "2001"}, {1, "2002"}}));
    player->sendRequestEnergyToFriends({"2001"});
    EXPECT_EQ(list(), (std::vector<FbRequest>{{2, "2001"}, {1, "2002"}}));
    // Nothing of that type from 2001: unchanged, but the service is still told.
    player->ignoreFacebookRequestFromUids({"2001"}, 1);
    EXPECT_EQ(list(), (std::vector<FbRequest>{{2, "2001"}, {1, "2002"}}));
    player->ignoreFacebookRequestFromUids({"2002"}, 1);
    EXPECT_EQ(list(), (std::vector<FbRequest>{{2, "2001"}}));
    // The list changes at once but the messages travel later, so they are given time to arrive
    // before they are counted.
    settle();

    auto replies = requestsTo("/service/reply_fb_requests");
    // Both ids travel in one message.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].field("sfuid"), "1001");
    EXPECT_EQ(replies[0].field("rfuids"), R"(["2001","2002"])");
    EXPECT_EQ(replies[0].field("rqtt"), "e");
    auto asks = requestsTo("/service/send_fb_requests");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].field("rfuids"), R"(["2001"])");
    auto ignores = requestsTo("/service/ignore_fb_requests");
    // The two run at once and may reach the peer in either order.
    ASSERT_EQ(ignores.size(), 2u);
    std::vector<std::string> ignored{ignores[0].field("rfuids").value_or(""),
                                     ignores[1].field("rfuids").value_or("")};
    std::sort(ignored.begin(), ignored.end());
    EXPECT_EQ(ignored, (std::vector<std::string>{R"(["2001"])", R"(["2002"])"}));
    // Both carry the same type, so this can be checked without knowing which came first.
    EXPECT_EQ(ignores[0].field("rqti"), "1");
    EXPECT_EQ(ignores[1].field("rqti"), "1");
}

TEST_F(FbRequests, AListFetchedBeforeALogoutIsDropped) {
    // The delay of 600 ms leaves time for the logout to fall between the request and its reply.
    peer.on("POST", "/service/get_fb_requests",
            jsonReply({{"mt", "gfbrqs"}, {"fbrqs", json::array({request(1, "2001")})}}).after(600ms));
    start();
    player->addFbRequestListener(unread);
    platform->loginFacebook();
    // Waits until the peer has the request. A logout before that would not test a reply already on
    // its way.
    ASSERT_TRUE(pumpUntil([&] { return countOf("/service/get_fb_requests") == 1; }, patience));
    platform->logoutFacebook();
    // Runs well past the 600 ms delay, so the late reply has had time to arrive before the list is
    // checked.
    pumpFor(1000ms);
    EXPECT_EQ(player->getNumberOfFbRequests(), 0);
    EXPECT_EQ(unread->told, 0);
}

}  // namespace
}  // namespace bm::test
