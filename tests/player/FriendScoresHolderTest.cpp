/*
 * Checks how a player's FriendScoresHolder comes by the scores of a stage: from the database, from
 * its cache or from the game service, which a loopback peer plays here. Friends and the player's
 * row are stored first, because createPlayer() builds the player from them. A first
 * getFriendScoresFromStageId() returns what is at hand or nullptr and may send a request; after
 * settling, a second call shows what the reply left behind. Null stands for no scores at hand, an
 * empty map for a stage settled as having none.
 */
#include "player/FriendScoresHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "support/runtime/PeerReply.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using Scores = FriendScoresHolder::StageScores;

PeerReply stageReply(const std::string& json) {
    return PeerReply::respond(200, json, "application/json");
}

class FriendScores : public PlayerTest {
  protected:
    // A connected player (or not) with friends who reached levels 180, 150 and an unknown level.
    FriendScoresHolder& start(bool connected) {
        platform().db.saveFriendInfos({{"f180", "Ann", 180}, {"f150", "Bo", 150}});
        // An empty last argument makes a player who is not connected, so the holder works without
        // the service.
        storeRow(row(5, 5, 0, 9, connected ? "me" : ""));
        return *createPlayer().getFriendScoresHolder();
    }
    // Waits for the one request the holder sent and its reply.
    PeerRequest settled(std::size_t expectedRequests = 1) {
        EXPECT_TRUE(settle());
        EXPECT_EQ(peer.requestCount(), expectedRequests);
        // With no request at all an empty one is returned, so the caller's field checks fail
        // instead of back() being called on an empty vector.
        return peer.requestCount() > 0 ? peer.requests().back() : PeerRequest{};
    }
};

TEST_F(FriendScores, TheLeaderboardUidsOfALevel) {
    struct Case {
        int level;
        bool connected;
        std::vector<std::string> uids;
    };
    // A friend counts up to one level past the stored one: "f150" is listed at 151 and "f180"
    // still at 181. The three "oflp" rivals drop out one by one: "oflp1" is last seen at 178,
    // "oflp2" at 179 and "oflp3" at 180. Without a connection the friends are left out, so 180
    // gives "oflp3" alone.
    const Case cases[] = {
        {178, true, {"oflp3", "oflp2", "oflp1", "f180"}},
        {151, true, {"oflp3", "oflp2", "oflp1", "f180", "f150"}},
        {179, true, {"oflp3", "oflp2", "f180"}},
        {180, false, {"oflp3"}},
        {181, true, {"f180"}},
    };
    platform().db.saveFriendInfos({{"f180", "Ann", 180}, {"f150", "Bo", 150}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The player is a shared instance, so the one from the previous case has to go before the
        // next row is stored and read.
        Player::resetSharedInstanceForTests();
        storeRow(row(5, 5, 0, 9, c.connected ? "me" : ""));
        EXPECT_EQ(createPlayer().getFriendUidsAtLevel(c.level), c.uids);
    }
}

TEST_F(FriendScores, AStageIsRequestedOnceThenCachedStoredAndHandedOutUnchanging) {
    FriendScoresHolder& holder = start(true);
    // The stage and one score come as strings here and the other score as a number; the holder has
    // to read both forms.
    peer.on("POST", "/get_stage_friends_scores",
            stageReply(R"({"mt":"gsfss","sid":"12","sfss":{"f180":900,"oflp1":"40"}})"));

    EXPECT_EQ(holder.getFriendScoresFromStageId(12), nullptr);
    EXPECT_EQ(holder.getFriendScoresFromStageId(12), nullptr);  // asked once while out
    PeerRequest request = settled();
    // Both friends have passed stage 12, so the request names the three rivals and then the two
    // friends.
    EXPECT_EQ(request.field("fuids"), R"(["oflp3","oflp2","oflp1","f180","f150"])");
    EXPECT_EQ(request.field("sid"), "12");

    std::shared_ptr<const Scores> first = holder.getFriendScoresFromStageId(12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, (Scores{{"f180", 900}, {"oflp1", 40}}));
    EXPECT_EQ(holder.highestLevel(), 12);
    // Friends only are stored, rivals not.
    EXPECT_EQ(platform().db.loadFriendScores(), (bm::FriendScores{{"12", {{"f180", 900}}}}));

    // A later reply for the stage caches a new map; the one handed out stays as it was.
    peer.on("POST", "/get_stage_friends_scores",
            stageReply(R"({"mt":"gsfss","sid":12,"sfss":{"f180":1200}})"));
    // An explicit request goes out although stage 12 is already cached.
    holder.requestFriendScoresFromStageId(12);
    settled(2);
    EXPECT_EQ(*first, (Scores{{"f180", 900}, {"oflp1", 40}}));
    // The new reply replaces the map rather than merging into it: "oflp1" is gone because the
    // second reply does not name it.
    EXPECT_EQ(*holder.getFriendScoresFromStageId(12), (Scores{{"f180", 1200}}));
    // Gives an unwanted extra request time to reach the peer before the count is checked.
    pumpFor(30ms);
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(FriendScores, AStoredStageIsShownAtOnceAndRefreshedOnceInTheBackground) {
    platform().db.saveFriendInfos({{"f180", "Ann", 180}});
    // The score has to be stored before start() creates the player, so that the holder finds 300
    // without asking the service.
    platform().db.saveFriendScores({{"f180", "Ann", 180}}, {{"5", {{"f180", 300}}}}, 5);
    FriendScoresHolder& holder = start(true);
    peer.on("POST", "/get_stage_friends_scores", stageReply(R"({"mt":"gsfss","sid":5,"sfss":{"f180":450}})"));

    auto shown = holder.getFriendScoresFromStageId(5);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, (Scores{{"f180", 300}}));
    settled();
    // The reply replaced the stored 300 with 450, and this second read must not cause another
    // refresh.
    EXPECT_EQ(*holder.getFriendScoresFromStageId(5), (Scores{{"f180", 450}}));
    pumpFor(30ms);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(FriendScores, RefusalsAndFailures) {
    FriendScoresHolder& holder = start(true);
    struct Case {
        const char* name;
        PeerReply reply;
        bool askedAgain;
    };
    const Case cases[] = {
        // A refused stage is not asked again while this holder lives.
        {"refused", stageReply(R"({"mt":"er"})"), false},
        // A reply naming another stage would put its scores on the wrong leaderboard.
        {"another stage", stageReply(R"({"mt":"gsfss","sid":4,"sfss":{"f180":1}})"), false},
        // After a failure every stage may be asked again.
        {"transport failure", PeerReply::respond(502, ""), true},
    };
    int stage = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a stage of its own, 21 to 23, so what the holder remembers of one case
        // cannot affect the next.
        ++stage;
        peer.on("POST", "/get_stage_friends_scores", c.reply);
        std::size_t before = peer.requestCount();
        EXPECT_EQ(holder.getFriendScoresFromStageId(stage), nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(holder.getFriendScoresFromStageId(stage), nullptr);
        ASSERT_TRUE(settle());
        // The second call above is the one that differs: it adds a request after the 502, but none
        // after the refusal or the reply for stage 4.
        EXPECT_EQ(peer.requestCount(), before + (c.askedAgain ? 2 : 1));
    }
    // The reply for stage 4 did carry a score, so this also shows that it was not stored under
    // either stage.
    EXPECT_EQ(platform().db.loadFriendScores(), bm::FriendScores{});
}

TEST_F(FriendScores, StageBeyondTheLastLevelIsEmptyWithoutARequest) {
    // start() is not used here: its friend at level 180 would count for stage 181 and cause a
    // request. A friend at 100 leaves nobody to ask about.
    platform().db.saveFriendInfos({{"f100", "Cy", 100}});
    storeRow(row(5, 5, 0, 9, "me"));
    FriendScoresHolder& holder = *createPlayer().getFriendScoresHolder();
    EXPECT_EQ(holder.getFriendScoresFromStageId(181), nullptr);
    // Even without a request the first call returns null; the empty map it cached is what the
    // second call gets.
    auto scores = holder.getFriendScoresFromStageId(181);
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(scores->empty());
    pumpFor(30ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(FriendScores, NotConnectedAStageIsCachedEmptyWithoutARequest) {
    FriendScoresHolder& holder = start(false);
    EXPECT_EQ(holder.getFriendScoresFromStageId(12), nullptr);
    auto empty = holder.getFriendScoresFromStageId(12);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(holder.offlineMode());
    pumpFor(30ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(FriendScores, ResetFromOfflineModeAsksForTheEmptyStagesAgain) {
    FriendScoresHolder& holder = start(true);
    WebServiceClient::setBaseUrlForTests("");  // no service: as not connected
    EXPECT_EQ(holder.getFriendScoresFromStageId(7), nullptr);
    EXPECT_NE(holder.getFriendScoresFromStageId(7), nullptr);
    EXPECT_TRUE(holder.offlineMode());

    // The address has to be back before the next call for stage 7, or that call would settle the
    // stage as empty again.
    WebServiceClient::setBaseUrlForTests(peer.url("/"));
    holder.resetFromOfflineMode();
    EXPECT_FALSE(holder.offlineMode());
    peer.on("POST", "/get_stage_friends_scores", stageReply(R"({"mt":"gsfss","sid":7,"sfss":{"f150":5}})"));
    // Null again, although an empty map was cached above: the reset dropped it, so this call sends
    // the request.
    EXPECT_EQ(holder.getFriendScoresFromStageId(7), nullptr);
    settled();
    EXPECT_EQ(*holder.getFriendScoresFromStageId(7), (Scores{{"f150", 5}}));
}

// A holder replaced (at logout) takes no more replies; its request must not write into the database.
TEST_F(FriendScores, AReplyToAFreedHolderIsDropped) {
    FriendScoresHolder& holder = start(true);
    // The delay keeps the reply outstanding until the player and its holder are gone.
    peer.on("POST", "/get_stage_friends_scores",
            stageReply(R"({"mt":"gsfss","sid":3,"sfss":{"f180":10}})").after(100ms));
    holder.getFriendScoresFromStageId(3);
    // From here on the holder reference is dangling and must not be used.
    Player::resetSharedInstanceForTests();
    ASSERT_TRUE(settle());
    EXPECT_EQ(platform().db.loadFriendScores(), bm::FriendScores{});
}

}  // namespace
}  // namespace bm::test
