#include <gtest/gtest.h>

#include <algorithm>

#include "board/BombEffect.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TimeBomb.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "runtime/app/Random.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"

namespace bm {
namespace {

using test::LevelDriver;

// The quiet board with two colour bombs side by side at (4, 4) and (4, 5) and one more in a corner.
nlohmann::json colourBombLevel() {
    auto cells = test::quietBoard();
    cells[4][4] = "35";
    cells[4][5] = "25";
    cells[0][0] = "45";
    auto level = test::paintedLevel(test::joined(cells));
    // A goal no cascade reaches: the level stays in play.
    level["nja"] = 1000;
    return level;
}

// A piece is in motion while it travels or plays its landing; between frames, a board of pieces at rest
// is one on which the next step's falling reports nothing.
bool anyPieceMoving(const Table& table) {
    return std::any_of(table.tiles().begin(), table.tiles().end(), [](const auto& tile) {
        const auto& piece = tile->getTileObject();
        if (!piece) return false;
        const int state = piece->animateFallingState();
        return !piece->getDestinationTiles().empty() || state == TileObject::stateSquash ||
               state == TileObject::stateRebound || state == TileObject::stateSettle;
    });
}

// The quiet board without refills: the swap of (3, 5) to (3, 4) matches rows 1 to 3 of column 4 and the
// five pieces above fall three rows, landing in no match. A colour bomb in the top left corner keeps a
// move for the move check.
nlohmann::json fallingLevel() {
    auto cells = test::quietBoard();
    cells[8 - 1][4] = "6";
    cells[8 - 2][4] = "6";
    cells[8 - 3][5] = "6";
    cells[0][0] = "15";
    auto level = test::paintedLevel(test::joined(cells));
    test::withoutRefill(level);
    return level;
}

TEST(LevelCascade, TimeBombsWaitForFallingPiecesAndMatchesWaitForTimeBombs) {
    LevelDriver driver(fallingLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    Table& table = *driver.table();
    auto bombCell = table.getTileAtRowColumn(7, 7);
    auto timeBomb = std::make_shared<TimeBomb>(2);
    bombCell->getTileObject()->removeFromParent();
    bombCell->setTileObjectInstantly(timeBomb);
    ASSERT_TRUE(driver.swap(3, 5, 3, 4));

    // While a piece falls, every step is busy with it: the time bomb stays.
    int fallingSteps = 0;
    for (int i = 0; i < 200 && (fallingSteps == 0 || anyPieceMoving(table)); ++i) {
        const bool moving = anyPieceMoving(table);
        driver.step();
        if (!moving) continue;
        ++fallingSteps;
        ASSERT_EQ(bombCell->getTileObject(), timeBomb) << "falling step " << fallingSteps;
    }
    ASSERT_GT(fallingSteps, 3);
    ASSERT_FALSE(anyPieceMoving(table));
    ASSERT_FALSE(table.isProcessingBomb());
    ASSERT_TRUE(scene.animatingFalling());

    // A match that waits when the board comes to rest: three jewels of colour 6 along the bottom row.
    std::vector<std::shared_ptr<TileObject>> run;
    for (int c = 0; c < 3; ++c) {
        auto cell = table.getTileAtRowColumn(0, c);
        test::putOre(*cell, 6);
        run.push_back(cell->getTileObject());
    }
    auto runOnBoard = [&] {
        for (int c = 0; c < 3; ++c)
            if (table.getTileAtRowColumn(0, c)->getTileObject() != run[static_cast<std::size_t>(c)])
                return false;
        return true;
    };
    const int scoreBefore = scene.score();

    // The first still step sets the time bomb off and looks for no match.
    driver.step();
    EXPECT_EQ(bombCell->getTileObject(), nullptr);
    ASSERT_EQ(table.processingBombs().size(), 1u);
    EXPECT_EQ(table.processingBombs()[0]->bombType(), BombType::BombNineTiles);
    EXPECT_TRUE(runOnBoard()) << "the time bomb made the step busy";
    EXPECT_TRUE(scene.animatingFalling());

    // While its blast runs the match still waits; the first step after it performs the match.
    int blastSteps = 0;
    for (int i = 0; i < 300 && table.isProcessingBomb(); ++i) {
        driver.step();
        if (!table.isProcessingBomb()) break;
        ++blastSteps;
        ASSERT_TRUE(runOnBoard()) << "blast step " << blastSteps;
    }
    ASSERT_FALSE(table.isProcessingBomb());
    for (int i = 0; i < 3 && runOnBoard(); ++i)
        driver.step();
    EXPECT_FALSE(runOnBoard());
    EXPECT_GT(scene.score(), scoreBefore);
    EXPECT_GT(driver.runUntilRest(), 0);
}

TEST(LevelCascade, TheComboCounterMultipliesUpToFiveAndAnAwardCountsSingle) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const int before = scene.score();
    for (int i = 0; i < 6; ++i)
        scene.increaseScore(60);
    EXPECT_EQ(scene.score() - before, 60 + 120 + 180 + 240 + 300 + 300);
    EXPECT_EQ(scene.scoreCombo(), 7);
    scene.increaseScore(60);
    EXPECT_EQ(scene.scoreCombo(), 8) << "the counter goes on past five";
    scene.increaseScoreSingle(GamePlayScene::bonusJewelPoints);
    EXPECT_EQ(scene.score() - before, 1200 + 300 + 3000);
    EXPECT_EQ(scene.scoreCombo(), 1);
    EXPECT_EQ(scene.ingameUI()->score(), scene.score());
}

TEST(LevelCascade, AMoveOfSeveralScoringEventsCountsThemAndTheSettleResetsTheCounter) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    int highest = 1;
    for (int i = 0; i < 2000 && !(scene.swappable() && !scene.animatingFalling()); ++i) {
        driver.step();
        highest = std::max(highest, scene.scoreCombo());
    }
    ASSERT_TRUE(scene.swappable());
    EXPECT_GE(highest, 3) << "two colour bombs report several events";
    EXPECT_EQ(scene.scoreCombo(), 1);
    EXPECT_GT(scene.score(), 5 * 60);
}

TEST(LevelCascade, TheDropSoundCountdownFallsOnlyWhileNoRequestWaitsAndKeepsItsValueBetweenCascades) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    EXPECT_DOUBLE_EQ(scene.oreDropSFXCountdown(), -1) << "no cascade ran yet";
    // The frames before play draw a varying number of values: seeded here, the refills repeat.
    rt::Random::shared().seed(7);
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    const double stepMs = 1000.0 / 30;
    int asks = 0;
    for (int i = 0; i < 2000 && !(scene.swappable() && !scene.animatingFalling()); ++i) {
        const bool cascading = scene.animatingFalling();
        const bool waiting = driver.table()->isWatingForOreDropSFX();
        const double before = scene.oreDropSFXCountdown();
        driver.step();
        if (!cascading || !scene.animatingFalling()) continue;
        const double after = scene.oreDropSFXCountdown();
        if (waiting) {
            EXPECT_DOUBLE_EQ(after, before) << "frame " << i;
            continue;
        }
        const double fallen = std::max(-1000.0, before - 0.525 * stepMs);
        if (fallen <= 0) {
            ++asks;
            EXPECT_DOUBLE_EQ(after, 200) << "frame " << i;
        } else {
            EXPECT_DOUBLE_EQ(after, fallen) << "frame " << i;
        }
    }
    EXPECT_GE(asks, 2);
    const double kept = scene.oreDropSFXCountdown();
    driver.step(30);
    EXPECT_DOUBLE_EQ(scene.oreDropSFXCountdown(), kept) << "idle frames leave it alone";
}

TEST(LevelCascade, AQuitMidCascadeLetsTheCascadeRunAndScoreButItsSettleDoesNothing) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    for (int i = 0; i < 30 && !scene.animatingFalling(); ++i)
        driver.step();
    ASSERT_TRUE(scene.animatingFalling());
    const int scoreAtQuit = scene.score();
    driver.director().exitGame();
    ASSERT_TRUE(scene.ending());
    for (int i = 0; i < 2000 && scene.animatingFalling(); ++i)
        driver.step();
    EXPECT_FALSE(scene.animatingFalling()) << "the cascade ran to rest";
    EXPECT_GT(scene.score(), scoreAtQuit);
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(scene.scoreCombo(), 1);
    int lostDialogs = 0;
    std::shared_ptr<void> seen;
    for (int i = 0; i < 600; ++i) {
        driver.step();
        auto dialog = driver.director().currentDialog();
        if (driver.ending() == LevelDriver::Ending::Lost && dialog != seen) {
            ++lostDialogs;
            seen = dialog;
        }
    }
    EXPECT_EQ(lostDialogs, 1);
}

}  // namespace
}  // namespace bm
