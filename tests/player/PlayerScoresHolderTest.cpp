/*
 * Checks how the score holder stores results and brings them into line with the service. The list
 * is indexed by stage id, with a 0 in front for stage 0. A sync posts blocks of up to 60 stages to
 * /sss, one after the other; an accepted reply is merged by keeping the higher score, and a short
 * block ends the chain. The sync tests store scores before the player is created, script the
 * peer's replies, start the sync and read the outcome after settle().
 */
#include "player/PlayerScoresHolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "support/runtime/PeerReply.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

// [0, first, first + step, ...]: `count` stages with scores.
std::vector<int> stages(int count, int first = 1000, int step = 10) {
    std::vector<int> scores{0};
    for (int i = 0; i < count; ++i)
        scores.push_back(first + i * step);
    return scores;
}

// scores[0] belongs to firstStageId, so the filler for stage 0 has to be left out; callers that
// start at stage 1 cut it off with begin() + 1.
PeerReply syncReply(int firstStageId, const std::vector<int>& scores) {
    nlohmann::json reply{{"mt", "sss"}, {"fsid", firstStageId}, {"ss", scores}};
    return PeerReply::respond(200, reply.dump(), "application/json");
}

// A missing field becomes the JSON null, which cannot be read as a vector and throws, so it is not
// mistaken for an empty block.
std::vector<int> sent(const PeerRequest& request) {
    return nlohmann::json::parse(request.field("scs").value_or("null")).get<std::vector<int>>();
}

class PlayerScores : public PlayerTest {
  protected:
    // A player with the stored scores, with or without a server id.
    PlayerScoresHolder& start(const std::vector<int>& stored, int playerId) {
        platform().db.saveScores(stored);
        storeRow(row(5, 5, 0, playerId));
        return *createPlayer().getScoresHolder();
    }
    std::vector<int> storedScores() { return platform().db.loadScores(); }
};

TEST_F(PlayerScores, QueriesOverTheStoredList) {
    PlayerScoresHolder& scores = start({0, 500, 700}, -1);
    EXPECT_EQ(scores.getScoreAtStage(0), 0);
    EXPECT_EQ(scores.getScoreAtStage(2), 700);
    EXPECT_EQ(scores.getScoreAtStage(3), -1);
    EXPECT_EQ(scores.getScoreAtStage(-1), -1);
    EXPECT_EQ(scores.getHighestStageId(), 2);
    EXPECT_EQ(Player::singleton()->getReachedLevel(), 2);
}

TEST_F(PlayerScores, ResultsAreStoredAndOnlyImprovementsCount) {
    PlayerScoresHolder& scores = start(stages(6), -1);
    struct Case {
        const char* name;
        int score;
        int stage;
        int reached;
        int scoreThere;
    };
    // The rows run in order on one holder that starts with six stages, so each builds on the last.
    // Stage 7 extends the list. Stage 3 holds 1000 + 2 * 10 = 1020, which 900 does not replace and
    // 5000 does. After that the next free stage is 8: 9 would leave a gap, and -1 is not stored at
    // 8.
    const Case cases[] = {
        {"the first win of the next stage", 4000, 7, 7, 4000},
        {"a lower score of a won stage", 900, 3, 7, 1020},
        {"a better score of a won stage", 5000, 3, 7, 5000},
        {"a stage beyond the next one would land on the wrong stage", 9000, 9, 7, -1},
        {"stage 0 is no stage", 9000, 0, 7, 0},
        {"a negative score", -1, 8, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scores.saveScoreForStage(c.score, c.stage);
        EXPECT_EQ(Player::singleton()->getReachedLevel(), c.reached);
        EXPECT_EQ(scores.getScoreAtStage(c.stage), c.scoreThere);
        EXPECT_EQ(storedScores(), scores.scores());
    }
    // No server id: stored, never sent, and never done syncing.
    pumpFor(50ms);
    EXPECT_EQ(peer.requestCount(), 0u);
    EXPECT_TRUE(scores.isSyncing());
}

TEST_F(PlayerScores, ALowerScoreSendsNothing) {
    // Stage 2 already has 1010. The player has a server id, so it is only the missing improvement
    // that keeps a request from being sent.
    PlayerScoresHolder& scores = start(stages(3), 9);
    scores.saveScoreForStage(1, 2);
    pumpFor(50ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(PlayerScores, TheSyncRunsInBlocksOf60UntilABlockIsShort) {
    // 65 stages here, 70 on the service.
    PlayerScoresHolder& scores = start(stages(65), 9);
    const std::vector<int> local = scores.scores();
    std::vector<int> service = stages(70, 2000);
    peer.onSequence("POST", "/sss",
                    {syncReply(1, {service.begin() + 1, service.begin() + 61}),
                     syncReply(61, {service.begin() + 61, service.end()})});
    scores.resyncAllStages();
    EXPECT_EQ(scores.syncState(), ScoreSyncState::Syncing);
    ASSERT_TRUE(settle());

    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].field("pid"), "9");
    EXPECT_EQ(requests[0].field("sc"), "s3cr3t");
    EXPECT_EQ(requests[0].field("fsid"), "1");
    EXPECT_EQ(requests[0].field("tsid"), "60");
    EXPECT_EQ(sent(requests[0]), std::vector<int>(local.begin() + 1, local.begin() + 61));
    EXPECT_EQ(requests[1].field("fsid"), "61");
    EXPECT_EQ(requests[1].field("tsid"), "120");
    // The second request names stages 61 to 120 but carries just the 5 scores there are, 61 to 65.
    // The reply holds 10, fewer than 60, so no third block is asked for and the list grows to 70.
    EXPECT_EQ(sent(requests[1]), std::vector<int>(local.begin() + 61, local.end()));

    EXPECT_EQ(scores.syncState(), ScoreSyncState::Synced);
    EXPECT_FALSE(scores.isSyncing());
    EXPECT_EQ(scores.getHighestStageId(), 70);
    EXPECT_EQ(scores.lastSyncStageId(), 70);
    EXPECT_EQ(scores.scores(), service);
    EXPECT_EQ(storedScores(), service);
}

TEST_F(PlayerScores, SixtyStagesAskForTheNextBlockAndTheLastLevelEndsTheChain) {
    // Each of the three blocks is full, so a short one cannot end the chain; it stops because
    // stage 180 has been reached.
    PlayerScoresHolder& scores = start(stages(180), 9);
    std::vector<int> all = scores.scores();
    peer.onSequence("POST", "/sss",
                    {syncReply(1, {all.begin() + 1, all.begin() + 61}),
                     syncReply(61, {all.begin() + 61, all.begin() + 121}),
                     syncReply(121, {all.begin() + 121, all.end()})});
    scores.resyncAllStages();
    ASSERT_TRUE(settle());
    EXPECT_EQ(peer.requestCount(), 3u);
    EXPECT_EQ(scores.syncState(), ScoreSyncState::Synced);
}

TEST_F(PlayerScores, AnEmptyReplyEndsTheSyncAndStoresTheList) {
    PlayerScoresHolder& scores = start({0}, 9);
    peer.on("POST", "/sss", syncReply(1, {}));
    scores.resyncAllStages();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(peer.requests().at(0)), std::vector<int>{});
    EXPECT_EQ(scores.syncState(), ScoreSyncState::Synced);
    EXPECT_EQ(scores.getHighestStageId(), 0);
}

// The higher score stays, in memory and in the database alike, so the next run reads what this one shows.
TEST_F(PlayerScores, ALowerServiceScoreKeepsTheHigherOne) {
    PlayerScoresHolder& scores = start({0, 500, 700}, 9);
    peer.on("POST", "/sss", syncReply(1, {400, 900, 300}));
    scores.resyncAllStages();
    ASSERT_TRUE(settle());
    // Stage by stage: 500 beats 400, 900 beats 700, and stage 3 is known only to the service, so
    // its 300 is added.
    EXPECT_EQ(scores.scores(), (std::vector<int>{0, 500, 900, 300}));
    EXPECT_EQ(storedScores(), scores.scores());
    EXPECT_EQ(restart().getScoresHolder()->scores(), (std::vector<int>{0, 500, 900, 300}));
}

TEST_F(PlayerScores, AFailedBlockEndsTheSyncAsFailed) {
    struct Case {
        const char* name;
        PeerReply second;
    };
    // The first block is good and full in each case, so a second request, from stage 61 on, goes
    // out and meets one of these. A reply is taken whole or not at all: the 5 next to the -1 is
    // not kept either.
    const Case cases[] = {
        {"refused", PeerReply::respond(200, R"({"mt":"er","ec":"x"})")},
        {"not JSON", PeerReply::respond(200, "<html>")},
        {"transport failure", PeerReply::respond(503, "")},
        {"time-out", PeerReply::never()},
        {"another first stage", syncReply(1, stages(10))},
        {"a negative score", syncReply(61, {5, -1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::resetSharedInstanceForTests();
        platform().db.resetPlayerScores();
        PlayerScoresHolder& scores = start(stages(60), 9);
        std::vector<int> service = stages(60, 3000);
        peer.onSequence("POST", "/sss", {syncReply(1, {service.begin() + 1, service.end()}), c.second});
        scores.resyncAllStages();
        ASSERT_TRUE(settle());
        EXPECT_EQ(scores.syncState(), ScoreSyncState::Failed);
        EXPECT_FALSE(scores.isSyncing());
        // The first block's merge is kept and stored; the bad reply changed nothing.
        EXPECT_EQ(scores.scores(), service);
        EXPECT_EQ(storedScores(), service);
    }
}

// A restart while a chain is out: the earlier chain's reply, arriving late, must not land.
TEST_F(PlayerScores, ASupersededChainsReplyIsDropped) {
    PlayerScoresHolder& scores = start({0, 50, 60}, 9);
    // The late reply has higher scores and one stage more, so it would win the merge if it were
    // let in; the list staying at 50 and 60 shows that it was not.
    peer.onSequence("POST", "/sss", {syncReply(1, {500, 600, 700}).after(300ms), syncReply(1, {50, 60})});
    scores.resyncAllStages();
    // Waits for the first request to arrive, as the peer hands out its replies in order and the
    // slow one must go to the first chain.
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, 5s));
    scores.resyncAllStages();
    ASSERT_TRUE(settle());

    EXPECT_EQ(peer.requestCount(), 2u);
    EXPECT_EQ(scores.syncState(), ScoreSyncState::Synced);
    EXPECT_EQ(scores.scores(), (std::vector<int>{0, 50, 60}));
    EXPECT_EQ(storedScores(), (std::vector<int>{0, 50, 60}));
}

TEST_F(PlayerScores, ResetScoresDropsTheChainStillOut) {
    PlayerScoresHolder& scores = start({0, 50, 60}, 9);
    peer.on("POST", "/sss", syncReply(1, {500, 600, 700}).after(200ms));
    scores.resyncAllStages();
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, 5s));
    scores.resetPlayerScores();
    ASSERT_TRUE(settle());
    EXPECT_EQ(scores.scores(), std::vector<int>{0});
    EXPECT_EQ(scores.lastSyncStageId(), 0);
    // True although no chain is running any more: a list that was just reset does not count as
    // synced.
    EXPECT_TRUE(scores.isSyncing());
}

TEST_F(PlayerScores, AnImprovedScoreRestartsTheSyncFromStageOne) {
    PlayerScoresHolder& scores = start(stages(3), 9);
    peer.on("POST", "/sss", syncReply(1, {}));
    // Saving starts the sync by itself. Though only stage 2 changed, the request begins at stage 1
    // and carries the whole block, with 1010 replaced by 99999.
    scores.saveScoreForStage(99999, 2);
    ASSERT_TRUE(settle());
    ASSERT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(peer.requests()[0].field("fsid"), "1");
    EXPECT_EQ(sent(peer.requests()[0]), (std::vector<int>{1000, 99999, 1020}));
}

}  // namespace
}  // namespace bm::test
