#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/BombEffect.h"
#include "board/BombOneColour.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "level/GamePlayScene.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using test::LevelDriver;

constexpr int lineColour = 6;
constexpr int colourBombColour = 1;

bool isLineBomb(BombType type) {
    return type == BombType::BombOneRow || type == BombType::BombOneColumn;
}

std::shared_ptr<Ore> oreAt(const LevelDriver& driver, int r, int c) {
    return std::dynamic_pointer_cast<Ore>(driver.table()->getTileAtRowColumn(r, c)->getTileObject());
}

// The quiet board without refills, so that every piece that falls is one placed here (row 0 at the bottom):
// - move 1, (7, 5) to (7, 4): colour 6 fills rows 5 to 8 of column 4, a four-match whose line bomb is made
//   where the moved piece arrived and falls to (5, 4);
// - move 2, (4, 4) to (5, 4): colour 1 fills columns 2 to 6 of row 5, a five-match whose colour bomb is
//   made at (5, 4); the line bomb goes down to (4, 4), right below it;
// - move 3 swaps the two bombs. Five more jewels of colour 6, none in line with another, are the
//   combination's victims.
nlohmann::json bombMakingLevel() {
    auto cells = test::quietBoard();
    auto set = [&](int r, int c, int colour) { cells[8 - r][c] = std::to_string(colour); };
    for (int r : {5, 6, 8})
        set(r, 4, lineColour);
    set(7, 5, lineColour);
    for (int c : {2, 3, 5, 6})
        set(5, c, colourBombColour);
    set(4, 4, colourBombColour);
    for (auto [r, c] : {std::pair{1, 1}, {2, 6}, {0, 4}, {3, 8}, {8, 0}})
        set(r, c, lineColour);
    auto level = test::paintedLevel(test::joined(cells));
    test::withoutRefill(level);
    return level;
}

TEST(LevelPlay, AFourMatchAndAFiveMatchMakeTheBombsAndTheirSwapTurnsTheLineColourIntoLineBombs) {
    LevelDriver driver(bombMakingLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_EQ(driver.movesLeft(), 20);

    ASSERT_TRUE(driver.swap(7, 5, 7, 4));
    ASSERT_GT(driver.runUntilRest(), 0);
    auto lineBomb = oreAt(driver, 5, 4);
    ASSERT_TRUE(lineBomb);
    const BombType lineType = lineBomb->getBombType();
    EXPECT_TRUE(isLineBomb(lineType)) << static_cast<int>(lineType);
    EXPECT_EQ(lineBomb->oreColour(), lineColour);
    EXPECT_EQ(driver.movesLeft(), 19);
    const int scoreAfterFour = scene.score();
    EXPECT_GT(scoreAfterFour, 0);

    ASSERT_TRUE(driver.swap(4, 4, 5, 4));
    ASSERT_GT(driver.runUntilRest(), 0);
    auto colourBomb = oreAt(driver, 5, 4);
    ASSERT_TRUE(colourBomb);
    EXPECT_EQ(colourBomb->getBombType(), BombType::BombOneColour);
    EXPECT_EQ(oreAt(driver, 4, 4), lineBomb) << "the line bomb went down, below the colour bomb";
    EXPECT_EQ(driver.movesLeft(), 18);
    const int scoreAfterFive = scene.score();
    EXPECT_GT(scoreAfterFive, scoreAfterFour);

    std::set<std::shared_ptr<Ore>> lineColoured;
    for (const auto& tile : driver.table()->tiles())
        if (auto ore = std::dynamic_pointer_cast<Ore>(tile->getTileObject());
            ore && ore->matchIndex() == lineColour)
            lineColoured.insert(ore);
    ASSERT_EQ(lineColoured.size(), 6u);

    ASSERT_TRUE(driver.swap(4, 4, 5, 4));
    std::shared_ptr<BombOneColour> combination;
    for (int i = 0; i < 30 && !combination; ++i) {
        driver.step();
        for (const auto& effect : driver.table()->processingBombs())
            if (auto colour = std::dynamic_pointer_cast<BombOneColour>(effect)) combination = colour;
    }
    ASSERT_TRUE(combination) << "the swap started the colour bomb's combination";
    EXPECT_EQ(combination->toBombType(), lineType);
    const std::set<std::shared_ptr<Ore>> victims(combination->victims().begin(),
                                                 combination->victims().end());
    EXPECT_EQ(victims, lineColoured);

    std::set<std::shared_ptr<Tile>> victimCells;
    for (const auto& ore : victims)
        victimCells.insert(ore->getOwnerTile());

    // Each victim turns into a line bomb when its beam arrives and goes off at once, the moved line bomb
    // among them. Kept frames: the beams out to the victims, then the line bombs firing.
    std::set<std::shared_ptr<Tile>> lineStarts;
    test::ShotFolder shots;
    int firingFrames = 0;
    for (int i = 1; i < 600 && driver.table()->isProcessingBomb(); ++i) {
        driver.step();
        for (const auto& effect : driver.table()->processingBombs())
            if (isLineBomb(effect->bombType())) lineStarts.insert(effect->getStartTile());
        if (i == 40) {
            EXPECT_TRUE(driver.app().saveScreenshot(shots.file("level-play-line-and-colour-bomb-beams.png")));
        }
        if (!lineStarts.empty() && ++firingFrames == 4) {
            EXPECT_TRUE(driver.app().saveScreenshot(shots.file("level-play-line-and-colour-bomb-lines.png")));
        }
    }
    EXPECT_EQ(lineStarts, victimCells);
    EXPECT_GE(firingFrames, 4);
    EXPECT_GT(driver.runUntilRest(), 0);
    EXPECT_EQ(driver.movesLeft(), 17);
    EXPECT_EQ(scene.usedMoves(), 3);
    EXPECT_GT(scene.score(), scoreAfterFive);
}

}  // namespace
}  // namespace bm
