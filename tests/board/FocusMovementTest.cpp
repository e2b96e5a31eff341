#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/LevelCellReader.h"
#include "board/MagitekTotem.h"
#include "board/Table.h"
#include "board/TileCrystal.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "board/Ward.h"
#include "runtime/display/Quad.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/Pixels.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using json = nlohmann::json;
using Place = std::pair<int, int>;  // row, column

class FocusMovement : public LayeredBoard {
  protected:
    static std::vector<std::string> grid(int rows, int columns) {
        return std::vector<std::string>(static_cast<std::size_t>(rows),
                                        std::string(static_cast<std::size_t>(columns), '.'));
    }
    static std::shared_ptr<Totem> putTotem(Table& table, int row, int column) {
        auto totem = std::make_shared<Totem>();
        table.getTileAtRowColumn(row, column)->initTileObject(totem);
        table.addTotem(totem);
        return totem;
    }
    // Takes a totem off the board without collecting it, as a fire burning it does.
    static void takeOut(Tile& tile, TileObject& piece) {
        tile.setTileObjectInstantly(nullptr);
        piece.setOwnerTile(nullptr);
        piece.removeFromParent(false);
    }
    // The window's bottom row and left column in half cells, so the centred windows compare exactly.
    static Place window(const Table& table) {
        return {static_cast<int>(table.getFocusingRow() * 2),
                static_cast<int>(table.getFocusingColumn() * 2)};
    }

    void TearDown() override {
        if (table) table->removeFromParent(false);
        for (auto& [child, visible] : hidden)
            child->setVisible(visible);
        LayeredBoard::TearDown();
    }

    // The board on the stage as the level shows it: the window in a 9 x 9 frame in the middle, masked.
    void showWindow() {
        auto& root = *startup->director()->stageRoot();
        if (hidden.empty()) {
            for (int i = 0; i < root.numChildren(); ++i) {
                auto child = root.getChildAt(i);
                hidden.emplace_back(child, child->visible());
                child->setVisible(false);
            }
        }
        if (!table->hasParent()) root.addChild(table);
        const double side = 9 * Tile::tileWidth + 2 * Tile::borderWidth;
        const double rowLift = table->getFocusingRow() * Tile::tileHeight;
        const double columnShift = table->getFocusingColumn() * Tile::tileWidth;
        table->setX((GlobalState::screenWidth - side) / 2 - columnShift);
        table->setY((GlobalState::screenHeight + side) / 2 + rowLift);
        // The window's cells only: the frame around them is the level's to draw.
        auto mask = std::make_shared<rt::Quad>(9 * Tile::tileWidth, 9 * Tile::tileHeight, 0xffffff);
        mask->setX(columnShift + Tile::borderWidth);
        mask->setY(-rowLift - side + Tile::borderWidth);
        table->setMask(mask);
        frames(1);
    }

    // After a settle: the level's focus update, then the pan's show-all and hide-outside.
    void settleAndRefocus(const std::string& shot) {
        table->updateFocus();
        table->showEveryTile();
        table->updateTilesVisibility();
        showWindow();
        const ShotFolder shots;
        EXPECT_TRUE(startup->app.saveScreenshot(shots.file(shot)));
        auto pixels = startup->app.capture();
        ASSERT_TRUE(pixels);
        const std::uint32_t outside = pixels->rgbAt(2, 2);
        for (const auto& tile : table->tiles()) {
            const bool inWindow = table->isTileInFocus(*tile);
            EXPECT_EQ(tile->hasParent(), inWindow);
            if (auto piece = tile->getTileObject()) {
                EXPECT_EQ(piece->hasParent(), inWindow);
            }
            const rt::Point at = table->localToGlobal({tile->x(), tile->y()});
            if (!inWindow && at.y > 0 && at.y < pixels->height) {
                EXPECT_EQ(pixels->rgbAt(static_cast<int>(at.x), static_cast<int>(at.y)), outside)
                    << "cell (" << tile->getRow() << ", " << tile->getColumn()
                    << ") outside the window shows";
            }
        }
    }

    std::shared_ptr<Table> table =
        std::make_shared<Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, bool>> hidden;
};

struct FocusCase {
    const char* name;
    int rows, columns;
    std::vector<Place> totems;
    std::vector<Table::FocusPoint> order;
    int collected;  // the first totems collected before the call
    int burnt;      // then this totem (by index) taken off its cell, -1 for none
    double row, column;
};

class FocusMovementWindow : public FocusMovement, public ::testing::WithParamInterface<FocusCase> {};

INSTANTIATE_TEST_SUITE_P(
    FocusMovement, FocusMovementWindow,
    ::testing::Values(
        // The totem stands in the window's fourth row from the bottom and its middle column, within the
        // board.
        FocusCase{"TotemLowOnTheBoard", 12, 12, {{2, 5}}, {}, 0, -1, 0, 1},
        FocusCase{"TotemAtTheTop", 12, 12, {{11, 5}}, {}, 0, -1, 3, 1},
        FocusCase{"TotemAtTheRightEdge", 12, 12, {{4, 11}}, {}, 0, -1, 1, 3},
        FocusCase{"TotemInTheMiddle", 14, 14, {{7, 6}}, {}, 0, -1, 4, 2},
        // Nine or fewer on a side: the window is centred whatever the totem's place.
        FocusCase{"EightColumns", 12, 8, {{6, 7}}, {}, 0, -1, 3, -0.5},
        FocusCase{"NineByNine", 9, 9, {{8, 8}}, {}, 0, -1, 0, 0},
        FocusCase{"SevenBySeven", 7, 7, {{6, 0}}, {}, 0, -1, -1, -1},
        // Three totems, two entries: one entry per collected totem, then the totem left.
        FocusCase{"FirstEntry", 12, 12, {{2, 2}, {6, 6}, {10, 10}}, {{1, 1}, {3, 2}}, 0, -1, 1, 1},
        FocusCase{"SecondEntry", 12, 12, {{2, 2}, {6, 6}, {10, 10}}, {{1, 1}, {3, 2}}, 1, -1, 3, 2},
        FocusCase{"PastTheEntries", 12, 12, {{2, 2}, {6, 6}, {10, 10}}, {{1, 1}, {3, 2}}, 2, -1, 3, 3},
        FocusCase{"ATotemWithoutACellIsPassedOver", 12, 12, {{2, 2}, {10, 10}}, {}, 0, 0, 3, 3},
        FocusCase{"NoTotemWithACellLeavesTheWindow", 12, 12, {{2, 2}}, {}, 0, 0, 2, 2},
        FocusCase{"NoGoalsLeaveTheWindow", 12, 12, {}, {{1, 1}}, 0, -1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(FocusMovementWindow, UpdateFocus) {
    const FocusCase& c = GetParam();
    BoardPicture board(grid(c.rows, c.columns));
    Table& table = *board.table();
    std::vector<std::shared_ptr<Totem>> totems;
    for (auto [row, column] : c.totems)
        totems.push_back(putTotem(table, row, column));
    table.setFocusOrder(c.order);
    for (int i = 0; i < c.collected; ++i) {
        auto& totem = totems[static_cast<std::size_t>(i)];
        takeOut(*totem->getOwnerTile(), *totem);
        table.popTotem(totem);
    }
    if (c.burnt >= 0) {
        auto& totem = totems[static_cast<std::size_t>(c.burnt)];
        takeOut(*totem->getOwnerTile(), *totem);
    }
    table.setFocusingRow(2);
    table.setFocusingColumn(2);
    table.updateFocus();
    EXPECT_DOUBLE_EQ(table.getFocusingRow(), c.row);
    EXPECT_DOUBLE_EQ(table.getFocusingColumn(), c.column);
    EXPECT_EQ(table.currentFocusOrderIndex(), c.collected) << "only a collected totem moves the index";
}

TEST_F(FocusMovement, MagitekLevelsStepOnWhenTheWindowHoldsNoMagitekTotem) {
    // Totems at (1, 1) under one layer and at (10, 0) under two; entries (0, 0) then (3, 3).
    std::vector<std::string> pieces(12, "1 2 3 4 5 6 7 1 2 3 4 5");
    pieces[10] = "1 MG 3 4 5 6 7 1 2 3 4 5";  // row 1
    pieces[1] = "MGG 2 3 4 5 6 7 1 2 3 4 5";  // row 10
    BoardPicture board(grid(12, 12), pieces);
    Table& table = *board.table();
    ASSERT_EQ(table.getNumberOfMagitekTotems(), 2);
    table.setFocusOrder({{0, 0}, {3, 3}});

    table.updateFocus();
    EXPECT_EQ(table.currentFocusOrderIndex(), 0) << "(1, 1) is still in the window";
    EXPECT_EQ(window(table), (Place{0, 0}));

    board.at(1, 1)->damagedByBombWithAura(false);
    ASSERT_EQ(table.getNumberOfMagitekTotemsInFocus(), 0);
    table.updateFocus();
    EXPECT_EQ(table.currentFocusOrderIndex(), 1);
    EXPECT_EQ(window(table), (Place{6, 6}));

    // The last entry: (10, 0) lies outside it, but there is no entry to step on to.
    ASSERT_EQ(table.getNumberOfMagitekTotemsInFocus(), 0);
    table.updateFocus();
    EXPECT_EQ(table.currentFocusOrderIndex(), 1);
    EXPECT_EQ(window(table), (Place{6, 6}));
}

TEST_F(FocusMovement, VisibilityRoundTrip) {
    // 12 rows: the window (0, 0) holds rows 0 to 8, columns 0 to 8.
    std::vector<std::string> pieces(12, "1 2 3 4 5 6 7 1 2 3 4 5");
    pieces[11] = "1K 2SY 3 4 5 6 7 1 2 3 4 5";   // row 0: inside
    pieces[0] = "1K 2SY 3 4 5 6 7 1 2 3 4 5YY";  // row 11: outside
    BoardPicture board(grid(12, 12), pieces);
    Table& table = *board.table();
    auto outside = board.at(11, 1);
    outside->beFinishLine();
    outside->addWard(1, 0);
    outside->beFullFlooded();
    table.addTBox(1, 11, 0, 0);
    table.setFocusingRow(0);
    table.setFocusingColumn(0);

    auto expectShown = [&](const Tile& tile, bool shown) {
        SCOPED_TRACE("cell (" + std::to_string(tile.getRow()) + ", " + std::to_string(tile.getColumn()) +
                     ")");
        EXPECT_EQ(tile.parent(), shown ? table.tileLayer().get() : nullptr);
        if (auto piece = tile.getTileObject()) {
            EXPECT_EQ(piece->hasParent(), shown);
            if (shown) {
                EXPECT_TRUE(piece->visible());
            }
        }
        for (const auto& blocker : tile.blockers())
            EXPECT_EQ(blocker->hasParent(), shown);
        for (const auto& crystal : tile.crystalBlockers())
            EXPECT_EQ(crystal->hasParent(), shown);
        if (tile.finishLine()) {
            EXPECT_EQ(tile.finishLine()->hasParent(), shown);
        }
    };
    auto expectWindow = [&] {
        for (const auto& tile : table.tiles())
            expectShown(*tile, table.isTileInFocus(*tile));
        // What the window never hides.
        EXPECT_TRUE(outside->ward()->hasParent());
        EXPECT_TRUE(outside->waterTile()->hasParent());
        EXPECT_TRUE(table.tboxes().front()->hasParent());
        EXPECT_TRUE(outside->tileBgQuad()->hasParent());
    };

    table.updateTilesVisibility();
    expectWindow();
    board.at(11, 5)->getTileObject()->setVisible(false);
    table.showEveryTile();
    for (const auto& tile : table.tiles())
        expectShown(*tile, true);
    // Hidden twice: what is already off stays off.
    table.updateTilesVisibility();
    table.updateTilesVisibility();
    expectWindow();
    EXPECT_EQ(table.tileLayer()->numChildren(), 81);
}

// ---- A totem level played from its cell entries ----

// Rows from the top (row 11) down to row 0; a digit is a jewel of that colour, 'T' a totem. Finish lines
// at (0, 1) and (4, 2). The top row generates, first the colours 6 and 7 that the board has nowhere else.
const std::vector<std::string> kTotemRows{
    "354", "142", "521", "415", "23T", "153", "T24", "543", "4T3", "125", "312", "213",
};
const std::vector<Place> kFinishLines{{0, 1}, {4, 2}};

json totemLevelCells() {
    const int rows = static_cast<int>(kTotemRows.size());
    const int columns = static_cast<int>(kTotemRows.front().size());
    json cells = json::array();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            json cell{{"r", row}, {"c", column}, {"io", {0}}, {"iow", {0}}, {"oo", {4}}, {"oow", {4}}};
            const char mark =
                kTotemRows[static_cast<std::size_t>(rows - 1 - row)][static_cast<std::size_t>(column)];
            if (mark != 'T') cell["tob"] = "ore", cell["oc"] = mark - '0';
            if (row == rows - 1) {
                cell["gt"] = 1;
                json queue = json::array();
                for (int i = 0; i < 6; ++i)
                    queue.push_back({{"tob", "ore"}, {"oc", 6 + i % 2}});
                cell["gl"] = queue;
            }
            if (std::find(kFinishLines.begin(), kFinishLines.end(), Place{row, column}) != kFinishLines.end())
                cell["fl"] = 1;
            json links = json::array();
            for (int code = 0; code < kDirectionCount; ++code) {
                const GridStep step = gridStepOf(static_cast<Direction>(code));
                const int r = row + step.rows;
                const int c = column + step.columns;
                if (r >= 0 && r < rows && c >= 0 && c < columns)
                    links.push_back({{"r", r}, {"c", c}, {"d", code}});
            }
            cell["ajc"] = links;
            cells.push_back(cell);
        }
    }
    return cells;
}

TEST_F(FocusMovement, ATotemBoardFromItsCellEntriesMovesTheWindowPerTotem) {
    LevelCellReader reader(table);
    reader.readCells(totemLevelCells());
    ASSERT_FALSE(reader.hasRefusedCells());
    ASSERT_EQ(LevelCellReader::findDropCycle(*table), std::nullopt);
    // As the level reader does after the links: the totems, then the first window.
    for (auto [row, column] : std::vector<Place>{{3, 1}, {7, 2}, {5, 0}})
        putTotem(*table, row, column);
    table->setFocusOrder({{0, -3}, {3, -3}});
    ASSERT_EQ(window(*table), (Place{0, -6}));
    CascadeDriver driver(table);
    auto at = [&](int row, int column) { return table->getTileAtRowColumn(row, column); };
    auto totemsCollected = [&] {
        return std::count(driver.events().begin(), driver.events().end(), std::string("totem"));
    };

    // Column 1's three jewels under the first totem match; it drops onto the finish line.
    ASSERT_TRUE(driver.swap(at(2, 0), at(2, 1)));
    ASSERT_GT(driver.runToRest(), 0);
    EXPECT_EQ(totemsCollected(), 1);
    settleAndRefocus("totem-window-1.png");
    EXPECT_EQ(window(*table), (Place{6, -6})) << "the second entry of the focus order";

    // In the new window: column 2's match drops the second totem through (4, 2).
    ASSERT_TRUE(driver.swap(at(5, 2), at(6, 2)));
    ASSERT_GT(driver.runToRest(), 0);
    EXPECT_EQ(totemsCollected(), 2);
    settleAndRefocus("totem-window-2.png");
    EXPECT_EQ(table->getNumberOfTotems(), 1);
    // Past the entries: after the totem at (5, 0), in the window's fourth row.
    EXPECT_EQ(window(*table), (Place{4, -6}));
}

TEST_F(FocusMovement, ATreasureBoardFromItsCellEntriesFreesABox) {
    LevelCellReader reader(table);
    reader.readCells(json::parse(R"([
        {"r": 0, "c": 0, "tob": "ore", "oc": 1, "cl": 1}, {"r": 0, "c": 1, "tob": "ore", "oc": 1, "cl": 1},
        {"r": 0, "c": 2, "tob": "ore", "oc": 2, "cl": 2},
        {"r": 1, "c": 0, "tob": "ore", "oc": 3, "cl": 1}, {"r": 1, "c": 1, "tob": "ore", "oc": 4},
        {"r": 1, "c": 2, "tob": "ore", "oc": 1, "ajc": [{"r": 0, "c": 2, "d": 4}]},
        {"r": 2, "c": 0, "tob": "ore", "oc": 5, "cl": 1}, {"r": 2, "c": 1, "tob": "ore", "oc": 3},
        {"r": 2, "c": 2, "tob": "ore", "oc": 4}
    ])"));
    ASSERT_FALSE(reader.hasRefusedCells());
    // A box turned over (0, 2) and (0, 1); another over column 0, rows 2 and 1.
    table->addTBox(1, 0, 2, 1);
    table->addTBox(1, 2, 0, 0);
    table->updateCrystalTiles();
    CascadeDriver driver(table);
    auto at = [&](int row, int column) { return table->getTileAtRowColumn(row, column); };
    // The bottom row matches: its crystals break, the double one over the box only to a single one first.
    ASSERT_TRUE(driver.swap(at(0, 2), at(1, 2)));
    driver.runToRest();
    EXPECT_EQ(std::count(driver.events().begin(), driver.events().end(), std::string("box")), 0);
    EXPECT_EQ(at(0, 2)->crystalBlockers().size(), 1u);
    at(0, 2)->damagedByBombWithAura(false);
    EXPECT_EQ(std::count(driver.events().begin(), driver.events().end(), std::string("box")), 1);
    EXPECT_EQ(table->getNumberOfRemainingTBoxes(), 1);
    EXPECT_EQ(table->tboxes().front()->getOccupiedIndices().front(), (rt::Point{0, 2}));
}

}  // namespace
}  // namespace bm::test
