/*
 * Checks how pieces leave one cell for another and how totems and medals are collected on their
 * lines. A drop moves the piece to its new cell at once and gives it a list of destinations; the
 * fall along them is a separate motion, run frame by frame. The first tests therefore compare
 * slots and destinations without running a frame, while the goal tests start a refill and animate
 * until nothing moves. fallDown is called on each board before any drop is asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/Medal.h"
#include "board/RefillBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "board/Totem.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using Drops = LayeredBoard;

// Takes one reason to refuse at a time, with the same sender throughout. The sender stands above
// the first cell only, so the test asks about the receiver's state and not about whether the two
// cells touch.
TEST_F(Drops, NormalCellReceivesOnlyEmptyOpenAndInTheSameWater) {
    BoardPicture board{{"...", "..."}, {"1 2 3", "- -K 2G"}};
    fallDown(*board.table());
    auto sender = board.at(1, 0);
    EXPECT_TRUE(board.at(0, 0)->canReceiveTileObjectFromTile(*sender));
    EXPECT_FALSE(board.at(0, 1)->canReceiveTileObjectFromTile(*sender)) << "a lock, even empty";
    EXPECT_FALSE(board.at(0, 2)->canReceiveTileObjectFromTile(*sender)) << "a magitek over an object";
    // The water has to match on both sides: 1 against the sender's 0 is refused, and 1 against 1
    // is accepted.
    board.at(0, 0)->setWatering(1);
    EXPECT_FALSE(board.at(0, 0)->canReceiveTileObjectFromTile(*sender)) << "flooded from dry";
    sender->setWatering(1);
    EXPECT_TRUE(board.at(0, 0)->canReceiveTileObjectFromTile(*sender)) << "both flooded";
}

// The upper piece has an empty cell below it and full corners, then a full cell below and empty
// corners, so each board leaves open just one kind of drop.
TEST_F(Drops, StraightAndDiagonalFollowTheOutOrder) {
    BoardPicture board{{"...", "..."}, {"- 1 -", "2 - 3"}};
    fallDown(*board.table());
    auto top = board.at(1, 1);
    EXPECT_TRUE(top->canDropDirectly());
    EXPECT_FALSE(top->canDropIndirectly()) << "both lower corners are full";
    // A refused drop must leave the piece in place, because the direct drop further down still
    // needs it.
    EXPECT_FALSE(top->dropTileObjectIndirectly());
    // Kept before the drop, since the upper cell no longer holds the piece afterwards.
    auto piece = top->getTileObject();
    ASSERT_TRUE(top->dropTileObjectDirectly());
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- - -", "2 1 3"}));
    EXPECT_EQ(piece->getOwnerTile(), board.at(0, 1));
    EXPECT_EQ(destinationsOf(*piece), "(0, 1)");
    EXPECT_FALSE(board.at(0, 1)->canDropDirectly()) << "nothing below the bottom row";

    // Down-right comes first in [4, 3, 5]; with it full, down-left.
    BoardPicture corners{{"...", "..."}, {"- 1 -", "- 4 -"}};
    fallDown(*corners.table());
    EXPECT_FALSE(corners.at(1, 1)->canDropDirectly());
    ASSERT_TRUE(corners.at(1, 1)->canDropIndirectly());
    ASSERT_TRUE(corners.at(1, 1)->dropTileObjectIndirectly());
    EXPECT_EQ(corners.pieces(), (std::vector<std::string>{"- - -", "- 4 1"}));
}

TEST_F(Drops, BlockedOrFixedPiecesStay) {
    BoardPicture board{{"...", "..."}, {"1K M 3", "- - -"}};
    fallDown(*board.table());
    EXPECT_FALSE(board.at(1, 0)->canDropDirectly()) << "under a lock";
    EXPECT_FALSE(board.at(1, 1)->canDropDirectly()) << "a magitek totem never moves";
    EXPECT_FALSE(board.at(1, 1)->dropTileObjectDirectly());
    EXPECT_FALSE(board.at(0, 0)->canDropDirectly()) << "nothing to drop";
    // The same board lets a free piece drop, so the refusals above come from the lock, the totem
    // and the empty slot.
    EXPECT_TRUE(board.at(1, 2)->canDropDirectly());
}

// A piece above a column of warp nodes reaches the first normal cell in one drop, through every node.
TEST_F(Drops, WarpChainCarriesThePieceThroughInOneDrop) {
    // Rows are written from the top, so the piece is in row 3, the nodes are rows 2 and 1, and the
    // normal cell is row 0.
    BoardPicture board{{".", "W", "W", "."}, {"5", "-", "-", "-"}};
    fallDown(*board.table());
    auto piece = board.at(3, 0)->getTileObject();
    EXPECT_TRUE(board.at(1, 0)->canReceiveTileObjectFromTile(*board.at(2, 0)));
    ASSERT_TRUE(board.at(3, 0)->dropTileObjectDirectly());
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"-", "-", "-", "5"}));
    // The nodes stay on the list although the piece never rests in them, so its motion follows the
    // whole chain.
    EXPECT_EQ(destinationsOf(*piece), "(2, 0) (1, 0) (0, 0)");
}

// A node holds nothing for itself here, so it can accept a piece only if some cell after it can.
// The jewel in the bottom cell blocks the node, and through it the cell above.
TEST_F(Drops, WarpNodeWithNoWayOnRefuses) {
    BoardPicture board{{".", "W", "."}, {"5", "-", "1"}};
    fallDown(*board.table());
    EXPECT_FALSE(board.at(1, 0)->canReceiveTileObjectFromTile(*board.at(2, 0)));
    EXPECT_FALSE(board.at(2, 0)->canDropDirectly());
    // The node judges only its receivers against itself: a flooded node takes from a dry cell.
    board.at(0, 0)->setTileObject(nullptr);
    // The cell below is empty now but flooded, while the node is still dry, so their water differs
    // and the node has no way on.
    board.at(0, 0)->setWatering(1);
    EXPECT_FALSE(board.at(1, 0)->canReceiveTileObjectFromTile(*board.at(2, 0)));
    board.at(1, 0)->setWatering(1);
    // Once flooded, the node is given its order for water, with 4 as straight down. It then
    // matches the flooded cell below and accepts, though the sender is dry.
    board.at(1, 0)->setOutorderWater({4});
    EXPECT_TRUE(board.at(1, 0)->canReceiveTileObjectFromTile(*board.at(2, 0)));
}

// Two warp nodes passing to each other: the receive test and the drop end, refusing.
TEST_F(Drops, WarpCycleIsRefused) {
    BoardPicture board{{"..", "WW", ".."}, {"5 -", "- -", "- -"}};
    fallDown(*board.table());
    // Direction 2 leads right and 6 leads left, so each node names the other as its only way on. A
    // search that did not notice the loop would never end. The empty cells below are in neither
    // list and cannot help.
    board.at(1, 0)->setOutorder({2});
    board.at(1, 1)->setOutorder({6});
    EXPECT_FALSE(board.at(1, 0)->canReceiveTileObjectFromTile(*board.at(2, 0)));
    EXPECT_FALSE(board.at(2, 0)->canDropDirectly());
    EXPECT_FALSE(board.at(2, 0)->dropTileObjectDirectly());
    EXPECT_FALSE(board.table()->startResolvingNullTileObjects());
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"5 -", "- -", "- -"}));
}

// The node's receive test ignores its own slot; the drop does not, so the piece stays.
TEST_F(Drops, FullWarpReceiverRefusesTheDrop) {
    LogCapture log;
    BoardPicture board{{".", "W", "."}, {"5", "M", "-"}};
    fallDown(*board.table());
    // The node looks past the totem in its own slot to the empty cell below, so the test says yes.
    // The drop on the next line still refuses, which means callers have to check the drop's own
    // result.
    EXPECT_TRUE(board.at(2, 0)->canDropDirectly());
    EXPECT_FALSE(board.at(2, 0)->dropTileObjectDirectly());
    EXPECT_FALSE(board.table()->startResolvingNullTileObjects()) << "the refill ends, having done nothing";
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"5", "M", "-"}));
    EXPECT_FALSE(log.contains("refill stopped")) << "it ended on its own, not at its bound";
}

// Pieces reach their cells through the motion; each cell collects its own goal piece once.
struct GoalCase {
    std::string name;
    std::vector<std::string> cells;
    std::vector<std::string> pieces;
    bool medal;  // else a totem
    int lineRow;
    std::vector<std::string> events;
};

void PrintTo(const GoalCase& c, std::ostream* out) {
    *out << c.name;
}

class GoalPieces : public LayeredBoard, public ::testing::WithParamInterface<GoalCase> {};

// Places the line, starts a refill and runs the motion to its end, then checks that the piece was
// handed over once and left behind in no cell.
TEST_P(GoalPieces, CollectedOnceOnArrivalOrPass) {
    const GoalCase& c = GetParam();
    BoardPicture board{c.cells, c.pieces};
    auto& table = *board.table();
    fallDown(table);
    auto line = board.at(c.lineRow, 0);
    if (c.medal) {
        // Each goal has its own kind of line: medals are taken on a falling line, totems on a
        // finish line.
        line->beFallingLine();
    } else {
        line->beFinishLine();
    }
    std::vector<std::string> events;
    std::shared_ptr<TileObject> collected;
    table.setGotBubbleTotemCallback([&](const std::shared_ptr<Totem>& totem) {
        events.push_back("totem");
        collected = std::static_pointer_cast<TileObject>(totem);
    });
    table.setGotMedalCallback([&](const std::shared_ptr<Medal>& medal) {
        events.push_back("medal");
        collected = std::static_pointer_cast<TileObject>(medal);
    });
    // Read before the refill, because collecting the totem lowers the count.
    const int totems = table.getNumberOfTotems();
    table.startResolvingNullTileObjects();
    // The bound keeps a piece that never settles from hanging the test; normally the loop ends at
    // the first frame in which no cell reports motion.
    for (int frame = 0; frame < 200; ++frame) {
        bool busy = false;
        // The animation call stands before the "|| busy", so every cell is moved in every frame.
        // The other way round, the first moving piece would keep the rest from being animated.
        for (const auto& tile : table.tiles())
            busy = tile->animateTileObjectFalling(1000.0 / 30) || busy;
        if (!busy) break;
    }
    EXPECT_EQ(events, c.events);
    ASSERT_NE(collected, nullptr);
    // Collecting takes the piece off its layer and out of its cell but leaves it alive for whoever
    // receives the callback.
    EXPECT_FALSE(collected->hasParent());
    EXPECT_FALSE(collected->isDisposed()) << "the level disposes of it";
    EXPECT_EQ(collected->getOwnerTile(), nullptr);
    for (const auto& tile : table.tiles())
        EXPECT_NE(tile->getTileObject(), collected);
    if (!c.medal) {
        EXPECT_EQ(table.getNumberOfTotems(), totems - 1);
        // Taking the totem also moves the focus order on to index 1; medals have no such check.
        EXPECT_EQ(table.currentFocusOrderIndex(), 1);
    }
}

// In TotemPasses the piece falls from row 2 towards row 0 and is taken at row 1 on the way. In
// TotemArrives the line is the last cell.
INSTANTIATE_TEST_SUITE_P(
    Drops, GoalPieces,
    ::testing::Values(GoalCase{"TotemArrives", {".", "."}, {"B", "-"}, false, 0, {"totem"}},
                      GoalCase{"TotemPasses", {".", ".", "."}, {"B", "-", "-"}, false, 1, {"totem"}},
                      GoalCase{"MedalArrives", {".", "."}, {"D", "-"}, true, 0, {"medal"}},
                      GoalCase{"MedalPasses", {".", ".", "."}, {"D", "-", "-"}, true, 1, {"medal"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Drops, OtherPiecesOnLinesStay) {
    BoardPicture board{{".", "."}, {"D", "-"}};
    fallDown(*board.table());
    // A finish line under a medal is the wrong pairing, so the medal must land and stay.
    board.at(0, 0)->beFinishLine();
    int reports = 0;
    board.table()->setGotMedalCallback([&](const std::shared_ptr<Medal>&) { ++reports; });
    board.table()->setGotBubbleTotemCallback([&](const std::shared_ptr<Totem>&) { ++reports; });
    board.table()->startResolvingNullTileObjects();
    auto medal = board.at(0, 0)->getTileObject();
    // The work is done in the condition: the call moves the medal one frame and returns false once
    // it has come to rest.
    for (int frame = 0; frame < 200 && medal->animateFalling(1000.0 / 30); ++frame) {
    }
    EXPECT_EQ(reports, 0) << "a medal is no totem";
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"-", "D"}));
    EXPECT_FALSE(board.at(0, 0)->checkTotemArrival());
    EXPECT_FALSE(board.at(0, 0)->checkMedalArrival());
}

// The totem already stands on the line and nothing falls, as after a swap, so the arrival check is
// called directly.
TEST_F(Drops, SwappedOntoTheLineIsCollectedWithoutRefill) {
    BoardPicture board{{".", "."}, {"1", "B"}};
    fallDown(*board.table());
    board.at(0, 0)->beFinishLine();
    int totems = 0;
    board.table()->setGotBubbleTotemCallback([&](const std::shared_ptr<Totem>&) { ++totems; });
    EXPECT_TRUE(board.at(0, 0)->checkTotemArrival());
    EXPECT_EQ(totems, 1);
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"1", "-"})) << "the swap's own refill follows";
    // The first check emptied the cell, so a second finds nothing and cannot report the totem
    // twice.
    EXPECT_FALSE(board.at(0, 0)->checkTotemArrival());
}

}  // namespace
}  // namespace bm::test
