/*
 * Checks the driver that other level tests build on: it loads a level, steps it frame by frame,
 * swaps by row and column and reports moves, counter, score and ending. Each test first runs until
 * the level is playable and only then reads the board or swaps. The last one goes from a loss
 * through a replay to a new scene.
 */
#include "support/game/LevelDriver.h"

#include <gtest/gtest.h>

#include "board/Ore.h"
#include "board/Tile.h"
#include "level/BuyMoveDialog.h"
#include "level/GamePlayScene.h"
#include "runtime/app/Random.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

TEST(LevelDriver, LoadsASmallLevelHeadlessAndReadsItsMovesCounterAndBoard) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.loaded());
    ASSERT_NE(driver.scene(), nullptr);
    ASSERT_TRUE(driver.runUntilPlayable());
    EXPECT_EQ(driver.movesLeft(), 20);
    EXPECT_EQ(driver.counter(), "0/30");
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    const auto picture = driver.picture();
    ASSERT_EQ(picture.size(), 9u);
    for (const auto& row : picture) {
        // Nine digits and eight separators make 17 characters, so the digits sit at the even
        // positions checked below.
        ASSERT_EQ(row.size(), 17u) << row;  // nine one-digit jewels
        for (std::size_t i = 0; i < row.size(); i += 2) {
            EXPECT_TRUE(row[i] >= '1' && row[i] <= '6') << row;  // 7 and 8 excluded
        }
    }
}

TEST(LevelDriver, ASwapThatMatchesCostsAMoveAndScores) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    auto move = driver.table()->getBiggestMoves();
    ASSERT_TRUE(move);
    const auto& a = move->move[0];
    const auto& b = move->move[1];
    ASSERT_TRUE(driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn()));
    EXPECT_GT(driver.runUntilRest(), 0);
    EXPECT_EQ(driver.movesLeft(), 19);
    EXPECT_GE(driver.score(), 60);
    EXPECT_FALSE(driver.swap(0, 0, 5, 5));  // not neighbours
}

TEST(LevelDriver, PlayingAgainAfterALossStartsAFreshSceneWithTheFirstPlaysBoard) {
    json level = test::gridLevel(9, 9);
    level["lm"] = 1;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    // Weak: the new scene may take the freed one's address.
    const std::weak_ptr<rt::DisplayObject> first = driver.director().currentScene();
    const auto board = driver.picture();
    auto move = driver.table()->getBiggestMoves();
    ASSERT_TRUE(move);
    ASSERT_TRUE(driver.swap(move->move[0]->getRow(), move->move[0]->getColumn(), move->move[1]->getRow(),
                            move->move[1]->getColumn()));
    // The offer opens some time after the swap. The cap turns a missing offer into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 600 && !driver.scene()->buyMoveDialog(); ++i)
        driver.step();
    ASSERT_NE(driver.scene()->buyMoveDialog(), nullptr);
    rt::Event close(rt::Event::TRIGGERED, true);
    driver.scene()->buyMoveDialog()->closeButton()->dispatchEvent(close);
    for (int i = 0; i < 300 && driver.ending() == LevelDriver::Ending::None; ++i)
        driver.step();
    ASSERT_EQ(driver.ending(), LevelDriver::Ending::Lost);

    driver.playAgain();
    ASSERT_TRUE(driver.runUntilPlayable());
    // If the old scene has been freed, lock gives null, which also differs from the live new
    // scene.
    EXPECT_NE(driver.scene(), first.lock().get());
    EXPECT_EQ(driver.movesLeft(), 1);
    EXPECT_EQ(driver.score(), 0);
    EXPECT_EQ(driver.picture(), board);
    // Sixty more frames give a timer or transition left from the first play time to act on the new
    // one.
    driver.step(60);
    EXPECT_NE(driver.scene(), nullptr) << "still in the level, not sent to the map";
}

}  // namespace
}  // namespace bm
