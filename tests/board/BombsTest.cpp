/*
 * Sets off bomb effects on small boards and checks, frame by frame, which cells they hit and in
 * what order, what they score, which sounds they play and when they end. A bomb goes through three
 * steps here: triggerBomb queues it, performAllBombs or performBomb starts it and pays its score,
 * and stepping frames makes it hit cells and report done. BombRun listens to the table's callbacks
 * and turns the hits into text for the hit tables. The start sound counters are static, so they
 * outlast a single board. The last tests play a cascade through swaps and save screenshots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardArt.h"
#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombNineTiles.h"
#include "board/BombOneColumn.h"
#include "board/BombOneRow.h"
#include "board/BombTwentyFiveTiles.h"
#include "board/LayeredBoard.h"
#include "board/RefillBoard.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/display/Image.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

// A jewel in every cell of the picture.
std::vector<std::string> jewelsFor(const std::vector<std::string>& rows) {
    // A '#' stays "#" and any other place becomes "1", so ".#." gives "1 # 1". Holes keep their
    // token, which keeps the pieces lined up with the columns of the picture.
    std::vector<std::string> pieces;
    for (const auto& row : rows) {
        std::string line;
        for (char place : row) {
            if (!line.empty()) line += ' ';
            line += place == '#' ? "#" : "1";
        }
        pieces.push_back(line);
    }
    return pieces;
}

// Steps the loop frame by frame after the bombs start and keeps each jewel hit as "r,c@frame" and the
// frame at which the board stopped processing bombs.
class BombRun {
  public:
    // The table's callbacks point at this object, so it must stay where it is and outlive any
    // stepping of the table. Create it before the bombs start, or their scores are missed.
    explicit BombRun(Table& table) : _table(table) {
        table.setGotJewelColourFunction([this](int, double x, double y) {
            std::ostringstream line;
            // Undoes the formula for a cell's centre. A centre 2.5 tile widths past the border
            // gives 2.5 - 0.5, so column 2. Rows count up from the bottom while y grows downwards,
            // hence the minus in the next line; rounding absorbs floating-point error.
            const long column = std::lround((x - Tile::borderWidth - Tile::tileWidth / 2) / Tile::tileWidth);
            const long row = std::lround((-y - Tile::borderWidth - Tile::tileHeight / 2) / Tile::tileHeight);
            line << row << ',' << column << '@' << _frame;
            _hits.push_back(line.str());
        });
        table.setIncreaseScoreFunction([this](int points) { _scores.push_back(points); });
    }
    // Frames until the board is done with its bombs (0 when `limit` was not enough).
    template <typename Step>
    int run(Step step, int limit = 60) {
        // Counts from 1 so that 0 can mean the limit ran out. _frame is raised before the step, so
        // hits made during the step carry its number. The board is looked at after the step: a
        // bomb that is done in the eighth step gives 8.
        for (_frame = 1; _frame <= limit; ++_frame) {
            step();
            if (!_table.isProcessingBomb()) return _frame;
        }
        return 0;
    }
    std::string hits() const {
        std::string all;
        for (const auto& hit : _hits)
            all += (all.empty() ? "" : " ") + hit;
        return all;
    }
    const std::vector<int>& scores() const { return _scores; }

  private:
    Table& _table;
    // Stays 0 until run is called, so a hit made by stepping the loop directly would read "@0".
    int _frame = 0;
    std::vector<std::string> _hits;
    std::vector<int> _scores;
};

class Bombs : public LayeredBoard {};

// ---- The queue ----

class BombQueue : public Bombs {};

// Both bombs score 540, so the scores cannot show which started first. The order of
// processingBombs does: the later one stands in front.
TEST_F(BombQueue, StartsTheLastQueuedFirstAndMovesEachToTheRunningList) {
    BoardPicture board{std::vector<std::string>{"........."}, std::vector<std::string>{"1 1 1 1 1 1 1 1 1"}};
    auto& table = *board.table();
    BombRun run(table);
    auto first = table.triggerBomb(BombType::BombOneRow, board.at(0, 0), 1);
    auto second = table.triggerBomb(BombType::BombNineTiles, board.at(0, 5), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent(), table.bombEffectLayer().get());
    EXPECT_EQ(first->x(), board.at(0, 0)->x());
    EXPECT_EQ(first->y(), board.at(0, 0)->y());
    EXPECT_EQ(table.triggeredBombs(), (std::vector<std::shared_ptr<BombEffect>>{first, second}));
    // Queued effects stay idle: nothing is hit, scored or running.
    EXPECT_FALSE(table.isProcessingBomb());
    // Ten frames are more than the eight a started row bomb takes, so an effect that ran while
    // still queued would show up here.
    frames(10);
    EXPECT_EQ(run.hits(), "");

    EXPECT_TRUE(table.performAllBombs());
    EXPECT_TRUE(table.triggeredBombs().empty());
    EXPECT_EQ(table.processingBombs(), (std::vector<std::shared_ptr<BombEffect>>{second, first}));
    EXPECT_EQ(run.scores(), (std::vector<int>{540, 540}));
    EXPECT_TRUE(table.isProcessingBomb());
    // Starting hits nothing yet.
    EXPECT_EQ(run.hits(), "");
}

// A bomb's type with the points paid for starting it, before any cell is hit.
struct KindCase {
    BombType type;
    int score;
};

class BombQueueKinds : public Bombs, public ::testing::WithParamInterface<KindCase> {};

// The board is given no pieces, so the points come from the start alone. The test keeps its
// pointer to the effect past the end, to see that a finished effect has let go of its start tile.
TEST_P(BombQueueKinds, EachKindIsCreatedByItsCodeAndScoredAsItStarts) {
    BoardPicture board{{".....", ".....", ".....", ".....", "....."}};
    auto& table = *board.table();
    BombRun run(table);
    auto effect = table.triggerBomb(GetParam().type, board.at(2, 2), 3);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->bombType(), GetParam().type);
    EXPECT_EQ(effect->getStartTile(), board.at(2, 2));
    EXPECT_TRUE(run.scores().empty());
    table.performBomb(effect);
    EXPECT_EQ(run.scores(), (std::vector<int>{GetParam().score}));
    // A second start of the same effect is refused: it is no longer queued.
    table.performBomb(effect);
    EXPECT_EQ(run.scores().size(), 1u);
    EXPECT_GT(run.run([] { frames(1); }), 0);
    EXPECT_EQ(effect->getStartTile(), nullptr);
}

// Several kinds share a score: 540 stands for a row, a column and nine tiles, 1200 for three rows
// with three columns and for twenty-five tiles. The score alone would not catch a mixed-up kind,
// which is why the test compares bombType too.
INSTANTIATE_TEST_SUITE_P(
    ByType, BombQueueKinds,
    ::testing::Values(KindCase{BombType::BombOneRow, 540}, KindCase{BombType::BombOneColumn, 540},
                      KindCase{BombType::BombNineTiles, 540}, KindCase{BombType::BombOneColour, 2400},
                      KindCase{BombType::BombOneRecolour, 2400}, KindCase{BombType::BombOneRowOneColumn, 800},
                      KindCase{BombType::BombThreeRowThreeColumn, 1200},
                      KindCase{BombType::BombTwentyFiveTiles, 1200}));

TEST_F(BombQueue, TypesWithoutAnEffectCreateNothing) {
    BoardPicture board{std::vector<std::string>{"..."}};
    auto& table = *board.table();
    // For these codes, as for a null tile below, triggerBomb answers null and leaves nothing
    // behind in the queue or on the layer.
    for (int code : {0, 10, -1}) {
        EXPECT_EQ(table.triggerBomb(static_cast<BombType>(code), board.at(0, 1), 1), nullptr) << code;
    }
    EXPECT_EQ(table.triggerBomb(BombType::BombOneRow, nullptr, 1), nullptr);
    EXPECT_TRUE(table.triggeredBombs().empty());
    EXPECT_EQ(table.bombEffectLayer()->numChildren(), 0);
}

TEST_F(BombQueue, AnEmptyQueueStillOpensANewBatchOfStartSounds) {
    BoardPicture board{std::vector<std::string>{"..."}};
    // The counters get known values first, since other tests change them too. The -2 tells a reset
    // from an increment: it ends at 1 just as 0 does, where adding one would give -1.
    BombOneRow::numOfNeededStartSFX = 0;
    BombOneColumn::numOfNeededStartSFX = -2;
    BombNineTiles::numOfNeededStartSFX = 0;
    EXPECT_FALSE(board.table()->performAllBombs());
    EXPECT_EQ(BombOneRow::numOfNeededStartSFX, 1);
    EXPECT_EQ(BombOneColumn::numOfNeededStartSFX, 1);
    EXPECT_EQ(BombNineTiles::numOfNeededStartSFX, 1);
}

// A row bomb at (0, 0) sets off the column bomb at (0, 2); the cell (0, 1) it empties is refilled from
// above only when the row bomb is done.
class BombQueueDone : public Bombs, public ::testing::WithParamInterface<bool> {};

// The lock decides about the refill alone. In both cases the waiting column bomb starts when the
// row bomb reports done at frame 8; the emptied cell (0, 1) gets a piece in that same step only
// when the board is free.
TEST_P(BombQueueDone, StartsWhatTheFinishedEffectSetOffThenRefillsUnlessLocked) {
    const bool locked = GetParam();
    BoardPicture board{{"...", "..."}, {"3 4 5", "2 1 1c"}};
    auto& table = *board.table();
    fallDown(table);
    table.setLockedByBombTwoColour(locked);
    bool refilledBeforeSecondStart = false;
    std::vector<int> scores;
    // The second score marks the moment the column bomb starts. Looking at (0, 1) right then is
    // what tells "start, then refill" from the reverse, since both happen within one step and look
    // alike afterwards.
    table.setIncreaseScoreFunction([&](int points) {
        scores.push_back(points);
        if (scores.size() == 2) refilledBeforeSecondStart = board.at(0, 1)->getTileObject() != nullptr;
    });
    auto row = table.triggerBomb(BombType::BombOneRow, board.at(0, 0), 2);
    table.performAllBombs();
    frames(4);
    // The column bomb's jewel was hit at frame 4: its effect waits in the queue.
    ASSERT_EQ(table.triggeredBombs().size(), 1u);
    auto column = table.triggeredBombs().front();
    EXPECT_EQ(column->bombType(), BombType::BombOneColumn);
    EXPECT_EQ(board.at(0, 1)->getTileObject(), nullptr);
    // Up to frame 7 the row bomb has made its hits but has not reported done, so the column bomb
    // must still wait. The single step after this is frame 8.
    frames(3);
    EXPECT_EQ(scores, (std::vector<int>{540}));
    frames(1);
    EXPECT_TRUE(row->hasReportedDone());
    EXPECT_EQ(table.processingBombs(), (std::vector<std::shared_ptr<BombEffect>>{column}));
    EXPECT_EQ(scores, (std::vector<int>{540, 540}));
    EXPECT_FALSE(refilledBeforeSecondStart);
    EXPECT_EQ(board.at(0, 1)->getTileObject() != nullptr, !locked);
}

INSTANTIATE_TEST_SUITE_P(Lock, BombQueueDone, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Free"; });

TEST_F(BombQueue, AFinishedEffectStaysOnItsLayerUntilItsAnimationEnds) {
    BoardPicture board{std::vector<std::string>{"........."}};
    auto& table = *board.table();
    // Held weakly, so that the test does not keep the effect alive itself and can see at the end
    // whether anything else does.
    std::weak_ptr<BombEffect> weak = table.triggerBomb(BombType::BombOneRow, board.at(0, 4), 1);
    table.performAllBombs();
    frames(8);
    auto effect = weak.lock();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->hasReportedDone());
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_EQ(effect->parent(), table.bombEffectLayer().get());
    // The driving beam (the last added) completes one frame time after its last frame.
    auto beam = std::dynamic_pointer_cast<AnimationWithSound>(effect->getChildAt(effect->numChildren() - 1));
    ASSERT_NE(beam, nullptr);
    ASSERT_GE(beam->numFrames(), 9);
    // Eight frames have passed, so this stops one short of the beam's length. With a beam of 12
    // frames it steps 3, which makes 11, and the single step below is the twelfth, when the effect
    // leaves its layer. The check for at least 9 frames keeps this count from going negative.
    frames(beam->numFrames() - 9);
    EXPECT_EQ(effect->parent(), table.bombEffectLayer().get());
    frames(1);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_TRUE(effect->isDisposed());
    // Drops the pointer taken by lock above; weak expires only if neither the table nor the layer
    // still holds the effect.
    effect.reset();
    EXPECT_TRUE(weak.expired());
}

// An effect whose clip ends before its done frame.
class ShortClipEffect : public BombEffect {
  public:
    using BombEffect::BombEffect;
    BombType bombType() const override { return BombType::BombOneRow; }
    void goOff() override {
        auto frames = BoardArt::atlas("bombs-1")->texturesWithPrefixAndDigits("bomb-one-row-line-");
        // Three frames cannot reach the done frame 8 passed to driveBy, which leaves the end of
        // the clip as the occasion to report done.
        frames.resize(3);
        auto clip = std::make_shared<AnimationWithSound>(frames);
        addChild(clip);
        driveBy(clip, 8, "ShortClipEffect");
        SH::startAnimation(clip, true);
    }
};

TEST_F(BombQueue, AnEffectWhoseClipIsTooShortStillReportsDoneOnce) {
    BoardPicture board{std::vector<std::string>{"..."}};
    auto& table = *board.table();
    std::vector<int> scores;
    table.setIncreaseScoreFunction([&](int points) { scores.push_back(points); });
    // Put on the layer by hand and started through goOff, so it never passes through the queue.
    // Its goOff pays no score, so the 540 seen below belongs to the waiting row bomb.
    auto effect = std::make_shared<ShortClipEffect>(board.table(), board.at(0, 1));
    table.bombEffectLayer()->addChild(effect);
    // Each done report starts the queue: a waiting bomb shows it by its score.
    table.triggerBomb(BombType::BombOneRow, board.at(0, 0), 1);
    effect->goOff();
    frames(2);
    EXPECT_FALSE(effect->hasReportedDone());
    EXPECT_TRUE(scores.empty());
    // Three frames: the clip completes at the third step, long before frame 8.
    frames(1);
    EXPECT_TRUE(effect->hasReportedDone());
    EXPECT_EQ(effect->getStartTile(), nullptr);
    EXPECT_EQ(scores, (std::vector<int>{540}));
    table.triggerBomb(BombType::BombOneRow, board.at(0, 2), 1);
    // A second report must change nothing: the bomb at (0, 2) stays queued and the score list
    // keeps its single 540.
    effect->bombDone();
    EXPECT_EQ(scores, (std::vector<int>{540}));
    EXPECT_EQ(table.triggeredBombs().size(), 1u);
}

// ---- Hit tables ----

struct HitCase {
    // Becomes the end of the test's name through caseName, so it may hold only letters, digits and
    // underscores and must be unique within its suite.
    std::string name;
    // The top row comes first, while `row` below counts from the bottom: with three rows, row 0 is
    // the last string.
    std::vector<std::string> rows;
    BombType type;
    int row;
    int column;
    // Hits as BombRun writes them, in the order they happen. Cells hit in the same frame keep
    // their order too, so a bomb that took left before right would fail.
    std::string hits;
    // The frame after which the board no longer processes bombs, which is later than the last hit.
    int doneFrame;
};

// GoogleTest finds this by its name and the type's namespace, and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class BombHits : public Bombs, public ::testing::WithParamInterface<HitCase> {
  protected:
    void expectHits(const HitCase& c);
};

// Every real cell holds a plain jewel that is gone after one hit, so a cell hit twice is listed
// once, at its first hit. The call to run must come before hits is read, because it does the
// stepping that fills the list.
void BombHits::expectHits(const HitCase& c) {
    BoardPicture board{c.rows, jewelsFor(c.rows)};
    auto& table = *board.table();
    BombRun run(table);
    ASSERT_NE(table.triggerBomb(c.type, board.at(c.row, c.column), 1), nullptr);
    table.performAllBombs();
    EXPECT_EQ(run.run([] { frames(1); }), c.doneFrame);
    EXPECT_EQ(run.hits(), c.hits);
}

// These two fixtures serve both TEST_P and TEST_F. The plain TEST_F tests have no parameter and
// must not call GetParam.
class LineBombs : public BombHits {};
class AreaBombs : public BombHits {};

TEST_P(LineBombs, HitsItsCellsInOrderAtTheirFrames) {
    expectHits(GetParam());
}

TEST_P(AreaBombs, HitsItsCellsInOrderAtTheirFrames) {
    expectHits(GetParam());
}

std::string caseName(const ::testing::TestParamInfo<HitCase>& info) {
    return info.param.name;
}

// A line bomb hits its own cell at frame 1, the others at frame 4, and is done at frame 8. It
// works outwards by distance, up to 8 cells: from column 0 of 12 it ends at column 8. A hole is
// skipped and does not stop the line. From column 2 of ".#....." distance 1 gives 0,3 only, since
// the left side is the hole; distance 2 gives 0,4 and then 0,0; distances 3 and 4 have only a
// right side.
INSTANTIATE_TEST_SUITE_P(Table, LineBombs,
                         ::testing::Values(HitCase{"RowFromTheLeftEdgeReachesEightCells",
                                                   {"............"},
                                                   BombType::BombOneRow,
                                                   0,
                                                   0,
                                                   "0,0@1 0,1@4 0,2@4 0,3@4 0,4@4 0,5@4 0,6@4 0,7@4 0,8@4",
                                                   8},
                                           HitCase{"RowRightSideFirstAndPastAHole",
                                                   {".#....."},
                                                   BombType::BombOneRow,
                                                   0,
                                                   2,
                                                   "0,2@1 0,3@4 0,4@4 0,0@4 0,5@4 0,6@4",
                                                   8},
                                           HitCase{"ColumnUpperSideFirstAndPastAHole",
                                                   {".", ".", "#", ".", "."},
                                                   BombType::BombOneColumn,
                                                   1,
                                                   0,
                                                   "1,0@1 0,0@4 3,0@4 4,0@4",
                                                   8},
                                           HitCase{"RowAndColumnUpDownRightLeft",
                                                   {"...", "...", "..."},
                                                   BombType::BombOneRowOneColumn,
                                                   1,
                                                   1,
                                                   "1,1@1 2,1@4 0,1@4 1,2@4 1,0@4",
                                                   8},
                                           HitCase{"ThreeRowsNeverItsOwnCell",
                                                   {"...", "...", "..."},
                                                   BombType::BombThreeRowThreeColumn,
                                                   1,
                                                   1,
                                                   "2,0@4 0,0@4 2,1@4 0,1@4 2,2@4 0,2@4 1,2@4 1,0@4",
                                                   8},
                                           HitCase{"ThreeRowsAtACorner",
                                                   {"...", "...", "..."},
                                                   BombType::BombThreeRowThreeColumn,
                                                   0,
                                                   0,
                                                   "1,0@4 1,1@4 0,1@4 2,0@4 2,1@4 0,2@4 1,2@4",
                                                   8}),
                         caseName);

// Area bombs work in rings three frames apart: the own cell at 3, its neighbours at 6 and, for
// twenty-five tiles, the outer ring at 9. The done report follows three frames after the last
// ring. In the middle of a 5 x 5 board that makes 1 + 8 + 16 = 25 hits; in the corner of a 3 x 3
// board 1 + 3 + 5 = 9. The order within a ring is part of what is checked, uneven as the outer one
// looks.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaBombs,
    ::testing::Values(
        HitCase{"NineTilesInDirectionOrder",
                {"...", "...", "..."},
                BombType::BombNineTiles,
                1,
                1,
                "1,1@3 2,1@6 2,2@6 1,2@6 0,2@6 0,1@6 0,0@6 1,0@6 2,0@6",
                9},
        HitCase{"NineTilesAtACornerBesideAHole",
                {"...", "#..", "..."},
                BombType::BombNineTiles,
                0,
                0,
                "0,0@3 1,1@6 0,1@6",
                9},
        HitCase{"TwentyFiveTilesRingByRing",
                {".....", ".....", ".....", ".....", "....."},
                BombType::BombTwentyFiveTiles,
                2,
                2,
                "2,2@3 1,1@6 2,1@6 1,2@6 1,3@6 2,3@6 3,3@6 3,2@6 3,1@6 "
                "0,0@9 1,0@9 0,1@9 2,0@9 4,0@9 3,0@9 4,1@9 4,2@9 4,3@9 3,4@9 4,4@9 2,4@9 1,4@9 0,3@9 0,4@9 "
                "0,2@9",
                12},
        HitCase{"TwentyFiveTilesAtACorner",
                {"...", "...", "..."},
                BombType::BombTwentyFiveTiles,
                0,
                0,
                "0,0@3 0,1@6 1,1@6 1,0@6 2,0@9 2,1@9 1,2@9 2,2@9 0,2@9",
                12}),
    caseName);

// Cells hit twice: double crystals show the second hit.
TEST_F(LineBombs, RowAndColumnHitsItsOwnCellTwice) {
    // A plain jewel would be gone after the first hit and hide the second. Here both crystal
    // layers are off after a single frame, so the row and the column each hit the shared cell in
    // frame 1.
    BoardPicture board{{"...", "...", "..."}, {"1 1 1", "1 -YY 1", "1 1 1"}};
    board.table()->triggerBomb(BombType::BombOneRowOneColumn, board.at(1, 1), 1);
    board.table()->performAllBombs();
    frames(1);
    EXPECT_EQ(BoardPicture::token(*board.at(1, 1)), "-");
}

TEST_F(LineBombs, ThreeRowsGivesEachDiagonalNeighbourTwoHitsAndItsCellNone) {
    // Two-level shells on every cell of a 9 x 9 board: one hit leaves "1S", two leave "1".
    std::vector<std::string> rows(9, ".........");
    std::vector<std::string> pieces(9, "1SS 1SS 1SS 1SS 1SS 1SS 1SS 1SS 1SS");
    BoardPicture board{rows, pieces};
    board.table()->triggerBomb(BombType::BombThreeRowThreeColumn, board.at(4, 4), 1);
    board.table()->performAllBombs();
    frames(4);
    int hits = 0;
    for (const auto& tile : board.table()->tiles()) {
        const std::string token = BoardPicture::token(*tile);
        // Turns the remaining shell into the number of hits taken. Any other token gives -1 and
        // stops the test, so an unexpected piece cannot pass as a count.
        const int level = token == "1SS" ? 0 : token == "1S" ? 1 : token == "1" ? 2 : -1;
        ASSERT_GE(level, 0) << token;
        hits += level;
        const int dr = std::abs(tile->getRow() - 4);
        const int dc = std::abs(tile->getColumn() - 4);
        // The order of these conditions matters: the diagonal neighbours and the start cell also
        // lie inside the bands, so they must be picked out before the general case of one hit. For
        // example (5, 5) has dr = dc = 1 and expects 2, (6, 5) has dr = 2, dc = 1 and expects 1,
        // and (6, 6) expects 0.
        const int expected = (dr == 1 && dc == 1)   ? 2
                             : (dr == 0 && dc == 0) ? 0
                             : (dr <= 1 || dc <= 1) ? 1
                                                    : 0;
        EXPECT_EQ(level, expected) << "(" << tile->getRow() << ", " << tile->getColumn() << ")";
    }
    // The bands reach 4 cells each way on this board: 12 positions a distance, 4 distances.
    EXPECT_EQ(hits, 48);
}

TEST_F(LineBombs, TheStartCellsAuraAtCreationLightsTheCellsHit) {
    BoardPicture board{std::vector<std::string>{"...."}, std::vector<std::string>{"1 1 1 1"}};
    auto& table = *board.table();
    // Queued before any aura is lit, as a contrast to the second bomb. It is never started, so the
    // auras seen below come from the other one.
    auto without = table.triggerBomb(BombType::BombOneRow, board.at(0, 3), 1);
    board.at(0, 0)->litAuraNeedAnimation(false);
    auto with = table.triggerBomb(BombType::BombOneRow, board.at(0, 0), 1);
    EXPECT_FALSE(without->containAura());
    EXPECT_TRUE(with->containAura());
    table.performBomb(with);
    frames(4);
    EXPECT_TRUE(board.at(0, 1)->hasAura());
    EXPECT_TRUE(board.at(0, 3)->hasAura());

    // The reverse order on a fresh board, where no cell is lit yet: the aura comes after
    // triggerBomb but before the start. The effect took its answer when it was created, so the
    // cells it hits stay dark.
    BoardPicture plain{std::vector<std::string>{"...."}, std::vector<std::string>{"1 1 1 1"}};
    auto late = plain.table()->triggerBomb(BombType::BombOneRow, plain.at(0, 0), 1);
    plain.at(0, 0)->litAuraNeedAnimation(false);
    plain.table()->performBomb(late);
    frames(4);
    EXPECT_FALSE(plain.at(0, 2)->hasAura());
}

TEST_F(LineBombs, StartSoundsThreeInTheFirstBatchThenOnePerBatch) {
    BoardPicture board{{"....", "...."}};
    auto& table = *board.table();
    // Two row and two column bombs each time. Both kinds play the same sound, and timesPlayed adds
    // up over the whole test, so 3, then 4, then 6 mean three, one and two new plays.
    auto batch = [&] {
        table.triggerBomb(BombType::BombOneRow, board.at(0, 0), 1);
        table.triggerBomb(BombType::BombOneColumn, board.at(0, 1), 1);
        table.triggerBomb(BombType::BombOneRow, board.at(1, 2), 1);
        table.triggerBomb(BombType::BombOneColumn, board.at(1, 3), 1);
        table.performAllBombs();
    };
    batch();
    EXPECT_EQ(timesPlayed("bomb-one-line"), 3);
    batch();
    EXPECT_EQ(timesPlayed("bomb-one-line"), 4);
    // The row-and-column bomb plays its two uncounted.
    table.triggerBomb(BombType::BombOneRowOneColumn, board.at(0, 0), 1);
    table.performAllBombs();
    EXPECT_EQ(timesPlayed("bomb-one-line"), 6);
}

// The sound belongs to the frame in which the bomb hits its own cell, not to the start, hence
// silence after two frames. Two nine-tile bombs in one batch share one play, while two
// twenty-five-tile bombs, even on the same cell, play one each.
TEST_F(AreaBombs, NineTileSoundOncePerBatchAtFrameThree) {
    BoardPicture board{std::vector<std::string>{"....."}};
    auto& table = *board.table();
    table.triggerBomb(BombType::BombNineTiles, board.at(0, 0), 1);
    table.triggerBomb(BombType::BombNineTiles, board.at(0, 4), 1);
    table.performAllBombs();
    frames(2);
    EXPECT_EQ(timesPlayed("bomb-nine-tile"), 0);
    frames(1);
    EXPECT_EQ(timesPlayed("bomb-nine-tile"), 1);
    table.triggerBomb(BombType::BombTwentyFiveTiles, board.at(0, 2), 1);
    table.triggerBomb(BombType::BombTwentyFiveTiles, board.at(0, 2), 1);
    table.performAllBombs();
    frames(3);
    EXPECT_EQ(timesPlayed("bomb-twenty-five-tile"), 2);
}

class AreaBombPictures : public Bombs, public ::testing::WithParamInterface<BombType> {};

TEST_P(AreaBombPictures, MadeByATimeBombShowsItsJewelUntilFrameSix) {
    BoardPicture board{{"...", "...", "..."}};
    auto& table = *board.table();
    auto fromJewel = table.triggerBomb(GetParam(), board.at(0, 0), 4);
    auto fromTimeBomb = table.triggerBomb(GetParam(), board.at(2, 2), 4);
    // The two classes are cast to separately to reach body. The second cast is used unchecked, so
    // this works only for the two kinds listed for this suite.
    auto body = [](const std::shared_ptr<BombEffect>& effect) {
        if (auto nine = std::dynamic_pointer_cast<BombNineTiles>(effect)) return nine->body();
        return std::dynamic_pointer_cast<BombTwentyFiveTiles>(effect)->body();
    };
    // The mark has to be set between triggerBomb and the start. The 4 passed to triggerBomb is the
    // match index and picks the picture, "jewel-4".
    if (auto nine = std::dynamic_pointer_cast<BombNineTiles>(fromTimeBomb)) {
        nine->createdByTimeBomb();
        EXPECT_EQ(nine->bombMatchIndex(), 4);
    } else {
        std::dynamic_pointer_cast<BombTwentyFiveTiles>(fromTimeBomb)->createdByTimeBomb();
    }
    table.performAllBombs();
    EXPECT_EQ(body(fromJewel), nullptr);
    ASSERT_NE(body(fromTimeBomb), nullptr);
    EXPECT_EQ(body(fromTimeBomb)->texture(), art("jewels", "jewel-4"));
    EXPECT_EQ(body(fromTimeBomb)->parent(), fromTimeBomb.get());
    // The picture is still there after frame 5 and goes in frame 6, the same frame in which the
    // neighbouring cells are hit.
    frames(5);
    EXPECT_NE(body(fromTimeBomb), nullptr);
    frames(1);
    EXPECT_EQ(body(fromTimeBomb), nullptr);
    EXPECT_EQ(body(fromJewel), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AreaBombPictures,
                         ::testing::Values(BombType::BombNineTiles, BombType::BombTwentyFiveTiles));

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

class BombCascade : public Bombs {};

TEST_F(BombCascade, ABombMadeByALineOfFourIsSetOffByALaterMatchAndTheBoardComesToRest) {
    // Colours 1 to 5 in a pattern with no line of three; 6 and 7 make the moves. The first swap lines up
    // four 6s in the bottom row, which leaves a column bomb at (0, 2); the column's 6s at (2, 2) and, once
    // column 3 has fallen by one, at (1, 3) let the second swap match it.
    std::vector<std::string> pieces{"3 5 2 4 1 3 5 2 4", "2 4 1 3 5 2 4 1 3", "1 3 5 2 4 1 3 5 2",
                                    "5 2 4 1 3 5 2 4 1", "4 1 3 5 2 4 1 3 5", "3 5 2 4 1 3 5 2 4",
                                    "2 4 6 6 5 2 4 1 3", "1 3 6 2 4 1 3 5 2", "6 6 7 6 2 4 1 3 5"};
    BoardPicture board{std::vector<std::string>(9, "........."), pieces};
    auto& table = *board.table();
    fallDown(table);
    // Generators along the top row supply new pieces. Without them the cleared column could not
    // fill up again, and the check of every cell at the end would fail.
    for (int column = 0; column < 9; ++column)
        makeGenerator(*board.at(8, column));
    CascadeDriver driver{board.table()};
    // The 7 moves up to (1, 2) and the bottom row reads 6 6 6 6. Cell (0, 2) keeps the new bomb,
    // so column 2 does not fall, while columns 0, 1 and 3 each drop by one.
    ASSERT_TRUE(driver.swap(board.at(0, 2), board.at(1, 2)));
    EXPECT_GT(driver.runToRest(), 0);
    ASSERT_EQ(BoardPicture::token(*board.at(0, 2)), "6c");
    EXPECT_FALSE(table.isProcessingBomb());
    // Counted before the second swap, so that a 540 from the first cascade is not taken for this
    // bomb's score.
    const auto scoresBefore = std::count(driver.events().begin(), driver.events().end(), "score 540");

    // The 7 at (1, 2) trades places with the 6 that fell to (1, 3). Column 2 then reads 6c, 6, 6
    // from the bottom, a match that includes the bomb.
    ASSERT_TRUE(driver.swap(board.at(1, 2), board.at(1, 3)));
    // The match set the bomb off; its effect runs until frame 8 of its beam.
    EXPECT_TRUE(table.isProcessingBomb());
    bool sawRunning = false;
    // The observer watches during the cascade, because at rest the bomb has already finished and
    // left no trace in isProcessingBomb. More than 8 steps are expected, as the effect alone takes
    // 8.
    EXPECT_GT(driver.runToRest(2000, [&](int) { sawRunning = sawRunning || table.isProcessingBomb(); }), 8);
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_TRUE(table.triggeredBombs().empty());
    EXPECT_GT(std::count(driver.events().begin(), driver.events().end(), "score 540"), scoresBefore);
    // The column was cleared and refilled: every cell holds a piece again, no bomb of the first move left.
    for (const auto& tile : table.tiles())
        EXPECT_NE(tile->getTileObject(), nullptr) << BoardEvents::placeOf(*tile);
    EXPECT_NE(BoardPicture::token(*board.at(0, 2)), "6c");
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// Screenshots of one effect on a full 9 x 9 board at a few frames; answers how many were saved.
class BombCaptures : public Bombs {
  protected:
    // Each call builds its own board, so no effect or cleared cell from an earlier kind shows in
    // the pictures.
    int capture(BombType type, const std::string& name, int row, int column) {
        const ShotFolder shots;
        const ShownBoard shown;
        const BoardPicture& board = shown.board();
        const auto& table = board.table();
        table->triggerBomb(type, board.at(row, column), 1);
        table->performAllBombs();
        int saved = 0;
        for (int frame = 1; frame <= 8; ++frame) {
            frames(1);
            // Keeps frames 2, 5 and 8, which is why the test expects 3 saved pictures for each
            // kind.
            if (frame % 3 != 2) continue;
            if (startup->app.saveScreenshot(
                    shots.file("bomb-" + name + "-" + std::to_string(frame) + ".png")))
                ++saved;
        }
        return saved;
    }
};

// From the middle cell the lines reach all four edges, 4 cells each way. The test checks only that
// the files were saved; what they show is for a person to judge.
TEST_F(BombCaptures, EachOfTheSixEffectsOnA9x9Board) {
    EXPECT_EQ(capture(BombType::BombOneRow, "row", 4, 4), 3);
    EXPECT_EQ(capture(BombType::BombOneColumn, "column", 4, 4), 3);
    EXPECT_EQ(capture(BombType::BombOneRowOneColumn, "row-column", 4, 4), 3);
    EXPECT_EQ(capture(BombType::BombThreeRowThreeColumn, "three-rows", 4, 4), 3);
    EXPECT_EQ(capture(BombType::BombNineTiles, "nine", 4, 4), 3);
    EXPECT_EQ(capture(BombType::BombTwentyFiveTiles, "twenty-five", 4, 4), 3);
}

}  // namespace
}  // namespace bm::test
