/*
 * Checks how a Table takes in cells and derives its size, its lookup by row and column and its
 * nine-cell focus window. Tests of the building itself start from emptyTable() and add cells by
 * hand, since the order of addTile() and buildFastAccessTiles() matters there: lookup by row and
 * column knows just the cells present at the build, while lookup by index and the row and column
 * counts work without one. Tests that need a filled board draw it with BoardPicture. The final
 * tests cover plain settings and how BoardPicture reads its text.
 */
#include <gtest/gtest.h>

#include "board/Table.h"
#include "board/Tile.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using test::BoardPicture;

std::shared_ptr<Table> emptyTable() {
    return std::make_shared<Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
}

TEST(TableBuild, CellsArePlacedOnTheirCentresAndKeptInTheOrderGiven) {
    auto table = emptyTable();
    auto high = std::make_shared<Tile>();
    auto low = std::make_shared<Tile>();
    table->addTile(high, 2, 1);
    table->addTile(low, 0, 3);
    EXPECT_EQ(table->getTileAtIndex(0), high);
    EXPECT_EQ(table->getTileAtIndex(1), low);
    EXPECT_EQ(high->getRow(), 2);
    EXPECT_EQ(high->getColumn(), 1);
    EXPECT_EQ(high->getTable(), table);
    EXPECT_EQ(high->parent(), table->tileLayer().get());
    // A cell's position is its centre: column 1 lies one and a half tile widths past the border. y
    // is negative because rows count upwards from the bottom while y grows downwards, so row 2
    // sits at minus two and a half tile heights, less the border.
    EXPECT_DOUBLE_EQ(high->x(), Tile::tileWidth * 1.5 + Tile::borderWidth);
    EXPECT_DOUBLE_EQ(high->y(), -(Tile::tileHeight * 2.5 + Tile::borderWidth));
    // The size comes from the highest row and column plus one, not from the number of cells: rows
    // 0 and 2 make 3 rows, columns 1 and 3 make 4 columns.
    EXPECT_EQ(table->getNumberOfRows(), 3);
    EXPECT_EQ(table->getNumberOfColumns(), 4);
    EXPECT_EQ(high->getOreLayer(), table->oreLayer());
}

TEST(TableBuild, TheLookupAnswersOnlyAfterItIsBuiltAndNeverOutsideTheBoard) {
    auto table = emptyTable();
    auto a = std::make_shared<Tile>();
    auto b = std::make_shared<Tile>();
    table->addTile(a, 0, 0);
    table->addTile(b, 1, 2);
    // The cell is already on the table, yet the lookup stays null until the build.
    EXPECT_EQ(table->getTileAtRowColumn(0, 0), nullptr);
    table->buildFastAccessTiles();
    EXPECT_EQ(table->getTileAtRowColumn(0, 0), a);
    EXPECT_EQ(table->getTileAtRowColumn(1, 2), b);
    struct Place {
        int row, column;
    };
    // The first place is a gap inside the 2 x 3 extent; the others lie just past its edges, where
    // the lookup must give null instead of reading outside its storage.
    for (Place p : {Place{0, 1}, Place{-1, 0}, Place{2, 0}, Place{0, 3}, Place{0, -1}, Place{1, 3}})
        EXPECT_EQ(table->getTileAtRowColumn(p.row, p.column), nullptr) << p.row << "," << p.column;
    EXPECT_EQ(table->getTileAtIndex(2), nullptr);
    EXPECT_EQ(table->getTileAtIndex(-1), nullptr);
    EXPECT_EQ(table->getNumberOfTiles(), 2);
}

TEST(TableBuild, TheLookupMissesCellsAddedAfterItWasBuilt) {
    auto table = emptyTable();
    table->addTile(std::make_shared<Tile>(), 0, 0);
    table->buildFastAccessTiles();
    table->addTile(std::make_shared<Tile>(), 3, 3);
    // The second cell stretches the board to 4 x 4 after a build made for 1 x 1. Both the new cell
    // and the gap at (0, 1) are then inside the board but beyond what was indexed, so the lookup
    // has to go by the size at the build.
    EXPECT_EQ(table->getTileAtRowColumn(3, 3), nullptr);
    EXPECT_EQ(table->getTileAtRowColumn(0, 1), nullptr);
}

TEST(TableBuild, ALaterCellAtTheSamePlaceWinsTheLookupAndBothStayListed) {
    auto table = emptyTable();
    auto first = std::make_shared<Tile>();
    auto second = std::make_shared<Tile>();
    table->addTile(first, 1, 1);
    table->addTile(second, 1, 1);
    table->buildFastAccessTiles();
    EXPECT_EQ(table->getTileAtRowColumn(1, 1), second);
    EXPECT_EQ(table->getNumberOfTiles(), 2);
}

TEST(TableBuild, BadCellsFromLevelDataAreLoggedAndLeaveTheBoardAsItWas) {
    auto table = emptyTable();
    auto kept = std::make_shared<Tile>();
    table->addTile(kept, 0, 0);
    struct Bad {
        int row, column;
        const char* logged;
    };
    // Rows and columns count from 0, so maxRows and maxColumns are themselves the first values
    // refused. The last case is large enough that multiplying the two would overflow a 32-bit int.
    for (Bad bad : {Bad{-1, 0, "outside"}, Bad{0, -3, "outside"}, Bad{Table::maxRows, 0, "outside"},
                    Bad{0, Table::maxColumns, "outside"}, Bad{1000000, 1000000, "outside"}}) {
        // A new capture for each case, so that a message logged for an earlier one cannot satisfy
        // the check.
        test::LogCapture log;
        auto cell = std::make_shared<Tile>();
        table->addTile(cell, bad.row, bad.column);
        EXPECT_TRUE(log.contains(bad.logged)) << bad.row << "," << bad.column;
        EXPECT_EQ(cell->getTable(), nullptr);
    }
    test::LogCapture log;
    table->addTile(nullptr, 0, 1);
    table->addTile(kept, 0, 1);  // already on this board
    EXPECT_TRUE(log.contains("without a cell"));
    EXPECT_TRUE(log.contains("already belongs"));
    EXPECT_EQ(table->getNumberOfTiles(), 1);
    EXPECT_EQ(table->getNumberOfRows(), 1);
    EXPECT_EQ(table->getNumberOfColumns(), 1);
    // The refused second addTile() asked for column 1; the cell still reports 0, so the refusal
    // comes before its position is touched.
    EXPECT_EQ(kept->getColumn(), 0);
}

// The window of a board of at most nine cells on a side is centred on it.
struct FocusCase {
    const char* name;
    std::vector<int> rowsInOrder;  // one cell per entry, column 0
    // For up to nine rows this is (rows - 9) / 2: 7 rows give -1 and 8 give -0.5, negative because
    // the window overhangs the board equally on both sides.
    double focusingRow;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.name;
}

class TableFocusWindow : public ::testing::TestWithParam<FocusCase> {};

// Cells go in one at a time because the result depends on their order: the focus is that of the
// last moment the board had at most nine rows.
TEST_P(TableFocusWindow, FollowsTheRowCountWhileItIsAtMostNine) {
    const FocusCase& c = GetParam();
    auto table = emptyTable();
    for (int row : c.rowsInOrder)
        table->addTile(std::make_shared<Tile>(), row, 0);
    EXPECT_DOUBLE_EQ(table->getFocusingRow(), c.focusingRow);
    EXPECT_DOUBLE_EQ(table->getFocusingColumn(), -4);  // one column
}

std::vector<int> rising(int count) {
    std::vector<int> rows;
    for (int row = 0; row < count; ++row)
        rows.push_back(row);
    return rows;
}

// The last two cases both end with 12 rows but differ in order. Starting at row 11 the board is
// never small enough to be centred, so the focus stays 0; eight rows first set -0.5, and the jump
// to 12 rows leaves that value alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFocusWindow,
    ::testing::Values(FocusCase{"SevenRows", rising(7), -1}, FocusCase{"EightRows", rising(8), -0.5},
                      FocusCase{"NineRows", rising(9), 0}, FocusCase{"TwelveRisingRows", rising(12), 0},
                      FocusCase{"FirstCellBeyondTheNinthRow", {11, 0, 1}, 0},
                      FocusCase{"EightRowsThenATwelfth", {0, 1, 2, 3, 4, 5, 6, 7, 11}, -0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableFocus, AnEightColumnBoardHasEveryColumnInFocus) {
    BoardPicture board({"........"});
    const auto& table = *board.table();
    EXPECT_DOUBLE_EQ(table.getFocusingColumn(), -0.5);
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(table.isTileInFocus(*board.at(0, column))) << column;
}

TEST(TableFocus, ANineByNineBoardHasTheWindowExactlyOnIt) {
    BoardPicture board(std::vector<std::string>(9, "........."));
    const auto& table = *board.table();
    EXPECT_DOUBLE_EQ(table.getFocusingRow(), 0);
    EXPECT_DOUBLE_EQ(table.getFocusingColumn(), 0);
    for (const auto& cell : table.tiles())
        EXPECT_TRUE(table.isTileInFocus(*cell));
}

TEST(TableFocus, ALargerBoardShowsNineRowsAndColumnsFromTheFocusPoint) {
    BoardPicture board(std::vector<std::string>(12, "............"));
    auto& table = *board.table();
    EXPECT_TRUE(table.isTileInFocus(*board.at(8, 8)));
    EXPECT_FALSE(table.isTileInFocus(*board.at(9, 0)));
    EXPECT_FALSE(table.isTileInFocus(*board.at(0, 9)));
    // The window now covers rows 3 to 11 and columns 2 to 10. Below, (2, 5) fails by its row alone
    // and (11, 11) by its column alone, while (3, 2) and (11, 10) are its opposite corners.
    table.setFocusingRow(3);
    table.setFocusingColumn(2);
    EXPECT_FALSE(table.isTileInFocus(*board.at(2, 5)));
    EXPECT_TRUE(table.isTileInFocus(*board.at(3, 2)));
    EXPECT_TRUE(table.isTileInFocus(*board.at(11, 10)));
    EXPECT_FALSE(table.isTileInFocus(*board.at(11, 11)));
}

TEST(TableFlags, StartAtTheirDefaultsAndKeepWhatTheLevelSets) {
    auto table = emptyTable();
    EXPECT_FALSE(table->auraMode());
    EXPECT_FALSE(table->canHaveBlueFire());
    EXPECT_EQ(table->neededOreColour(), -1);
    EXPECT_TRUE(table->focusOrder().empty());
    // The distance from the first to the last cell of the window, one less than the nine cells it
    // shows: from row 3 it reaches row 11.
    EXPECT_DOUBLE_EQ(table->getFocusingSize(), 8);
    table->setAuraMode(true);
    table->allowBlueFire();
    table->setNeededOreColour(3);
    table->setFocusOrder({{4, 0}, {9, 2}});
    EXPECT_TRUE(table->auraMode());
    EXPECT_TRUE(table->canHaveBlueFire());
    EXPECT_EQ(table->neededOreColour(), 3);
    ASSERT_EQ(table->focusOrder().size(), 2u);
    EXPECT_EQ(table->focusOrder()[1].r, 9);
    EXPECT_EQ(table->focusOrder()[1].c, 2);
}

TEST(BoardPictureDriver, TheTopLineIsTheHighestRowAndUnknownMarksThrow) {
    BoardPicture board({"W#", ".."});
    EXPECT_TRUE(board.at(1, 0)->isWarpNode());
    EXPECT_EQ(board.at(1, 1), nullptr);
    EXPECT_FALSE(board.at(0, 1)->isWarpNode());
    // Cells are listed from the bottom row up, so index 0 is the first mark of the last line.
    EXPECT_EQ(board.table()->getTileAtIndex(0), board.at(0, 0));
    EXPECT_THROW(BoardPicture({".x"}), std::invalid_argument);
}

}  // namespace
}  // namespace bm
