/*
 * Checks the two-way link between a cell and the piece in its slot, and what is left of it once
 * the piece, the cell or the board is gone. The fixture supplies a 2 x 2 board, one of its cells
 * and a fresh piece, which the tests link through setters that differ in whether they also place
 * the piece. The lifetime tests build their own boards, as they decide when the board ends.
 */
#include <gtest/gtest.h>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "support/game/BoardPicture.h"

namespace bm {
namespace {

using test::BoardPicture;

class TileObjectSlot : public ::testing::Test {
  protected:
    // Must stay the first member: the cell below is taken from it during initialisation.
    BoardPicture board{{"..", ".."}};
    std::shared_ptr<Tile> cell = board.at(1, 1);
    std::shared_ptr<TileObject> piece = std::make_shared<TileObject>();
};

TEST_F(TileObjectSlot, SetTileObjectOwnsThePieceButNeitherMovesNorShowsIt) {
    cell->setTileObject(piece);
    EXPECT_EQ(cell->getTileObject(), piece);
    EXPECT_EQ(piece->getOwnerTile(), cell);
    EXPECT_EQ(piece->x(), 0);
    EXPECT_FALSE(piece->hasParent());
    cell->setTileObject(nullptr);
    EXPECT_EQ(cell->getTileObject(), nullptr);
}

TEST_F(TileObjectSlot, SetTileObjectInstantlyPutsThePieceOnTheCellCentre) {
    cell->setTileObjectInstantly(piece);
    EXPECT_EQ(piece->getOwnerTile(), cell);
    EXPECT_DOUBLE_EQ(piece->x(), cell->x());
    EXPECT_DOUBLE_EQ(piece->y(), cell->y());
    // A piece without a parent goes to the ore layer; an existing parent wins, as the next test
    // shows.
    EXPECT_EQ(piece->parent(), board.table()->oreLayer().get());
}

TEST_F(TileObjectSlot, APieceThatHasAParentStaysInIt) {
    board.table()->shuffleLayer()->addChild(piece);
    cell->initTileObject(piece);
    EXPECT_EQ(piece->parent(), board.table()->shuffleLayer().get());
    EXPECT_DOUBLE_EQ(piece->x(), cell->x());
}

TEST_F(TileObjectSlot, ReadyMeansAPieceThatIsNotTravelling) {
    EXPECT_FALSE(cell->isTileObjectReady());
    cell->setTileObject(piece);
    EXPECT_TRUE(cell->isTileObjectReady());
}

TEST_F(TileObjectSlot, AnOpenGeneratorRemembersThePieceItWasGiven) {
    cell->setGenType(1);
    cell->setGenDirection(0);
    // The generator's direction is 0 and the list holds just 6, so it is closed and does not
    // record the piece.
    cell->setInorder({6});
    cell->initTileObject(piece);
    EXPECT_EQ(cell->latestGeneratedTileObject(), nullptr);  // its side is not listed
    cell->setInorder({6, 0});
    EXPECT_TRUE(cell->canGenerateTileObject());
    cell->setTileObjectInstantly(piece);
    EXPECT_EQ(cell->latestGeneratedTileObject(), piece);
    // Flooded, the generator follows the flooded in-order.
    cell->setWatering(1);
    EXPECT_FALSE(cell->canGenerateTileObject());
}

TEST_F(TileObjectSlot, ADisposedPieceStaysReadableInItsCell) {
    piece->setMatchIndex(4);
    cell->setTileObjectInstantly(piece);
    piece->dispose();
    piece->dispose();
    EXPECT_TRUE(piece->isDisposed());
    EXPECT_FALSE(piece->hasParent());
    EXPECT_EQ(cell->getTileObject()->matchIndex(), 4);
    // Disposal takes the piece off its layer but leaves the slot and the owner link intact.
    EXPECT_EQ(piece->getOwnerTile(), cell);
}

TEST(TileObjectLifetime, PiecesAndCellsOutliveTheirBoardWithoutDanglingReferences) {
    auto piece = std::make_shared<TileObject>();
    std::shared_ptr<Tile> cell;
    {
        BoardPicture board({"."});
        cell = board.at(0, 0);
        cell->setTileObjectInstantly(piece);
    }
    // The board is gone: the cell's references to it answer null, its own slot still holds.
    EXPECT_EQ(cell->getTable(), nullptr);
    EXPECT_EQ(cell->getOreLayer(), nullptr);
    EXPECT_EQ(cell->getTileObject(), piece);
    // This drops the last reference that keeps the cell alive. The piece's owner link then answers
    // null, so cell and piece do not keep each other alive in a cycle.
    cell.reset();
    EXPECT_EQ(piece->getOwnerTile(), nullptr);
}

TEST(TileObjectLifetime, DisposingTheBoardDisposesItsCellsAndPiecesButNotTheLevelsHighlightLayer) {
    BoardPicture board({".."});
    auto piece = std::make_shared<TileObject>();
    board.at(0, 0)->setTileObjectInstantly(piece);
    auto table = board.table();
    table->dispose();
    table->dispose();
    EXPECT_TRUE(board.at(0, 0)->isDisposed());
    EXPECT_TRUE(piece->isDisposed());
    // The highlight layer is detached from the board but stays usable, unlike the board's own bomb
    // effect layer.
    EXPECT_FALSE(board.highlightLayer()->isDisposed());
    EXPECT_FALSE(board.highlightLayer()->hasParent());
    EXPECT_TRUE(table->bombEffectLayer()->isDisposed());
    EXPECT_EQ(board.nonMaskLayer()->numChildren(), 0);
}

}  // namespace
}  // namespace bm
