/*
 * Checks the background quad that a cell puts in the table's bottom layer: its size, its place
 * measured from the cell centre, and that updateTileCore reuses it instead of adding another.
 */
#include <gtest/gtest.h>

#include "board/Table.h"
#include "board/Tile.h"
#include "shell/GameConfig.h"
#include "support/game/BoardPicture.h"

namespace bm {
namespace {

using test::BoardPicture;

TEST(TileBackground, EveryCellHasOneFrameQuadOverlappingItsNeighbours) {
    BoardPicture board({"..", ".."});
    auto cell = board.at(1, 0);
    const auto& quad = cell->tileBgQuad();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->parent(), board.table()->tileBgLayerBottom().get());
    EXPECT_EQ(quad->color(), GameConfig::tableBgColour);
    // Centres lie one cell apart while a quad is a cell plus a border on each side, so neighbours
    // overlap by two borders.
    const double side = Tile::tileWidth + 2 * Tile::borderWidth;
    EXPECT_DOUBLE_EQ(quad->width(), side);
    EXPECT_DOUBLE_EQ(quad->height(), side);
    // Centred on the cell: x from the column, y growing downwards as rows go up.
    EXPECT_DOUBLE_EQ(quad->x() + side / 2, Tile::tileWidth / 2 + Tile::borderWidth);
    EXPECT_DOUBLE_EQ(quad->y() + side / 2, -(Tile::tileHeight + Tile::tileHeight / 2 + Tile::borderWidth));
    // The board's frame starts at its origin.
    EXPECT_DOUBLE_EQ(board.at(0, 0)->tileBgQuad()->x(), 0);
    EXPECT_DOUBLE_EQ(board.at(0, 0)->tileBgQuad()->y() + side, 0);
}

TEST(TileBackground, RunningTheBackgroundAgainKeepsTheOneQuad) {
    BoardPicture board({"."});
    auto cell = board.at(0, 0);
    // Copies the shared pointer, which keeps the first quad alive, so a replacement could not
    // reuse its address and pass.
    auto quad = cell->tileBgQuad();
    cell->updateTileCore();
    EXPECT_EQ(cell->tileBgQuad(), quad);
    EXPECT_EQ(board.table()->tileBgLayerBottom()->numChildren(), 1);
}

}  // namespace
}  // namespace bm
