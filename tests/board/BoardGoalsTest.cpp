#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/MagitekTotem.h"
#include "board/Table.h"
#include "board/TileCrystal.h"
#include "board/TileTreasureBox.h"
#include "shell/GameConfig.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

using Cells = std::vector<rt::Point>;  // x the column, y the row

class BoardGoals : public LayeredBoard {
  protected:
    static rt::Point corner(int row, int column) {
        return {column * Tile::tileWidth + Tile::borderWidth,
                -((row + 1) * Tile::tileHeight + Tile::borderWidth)};
    }
    // Every box the board reports, with what the board looked like at that moment.
    struct Report {
        std::shared_ptr<TileTreasureBox> box;
        bool stillListed;
        bool onDisplay;
    };
    void recordBoxes(const std::shared_ptr<Table>& table) {
        std::weak_ptr<Table> weak = table;
        table->setGotTileTreasureBoxCallback([this, weak](const std::shared_ptr<TileTreasureBox>& box) {
            auto board = weak.lock();
            const auto& boxes = board->tboxes();
            reports.push_back(
                {box, std::find(boxes.begin(), boxes.end(), box) != boxes.end(), box->hasParent()});
        });
    }
    std::vector<Report> reports;
};

struct BoxShape {
    const char* name;
    int size, row, column, turned;
    Cells firstCells;  // the first cells in their stored order
    int count;
    int lowRow, highRow, lowColumn, highColumn;
};

class BoardGoalsBoxShape : public BoardGoals, public ::testing::WithParamInterface<BoxShape> {};

INSTANTIATE_TEST_SUITE_P(
    BoardGoals, BoardGoalsBoxShape,
    ::testing::Values(
        // Size 3 runs down column by column from the anchor: columns 2 to 4 of rows 8 down to 3.
        BoxShape{
            "Three", 3, 8, 2, 0, {{2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {3, 8}}, 18, 3, 8, 2, 4},
        // Turned, it runs left row by row: rows 8 down to 6 of columns 8 down to 3.
        BoxShape{"ThreeTurned",
                 3,
                 8,
                 8,
                 1,
                 {{8, 8}, {7, 8}, {6, 8}, {5, 8}, {4, 8}, {3, 8}, {8, 7}},
                 18,
                 6,
                 8,
                 3,
                 8},
        BoxShape{"Two", 2, 4, 1, 0, {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 4}}, 8, 1, 4, 1, 2},
        BoxShape{"TwoTurned", 2, 4, 6, 1, {{6, 4}, {5, 4}, {4, 4}, {3, 4}, {6, 3}}, 8, 3, 4, 3, 6},
        BoxShape{"One", 1, 5, 5, 0, {{5, 5}, {5, 4}}, 2, 4, 5, 5, 5},
        BoxShape{"OneTurned", 1, 5, 5, 1, {{5, 5}, {4, 5}}, 2, 5, 5, 4, 5},
        // Any other size, and any other turn flag, is size 1 not turned.
        BoxShape{"SizeZero", 0, 5, 5, 0, {{5, 5}, {5, 4}}, 2, 4, 5, 5, 5},
        BoxShape{"SizeFourFlagTwo", 4, 5, 5, 2, {{5, 5}, {5, 4}}, 2, 4, 5, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BoardGoalsBoxShape, CoversItsCellsAndHangsFromTheAnchorsCorner) {
    const BoxShape& shape = GetParam();
    BoardPicture board(std::vector<std::string>(10, std::string(10, '.')));
    const auto& table = board.table();
    table->addTBox(shape.size, shape.row, shape.column, shape.turned);
    ASSERT_EQ(table->getNumberOfRemainingTBoxes(), 1);
    const auto& box = table->tboxes().front();
    EXPECT_EQ(box->getBoxSize(), shape.size);
    const Cells& cells = box->getOccupiedIndices();
    ASSERT_EQ(static_cast<int>(cells.size()), shape.count);
    EXPECT_EQ(Cells(cells.begin(), cells.begin() + static_cast<long>(shape.firstCells.size())),
              shape.firstCells);
    for (const rt::Point& cell : cells) {
        EXPECT_GE(cell.y, shape.lowRow);
        EXPECT_LE(cell.y, shape.highRow);
        EXPECT_GE(cell.x, shape.lowColumn);
        EXPECT_LE(cell.x, shape.highColumn);
    }
    // Not turned: the anchor cell's top-left corner; turned a quarter clockwise from its top-right corner.
    const bool turned = shape.turned == 1;
    const rt::Point origin = corner(shape.row, shape.column);
    EXPECT_DOUBLE_EQ(box->x(), origin.x + (turned ? Tile::tileWidth : 0));
    EXPECT_DOUBLE_EQ(box->y(), origin.y);
    EXPECT_DOUBLE_EQ(box->rotation(), turned ? std::numbers::pi / 2 : 0);
    EXPECT_DOUBLE_EQ(box->alpha(), GameConfig::tboxAlpha);
    EXPECT_EQ(box->parent(), table->treasureBoxLayer().get());
}

// Row 0 at the bottom. Box A (size 1 at (1, 0)) covers (1, 0) and (0, 0); box B (turned, at (1, 1)) covers
// (1, 1) and (1, 0): the crystal on (1, 0) holds both.
TEST_F(BoardGoals, OneCrystalFreesTwoBoxesLastPlacedFirst) {
    BoardPicture board({"...", "...", "..."}, {"1 2 3", "4Y 5 6", "7 8 1"});
    const auto& table = board.table();
    recordBoxes(table);
    table->addTBox(1, 1, 0, 0);
    table->addTBox(1, 1, 1, 1);
    const auto first = table->tboxes()[0];
    const auto second = table->tboxes()[1];
    table->checkTBoxes();
    EXPECT_TRUE(reports.empty()) << "a crystal is left";

    board.at(1, 0)->matchDirectly(BombType::None);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].box, second);
    EXPECT_EQ(reports[1].box, first);
    for (const Report& report : reports) {
        EXPECT_FALSE(report.stillListed);
        EXPECT_FALSE(report.onDisplay);
    }
    EXPECT_EQ(table->getNumberOfRemainingTBoxes(), 0);
    table->checkTBoxes();
    EXPECT_EQ(reports.size(), 2u) << "a box is reported once";
}

TEST_F(BoardGoals, ABoxWaitsForItsLastCrystalAndAHoleCountsAsFree) {
    // (2, 1) is a hole under the box at (2, 1) turned? No: size 1 at (2, 1) covers (2, 1), the hole, and (1,
    // 1).
    BoardPicture board({".#.", "...", "..."}, {"1 # 3", "4 5Y 6", "7 8YY 1"});
    const auto& table = board.table();
    recordBoxes(table);
    table->addTBox(1, 2, 1, 0);
    table->addTBox(1, 1, 1, 0);  // (1, 1) and (0, 1): a single and a double crystal
    EXPECT_EQ(table->getNumberOfRemainingTBoxes(), 2);

    board.at(0, 1)->matchDirectly(BombType::None);  // the double crystal breaks to a single one
    EXPECT_TRUE(reports.empty());
    board.at(1, 1)->matchDirectly(BombType::None);
    ASSERT_EQ(reports.size(), 1u) << "the box over the hole is free once (1, 1) is";
    EXPECT_EQ(reports[0].box->getOccupiedIndices().front(), (rt::Point{1, 2}));
    board.at(0, 1)->matchDirectly(BombType::None);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(table->getNumberOfRemainingTBoxes(), 0);
}

TEST_F(BoardGoals, CrystalsRedrawForTheBoxesUnderThem) {
    // Box over column 0, rows 1 and 0; column 1 is off the box.
    BoardPicture board({"..", ".."}, {"1Y 2YY", "3YY 4Y"});
    const auto& table = board.table();
    table->addTBox(1, 1, 0, 0);
    auto typeAt = [&](int row, int column) {
        return board.at(row, column)->crystalBlockers().back()->getCrystalType();
    };
    EXPECT_EQ(typeAt(1, 0), 1) << "nothing redraws before updateCrystalTiles";
    table->updateCrystalTiles();
    EXPECT_EQ(typeAt(1, 0), 2);
    EXPECT_EQ(typeAt(0, 1), 1);
    EXPECT_EQ(typeAt(0, 0), 3) << "a double crystal stays";
    EXPECT_EQ(typeAt(1, 1), 3);
    EXPECT_EQ(board.at(0, 0)->crystalBlockers().back()->crystalImage()->texture(),
              art("tiles", "tile-crystal-3"));

    // A double crystal breaks to the single crystal of its place.
    board.at(0, 0)->matchDirectly(BombType::None);
    board.at(1, 1)->matchDirectly(BombType::None);
    EXPECT_EQ(typeAt(0, 0), 2);
    EXPECT_EQ(typeAt(1, 1), 1);
    EXPECT_EQ(table->getNumberOfRemainingTBoxes(), 1);
}

struct MagitekCase {
    const char* name;
    std::vector<std::string> before;  // 12 rows, top first; the window holds rows 0 to 8
    bool cleared;
    std::vector<std::string> after;
};

class BoardGoalsMagitek : public BoardGoals, public ::testing::WithParamInterface<MagitekCase> {};

const std::vector<std::string> kTwelveRows(12, "..");

INSTANTIATE_TEST_SUITE_P(
    BoardGoals, BoardGoalsMagitek,
    ::testing::Values(
        // The totem above the window: every bare cover in the window goes, whatever its level; covers
        // outside stay.
        MagitekCase{
            "NoTotemInTheWindow",
            {"1G 2", "MG 3", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4GG 5", "6 7G", "1G 2"},
            true,
            {"1G 2", "MG 3", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4 5", "6 7", "1 2"}},
        MagitekCase{
            "ATotemInTheWindow",
            {"1 2", "3 4", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4GG 5", "MG 7G", "1G 2"},
            false,
            {"1 2", "3 4", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4GG 5", "MG 7G", "1G 2"}},
        MagitekCase{"NoCoverInTheWindow",
                    {"1G 2", "MG 3", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4 5", "6 7", "1 2"},
                    false,
                    {"1G 2", "MG 3", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4 5", "6 7", "1 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BoardGoalsMagitek, ClearEmptyMagitekToMoveOn) {
    const MagitekCase& c = GetParam();
    BoardPicture board(kTwelveRows, c.before);
    const auto& table = board.table();
    const int totems = table->getNumberOfMagitekTotems();
    int freed = 0;
    table->setGotMagitekTotemCallback([&](const std::shared_ptr<MagitekTotem>&) { ++freed; });
    EXPECT_EQ(table->clearEmptyMagitekToMoveOn(), c.cleared);
    EXPECT_EQ(board.pieces(), c.after);
    EXPECT_EQ(freed, 0) << "clearing frees no totem";
    EXPECT_EQ(table->getNumberOfMagitekTotems(), totems);
}

TEST_F(BoardGoals, MagitekTotemsCountInTheWindowByTheirCell) {
    BoardPicture board(
        kTwelveRows, {"MG 2", "MG 3", "4 5", "6 7", "1 2", "3 4", "5 6", "7 1", "2 3", "4 5", "6 MG", "1 2"});
    const auto& table = board.table();
    EXPECT_EQ(table->getNumberOfMagitekTotems(), 3);
    EXPECT_EQ(table->getNumberOfMagitekTotemsInFocus(), 1);
    table->setFocusingRow(3);
    EXPECT_EQ(table->getNumberOfMagitekTotemsInFocus(), 2);
    // Freed by breaking its cover: off the list and out of the count.
    board.at(11, 0)->damagedByBombWithAura(false);
    EXPECT_EQ(table->getNumberOfMagitekTotems(), 2);
    EXPECT_EQ(table->getNumberOfMagitekTotemsInFocus(), 1);
}

TEST_F(BoardGoals, AuraCountsOnlyInTheWindow) {
    BoardPicture board(kTwelveRows);
    const auto& table = board.table();
    EXPECT_EQ(table->getNumberOfAuraInFocus(), 0);
    for (auto [row, column] : {std::pair{0, 0}, {8, 1}, {9, 0}, {11, 1}})
        board.at(row, column)->litAuraNeedAnimation(false);
    EXPECT_EQ(table->getNumberOfAuraInFocus(), 2);
    table->setFocusingRow(3);
    EXPECT_EQ(table->getNumberOfAuraInFocus(), 3);
}

}  // namespace
}  // namespace bm::test
