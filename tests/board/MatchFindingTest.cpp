/*
 * Checks how a Table finds matches on small boards drawn as text, layer by layer. A formula names
 * slots round an anchor, a record built by createConsideredTiles tells which slots hold a matching
 * tile, and a collection puts the shapes it finds on the pending list. Pictures give the top row
 * first while row 0 is the bottom line, so expected cells are read upwards. The parameterised
 * cases share one flow: build the board, prepare it if asked, collect, compare the pending list,
 * then clear the marks and the list. Marks and pending matches live in the Table between calls,
 * which is why both are checked and cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

struct Cell {
    int r;
    int c;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Cell& cell) {
        return out << "(" << cell.r << ", " << cell.c << ")";
    }
};

// A match reduced to plain cells, so that it can be compared and printed without its tiles. The
// members leave out the anchor: a line of four has three of them. Equality takes the members in
// order, so the same cells listed in another order make a different Found.
struct Found {
    Cell anchor;
    std::vector<Cell> members;
    int type;
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Found& found) {
        out << "type " << found.type << " at " << found.anchor << ":";
        for (const auto& member : found.members)
            out << " " << member;
        return out;
    }
};

Cell cellOf(const Tile& tile) {
    return {tile.getRow(), tile.getColumn()};
}

// Keeps the order of the pending list and of the tiles inside each match. Comparing the result
// with an expected list therefore also fixes which match is claimed first and the order in which a
// shape lists its cells.
std::vector<Found> pendingOf(const Table& table) {
    std::vector<Found> found;
    for (const auto& match : table.pendingMatches()) {
        Found entry{cellOf(*match.tile), {}, match.matchType};
        for (const auto& member : match.tiles)
            entry.members.push_back(cellOf(*member));
        found.push_back(entry);
    }
    return found;
}

// Gives an all '.' picture for boards where only the pieces matter: rowsOf(2, 3) is {"...",
// "..."}.
std::vector<std::string> rowsOf(int rows, int columns) {
    return std::vector<std::string>(static_cast<std::size_t>(rows),
                                    std::string(static_cast<std::size_t>(columns), '.'));
}

TEST(MatchFinding, TheShapeTableHoldsSeventySevenFormulasWithTheirMasks) {
    BoardPicture board{{"."}};
    const auto& table = board.table()->matchFormulaseses();
    // One count per type, types 1 to 10 at indexes 0 to 9. They add up to 77: 6 + 4 + 32 + 4 + 4 +
    // 4 + 5 + 10 + 4 + 4.
    const std::vector<std::size_t> counts{6, 4, 32, 4, 4, 4, 5, 10, 4, 4};
    for (std::size_t type = 0; type < table.size(); ++type) {
        ASSERT_EQ(table[type].size(), counts[type]) << "type " << type + 1;
        for (const auto& formula : table[type]) {
            std::uint32_t mask = 0;
            for (int slot : formula.slots) {
                EXPECT_GE(slot, 0);
                EXPECT_LT(slot, Table::anchorSlot);
                // Rebuilds the mask from the slots, one bit per slot. The slots {1, 0, 8, 12} give
                // 2 + 1 + 256 + 4096 = 4355, whatever their order.
                mask |= 1u << slot;
            }
            EXPECT_EQ(formula.mask, mask);
            // A formula of k slots is a shape of k + 1 cells: 3, 4, 5, 4, 4, 5, 5, 5, 6, 7 by type.
            const std::vector<std::size_t> cells{3, 4, 5, 4, 4, 5, 5, 5, 6, 7};
            EXPECT_EQ(formula.slots.size() + 1, cells[type]);
        }
    }
    // Spot checks of the order within a type: the first T of type 7, the last line of 5.
    EXPECT_EQ(table[6][0].slots, (std::vector<int>{1, 0, 8, 12}));
    // With the places listed in the next test, {2, 1, 0, 4} is three cells to the left and one to
    // the right: a line of five with the anchor fourth. The list {0, 12, 22, 24} is left, below,
    // the lower left diagonal and the cell under that: a square plus one.
    EXPECT_EQ(table[7][1].slots, (std::vector<int>{2, 1, 0, 4}));
    EXPECT_EQ(table[2][31].slots, (std::vector<int>{0, 12, 22, 24}));
}

// On a board of one colour, the anchor at the centre fills every slot at the places the record names.
TEST(MatchFinding, ARecordFillsItsThirtySlotsInTheirOrder) {
    // Nine by nine is the smallest board on which the arms of four cells from (4, 4) reach their
    // full length on all four sides, to rows and columns 0 and 8.
    std::vector<std::string> pieces(9, "1 1 1 1 1 1 1 1 1");
    BoardPicture board{rowsOf(9, 9), pieces};
    auto anchor = board.at(4, 4);
    auto record = board.table()->createConsideredTiles(anchor);
    ASSERT_TRUE(record);
    // Bits 0 to 27 are set, one for each neighbour place. The anchor has its own slot in tiles but
    // no bit in the mask.
    EXPECT_EQ(record->mask, (1u << 28) - 1);
    EXPECT_EQ(record->tiles[Table::anchorSlot], anchor);
    const std::vector<Cell> places{{4, 3}, {4, 2}, {4, 1}, {4, 0}, {4, 5}, {4, 6}, {4, 7},
                                   {4, 8}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {3, 4}, {2, 4},
                                   {1, 4}, {0, 4}, {5, 3}, {6, 3}, {5, 2}, {5, 5}, {6, 5},
                                   {5, 6}, {3, 3}, {3, 2}, {2, 3}, {3, 5}, {3, 6}, {2, 5}};
    for (std::size_t slot = 0; slot < places.size(); ++slot) {
        // Stops the test on an empty slot, because the next line dereferences the tile.
        ASSERT_NE(record->tiles[slot], nullptr) << "slot " << slot;
        EXPECT_EQ(cellOf(*record->tiles[slot]), places[slot]) << "slot " << slot;
    }
}

TEST(MatchFinding, OnlyTheAnchorArmsAndDiagonalNeighboursCountTowardsThree) {
    // Diagonal neighbour and one arm cell: count 3, a record, but no shape.
    BoardPicture three{rowsOf(3, 3), {"- - -", "1 - -", "1 1 -"}};
    auto record = three.table()->createConsideredTiles(three.at(0, 1));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mask, (1u << 16) | (1u << 0));  // the diagonal (1, 0) in slot 16, the arm (0, 0) in 0
    // A count of three only earns a record. The cells (0, 0), (0, 1) and (1, 0) form no line, so
    // the collection must leave the pending list empty.
    three.table()->retrieveAndMarkAllMatches();
    EXPECT_TRUE(pendingOf(*three.table()).empty());

    // One arm cell and two outer diagonal cells beyond an empty diagonal neighbour: count 2, no record.
    BoardPicture two{rowsOf(3, 3), {"- 1 -", "1 - -", "- 1 1"}};
    // Around (0, 2) only the arm cell (0, 1) adds to the anchor. The cells (1, 0) and (2, 1) lie
    // beyond the diagonal (1, 1), which is empty, so they add nothing.
    EXPECT_FALSE(two.table()->createConsideredTiles(two.at(0, 2)));
    // The outer cells of a taken diagonal group are kept but not counted.
    BoardPicture outer{rowsOf(3, 3), {"1 - -", "1 1 -", "- - 1"}};
    // Here (1, 1) matches and (1, 0) is an outer cell beyond it. The count is still two, so there
    // is no record.
    auto kept = outer.table()->createConsideredTiles(outer.at(0, 2));
    EXPECT_FALSE(kept) << "anchor, its diagonal (1, 1): count 2";
}

// One board with the matches expected from it. The last two fields have defaults, so most cases
// leave them out.
struct FindingCase {
    std::string name;
    std::vector<std::string> cells;
    std::vector<std::string> pieces;
    // Anchors for single-cell collections in order; empty means one window collection.
    std::vector<Cell> anchors;
    std::vector<Found> expected;
    // Changes the table after the board is built and before the first collection; an empty
    // function is skipped.
    std::function<void(Table&)> prepare = {};
    bool collectTwice = false;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const FindingCase& c, std::ostream* out) {
    *out << c.name;
}

class MatchFindingTable : public ::testing::TestWithParam<FindingCase> {};

TEST_P(MatchFindingTable, PendingMatches) {
    const FindingCase& c = GetParam();
    BoardPicture board{c.cells, c.pieces};
    auto& table = *board.table();
    if (c.prepare) c.prepare(table);
    // With anchors, the search starts at just those tiles, as after a swap. Without them, one call
    // covers the whole window, as in a cascade.
    auto collect = [&] {
        if (c.anchors.empty()) {
            table.retrieveAndMarkAllMatches();
            return;
        }
        for (const auto& anchor : c.anchors)
            table.retrieveAndMarkAnyMatchAtTile(board.at(anchor.r, anchor.c));
    };
    collect();
    // Nothing is cleared between the two collections, so cells taken by the first must not be
    // reported again by the second.
    if (c.collectTwice) collect();
    EXPECT_EQ(pendingOf(table), c.expected);
    EXPECT_EQ(table.hasAnyPendingMatches(), !c.expected.empty());
    // The marks stay for the caller to clear.
    for (const auto& found : c.expected)
        EXPECT_TRUE(board.at(found.anchor.r, found.anchor.c)->wasMatched());
    // Marks and pending matches are cleared by separate calls, and each call is checked by its own
    // effect.
    table.clearAllMatchedMark();
    for (const auto& tile : table.tiles())
        EXPECT_FALSE(tile->wasMatched());
    table.clearAllPendingMatches();
    EXPECT_FALSE(table.hasAnyPendingMatches());
}

// The anchor decides the shape. The same L gives type 6 when the window is searched, found at its
// corner (0, 0), but only a line of three when the search starts at its end (0, 2). One anchor may
// also give two matches: the column of five with two cells to its right yields types 8 and 1, both
// at (0, 0). Over the window the larger shape comes first, so the five in row 2 precede the three
// in row 0. At the window edges, a line of four with two cells outside leaves two inside, too few
// for a match.
INSTANTIATE_TEST_SUITE_P(
    MatchFinding, MatchFindingTable,
    ::testing::Values(
        FindingCase{"LineOfFourAtItsLeftmostCell",
                    {"...."},
                    {"1 1 1 1"},
                    {},
                    {{{0, 0}, {{0, 1}, {0, 2}, {0, 3}}, 5}}},
        FindingCase{"VerticalLineOfFourAtItsLowestCell",
                    {".", ".", ".", "."},
                    {"2", "2", "2", "2"},
                    {},
                    {{{0, 0}, {{1, 0}, {2, 0}, {3, 0}}, 4}}},
        FindingCase{"TAtTheAnchorLeavesTheRightCell",
                    rowsOf(3, 4),
                    {"- - 1 -", "1 1 1 1", "- - 1 -"},
                    {{1, 2}},
                    {{{1, 2}, {{1, 0}, {1, 1}, {2, 2}, {0, 2}}, 7}}},
        FindingCase{"VerticalFivePlusTwoGivesTypesEightAndOne",
                    rowsOf(5, 3),
                    {"1 - -", "1 - -", "1 - -", "1 - -", "1 1 1"},
                    {{0, 0}},
                    {{{0, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 8}, {{0, 0}, {{0, 1}, {0, 2}}, 1}}},
        FindingCase{"LineOfFivePlusTwoAtItsCentre",
                    rowsOf(4, 5),
                    {"- - 3 - -", "- - 3 - -", "3 3 3 3 3", "- - - - -"},
                    {{1, 2}},
                    {{{1, 2}, {{1, 1}, {1, 0}, {1, 3}, {1, 4}, {2, 2}, {3, 2}}, 10}}},
        FindingCase{"SquarePlusOneAboveIt",
                    rowsOf(3, 2),
                    {"4 -", "4 4", "4 4"},
                    {{0, 0}},
                    {{{0, 0}, {{0, 1}, {1, 0}, {1, 1}, {2, 0}}, 3}}},
        FindingCase{"TheLargerShapeClaimsFirstOverTheWindow",
                    rowsOf(3, 5),
                    {"5 5 5 5 5", "- - - - -", "6 6 6 - -"},
                    {},
                    {{{2, 0}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 8}, {{0, 0}, {{0, 1}, {0, 2}}, 1}}},
        FindingCase{"LAfterASwapAtAnArmsEndIsALineOfThree",
                    rowsOf(3, 3),
                    {"1 - -", "1 - -", "1 1 1"},
                    {{0, 2}},
                    {{{0, 2}, {{0, 1}, {0, 0}}, 1}}},
        FindingCase{"LInACascadeIsFoundAtItsCorner",
                    rowsOf(3, 3),
                    {"1 - -", "1 - -", "1 1 1"},
                    {},
                    {{{0, 0}, {{0, 1}, {0, 2}, {2, 0}, {1, 0}}, 6}}},
        FindingCase{"AMagitekPieceNeitherJoinsNorAnchors", {"..."}, {"1 1G 1"}, {}, {}},
        FindingCase{"ALockedPieceJoins", {"..."}, {"1 1K 1"}, {}, {{{0, 0}, {{0, 1}, {0, 2}}, 1}}},
        FindingCase{"AColourBombMatchesNothing", {"...."}, {"2 2o 2 2"}, {}, {}},
        FindingCase{"CollectingTwiceFindsTakenCellsOnce",
                    {"...."},
                    {"7 7 7 -"},
                    {},
                    {{{0, 0}, {{0, 1}, {0, 2}}, 1}},
                    {},
                    true},
        // Eleven columns keep the window on columns 0 to 8; moved to 2 .. 10 the left edge cuts the line.
        FindingCase{"TheWindowsLeftEdgeCutsTheArms",
                    {"..........."},
                    {"1 1 1 1 - - - - - - -"},
                    {},
                    {},
                    [](Table& table) { table.setFocusingColumn(2); }},
        FindingCase{"TheWindowsRightEdgeCutsTheArms", {"..........."}, {"- - - - - - - 1 1 1 1"}, {}, {}}),
    [](const ::testing::TestParamInfo<FindingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bm::test
