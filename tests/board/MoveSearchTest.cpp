/*
 * Checks the search for the best move: which swap it picks, which cells it highlights, and that it
 * leaves the board untouched. Each parameterised case draws a board, runs getBiggestMoves and
 * compares the swap pair and the match members with the expected ones. Many boards offer a weaker
 * move earlier in the scan and a stronger one later, so a search that stopped at the first move
 * would fail. Two further tests compare a snapshot of the board from before and after the search,
 * and check the highlight when both swapped cells make a match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

using MoveSearch = LayeredBoard;

struct Cell {
    int r;
    int c;
    friend bool operator==(const Cell&, const Cell&) = default;
    // Orders by row, then column, so (0, 8) comes before (1, 0). std::sort needs it, as members
    // are compared without regard to order.
    friend bool operator<(const Cell& a, const Cell& b) { return a.r != b.r ? a.r < b.r : a.c < b.c; }
    friend std::ostream& operator<<(std::ostream& out, const Cell& cell) {
        return out << "(" << cell.r << ", " << cell.c << ")";
    }
};

std::vector<Cell> cellsOf(const std::vector<std::shared_ptr<Tile>>& tiles) {
    std::vector<Cell> cells;
    for (const auto& tile : tiles)
        cells.push_back({tile->getRow(), tile->getColumn()});
    return cells;
}

// A board and the move the search must choose. The pair is ordered: in these cases the second cell
// lies to the right of the first or above it. Members leave out the pair, so they are empty when
// two bombs are swapped and no line is needed.
struct MoveCase {
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> pieces;
    // The swap pair; none when the board offers no move.
    std::optional<std::vector<Cell>> move;
    // The match members after the pair, in any order.
    std::vector<Cell> members;
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
};

// MoveSearch is another name for the LayeredBoard fixture, so these cases and the TEST_F tests
// below run on the same set-up. WithParamInterface adds the parameter to a fixture that already
// exists.
class MoveSearchCases : public MoveSearch, public ::testing::WithParamInterface<MoveCase> {};

// In FourWithAWaterOreBeatsThreeWithOne, swapping (0, 2) and (0, 3) would line up three 2s with a
// water ore. Swapping (0, 7) and (0, 8) lines up four 4s on columns 4 to 7, also with one, and
// must win although it is scanned later.
TEST_P(MoveSearchCases, FindsTheBestMoveFirstInScanOrder) {
    const auto& c = GetParam();
    BoardPicture board{c.rows, c.pieces};
    auto found = board.table()->getBiggestMoves();
    // The yes or no question and the full search must agree on every board, including those
    // without a move.
    EXPECT_EQ(board.table()->areThereAnyPossibleMoves(), found.has_value());
    if (!c.move) {
        // The message is evaluated only when the expectation fails, that is when found holds a
        // value, so reading found->move here never touches an empty result.
        EXPECT_FALSE(found) << "move " << ::testing::PrintToString(cellsOf(found->move));
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(cellsOf(found->move), *c.move);
    auto highlight = cellsOf(found->highlight);
    // Guards the two reads and the begin() + 2 below, which need at least the pair.
    ASSERT_GE(highlight.size(), 2u);
    EXPECT_EQ((std::vector<Cell>{highlight[0], highlight[1]}), *c.move) << "the pair leads the highlight";
    // The pair has been checked in order; what follows it is sorted on both sides, because the
    // order of members is left open.
    std::vector<Cell> members(highlight.begin() + 2, highlight.end());
    std::sort(members.begin(), members.end());
    auto expected = c.members;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(members, expected);
}

// Rows are given top first; row 0 is the last line of a picture.
INSTANTIATE_TEST_SUITE_P(
    MoveSearch, MoveSearchCases,
    ::testing::Values(
        // Class 1 beats the colour bomb with a jewel found before it.
        MoveCase{"TwoColourBombs", {"...."}, {"3 1o 2o 4"}, {{{0, 1}, {0, 2}}}, {}},
        MoveCase{"TwoLineBombs", {"..."}, {"3 1r 2c"}, {{{0, 1}, {0, 2}}}, {}},
        MoveCase{"AColourBombBesideCoalIsNoMove", {"...."}, {"1o C 1 1"}, std::nullopt, {}},
        MoveCase{"CoalCountsThroughAMatch", {"...."}, {"1 C 1 1"}, {{{0, 0}, {0, 1}}}, {{0, 2}, {0, 3}}},
        // A swap makes a line of five at (0, 2); the recolour bomb beside a jewel comes later and wins.
        MoveCase{"RecolourBombBeatsALineOfFive",
                 {".....", "....."},
                 {"3 4 1 5 6x", "1 1 2 1 1"},
                 {{{0, 4}, {1, 4}}},
                 {}},
        // A line of three at (0, 2) first; the L of five at (1, 7), from below, later.
        MoveCase{"AnLOfFiveBeatsALineOfThree",
                 {"#######.#", "#######.#", "#####....", "....###.#"},
                 {"# # # # # # # 2 #", "# # # # # # # 2 #", "# # # # # 2 2 7 3", "4 4 5 4 # # # 2 #"},
                 {{{0, 7}, {1, 7}}},
                 {{1, 5}, {1, 6}, {2, 7}, {3, 7}}},
        // A line of five first; a row bomb moved into a line of three later.
        MoveCase{"ABombMovedIntoALineBeatsALineOfFive",
                 {"##.#####.", ".....#..."},
                 {"# # 3 # # # # # 1r", "3 3 4 3 3 # 1 1 2"},
                 {{{0, 8}, {1, 8}}},
                 {{0, 6}, {0, 7}}},
        MoveCase{"AWaterOreBeatsALineOfThree",
                 {"....#...."},
                 {"4 4 5 4 # 2w 2 3 2"},
                 {{{0, 7}, {0, 8}}},
                 {{0, 5}, {0, 6}}},
        MoveCase{"FourWithAWaterOreBeatsThreeWithOne",
                 {"........."},
                 {"2w 2 3 2 4w 4 4 5 4"},
                 {{{0, 7}, {0, 8}}},
                 {{0, 4}, {0, 5}, {0, 6}}},
        MoveCase{"ALockedCellTakesNoPart", {"...."}, {"1 1 2K 1"}, std::nullopt, {}},
        MoveCase{"AShellTakesNoPart", {"...."}, {"1 1 2 1S"}, std::nullopt, {}},
        MoveCase{"FireTakesNoPart", {"...."}, {"1 1 2F 1"}, std::nullopt, {}},
        MoveCase{"LightningTakesNoPart", {"...."}, {"1 1 2 1Z"}, std::nullopt, {}},
        MoveCase{"MagitekTakesNoPart", {"...."}, {"1 1 2G 1"}, std::nullopt, {}},
        MoveCase{"AWarpNodeTakesNoPart", {".W.."}, {"1 2 1 1"}, std::nullopt, {}},
        MoveCase{"ATimeBombIsNotSwapped", {"...."}, {"1 1 T2 1"}, std::nullopt, {}},
        // Eleven columns: the window ends at column 8.
        MoveCase{
            "CellsOutsideTheWindowTakeNoPart", {"#######...."}, {"# # # # # # # 1 1 2 1"}, std::nullopt, {}}),
    [](const auto& info) { return info.param.name; });

// Everything the search touches, read back: each cell's piece, its owner, its place and layer, the marks.
struct Snapshot {
    // Compared by address, so the same piece object must be back in its cell, not an equal copy.
    // Holding the pointers also keeps the old pieces alive, so a new piece cannot reuse an old
    // address.
    std::vector<std::shared_ptr<TileObject>> pieces;
    std::vector<std::shared_ptr<Tile>> owners;
    // Two entries per tile, x then y, compared exactly: a piece moved for a trial swap must return
    // to the very same position.
    std::vector<double> places;
    // Serves only for comparing addresses and is not dereferenced.
    std::vector<const void*> parents;
    std::vector<bool> marks;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshotOf(const Table& table) {
    Snapshot shot;
    for (const auto& tile : table.tiles()) {
        // A cell without a piece still adds its entries, null pointers and zeros, so the lists
        // stay aligned from tile to tile.
        auto piece = tile->getTileObject();
        shot.pieces.push_back(piece);
        shot.owners.push_back(piece ? piece->getOwnerTile() : nullptr);
        shot.places.push_back(piece ? piece->x() : 0);
        shot.places.push_back(piece ? piece->y() : 0);
        shot.parents.push_back(piece ? static_cast<const void*>(piece->parent()) : nullptr);
        shot.marks.push_back(tile->wasMatched());
    }
    return shot;
}

TEST_F(MoveSearch, LeavesTheBoardAsItFoundIt) {
    BoardPicture board{{".....", ".....", ".....", "....."},
                       {"1 2 1n 4 5", "2 1 3 1w 2", "3 3 1 3 C", "1o 2 1 2x 1r"}};
    auto& table = *board.table();
    const auto before = snapshotOf(table);
    // The snapshot shows that the objects are the same; the picture also catches a piece changed
    // in place, as far as the picture shows it.
    const auto pictureBefore = board.pieces();
    auto found = table.getBiggestMoves();
    ASSERT_TRUE(found);
    // Runs before the second snapshot, so the comparison covers both search functions.
    EXPECT_TRUE(table.areThereAnyPossibleMoves());
    EXPECT_TRUE(snapshotOf(table) == before);
    EXPECT_EQ(board.pieces(), pictureBefore);
    EXPECT_FALSE(table.hasAnyPendingMatches());
}

TEST_F(MoveSearch, TheHighlightHoldsTheMatchesAtBothCells) {
    // Swapping (0, 1) and (0, 2) makes a line of 2s at (0, 1) and a line of 3s at (0, 2).
    BoardPicture board{{"....", "....", "...."}, {"5 2 3 6", "4 2 3 7", "1 3 2 8"}};
    auto found = board.table()->getBiggestMoves();
    ASSERT_TRUE(found);
    EXPECT_EQ(cellsOf(found->move), (std::vector<Cell>{{0, 1}, {0, 2}}));
    auto highlight = cellsOf(found->highlight);
    // Two cells for the pair and two for each line. The iterator offsets below rely on this size.
    ASSERT_EQ(highlight.size(), 6u);
    // The halves are sorted separately, so a member listed under the wrong cell of the pair still
    // fails the test.
    std::vector<Cell> atA(highlight.begin() + 2, highlight.begin() + 4);
    std::vector<Cell> atB(highlight.begin() + 4, highlight.end());
    std::sort(atA.begin(), atA.end());
    std::sort(atB.begin(), atB.end());
    EXPECT_EQ(atA, (std::vector<Cell>{{1, 1}, {2, 1}})) << "the cell scanned first, then its neighbour";
    EXPECT_EQ(atB, (std::vector<Cell>{{1, 2}, {2, 2}}));
}

}  // namespace
}  // namespace bm::test
