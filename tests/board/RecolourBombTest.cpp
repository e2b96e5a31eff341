#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombOneRecolour.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;

class RecolourBomb : public LayeredBoard {
  protected:
    static std::shared_ptr<BombOneRecolour> running(const Table& table) {
        return std::dynamic_pointer_cast<BombOneRecolour>(table.processingBombs().back());
    }
    // Frames until the effect has reported done (0 when `limit` was not enough).
    static int runUntilDone(const BombEffect& bomb, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (bomb.hasReportedDone()) return frame;
        }
        return 0;
    }
    static int colourAt(const BoardPicture& board, int row, int column) {
        auto piece = board.at(row, column)->getTileObject();
        return piece ? piece->matchIndex() : 0;
    }
};

// The n-th frame moves a node n units on each axis, whatever the frame's length.
TEST_F(RecolourBomb, NodesStepByAnAccelerationThatGrowsEveryFrameWhateverTheFrameTime) {
    BoardPicture board{Rows{"...", "..."}, Rows{"1 2 4", "5x 3 1"}};
    auto& table = *board.table();
    table.triggerOneRecolourBomb(board.at(0, 0), board.at(1, 1), -1);
    auto bomb = running(table);
    ASSERT_EQ(bomb->nodes().size(), 1u);
    const auto& node = *bomb->nodes()[0];
    const double startX = node.x();
    const double startY = node.y();
    auto& clock = rt::Juggler::shared();
    const std::vector<double> frameSeconds{0.5, 0.001, 0.25, 1.0 / 30, 0.01};
    double covered = 0;
    for (std::size_t n = 1; n <= frameSeconds.size(); ++n) {
        clock.advanceTime(frameSeconds[n - 1]);
        covered += static_cast<double>(n);
        EXPECT_DOUBLE_EQ(node.x() - startX, covered) << "frame " << n;
        EXPECT_DOUBLE_EQ(startY - node.y(), covered) << "frame " << n;
    }
    EXPECT_DOUBLE_EQ(bomb->acceleration(), 6);
}

// One cell away (115 units) the node needs 15 frames (1 + 2 + ... + 15 = 120), counts as arrived on frame
// 16 and starts playing; it shows its frame 18 on frame 34, so the update of frame 35 changes the victim and,
// every node being done, finishes the bomb.
TEST_F(RecolourBomb, AVictimChangesWhenItsNodeHasPlayedToFrame18) {
    ASSERT_DOUBLE_EQ(Tile::tileWidth, 115);
    BoardPicture board{Rows{"..."}, Rows{"5x 4 1"}};
    auto& table = *board.table();
    BoardEvents events(table);
    table.triggerOneRecolourBomb(board.at(0, 0), board.at(0, 1), -1);
    auto bomb = running(table);
    const auto node = bomb->nodes()[0];
    EXPECT_EQ(node->color(), 0xe892beu);
    int arrivedOn = 0;
    int changedOn = 0;
    for (int frame = 1; frame <= 60 && !changedOn; ++frame) {
        frames(1);
        if (!arrivedOn && !bomb->arrivedTargets().empty()) arrivedOn = frame;
        if (colourAt(board, 0, 1) != 4) changedOn = frame;
    }
    EXPECT_EQ(arrivedOn, 16);
    EXPECT_EQ(changedOn, 35);
    EXPECT_EQ(colourAt(board, 0, 1), 5);
    EXPECT_TRUE(bomb->hasReportedDone());
    EXPECT_FALSE(table.isProcessingBomb());
    // Reported once, with the colour it had; the bomb's jewel went at the finish.
    EXPECT_EQ(std::count(events.lines().begin(), events.lines().end(), "colour 4 (0, 1)"), 1);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 0)), "-");
    EXPECT_EQ(timesPlayed("bomb-recolour-spread"), 1);
    EXPECT_EQ(timesPlayed("bomb-recolour-bomb"), 1);
    // The node fades over 16 frames and goes.
    EXPECT_FALSE(node->isDisposed());
    frames(17);
    EXPECT_TRUE(node->isDisposed());
    EXPECT_EQ(table.bombEffectLayer()->numChildren(), 0);
}

TEST_F(RecolourBomb, WithoutVictimsItFinishesOnItsSecondFrame) {
    BoardPicture board{Rows{".."}, Rows{"5x 4x"}};
    auto& table = *board.table();
    table.triggerTwoRecolourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    EXPECT_TRUE(bomb->victims().empty());
    EXPECT_EQ(runUntilDone(*bomb), 2);
    EXPECT_EQ(board.pieces(), (Rows{"- -"}));
    EXPECT_EQ(timesPlayed("bomb-recolour-spread"), 1);
}

// Nodes at different distances: the near one arrives first, but the bomb waits until every node is at its
// victim in one frame; a victim destroyed meanwhile is still flown to, reported and otherwise left alone.
TEST_F(RecolourBomb, ItWaitsForEveryNodeAndReportsAVictimDestroyedOnTheWay) {
    BoardPicture board{Rows{"....."}, Rows{"5x 4 1 2 4"}};
    auto& table = *board.table();
    BoardEvents events(table);
    table.triggerOneRecolourBomb(board.at(0, 0), board.at(0, 1), -1);
    auto bomb = running(table);
    ASSERT_EQ(bomb->victims().size(), 2u);
    const auto far = bomb->victims()[1];
    const double farX = far->x();
    frames(3);
    board.at(0, 4)->matchDirectly(BombType::None);
    ASSERT_EQ(far->getOwnerTile(), nullptr);
    const auto linesBefore = events.lines().size();
    int firstArrival = 0;
    int allWaiting = 0;
    for (int frame = 4; frame <= 80 && !allWaiting; ++frame) {
        frames(1);
        if (!firstArrival && bomb->arrivedTargets().size() == 1) firstArrival = frame;
        if (bomb->allWaiting()) allWaiting = frame;
    }
    // 4 cells (460 units) take 30 frames (465); counted on frame 31.
    EXPECT_EQ(firstArrival, 16);
    EXPECT_EQ(allWaiting, 31);
    EXPECT_EQ(bomb->nodes()[1]->x(), farX);
    EXPECT_GT(runUntilDone(*bomb), 0);
    const std::vector<std::string> reported(events.lines().begin() + static_cast<long>(linesBefore),
                                            events.lines().end());
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "colour 4 (0, 4)"), 1);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "colour 4 (0, 1)"), 1);
    EXPECT_EQ(board.pieces(), (Rows{"- 5 1 2 -"}));
}

// Recolour bomb with a row bomb: the victims of both colours become row or column bombs by one draw each
// (above 0.5 a row) as their nodes finish, last waiting first; the swapped row bomb goes off then; at the
// finish the new bombs are hit in victim order and the done report starts them, last queued first.
TEST_F(RecolourBomb, WithARowBombEachVictimBecomesARowOrAColumnBombByItsDraw) {
    BoardPicture board{Rows{"...", "...", "..."}, Rows{"3 4 1", "4 5x 4r", "2 5 3"}};
    auto& table = *board.table();
    table.triggerOneRecolourBomb(board.at(1, 1), board.at(1, 2), -1);
    auto bomb = running(table);
    ASSERT_EQ(bomb->victims().size(), 4u);
    // Four spins, then the type draws of (2, 1), (1, 2), (1, 0), (0, 1).
    rt::Random::shared().clearScript();
    rt::Random::shared().script({0.9, 0.9, 0.1, 0.9});
    ASSERT_GT(runUntilDone(*bomb), 0);
    std::vector<std::string> started;
    for (const auto& effect : table.processingBombs()) {
        auto cell = effect->getStartTile();
        started.push_back(std::to_string(bombTypeCode(effect->bombType())) + " " +
                          (cell ? BoardEvents::placeOf(*cell) : std::string("gone")));
    }
    EXPECT_EQ(started, (std::vector<std::string>{"1 (2, 1)", "2 (1, 0)", "1 (0, 1)", "1 (1, 2)"}));
    EXPECT_TRUE(table.triggeredBombs().empty());
}

TEST_F(RecolourBomb, TwoRecolourBombsGoAtTheFinishAndTheLineTheyMakeIsMatched) {
    BoardPicture board{Rows{"....."}, Rows{"4x 5x 3 2 4"}};
    auto& table = *board.table();
    BoardEvents events(table);
    table.triggerTwoRecolourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    EXPECT_EQ(bomb->victims().size(), 3u);
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(board.pieces(), (Rows{"- - - - -"}));
    for (const char* line :
         {"score 5600", "colour 3 (0, 2)", "colour 2 (0, 3)", "colour 4 (0, 4)", "sound 3"})
        EXPECT_NE(std::find(events.lines().begin(), events.lines().end(), line), events.lines().end())
            << line;
}

}  // namespace
}  // namespace bm::test
