#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombTwoColour.h"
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

// The draw that puts a victim into group `group`.
double groupDraw(int group) {
    return (group + 0.5) / 10;
}

class FullBoardBomb : public LayeredBoard {
  protected:
    static std::shared_ptr<BombTwoColour> running(const Table& table) {
        return std::dynamic_pointer_cast<BombTwoColour>(table.processingBombs().front());
    }
    // The dance takes four steps of 0.4 s; on the clock alone, so nothing else moves.
    static void danceThrough(int steps) {
        for (int i = 0; i < steps; ++i)
            rt::Juggler::shared().advanceTime(BombTwoColour::stepSeconds);
    }
    // Runs `onFrame` at each of the main animation's action frames, after the effect's own action.
    static void watchMainFrames(BombTwoColour& bomb, const std::function<void(int)>& onFrame) {
        for (int frame : {6, 8, 10, 11, 12, 13, 14, 16, 18, 20, 22})
            bomb.mainAnimation()->addFrameAction(frame, [onFrame, frame] { onFrame(frame); });
    }
    static int runUntilDone(const BombEffect& bomb, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (bomb.hasReportedDone()) return frame;
        }
        return 0;
    }
};

struct DanceCase {
    std::string name;
    int coupleRow;
    int coupleColumn;
};

class FullBoardBombDance : public FullBoardBomb, public ::testing::WithParamInterface<DanceCase> {};

// Start S, couple C, u one cell toward C: C - 0.25u and S + 0.25u, then S + 0.375u and C - 0.375u, then
// C - 0.4375u and S + 0.4375u, then both at the midpoint, where the explosion begins.
TEST_P(FullBoardBombDance, TheJewelsCrossAndMeetAtTheMidpoint) {
    BoardPicture board{Rows{"...", "..."}, Rows{"1 5o 2", "3 5o 5o"}};
    auto& table = *board.table();
    const auto start = board.at(0, 1);
    const auto couple = board.at(GetParam().coupleRow, GetParam().coupleColumn);
    const auto startJewel = start->getTileObject();
    const auto coupleJewel = couple->getTileObject();
    table.triggerTwoColourBomb(start, couple);
    auto bomb = running(table);
    EXPECT_EQ(timesPlayed("bomb-full-screen-begin"), 1);
    const double ux = couple->x() - start->x();
    const double uy = couple->y() - start->y();
    struct Expected {
        bool startToCouple;
        double a;
        double scale;
    };
    const std::vector<Expected> steps{{true, 0.25, 0.8}, {false, 0.375, 0.4}, {true, 0.4375, 0.2}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        danceThrough(1);
        const auto& e = steps[i];
        const double sx = e.startToCouple ? couple->x() - e.a * ux : start->x() + e.a * ux;
        const double sy = e.startToCouple ? couple->y() - e.a * uy : start->y() + e.a * uy;
        const double cx = e.startToCouple ? start->x() + e.a * ux : couple->x() - e.a * ux;
        const double cy = e.startToCouple ? start->y() + e.a * uy : couple->y() - e.a * uy;
        EXPECT_NEAR(startJewel->x(), sx, 1e-9) << "step " << i + 1;
        EXPECT_NEAR(startJewel->y(), sy, 1e-9) << "step " << i + 1;
        EXPECT_NEAR(coupleJewel->x(), cx, 1e-9) << "step " << i + 1;
        EXPECT_NEAR(coupleJewel->y(), cy, 1e-9) << "step " << i + 1;
        EXPECT_NEAR(startJewel->scaleX(), e.scale, 1e-9);
        EXPECT_NEAR(coupleJewel->scaleY(), e.scale, 1e-9);
        EXPECT_EQ(bomb->danceStep(), static_cast<int>(i) + 2);
    }
    // The fourth step ends at the midpoint, 1.6 s after the start: both jewels go, the explosion is there.
    danceThrough(1);
    EXPECT_NEAR(startJewel->x(), start->x() + 0.5 * ux, 1e-9);
    EXPECT_NEAR(coupleJewel->y(), couple->y() - 0.5 * uy, 1e-9);
    EXPECT_EQ(start->getTileObject(), nullptr);
    EXPECT_EQ(couple->getTileObject(), nullptr);
    ASSERT_NE(bomb->mainAnimation(), nullptr);
    EXPECT_NEAR(bomb->mainAnimation()->x(), 0.5 * ux, 1e-9);
    EXPECT_NEAR(bomb->mainAnimation()->y(), 0.5 * uy, 1e-9);
    EXPECT_EQ(bomb->mainAnimation()->scaleX(), BombTwoColour::mainScale);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FullBoardBombDance,
                         ::testing::Values(DanceCase{"Right", 0, 2}, DanceCase{"Up", 1, 1},
                                           DanceCase{"UpRight", 1, 2}),
                         [](const ::testing::TestParamInfo<DanceCase>& info) { return info.param.name; });

// One group draw per victim in board order; the waves take the last group first, one per action frame
// from 6 to 20; empty groups hit nothing and frame 22 has no wave.
TEST_F(FullBoardBomb, EachVictimIsHitInTheWaveOfItsGroupLastGroupFirst) {
    BoardPicture board{Rows{"...", "...", "..."}, Rows{"1 2 3", "3 4 1", "5o 5o -"}};
    auto& table = *board.table();
    rt::Random::shared().script(
        {groupDraw(9), groupDraw(9), groupDraw(0), groupDraw(5), groupDraw(3), groupDraw(1), groupDraw(0)});
    table.triggerTwoColourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    std::map<int, std::vector<std::string>> groups;
    for (int g = 0; g < BombTwoColour::groupCount; ++g)
        for (const auto& tile : bomb->victimGroups()[g])
            groups[g].push_back(BoardEvents::placeOf(*tile));
    EXPECT_EQ(groups, (std::map<int, std::vector<std::string>>{{0, {"(1, 1)", "(2, 2)"}},
                                                               {1, {"(2, 1)"}},
                                                               {3, {"(2, 0)"}},
                                                               {5, {"(1, 2)"}},
                                                               {9, {"(0, 2)", "(1, 0)"}}}));
    danceThrough(4);
    std::map<int, Rows> seen;
    watchMainFrames(*bomb, [&](int frame) { seen[frame] = board.pieces(); });
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(seen[6], (Rows{"1 2 3", "- 4 1", "- - -"}));
    EXPECT_EQ(seen[11], seen[6]);
    EXPECT_EQ(seen[12], (Rows{"1 2 3", "- 4 -", "- - -"}));
    EXPECT_EQ(seen[14], (Rows{"- 2 3", "- 4 -", "- - -"}));
    EXPECT_EQ(seen[16], seen[14]);
    EXPECT_EQ(seen[18], (Rows{"- - 3", "- 4 -", "- - -"}));
    EXPECT_EQ(seen[20], (Rows{"- - -", "- - -", "- - -"}));
    EXPECT_EQ(seen.size(), 11u);
}

// Damage 2: a plain jewel under a lock loses both; a selectable bomb jewel gets one hit and its effect
// starts in that same wave; a bomb under a lock loses the lock, goes off, and waits in the queue.
TEST_F(FullBoardBomb, ABombJewelInASelectableCellIsHitOnceAndStartsAtOnce) {
    BoardPicture board{Rows{"...", "..."}, Rows{"3 2rK 4K", "5o 5x 1r"}};
    auto& table = *board.table();
    // Victims (0, 2) 1r, (1, 0) 3, (1, 1) 2rK, (1, 2) 4K into groups 9, 0, 8, 7.
    rt::Random::shared().script({groupDraw(9), groupDraw(0), groupDraw(8), groupDraw(7)});
    table.triggerThreeColourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    EXPECT_EQ(bomb->damage(), 2);
    danceThrough(4);
    std::map<int, std::string> seen;
    watchMainFrames(*bomb, [&](int frame) {
        seen[frame] = std::to_string(table.processingBombs().size()) + " running, " +
                      std::to_string(table.triggeredBombs().size()) + " queued; " + board.pieces()[0] +
                      " / " + board.pieces()[1];
    });
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(seen[6], "2 running, 0 queued; 3 2rK 4K / - - -");
    EXPECT_EQ(seen[8], "2 running, 1 queued; 3 - 4K / - - -");
    EXPECT_EQ(seen[10], "2 running, 1 queued; 3 - - / - - -");
}

// The finish at frame 22 releases the lock and reports done once, whenever the last boom of frame 16 ends.
// The generated boom outlasts the explosion; played to its end at once it ends before frame 18: the
// display then leaves the effect layer at once, the later waves and the finish still come, and the display
// is disposed only when the explosion has completed.
class FullBoardBombFinish : public FullBoardBomb, public ::testing::WithParamInterface<bool> {};

TEST_P(FullBoardBombFinish, UnlocksAndReportsOnceAndLeavesNoClip) {
    const bool boomEndsEarly = GetParam();
    BoardPicture board{Rows{"...", "..."}, Rows{"3 2 4", "5o 5o 1"}};
    auto& table = *board.table();
    BoardEvents events(table);
    table.triggerTwoColourBomb(board.at(0, 0), board.at(0, 1));
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"score 5600"}));
    EXPECT_TRUE(table.lockedByBombTwoColour());
    auto bomb = running(table);
    danceThrough(4);
    auto main = bomb->mainAnimation();
    std::vector<std::shared_ptr<rt::DisplayObject>> clips{main};
    std::map<int, std::string> seen;
    watchMainFrames(*bomb, [&](int frame) {
        for (int i = 1; i < bomb->numChildren(); ++i)
            if (std::find(clips.begin(), clips.end(), bomb->getChildAt(i)) == clips.end())
                clips.push_back(bomb->getChildAt(i));
        if (frame == 16 && boomEndsEarly) {
            auto last =
                std::dynamic_pointer_cast<AnimationWithSound>(bomb->getChildAt(bomb->numChildren() - 1));
            last->advanceTime(last->totalTime());
        }
        seen[frame] = std::string(bomb->parent() ? "on the layer" : "off the layer") +
                      (bomb->isDisposed() ? ", disposed" : "") +
                      (table.lockedByBombTwoColour() ? ", locked" : "") +
                      (bomb->hasReportedDone() ? ", done" : "");
    });
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen[14], "on the layer, locked");
    EXPECT_EQ(seen[18], boomEndsEarly ? "off the layer, locked" : "on the layer, locked");
    EXPECT_EQ(seen[22], boomEndsEarly ? "off the layer, done" : "on the layer, done");
    EXPECT_FALSE(bomb->isDisposed());
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_EQ(bomb->getStartTile(), nullptr);
    // Booms: 2 at each of frames 8, 12, 14 and 16.
    EXPECT_EQ(clips.size(), 9u);
    frames(30);
    EXPECT_TRUE(bomb->isDisposed());
    for (const auto& clip : clips) {
        EXPECT_TRUE(clip->isDisposed());
        EXPECT_FALSE(rt::Juggler::shared().contains(std::dynamic_pointer_cast<rt::MovieClip>(clip)));
    }
    EXPECT_EQ(table.bombEffectLayer()->numChildren(), 0);
    EXPECT_EQ(std::count(events.lines().begin(), events.lines().end(), "score 5600"), 1);
}

INSTANTIATE_TEST_SUITE_P(LastBoom, FullBoardBombFinish, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("EndsBeforeFrame22")
                                               : std::string("EndsAfterTheExplosion");
                         });

// A window with no cell but the two bombs: no victim, no boom and no draw for one; the effect still ends.
TEST_F(FullBoardBomb, AWindowHoldingOnlyTheTwoBombCellsMakesNoBoom) {
    BoardPicture board{Rows{".."}, Rows{"5o 5o"}};
    auto& table = *board.table();
    table.triggerTwoColourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    rt::Random::shared().script({0.5, 0.5, 0.5});
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 3u);
    EXPECT_EQ(timesPlayed("bomb-full-screen-bomb"), 0);
    EXPECT_FALSE(table.lockedByBombTwoColour());
    frames(3);
    EXPECT_TRUE(bomb->isDisposed());
    EXPECT_EQ(board.pieces(), (Rows{"- -"}));
}

// Booms fall on cells of the window area other than the two bombs, by two draws each.
TEST_F(FullBoardBomb, ABoomIsDrawnByRowThenColumnAndNeverOnTheBombCells) {
    BoardPicture board{Rows{"...", "..."}, Rows{"3 2 4", "5o 5o 1"}};
    auto& table = *board.table();
    table.setFocusingRow(0);
    table.setFocusingColumn(0);
    table.triggerTwoColourBomb(board.at(0, 0), board.at(0, 1));
    auto bomb = running(table);
    rt::Random::shared().clearScript();
    // (0, 0) is a bomb cell, (0, 5) no cell, (1, 2) taken.
    rt::Random::shared().script({0.0, 0.0, 0.0, 0.6, 0.15, 0.25});
    auto boom = bomb->createRandomBoom();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    EXPECT_DOUBLE_EQ(boom->x() + bomb->x(), board.at(1, 2)->x());
    EXPECT_DOUBLE_EQ(boom->y() + bomb->y(), board.at(1, 2)->y());
    EXPECT_EQ(boom->scaleX(), BombTwoColour::boomScale);
    EXPECT_GT(runUntilDone(*bomb), 0);
}

}  // namespace
}  // namespace bm::test
