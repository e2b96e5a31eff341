/*
 * Checks the in-order and out-order direction lists of a Tile: each has a dry and a water version,
 * setWatering picks which pair the current getters return, and getAdjacentInDirection looks links
 * up through the current in-order.
 */
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using test::BoardPicture;
using Dirs = std::vector<Direction>;

TEST(TileDirectionLists, WateringSwitchesBothListsAtOnce) {
    Tile cell;
    // Codes run clockwise from Up as 0, so 4 is Down and 6 is Left; the order given is kept.
    cell.setInorder({0, 6});
    cell.setInorderWater({4});
    cell.setOutorder({4, 5, 3});
    cell.setOutorderWater({0, 1});
    EXPECT_EQ(cell.currentInorder(), (Dirs{Direction::Up, Direction::Left}));
    EXPECT_EQ(cell.currentOutorder(), (Dirs{Direction::Down, Direction::DownLeft, Direction::DownRight}));
    cell.setWatering(1);
    EXPECT_EQ(cell.currentInorder(), (Dirs{Direction::Down}));
    EXPECT_EQ(cell.currentOutorder(), (Dirs{Direction::Up, Direction::UpRight}));
    cell.setWatering(0);
    EXPECT_EQ(cell.currentInorder(), (Dirs{Direction::Up, Direction::Left}));
}

TEST(TileDirectionLists, AnAbsentListIsEmpty) {
    Tile cell;
    cell.setInorder({0});
    cell.setWatering(1);
    // Watering does not fall back to the dry list {0} when no water list was set.
    EXPECT_TRUE(cell.currentInorder().empty());
    EXPECT_TRUE(cell.currentOutorder().empty());
}

TEST(TileDirectionLists, BadCodesAreLoggedAndLeftOutKeepingTheOrder) {
    Tile cell;
    test::LogCapture log;
    cell.setOutorder({4, 9, 3, -2, 5});
    EXPECT_EQ(cell.outorder(), (Dirs{Direction::Down, Direction::DownRight, Direction::DownLeft}));
    EXPECT_TRUE(log.contains("direction 9 in oo"));
    EXPECT_TRUE(log.contains("direction -2 in oo"));
}

TEST(TileDirectionLists, TheInDirectionOfALinkFollowsTheCurrentInorder) {
    BoardPicture board({"...", "...", "..."});
    auto centre = board.at(1, 1);
    auto above = board.at(2, 1);
    centre->setInorder({6, 0});
    centre->setInorderWater({4});
    // The cell above is linked at code 0 and {6, 0} contains 0, so the answer is 0. Once watered
    // the list is {4}, and of the two just the cell below, linked at 4, is found.
    EXPECT_EQ(centre->getAdjacentInDirection(*above), 0);
    EXPECT_EQ(centre->getAdjacentInDirection(*board.at(0, 1)), -1);  // linked, but not in the in-order
    centre->setWatering(1);
    EXPECT_EQ(centre->getAdjacentInDirection(*above), -1);
    EXPECT_EQ(centre->getAdjacentInDirection(*board.at(0, 1)), 4);
}

}  // namespace
}  // namespace bm
