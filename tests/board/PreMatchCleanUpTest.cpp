/*
 * Checks the clean-up that recolours jewels standing in a line of three or a square. A board is
 * built from text pictures, the shared random source gets a script of draws, and one call to
 * eliminateAllPreMatches does the whole job without running frames. The pieces afterwards show
 * which jewels changed, and the count of unused draws shows whether the clean-up asked for as many
 * as expected. Pictures list the top row first, while at(row, column) counts rows from the bottom.
 * The last tests call the shape detectors directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using PreMatchCleanUp = LayeredBoard;

// One clean-up and its expected result. For the square {"2 2", "2 2"} with a draw of 0.0, the
// first cell in board order is (0, 0) at the lower left; it takes colour 0.0 x 8 + 1 = 1, which
// gives {"2 2", "1 2"}.
struct CleanUpCase {
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> pieces;
    // Colour draws: r x 8 + 1 gives the colour.
    std::vector<double> draws;
    std::vector<std::string> after;
    // GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const CleanUpCase& c, std::ostream* out) { *out << c.name; }
};

class PreMatchCleanUpCases : public PreMatchCleanUp, public ::testing::WithParamInterface<CleanUpCase> {};

TEST_P(PreMatchCleanUpCases, RecoloursOnlyWhatBreaksAShape) {
    const auto& c = GetParam();
    BoardPicture board{c.rows, c.pieces};
    rt::Random::shared().script(c.draws);
    board.table()->eliminateAllPreMatches();
    EXPECT_EQ(board.pieces(), c.after);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u) << "every scripted draw is made, no more";
}

// In the last case 0.125 turns (0, 0) from 3 to 2 and breaks the square, then 0.25 turns (0, 2)
// from 6 to 3. That 3 has one equal neighbour, at (0, 1), so no new shape arises and no third draw
// is needed. The function at the end puts the case name into the test name, so names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    PreMatchCleanUp, PreMatchCleanUpCases,
    ::testing::Values(
        CleanUpCase{"OnlyThePlainJewelOfALineChanges", {"..."}, {"1w 1r 1"}, {0.5}, {"1w 1r 5"}},
        CleanUpCase{"ALineOfBombsAndWaterOresStays", {"..."}, {"1w 1r 1c"}, {}, {"1w 1r 1c"}},
        CleanUpCase{
            "TheSquaresFirstCellInBoardOrderChanges", {"..", ".."}, {"2 2", "2 2"}, {0.0}, {"2 2", "1 2"}},
        // The first draw repeats the colour; the detector is asked again and the second one sticks.
        CleanUpCase{"ADrawThatKeepsTheShapeIsDrawnAgain", {"..."}, {"1 1 1"}, {0.0, 0.5}, {"5 1 1"}},
        CleanUpCase{"AHoleBreaksALine", {".#.."}, {"1 # 1 1"}, {}, {"1 # 1 1"}},
        CleanUpCase{"AMagitekCellNeitherAnchorsNorCompletes",
                    {"...", "..."},
                    {"1G 1 1", "1 1G 1"},
                    {},
                    {"1G 1 1", "1 1G 1"}},
        CleanUpCase{"CoalIsNoShape", {"...", "..."}, {"C C C", "C C 1"}, {}, {"C C C", "C C 1"}},
        // A square of four and a line through it: the square's first cell, then the line's first cell.
        CleanUpCase{"SquaresBeforeLines",
                    {".....", "....."},
                    {"3 3 4 5 7", "3 3 6 6 6"},
                    {0.125, 0.25},
                    {"3 3 4 5 7", "2 3 3 6 6"}}),
    [](const auto& info) { return info.param.name; });

// A 10 x 10 board without any shape, and a line of three in its top row, outside the window.
TEST_F(PreMatchCleanUp, AShapeOutsideTheWindowIsBrokenAndTheWindowComesBack) {
    BoardPicture board{std::vector<std::string>(10, "..........")};
    auto& table = *board.table();
    for (const auto& tile : table.tiles()) {
        auto ore = std::static_pointer_cast<Ore>(tile->getTileObject());
        if (!ore) {
            ore = std::make_shared<Ore>();
            tile->initTileObject(ore);
        }
        // One step along a row adds 1 and one step up a column adds 3, modulo 5, so side-by-side
        // and stacked neighbours differ: (0, 0) is 1, (0, 1) is 2 and (1, 0) is 4.
        ore->setOreColour(1 + (tile->getColumn() + 3 * tile->getRow()) % 5);
    }
    // The line ends after three cells, since (9, 3) holds colour 1 + 30 % 5 = 1.
    for (int column = 0; column < 3; ++column)
        std::static_pointer_cast<Ore>(board.at(9, column)->getTileObject())->setOreColour(Ore::PURPLE);
    table.setFocusingRow(0);
    table.setFocusingColumn(1);
    // Without this premise the test could pass with the line inside the window and prove nothing
    // about cells beyond it.
    ASSERT_FALSE(table.isTileInFocus(*board.at(9, 0)));

    rt::Random::shared().script({0.0});
    table.eliminateAllPreMatches();
    EXPECT_EQ(board.at(9, 0)->getTileObject()->matchIndex(), Ore::BLUE);
    EXPECT_EQ(board.at(9, 1)->getTileObject()->matchIndex(), Ore::PURPLE);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    EXPECT_EQ(table.getFocusingRow(), 0);
    EXPECT_EQ(table.getFocusingColumn(), 1);
    EXPECT_EQ(table.getFocusingSize(), 8);
}

struct StuckCase {
    std::string name;
    std::vector<int> excluded;
    std::string rows;
    std::string pieces;
    // One allowed draw per recolouring: the cap is reached with the script used up exactly.
    std::vector<double> cycle;
    // How many jewels use up draws, which scales the length of the script.
    int recolouringJewels;
    // Text, because it is appended to the expected log message. It counts the jewels that could be
    // recoloured, not the cells of the shape: with two allowed colours the line has three cells,
    // yet the message ends in 1.
    std::string shapesLeft;
    friend void PrintTo(const StuckCase& c, std::ostream* out) { *out << c.name; }
};

class PreMatchCleanUpStuck : public PreMatchCleanUp, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(PreMatchCleanUpStuck, EndsAtTheCapsWithTheWindowRestored) {
    const auto& c = GetParam();
    // The exclusion is static and outlives this board, hence the reset at the end. An ASSERT in
    // between would return early on failure and leave the colours excluded for later tests.
    Ore::setExcludeOreColours(c.excluded);
    BoardPicture board{{c.rows}, {c.pieces}};
    auto& table = *board.table();
    const double row = table.getFocusingRow();
    const double column = table.getFocusingColumn();
    std::vector<double> draws;
    // A stuck jewel spends its full allowance in each sweep. With 64 sweeps of 32 draws, three
    // jewels need 64 x 32 x 3 = 6144 draws and one needs 2048.
    const int total = Table::maxPreMatchSweeps * Table::maxPreMatchDrawsPerCell * c.recolouringJewels;
    for (int i = 0; i < total; ++i)
        draws.push_back(c.cycle[static_cast<std::size_t>(i) % c.cycle.size()]);
    rt::Random::shared().script(draws);
    LogCapture log;
    table.eliminateAllPreMatches();
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u) << "64 sweeps of 32 draws per stuck jewel";
    EXPECT_TRUE(
        log.contains("pre-match clean-up stopped after 64 sweeps; jewels still in a shape: " + c.shapesLeft))
        << log.text();
    EXPECT_EQ(table.getFocusingRow(), row);
    EXPECT_EQ(table.getFocusingColumn(), column);
    EXPECT_EQ(table.getFocusingSize(), 8);
    Ore::resetExcludeOreColoursForTests();
}

INSTANTIATE_TEST_SUITE_P(
    PreMatchCleanUp, PreMatchCleanUpStuck,
    ::testing::Values(
        StuckCase{"OneAllowedColour", {2, 3, 4, 5, 6, 7, 8}, "...", "1 1 1", {0.0}, 3, "3"},
        // Blue and brown allowed; the middle jewel completes a line either way.
        StuckCase{"TwoAllowedColours", {3, 4, 5, 6, 7, 8}, ".....", "1w 1w 1 2w 2w", {0.0, 0.125}, 1, "1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PreMatchCleanUp, DetectorsAnswerWithTheOtherCells) {
    BoardPicture board{{"...", "...", "..."}, {"4 5 6", "2 2 7", "2 2 1"}};
    auto& table = *board.table();
    auto square = table.hasMatchTypeAtTile(board.at(0, 0), 2);
    ASSERT_TRUE(square);
    // The cell asked about is left out, and the comparison depends on the order of the others:
    // right, above, then diagonal.
    EXPECT_EQ(*square, (std::vector<std::shared_ptr<Tile>>{board.at(0, 1), board.at(1, 0), board.at(1, 1)}));
    EXPECT_FALSE(table.hasMatchTypeAtTile(board.at(0, 0), 1)) << "no line of three";
    EXPECT_FALSE(table.hasMatchTypeAtTile(board.at(0, 0), 4)) << "only lines and squares are asked for";
    // A marked cell is not gathered.
    board.at(1, 1)->setMatched(true);
    EXPECT_FALSE(table.has2x2MatchAtTile(board.at(0, 0)));
    EXPECT_TRUE(Table::doesMatchWithTiles(*board.at(0, 0), {})) << "an empty list passes";
    // (0, 0) holds colour 2 and (0, 2) holds colour 1.
    EXPECT_FALSE(Table::doesMatchWithTiles(*board.at(0, 0), {board.at(0, 2)}));
}

TEST_F(PreMatchCleanUp, ASquareWithATouchingCellIsReturnedWhole) {
    // The bottom row is also a line of three, and its third cell comes back with the square.
    BoardPicture board{{"...", "..."}, {"2 2 5", "2 2 2"}};
    auto found = board.table()->has2x2MatchAtTile(board.at(0, 0));
    ASSERT_TRUE(found);
    // The square's cells, then the cell touching it at (0, 2).
    EXPECT_EQ(*found, (std::vector<std::shared_ptr<Tile>>{board.at(0, 1), board.at(1, 0), board.at(1, 1),
                                                          board.at(0, 2)}));
}

}  // namespace
}  // namespace bm::test
