#include <gtest/gtest.h>

#include "board/Tile.h"
#include "support/game/BoardPicture.h"

namespace bm {
namespace {

using test::BoardPicture;

TEST(TileWarpNode, IsHiddenNeverSelectableAndDrawsNoBackground) {
    BoardPicture board({".W."});
    auto warp = board.at(0, 1);
    ASSERT_NE(warp, nullptr);
    EXPECT_TRUE(warp->isWarpNode());
    EXPECT_FALSE(warp->visible());
    EXPECT_FALSE(warp->canBeSelected());
    EXPECT_EQ(warp->tileBgQuad(), nullptr);
    EXPECT_EQ(warp->tileBg(), nullptr);
    // Only the two real cells left a frame quad and a mask rectangle behind.
    EXPECT_EQ(board.table()->tileBgLayerBottom()->numChildren(), 2);
    EXPECT_EQ(board.table()->tileObjectMaskLayer()->numChildren(), 2);
    EXPECT_TRUE(board.at(0, 0)->canBeSelected());
}

TEST(TileWarpNode, DrawsNoBackgroundAgainWhenAskedLater) {
    BoardPicture board({"W"});
    auto warp = board.at(0, 0);
    warp->updateTileCore();
    EXPECT_EQ(warp->tileBgQuad(), nullptr);
    EXPECT_EQ(board.table()->tileBgLayerBottom()->numChildren(), 0);
}

TEST(TileWarpNode, IsNoNeighbourOfAnyCell) {
    BoardPicture board({".", "W", "."});
    auto warp = board.at(1, 0);
    EXPECT_FALSE(board.at(0, 0)->isPhysicalAdjacentTile(*warp));
    EXPECT_FALSE(board.at(2, 0)->isPhysicalAdjacentTile(*warp));
    EXPECT_TRUE(board.at(0, 0)->getPhysicalAdjacentTiles().empty());
    // Its own links still lead on, as falling through it needs.
    EXPECT_EQ(warp->getAdjacentTileAtDirection(Direction::Up), board.at(2, 0));
}

}  // namespace
}  // namespace bm
