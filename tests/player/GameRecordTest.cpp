/*
 * Follows one attempt at a level through GameRecord: the start takes one energy, a win stores the
 * score and returns that energy, and a loss changes nothing. The fixture stores scores and the
 * player's row before it creates the player, and begin() turns the start callback into a return
 * value. The checks compare the player in memory with what the database holds.
 */
#include "player/GameRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PlayerTest.h"
#include "player/PlayerScoresHolder.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

class GameRecordTest : public PlayerTest {
  protected:
    Player& start(int energy, const std::vector<int>& scores) {
        // The index is the level: {0, 100} means 100 points at level 1, and {0} means no level has
        // been won yet.
        platform().db.saveScores(scores);
        storeRow(row(energy, 5, 0));
        return createPlayer();
    }
    std::optional<ResultCode> begin(GameRecord& record) {
        std::optional<ResultCode> told;
        // The callback writes to a local, so the answer has to come before the request returns;
        // otherwise the result stays nullopt and matches no code.
        record.setStartGameInfoCallback([&](ResultCode code) { told = code; });
        record.requestEnergyForStartOneGame();
        return told;
    }
};

TEST_F(GameRecordTest, AStartSpendsOneEnergyAndAWinGivesItBack) {
    Player& player = start(5, {0, 100});
    GameRecord record(player, 2);
    EXPECT_EQ(record.getLevel(), 2);
    EXPECT_EQ(begin(record), ResultCode::Success);
    EXPECT_EQ(player.energy(), 4);
    EXPECT_EQ(storedRow().energy, 4);

    record.wonGameWithScoreAndMove(12000, 3);
    EXPECT_EQ(player.getReachedLevel(), 2);
    EXPECT_EQ(player.getScoresHolder()->getScoreAtStage(2), 12000);
    EXPECT_EQ(player.energy(), 5);
    EXPECT_DOUBLE_EQ(player.energyRegenCounter(), -1);
    EXPECT_EQ(storedRow().energy, 5);

    // A second report of the same attempt gives nothing more.
    ASSERT_TRUE(player.spentEnergy());
    // The energy spent just above brought the player from 5 to 4, so a second refund would show up
    // as 5.
    record.wonGameWithScoreAndMove(12000, 3);
    EXPECT_EQ(player.energy(), 4);
}

TEST_F(GameRecordTest, ALowerScoreKeepsTheBestAndStillGivesTheEnergyBack) {
    Player& player = start(3, {0, 5000});
    GameRecord record(player, 1);
    begin(record);
    record.wonGameWithScoreAndMove(100, 0);
    EXPECT_EQ(player.getScoresHolder()->getScoreAtStage(1), 5000);
    EXPECT_EQ(player.energy(), 3);
}

// Refused rather than played for free and then paid for with an energy the player never spent.
TEST_F(GameRecordTest, AStartAtZeroEnergyIsRefused) {
    Player& player = start(0, {0});
    std::string before = dump();
    GameRecord record(player, 1);
    EXPECT_EQ(begin(record), ResultCode::Refused);
    EXPECT_EQ(player.energy(), 0);
    EXPECT_EQ(dump(), before);

    // The score counts even though the start was refused, but no energy comes back because this
    // record never took one.
    record.wonGameWithScoreAndMove(500, 0);
    EXPECT_EQ(player.energy(), 0);
    EXPECT_EQ(player.getScoresHolder()->getScoreAtStage(1), 500);
}

TEST_F(GameRecordTest, ALostGameRecordsAndSendsNothing) {
    storeRow(row(5, 5, 0, 9));
    Player& player = createPlayer();
    GameRecord record(player, 1);
    begin(record);
    // Taken after the start, so the energy it spent is already in the snapshot and differences can
    // come from lostGame() alone.
    std::string before = dump();
    record.lostGame(700, 2);
    record.lostGame(-1, -1);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(player.energy(), 4);
    pumpFor(30ms);
    EXPECT_EQ(peer.requestCount(), 0u);
}

}  // namespace
}  // namespace bm::test
