/*
 * Checks how a Tile stores one neighbour link per direction code and which linked cells count as
 * physical neighbours. Links come from three places: the picture's grid, setAdjacentTile with a
 * cell, and setAdjacentTileAt with a row and column. Bad input is logged, and the tests tell a
 * rejected direction, which leaves the links alone, from a bad target, which clears the link. A
 * physical neighbour must be linked, lie one straight grid step away and not be a warp node.
 */
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using test::BoardPicture;

// Links only where a test sets them.
BoardPicture unlinked(const std::vector<std::string>& rows) {
    // Returned without a name, so the board is built directly in the caller's variable and is not
    // moved.
    return BoardPicture(rows, BoardPicture::Options{.linkGridNeighbours = false});
}

TEST(TileLinks, ALaterLinkReplacesTheEarlierAndNullClearsIt) {
    auto board = unlinked({"...", "..."});
    auto cell = board.at(0, 0);
    cell->setAdjacentTile(board.at(1, 0), Direction::Up);
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Up), board.at(1, 0));
    cell->setAdjacentTile(board.at(1, 2), Direction::Up);
    EXPECT_EQ(cell->getAdjacentTileAtDirection(0), board.at(1, 2));
    cell->setAdjacentTile(nullptr, 0);
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Up), nullptr);
    // Codes 1 to 7 were not set here, so writing Up three times must not have spilled into them.
    for (int code = 1; code < kDirectionCount; ++code)
        EXPECT_EQ(cell->getAdjacentTileAtDirection(code), nullptr);
}

TEST(TileLinks, TheGridLinksOfThePictureLeaveHolesAndTheEdgeUnlinked) {
    BoardPicture board({"..#", "..."});
    // This is the middle cell of the bottom row: up-right of it is the hole at (1, 2), and down
    // would be row -1.
    auto corner = board.at(0, 1);
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::Up), board.at(1, 1));
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::UpRight), nullptr);  // a hole
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::Right), board.at(0, 2));
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::Down), nullptr);  // off the board
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::UpLeft), board.at(1, 0));
}

TEST(TileLinks, BadDirectionCodesAreLoggedAndChangeNothing) {
    auto board = unlinked({".."});
    auto cell = board.at(0, 0);
    cell->setAdjacentTile(board.at(0, 1), Direction::Right);
    // One code on either side of the valid 0 to 7 and one far out. The log capture is new for
    // each, so an earlier message cannot satisfy a later check.
    for (int code : {-1, 8, 100}) {
        test::LogCapture log;
        cell->setAdjacentTile(nullptr, code);
        EXPECT_TRUE(log.contains("direction " + std::to_string(code))) << code;
        EXPECT_EQ(cell->getAdjacentTileAtDirection(code), nullptr) << code;
    }
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Right), board.at(0, 1));
}

TEST(TileLinks, ALevelLinkFindsItsCellByRowAndColumn) {
    auto board = unlinked({"..#", "..."});
    auto cell = board.at(0, 0);
    cell->setAdjacentTileAt(2, 1, 1);  // anywhere on the board, not only next door
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Right), board.at(1, 1));
    cell->setAdjacentTileAt(2, 0, 2);  // a later entry for the same direction replaces it
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Right), board.at(0, 2));
}

TEST(TileLinks, ALevelLinkToAHoleOrOffTheBoardIsLoggedAndNull) {
    auto board = unlinked({"..#", "..."});
    auto cell = board.at(0, 0);
    struct Place {
        int row, column;
    };
    // In order: the hole, below the board, above it, right of it and left of it.
    for (Place p : {Place{1, 2}, Place{-1, 0}, Place{2, 0}, Place{0, 3}, Place{0, -1}}) {
        // A link is put in first so that the null found afterwards proves it was cleared, not
        // merely missing.
        cell->setAdjacentTile(board.at(0, 1), Direction::Up);
        test::LogCapture log;
        cell->setAdjacentTileAt(0, p.row, p.column);
        EXPECT_TRUE(log.contains("a hole or off the board")) << p.row << "," << p.column;
        EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Up), nullptr) << p.row << "," << p.column;
    }
    // A bad direction changes no link at all.
    cell->setAdjacentTile(board.at(0, 1), Direction::Up);
    test::LogCapture log;
    cell->setAdjacentTileAt(8, 1, 1);
    EXPECT_TRUE(log.contains("direction 8"));
    EXPECT_EQ(cell->getAdjacentTileAtDirection(Direction::Up), board.at(0, 1));
    for (int code = 1; code < kDirectionCount; ++code)
        EXPECT_EQ(cell->getAdjacentTileAtDirection(code), nullptr);
}

TEST(TileLinks, ALinkToACellOfAnotherBoardIsDropped) {
    auto board = unlinked({".."});
    // Same shape and same coordinates as the first board, so only the owning board can tell the
    // cells apart.
    auto other = unlinked({".."});
    test::LogCapture log;
    board.at(0, 0)->setAdjacentTile(other.at(0, 1), Direction::Right);
    EXPECT_TRUE(log.contains("another board"));
    EXPECT_EQ(board.at(0, 0)->getAdjacentTileAtDirection(Direction::Right), nullptr);
}

// Physical tests judge grid positions, not what the direction code means.
struct PhysicalCase {
    const char* name;
    // Code under which the cell at (1, 1) links the target; it is also the expected answer when
    // physical is true.
    int direction;
    int row;
    int column;
    bool physical;
};

void PrintTo(const PhysicalCase& c, std::ostream* out) {
    *out << c.name;
}

class TilePhysicalAdjacency : public ::testing::TestWithParam<PhysicalCase> {};

TEST_P(TilePhysicalAdjacency, FollowsTheGridStepOfTheLinkedCell) {
    const PhysicalCase& c = GetParam();
    // The last string is row 0, so the warp node is at (1, 2), directly right of the tested cell.
    auto board = unlinked({"....", "....", "..W.", "...."});
    auto cell = board.at(1, 1);
    auto target = board.at(c.row, c.column);
    ASSERT_NE(target, nullptr);
    cell->setAdjacentTile(target, c.direction);
    EXPECT_EQ(cell->isPhysicalAdjacentTile(*target), c.physical);
    // The answer is the code of the link, not the geometric direction: the cell below, linked
    // under code 0, answers 0.
    EXPECT_EQ(cell->getPhysicalAdjacentTileDirection(*target), c.physical ? c.direction : -1);
    EXPECT_EQ(cell->getPhysicalAdjacentTiles().size(), c.physical ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TilePhysicalAdjacency,
                         ::testing::Values(PhysicalCase{"StraightUp", 0, 2, 1, true},
                                           PhysicalCase{"StraightLeft", 6, 1, 0, true},
                                           PhysicalCase{"DiagonalCodeHoldingTheCellAbove", 1, 2, 1, true},
                                           PhysicalCase{"UpCodeHoldingTheCellBelow", 0, 0, 1, true},
                                           PhysicalCase{"TrueDiagonalNeighbour", 1, 2, 2, false},
                                           PhysicalCase{"TwoStepsAway", 2, 1, 3, false},
                                           PhysicalCase{"FarAbove", 0, 3, 1, false},
                                           PhysicalCase{"WarpNodeRight", 2, 1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TilePhysicalAdjacencyRules, AnUnlinkedCellIsNoNeighbourEvenWhenItTouches) {
    auto board = unlinked({".."});
    EXPECT_FALSE(board.at(0, 0)->isPhysicalAdjacentTile(*board.at(0, 1)));
    EXPECT_EQ(board.at(0, 0)->getPhysicalAdjacentTileDirection(*board.at(0, 1)), -1);
}

TEST(TilePhysicalAdjacencyRules, TheLowestDirectionLinkingTheCellAnswers) {
    auto board = unlinked({"...", "..."});
    auto cell = board.at(0, 0);
    // Left (6) is set before UpRight (1) and 1 still answers, so the search goes by code and not
    // by the order of linking.
    cell->setAdjacentTile(board.at(0, 1), Direction::Left);
    cell->setAdjacentTile(board.at(0, 1), Direction::UpRight);
    EXPECT_EQ(cell->getPhysicalAdjacentTileDirection(*board.at(0, 1)), 1);
    cell->setAdjacentTile(board.at(0, 1), Direction::Up);
    EXPECT_EQ(cell->getPhysicalAdjacentTileDirection(*board.at(0, 1)), 0);
}

TEST(TilePhysicalAdjacencyRules, PhysicalNeighboursComeInDirectionOrder) {
    BoardPicture board({"W..", "...", "..."});
    auto centre = board.at(1, 1);
    // Linked in all eight directions; the diagonals and the warp node fail the test.
    std::vector<std::shared_ptr<Tile>> expected{board.at(2, 1), board.at(1, 2), board.at(0, 1),
                                                board.at(1, 0)};
    EXPECT_EQ(centre->getPhysicalAdjacentTiles(), expected);
    // From the centre the warp node is a diagonal and would fail anyway; from this cell it is
    // directly above, so being a warp node is what rules it out.
    auto underWarp = board.at(1, 0);
    EXPECT_FALSE(underWarp->isPhysicalAdjacentTile(*board.at(2, 0)));
    EXPECT_EQ(underWarp->getPhysicalAdjacentTileDirection(*board.at(2, 0)), -1);
}

}  // namespace
}  // namespace bm
