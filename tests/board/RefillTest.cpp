/*
 * Checks how a refill moves pieces into empty cells and makes new ones at generators. A board is
 * built from pictures, its cells get the orders in which they pass pieces on, and
 * startResolvingNullTileObjects then settles the final owner of the cells in one call, without
 * running frames. The route of a moved piece stays behind in its destination queue, so the tests
 * compare both the end positions and the queues. Pictures list the top row first, while cell
 * coordinates count rows from the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/RefillBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

struct Cell {
    int r;
    int c;
};

// One refill and its expected outcome. The cases fill this struct by position, so a new field
// belongs at the end with a default; put in earlier, it would shift the values of the cases that
// set later fields.
struct RefillCase {
    std::string name;
    std::vector<std::string> cells;
    std::vector<std::string> pieces;
    std::vector<std::string> after;
    // The destination queue of the piece that now holds each listed cell.
    std::vector<std::pair<Cell, std::string>> destinations;
    // The expected return value of the refill: true when a piece moved or was made, false when the
    // board stayed as it was.
    bool counted = true;
    // The order in which the board lists its tiles. The paired cases differ in this flag alone and
    // expect the same result.
    bool topRowFirst = false;
    std::vector<Cell> generators = {};
    // Last change to the board before the refill, after orders and generators are set. It may stay
    // empty, which is why the test checks it before the call: calling an empty std::function
    // throws.
    std::function<void(BoardPicture&)> prepare = {};
};

void PrintTo(const RefillCase& c, std::ostream* out) {
    *out << c.name;
}

class RefillTable : public LayeredBoard, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTable, EndPositionsAndQueues) {
    const RefillCase& c = GetParam();
    BoardPicture::Options options;
    options.order = c.topRowFirst ? BoardPicture::Order::TopRowFirst : BoardPicture::Order::BottomRowFirst;
    BoardPicture board{c.cells, c.pieces, options};
    fallDown(*board.table());
    for (const auto& cell : c.generators) {
        makeGenerator(*board.at(cell.r, cell.c));
        // Generated jewels are all purple, so the pictures can name them.
        board.at(cell.r, cell.c)->setGenOreColourList(std::vector<int>{8});
    }
    if (c.prepare) c.prepare(board);

    EXPECT_EQ(board.table()->startResolvingNullTileObjects(), c.counted);

    EXPECT_EQ(board.pieces(), c.after);
    // Pieces are looked up by the cell they end in, not the one they started from.
    for (const auto& [cell, queue] : c.destinations) {
        auto piece = board.at(cell.r, cell.c)->getTileObject();
        ASSERT_NE(piece, nullptr) << cell.r << ", " << cell.c;
        EXPECT_EQ(destinationsOf(*piece), queue) << cell.r << ", " << cell.c;
    }
}

// A queue leaves out the starting cell and ends with the final one. The 2 starts at (2, 0), passes
// (1, 0) and rests at (0, 0); the 1 follows from (3, 0) to (1, 0).
const std::vector<std::pair<Cell, std::string>> kColumnGapQueues{{{0, 0}, "(1, 0) (0, 0)"},
                                                                 {{1, 0}, "(2, 0) (1, 0)"}};
// Made pieces enter from above, so their queues begin with the generator's own cell (3, 0), even
// for the one that stays there.
const std::vector<std::pair<Cell, std::string>> kGeneratorQueues{
    {{0, 0}, "(1, 0) (0, 0)"}, {{1, 0}, "(2, 0) (1, 0)"}, {{2, 0}, "(3, 0) (2, 0)"}, {{3, 0}, "(3, 0)"}};

// In the diagonal cases a locked cell covers the gap, so it can be filled from the side alone.
// With "1 -K 2" over "3 - 4", both 1 and 2 could slide into (0, 1); 1 takes it and 2 stays, as the
// gap is then gone. In the three-row case 2 slides from (1, 0) to (0, 1), which frees its cell,
// and 1 drops straight into it from (2, 0).
INSTANTIATE_TEST_SUITE_P(
    Refill, RefillTable,
    ::testing::Values(
        RefillCase{"ColumnGapBottomRowFirst",
                   {".", ".", ".", "."},
                   {"1", "2", "-", "-"},
                   {"-", "-", "1", "2"},
                   kColumnGapQueues},
        RefillCase{"ColumnGapTopRowFirst",
                   {".", ".", ".", "."},
                   {"1", "2", "-", "-"},
                   {"-", "-", "1", "2"},
                   kColumnGapQueues,
                   true,
                   true},
        RefillCase{"TwoGapsAndGeneratorBottomRowFirst",
                   {".", ".", ".", "."},
                   {"1", "2", "-", "-"},
                   {"8", "8", "1", "2"},
                   kGeneratorQueues,
                   true,
                   false,
                   {{3, 0}}},
        RefillCase{"TwoGapsAndGeneratorTopRowFirst",
                   {".", ".", ".", "."},
                   {"1", "2", "-", "-"},
                   {"8", "8", "1", "2"},
                   kGeneratorQueues,
                   true,
                   true,
                   {{3, 0}}},
        RefillCase{"DiagonalOnlyOneAtATime",
                   {"...", "..."},
                   {"1 -K 2", "3 - 4"},
                   {"- -K 2", "3 1 4"},
                   {{{0, 1}, "(0, 1)"}}},
        RefillCase{
            "StraightBeforeDiagonal", {"..", ".."}, {"1 2", "3 -"}, {"1 -", "3 2"}, {{{0, 1}, "(0, 1)"}}},
        RefillCase{"DiagonalThenStraightAgain",
                   {"..", "..", ".."},
                   {"1 -", "2 -K", "3 -"},
                   {"- -", "1 -K", "3 2"},
                   {{{0, 1}, "(0, 1)"}, {{1, 0}, "(1, 0)"}},
                   true},
        RefillCase{"LockedNeighbourNeverReceives", {".", "."}, {"1", "-K"}, {"1", "-K"}, {}, false},
        RefillCase{"LockedPieceNeverDrops", {".", "."}, {"1K", "-"}, {"1K", "-"}, {}, false},
        RefillCase{"FloodedNeighbourNeverReceives",
                   {".", "."},
                   {"1", "-"},
                   {"1", "-"},
                   {},
                   false,
                   false,
                   {},
                   [](BoardPicture& board) { board.at(0, 0)->setWatering(1); }},
        RefillCase{"FullStillBoardCountsNothing", {"..", ".."}, {"1 2", "3 4"}, {"1 2", "3 4"}, {}, false},
        RefillCase{"GeneratorFillsAnEmptyColumn",
                   {".", ".", "."},
                   {"-", "-", "-"},
                   {"8", "8", "8"},
                   {{{0, 0}, "(2, 0) (1, 0) (0, 0)"}, {{1, 0}, "(2, 0) (1, 0)"}, {{2, 0}, "(2, 0)"}},
                   true,
                   false,
                   {{2, 0}}},
        RefillCase{"WarpNodeCarriesThePieceOn",
                   {".", "W", "."},
                   {"5", "-", "-"},
                   {"-", "-", "5"},
                   {{{0, 0}, "(1, 0) (0, 0)"}}}),
    [](const auto& info) { return info.param.name; });

using Refill = LayeredBoard;

// Nothing moves while a refill runs: the generator's pieces line up above it, in the order made.
TEST_F(Refill, GeneratedPiecesLineUpAboveTheGenerator) {
    BoardPicture board{{".", ".", "."}};
    fallDown(*board.table());
    auto generator = board.at(2, 0);
    makeGenerator(*generator);
    ASSERT_TRUE(board.table()->startResolvingNullTileObjects());
    for (int row = 0; row < 3; ++row) {
        auto piece = board.at(row, 0)->getTileObject();
        ASSERT_NE(piece, nullptr);
        EXPECT_DOUBLE_EQ(piece->x(), generator->x());
        // y grows downwards, so subtracting places a piece higher. The first piece made goes to
        // row 0 and waits one tile above the generator; the third goes to row 2 and waits three
        // tiles above.
        EXPECT_DOUBLE_EQ(piece->y(), generator->y() - (row + 1) * Tile::tileHeight) << row;
    }
    // The last piece made has the shortest way and belongs to the generator's own cell.
    EXPECT_EQ(generator->latestGeneratedTileObject(), generator->getTileObject());
}

// Out-orders that pass a piece back and forth are invalid data; the refill still returns.
TEST_F(Refill, CyclicOutOrdersAreBounded) {
    LogCapture log;
    BoardPicture board{{"..", ".."}, {"- -", "1 -"}};
    // Directions count clockwise from 0 for up, so 2 is right and 6 is left: (0, 0) hands the
    // piece to (0, 1), which hands it straight back.
    board.at(0, 0)->setOutorder({2});
    board.at(0, 1)->setOutorder({6});
    EXPECT_TRUE(board.table()->startResolvingNullTileObjects());
    // The second call meets the same cycle and must return as well, without logging again.
    EXPECT_TRUE(board.table()->startResolvingNullTileObjects());
    EXPECT_EQ(log.count("refill stopped"), 1) << "once per board";
    const auto& tiles = board.table()->tiles();
    // The piece must be neither lost nor doubled when the refill stops; the cell it ends in is
    // left open.
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(),
                            [](const auto& t) { return t->getTileObject() != nullptr; }),
              1);
}

}  // namespace
}  // namespace bm::test
