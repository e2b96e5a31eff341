/*
 * Plays the match, fall and refill cycle on boards drawn as text rows, top row first, and compares
 * pieces, recorded events and frame counts with what is expected. Some tests call the landing
 * check directly: it returns true when there was nothing to perform and false when it cleared a
 * match. Others let a driver run the board frame by frame until it rests. The seeded replay uses
 * one shared random source, so a play has to finish before the next one reseeds it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/LayeredBoard.h"
#include "board/RefillBoard.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/app/Random.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Cascade = LayeredBoard;

TEST_F(Cascade, LandingCheckPlaysTheArmedSoundOnce) {
    BoardPicture board{{"...", "..."}, {"4 5 6", "1 2 3"}};
    auto& table = *board.table();
    EXPECT_FALSE(table.isWatingForOreDropSFX());
    // Arms the sound for the next landing check. The first check plays it and clears the flag, so
    // the second check, for another cell, leaves the count at 1.
    table.waitForOreDropSFX();
    EXPECT_TRUE(table.isWatingForOreDropSFX());
    EXPECT_TRUE(table.doneFallingAtTile(board.at(0, 0))) << "nothing to perform";
    EXPECT_FALSE(table.isWatingForOreDropSFX());
    EXPECT_TRUE(table.doneFallingAtTile(board.at(0, 1)));
    EXPECT_EQ(timesPlayed("ore-drop"), 1);
}

TEST_F(Cascade, LandingCheckPerformsASettledMatchAndRefills) {
    BoardPicture board{{"...", "..."}, {"4 5 6", "1 1 1"}};
    fallDown(*board.table());
    CascadeDriver driver(board.table());
    // False means a match was performed. The three 1s leave row 0 and the refill begins within the
    // same call, so 4 5 6 already belong to row 0 although no frame has run.
    EXPECT_FALSE(board.table()->doneFallingAtTile(board.at(0, 2)));
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- - -", "4 5 6"}));
    EXPECT_EQ(driver.events(), (std::vector<std::string>{"colour 1 (0, 0)", "colour 1 (0, 1)",
                                                         "colour 1 (0, 2)", "score 60", "sound 3"}));
}

TEST_F(Cascade, MatchWithAPieceInFlightWaits) {
    BoardPicture board{{"...", "..."}, {"- - 1", "1 1 -"}};
    fallDown(*board.table());
    // Resolving hands the piece of (1, 2) to the empty cell (0, 2) at once, while its picture
    // still has to travel there. Row 0 then reads 1 1 1 and yet must not match until the third
    // piece has landed.
    ASSERT_TRUE(board.table()->startResolvingNullTileObjects());
    auto falling = board.at(0, 2)->getTileObject();
    ASSERT_TRUE(board.at(0, 2)->animateTileObjectFalling(CascadeDriver::frameMs));
    ASSERT_TRUE(falling->isTravelling());
    EXPECT_TRUE(board.table()->doneFallingAtTile(board.at(0, 0)));
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- - -", "1 1 1"}));
    EXPECT_FALSE(board.table()->hasAnyPendingMatches());
}

// A short drop completes a line while a long one is still under way: the line goes at once.
TEST_F(Cascade, MatchPerformedWhileAnotherColumnFalls) {
    // Column 2 drops by one cell, which brings its 1 to (0, 2) and completes the line, while the 5
    // at the top of column 3 has four cells to fall.
    BoardPicture board{{"....", "....", "....", "....", "...."},
                       {"2 3 4 5", "3 4 5 -", "4 5 6 -", "5 6 1 -", "1 1 - -"}};
    fallDown(*board.table());
    // Straight down only, so the long column stays the only one falling far.
    for (const auto& tile : board.table()->tiles())
        tile->setOutorder({4});
    CascadeDriver driver(board.table());
    auto longDrop = board.at(4, 3)->getTileObject();
    ASSERT_TRUE(board.table()->startResolvingNullTileObjects());
    bool scoredWhileFalling = false;
    // Once an event is recorded, the flag takes on whether the long drop is still travelling, and
    // a true value is kept. If scoring waited for all columns to land, it would stay false.
    const int frames = driver.runToRest(600, [&](int) {
        if (!scoredWhileFalling && !driver.events().empty()) scoredWhileFalling = longDrop->isTravelling();
    });
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(scoredWhileFalling);
    EXPECT_EQ(driver.events(), (std::vector<std::string>{"colour 1 (0, 0)", "colour 1 (0, 1)",
                                                         "colour 1 (0, 2)", "score 60", "sound 3"}));
    EXPECT_EQ(board.pieces(),
              (std::vector<std::string>{"- - - -", "2 3 - -", "3 4 4 -", "4 5 5 -", "5 6 6 5"}));
    for (const auto& tile : board.table()->tiles()) {
        if (auto piece = tile->getTileObject()) {
            EXPECT_FALSE(piece->isTravelling());
            EXPECT_DOUBLE_EQ(piece->y(), tile->y());
        }
    }
}

// A 6 x 6 board filled by its top-row generators, then a list of swaps played each to rest.
class SeededPlay {
  public:
    explicit SeededPlay(std::uint64_t seed) {
        // Seeding comes before the first fill, so the generators' draws follow from the seed. Row
        // 5 is the top of the six rows.
        rt::Random::shared().seed(seed);
        fallDown(*board.table());
        for (int column = 0; column < 6; ++column)
            makeGenerator(*board.at(5, column));
    }

    // Fills the board, then makes up to `swaps` moves, each the first swap in board order that matches.
    void play(int swaps, const std::function<void(int)>& onFirstCascadeFrame = {}) {
        board.table()->startResolvingNullTileObjects();
        rests.push_back(driver.runToRest());
        for (int n = 0; n < swaps; ++n) {
            if (!swapOnce()) return;
            rests.push_back(
                driver.runToRest(2000, n == 0 ? onFirstCascadeFrame : std::function<void(int)>{}));
            restsWithAMove.push_back(driver.lastMove().has_value());
        }
    }

    // Must stay declared before driver, whose initialiser reads board.table().
    BoardPicture board{std::vector<std::string>(6, "......")};
    CascadeDriver driver{board.table()};
    std::vector<int> rests;
    // Whether the move search found a move where each swap came to rest.
    std::vector<bool> restsWithAMove;
    std::vector<std::string> swapsMade;

  private:
    bool swapOnce() {
        for (const auto& tile : board.table()->tiles()) {
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                auto other = board.at(tile->getRow() + dr, tile->getColumn() + dc);
                // The null test is needed because the scan also asks for neighbours beyond the
                // last column and the top row.
                if (!other || !tile->getTileObject() || !other->getTileObject()) continue;
                if (driver.swap(tile, other)) {
                    swapsMade.push_back(BoardEvents::placeOf(*tile) + BoardEvents::placeOf(*other));
                    return true;
                }
            }
        }
        return false;
    }
};

// The first play is shown and photographed, the second runs without a stage. Equal results
// therefore also show that drawing and saving pictures does not disturb the random sequence of the
// play.
TEST_F(Cascade, SeededReplayIsIdentical) {
    const test::ShotFolder shots;
    auto& root = *startup->director()->stageRoot();
    const test::HiddenStage hidden;

    SeededPlay first(20261227);
    const auto& table = first.board.table();
    const double side = 6 * Tile::tileWidth + 2 * Tile::borderWidth;
    table->setX((GlobalState::screenWidth - side) / 2);
    table->setY((GlobalState::screenHeight + side) / 2);
    root.addChild(table);
    int saved = 0;
    first.play(4, [&](int frame) {
        if (frame % 3 != 1) return;
        startup->app.step();
        // Adding 1000 and dropping the first digit pads the number, so frame 7 gives 1007 and then
        // 007, and the pictures sort in order.
        const auto path = shots.file("cascade-" + std::to_string(1000 + frame).substr(1) + ".png");
        if (startup->app.saveScreenshot(path)) ++saved;
    });
    table->removeFromParent(false);
    EXPECT_GT(saved, 3);

    SeededPlay second(20261227);
    second.play(4);

    ASSERT_EQ(first.swapsMade.size(), 4u) << "the board offers four moves in a row";
    for (int rest : first.rests)
        EXPECT_GT(rest, 0) << "every move comes to rest";
    EXPECT_EQ(first.restsWithAMove, std::vector<bool>(4, true)) << "each on a board with a move";
    EXPECT_EQ(second.swapsMade, first.swapsMade);
    EXPECT_EQ(second.rests, first.rests);
    EXPECT_EQ(second.driver.events(), first.driver.events());
    EXPECT_EQ(second.board.pieces(), first.board.pieces());
    EXPECT_FALSE(first.driver.events().empty());
    for (const auto& line : first.board.pieces())
        EXPECT_EQ(line.find('-'), std::string::npos) << "the generators keep the board full";
}

}  // namespace
}  // namespace bm::test
