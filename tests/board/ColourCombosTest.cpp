#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombOneColour.h"
#include "board/BombOneRecolour.h"
#include "board/BombOneRow.h"
#include "board/BombTwoColour.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/RefillBoard.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;
using Places = std::vector<std::string>;

// The uniform draw that gives jewel colour `colour`.
double drawFor(int colour) {
    return (colour - 1 + 0.5) / 8;
}

std::string placeOfPiece(const TileObject& piece) {
    auto cell = piece.getOwnerTile();
    return cell ? BoardEvents::placeOf(*cell) : std::string("none");
}

// The victims of any of the three effects, as "(r, c)".
Places victimPlaces(const BombEffect& effect) {
    Places places;
    if (auto* colour = dynamic_cast<const BombOneColour*>(&effect))
        for (const auto& victim : colour->victims())
            places.push_back(placeOfPiece(*victim));
    if (auto* recolour = dynamic_cast<const BombOneRecolour*>(&effect))
        for (const auto& victim : recolour->victims())
            places.push_back(placeOfPiece(*victim));
    if (auto* fullBoard = dynamic_cast<const BombTwoColour*>(&effect))
        for (const auto& victim : fullBoard->victims())
            places.push_back(BoardEvents::placeOf(*victim));
    return places;
}

class ColourCombos : public LayeredBoard {
  protected:
    void TearDown() override {
        Ore::resetExcludeOreColoursForTests();
        LayeredBoard::TearDown();
    }
    // Frames until no effect runs (0 when `limit` was not enough).
    static int runUntilIdle(const Table& table, int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (!table.isProcessingBomb()) return frame;
        }
        return 0;
    }
};

// A two-row board of four columns whose window starts at column 1: column 0 is outside it. Each case
// triggers one combo on the board; the draws are scripted after the board is built.
struct ComboCase {
    std::string name;
    Rows pieces;
    std::vector<double> draws;
    std::function<void(Table&, const BoardPicture&)> trigger;
    Places victims;
    int score;
};

void PrintTo(const ComboCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourCombosVictims : public ColourCombos, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ColourCombosVictims, AreTheWindowsCellsInBoardOrderAndTheTriggerScoresOnce) {
    const auto& c = GetParam();
    BoardPicture board{Rows{"....", "...."}, c.pieces};
    auto& table = *board.table();
    table.setFocusingColumn(1);
    BoardEvents events(table);
    rt::Random::shared().script(c.draws);
    c.trigger(table, board);
    ASSERT_EQ(table.processingBombs().size(), 1u);
    const auto& effect = *table.processingBombs().front();
    EXPECT_EQ(effect.parent(), table.bombEffectLayer().get());
    EXPECT_TRUE(table.triggeredBombs().empty());
    EXPECT_EQ(victimPlaces(effect), c.victims);
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"score " + std::to_string(c.score)}));
    // Every combo runs to its end and leaves nothing running.
    EXPECT_GT(runUntilIdle(table), 0);
    EXPECT_FALSE(table.lockedByBombTwoColour());
}

INSTANTIATE_TEST_SUITE_P(
    EachCombo, ColourCombosVictims,
    ::testing::Values(
        // The swapped jewel and the row bomb of the colour are victims; the colour bomb at (0, 3) and the
        // green jewel outside the window are not.
        ComboCase{"ColourBombWithAJewel",
                  Rows{"3 3 5o 3", "3 3r 3 3o"},
                  {},
                  [](Table& t, const BoardPicture& b) { t.triggerOneColourBomb(b.at(1, 2), b.at(1, 1)); },
                  Places{"(0, 1)", "(0, 2)", "(1, 1)", "(1, 3)"},
                  2400},
        ComboCase{"ColourBombWithARowBomb",
                  Rows{"3 3 5o 3", "3 3r 3 4"},
                  {},
                  [](Table& t, const BoardPicture& b) {
                      t.triggerOneColourBombCombo(b.at(1, 2), b.at(0, 1), BombType::BombOneRow);
                  },
                  Places{"(0, 1)", "(0, 2)", "(1, 1)", "(1, 3)"},
                  2400},
        ComboCase{
            "RecolourBombWithAJewelOfAnotherColour",
            Rows{"3 4 5x 4", "4 3r 4 3"},
            {},
            [](Table& t, const BoardPicture& b) { t.triggerOneRecolourBomb(b.at(1, 2), b.at(1, 1), -1); },
            Places{"(0, 2)", "(1, 1)", "(1, 3)"},
            2400},
        // The jewel has the bomb's colour: the forced green is taken, and the swapped jewel is none.
        ComboCase{
            "RecolourBombWithItsOwnColourForcedGreen",
            Rows{"3 5 5x 3", "5 3 4 3"},
            {},
            [](Table& t, const BoardPicture& b) { t.triggerOneRecolourBomb(b.at(1, 2), b.at(1, 1), 3); },
            Places{"(0, 1)", "(0, 3)", "(1, 3)"},
            2400},
        // Without a forced colour one is drawn, again while it is the bomb's own.
        ComboCase{
            "RecolourBombWithItsOwnColourDrawn",
            Rows{"3 5 5x 3", "5 3 4 3"},
            {drawFor(5), drawFor(4)},
            [](Table& t, const BoardPicture& b) { t.triggerOneRecolourBomb(b.at(1, 2), b.at(1, 1), -1); },
            Places{"(0, 2)"},
            2400},
        // With a bomb both colours go; the swapped bomb is one of them.
        ComboCase{
            "RecolourBombWithANineCellBomb",
            Rows{"3 4n 5x 4", "5 3 4 5"},
            {},
            [](Table& t, const BoardPicture& b) { t.triggerOneRecolourBomb(b.at(1, 2), b.at(1, 1), -1); },
            Places{"(0, 2)", "(0, 3)", "(1, 1)", "(1, 3)"},
            2400},
        // Every jewel but the two bombs, whatever its colour, a colour bomb included.
        ComboCase{"TwoRecolourBombs",
                  Rows{"3 4x 5x 4", "5 3 4 5o"},
                  {},
                  [](Table& t, const BoardPicture& b) { t.triggerTwoRecolourBomb(b.at(1, 2), b.at(1, 1)); },
                  Places{"(0, 1)", "(0, 2)", "(0, 3)", "(1, 3)"},
                  5600},
        // Cells, not jewels: the empty one too.
        ComboCase{"TwoColourBombs",
                  Rows{"3 5o 5o -", "5 3 4 5"},
                  {},
                  [](Table& t, const BoardPicture& b) { t.triggerTwoColourBomb(b.at(1, 1), b.at(1, 2)); },
                  Places{"(0, 1)", "(0, 2)", "(0, 3)", "(1, 3)"},
                  5600},
        ComboCase{"ColourBombWithRecolourBomb",
                  Rows{"3 5o 5x -", "5 3 4 5"},
                  {},
                  [](Table& t, const BoardPicture& b) { t.triggerThreeColourBomb(b.at(1, 1), b.at(1, 2)); },
                  Places{"(0, 1)", "(0, 2)", "(0, 3)", "(1, 3)"},
                  12000}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return info.param.name; });

TEST_F(ColourCombos, TheEffectsTakeTheTypeAndColoursTheTriggersChose) {
    BoardPicture board{Rows{"....", "...."}, Rows{"3 4r 5x 4", "5 3 4 5o"}};
    auto& table = *board.table();
    table.triggerOneRecolourBomb(board.at(1, 2), board.at(1, 1), -1);
    auto recolour = std::dynamic_pointer_cast<BombOneRecolour>(table.processingBombs().back());
    ASSERT_NE(recolour, nullptr);
    EXPECT_EQ(recolour->toBombType(), BombType::BombOneRow);
    EXPECT_EQ(recolour->getToOreColour(), 5);
    EXPECT_EQ(recolour->toTargetColour(), 0xe892beu);
    EXPECT_EQ(recolour->coupleTile(), nullptr);

    table.triggerTwoRecolourBomb(board.at(1, 1), board.at(1, 2));
    auto two = std::dynamic_pointer_cast<BombOneRecolour>(table.processingBombs().back());
    EXPECT_EQ(two->toBombType(), BombType::None);
    EXPECT_EQ(two->getToOreColour(), 4);
    EXPECT_EQ(two->coupleTile(), board.at(1, 2));

    table.triggerOneColourBombCombo(board.at(0, 3), board.at(1, 1), BombType::BombNineTiles);
    auto colour = std::dynamic_pointer_cast<BombOneColour>(table.processingBombs().back());
    EXPECT_EQ(colour->toBombType(), BombType::BombNineTiles);
}

// The draw of a colour other than the bomb's own cannot end when that is the only colour allowed: the
// effect takes no victims, runs and reports done.
TEST_F(ColourCombos, WithOnlyTheBombsOwnColourAllowedARecolourTakesNoVictims) {
    BoardPicture board{Rows{"...", "..."}, Rows{"3 3x 3", "3 3 4"}};
    auto& table = *board.table();
    Ore::setExcludeOreColours({1, 2, 4, 5, 6, 7, 8});
    table.triggerOneRecolourBomb(board.at(1, 1), board.at(1, 0), -1);
    auto swapped = std::dynamic_pointer_cast<BombOneRecolour>(table.processingBombs().back());
    EXPECT_TRUE(swapped->victims().empty());
    // One set off on the board (its jewel's colour is green) the same.
    auto chained = table.triggerBomb(BombType::BombOneRecolour, board.at(1, 2), 3);
    table.performAllBombs();
    EXPECT_TRUE(std::dynamic_pointer_cast<BombOneRecolour>(chained)->victims().empty());
    EXPECT_EQ(table.processingBombs().size(), 2u);
    EXPECT_GT(runUntilIdle(table), 0);
    EXPECT_TRUE(swapped->hasReportedDone());
    EXPECT_TRUE(chained->hasReportedDone());
}

// A recolour bomb set off on the board keeps its jewel's colour, draws another and recolours it; the
// match pass at its end performs the line that makes.
TEST_F(ColourCombos, ARecolourBombSetOffOnTheBoardRecoloursADrawnColourAndMatchesTheResult) {
    BoardPicture board{Rows{"...."}, Rows{"6x 6 4 6"}};
    auto& table = *board.table();
    BoardEvents events(table);
    board.at(0, 0)->triggerBomb();
    ASSERT_EQ(table.triggeredBombs().size(), 1u);
    auto effect = std::dynamic_pointer_cast<BombOneRecolour>(table.triggeredBombs().front());
    EXPECT_EQ(effect->getToOreColour(), 6);
    // The colour draw: its own colour first (drawn again), then orange; then the node's spin.
    rt::Random::shared().script({drawFor(6), drawFor(4), 0.5});
    table.performAllBombs();
    EXPECT_EQ(victimPlaces(*effect), (Places{"(0, 2)"}));
    EXPECT_GT(runUntilIdle(table), 0);
    EXPECT_EQ(board.pieces(), (Rows{"- - - -"}));
    EXPECT_NE(std::find(events.lines().begin(), events.lines().end(), "colour 4 (0, 2)"),
              events.lines().end());
    EXPECT_NE(std::find(events.lines().begin(), events.lines().end(), "score 2400"), events.lines().end());
}

// While the full-board bomb holds the lock a finished effect refills nothing; its finish refills.
TEST_F(ColourCombos, TheFullBoardLockHoldsTheRefillUntilItsFinish) {
    BoardPicture board{Rows{"....", "....", "...."}, Rows{"1 2 3 4", "2 3 4 1", "5o 5o 2 3"}};
    auto& table = *board.table();
    fallDown(table);
    for (int column = 0; column < 4; ++column)
        makeGenerator(*board.at(2, column));
    table.triggerTwoColourBomb(board.at(0, 0), board.at(0, 1));
    EXPECT_TRUE(table.lockedByBombTwoColour());
    // A row bomb on the top row, done at its frame 8, long before the dance ends.
    table.performBomb(table.triggerBomb(BombType::BombOneRow, board.at(2, 1), 2));
    for (int i = 0; i < 12; ++i)
        frames(1);
    EXPECT_EQ(table.processingBombs().size(), 1u);
    EXPECT_EQ(board.pieces()[0], "- - - -");
    EXPECT_GT(runUntilIdle(table), 0);
    EXPECT_FALSE(table.lockedByBombTwoColour());
    for (const auto& row : board.pieces())
        EXPECT_EQ(row.find('-'), std::string::npos) << row;
}

// Each combo played by a swap of (4, 4) with (4, 5) on a shown board and run to rest; a person looks at the
// frames kept (the dance, the flight of the nodes, the explosion) and at the board at rest.
struct CaptureCase {
    std::string name;
    std::string selected;
    std::string other;
    std::vector<int> keptFrames;
};

void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourCombosCaptures : public ColourCombos, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(ColourCombosCaptures, PlayedByASwapToRest) {
    const auto& c = GetParam();
    const ShotFolder shots;
    auto pieces = ShownBoard::mixedJewels();
    // Row 4 is the fifth line from the top; its tokens 4 and 5.
    std::istringstream line(pieces[4]);
    std::vector<std::string> tokens{std::istream_iterator<std::string>(line), {}};
    tokens[4] = c.selected;
    tokens[5] = c.other;
    pieces[4].clear();
    for (const auto& token : tokens)
        pieces[4] += (pieces[4].empty() ? "" : " ") + token;
    ShownBoard shown(pieces);
    const auto& board = shown.board();
    CascadeDriver driver(board.table());
    ASSERT_TRUE(driver.swap(board.at(4, 4), board.at(4, 5)));
    EXPECT_TRUE(board.table()->isProcessingBomb());
    int saved = 0;
    const int rest = driver.runToRest(600, [&](int frame) {
        if (std::find(c.keptFrames.begin(), c.keptFrames.end(), frame) == c.keptFrames.end()) return;
        if (startup->app.saveScreenshot(shots.file("combo-" + c.name + "-" + std::to_string(frame) + ".png")))
            ++saved;
    });
    EXPECT_GT(rest, 0);
    // The last effects' pictures fade out after the board has come to rest.
    for (int i = 0; i < 45; ++i)
        driver.frame();
    if (startup->app.saveScreenshot(shots.file("combo-" + c.name + "-rest.png"))) ++saved;
    EXPECT_EQ(saved, static_cast<int>(c.keptFrames.size()) + 1);
    EXPECT_FALSE(board.table()->isProcessingBomb());
    EXPECT_FALSE(board.table()->lockedByBombTwoColour());
}

INSTANTIATE_TEST_SUITE_P(EachCombo, ColourCombosCaptures,
                         ::testing::Values(CaptureCase{"ColourWithJewel", "3o", "2", {10, 40}},
                                           CaptureCase{"TwoColour", "3o", "4o", {20, 58}},
                                           CaptureCase{"ColourWithRecolour", "3o", "4x", {30, 60}},
                                           CaptureCase{"RecolourWithJewel", "5x", "2", {8, 30}},
                                           CaptureCase{"RecolourWithRowBomb", "5x", "2r", {8, 30}},
                                           CaptureCase{"TwoRecolour", "5x", "1x", {8, 30}}),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bm::test
