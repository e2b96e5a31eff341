/*
 * Checks flying bombs from the choice of a target, through the flight, to the strike, first on
 * small drawn boards and last in a full cascade. A test queues a bomb with `queue`, starts it with
 * `performAllBombs`, which also gives it its target, then moves the clock on frame by frame and
 * looks at the bomb, the target cell and the table. Scripted random values fix the draws, and the
 * count left over shows how many were taken. The cells' marks, by which bombs keep off each
 * other's targets, are shared state that several tests set or clear by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombObstruction.h"
#include "board/LayeredBoard.h"
#include "board/RefillBoard.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/display/Image.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;

class Flying : public LayeredBoard {
  protected:
    // A flying bomb of that colour queued at `start`, as a cell sets one off.
    static std::shared_ptr<BombObstruction> queue(Table& table, const std::shared_ptr<Tile>& start,
                                                  int colour) {
        // The bomb is only queued here; it picks its target and takes off when the caller runs
        // `performAllBombs`. That gap lets a test give it a carried bomb or queue several for one
        // batch.
        auto flying = std::dynamic_pointer_cast<BombObstruction>(
            table.triggerBomb(BombType::BombObstruction, start, colour));
        // The cast gives null if the table answers with no flying bomb, and that null is passed on
        // to the caller.
        if (flying) flying->setOreColour(colour);
        return flying;
    }
    // Comparing places as text lets a missing target be compared like any other, and a failed
    // check prints "(0, 3)" or "none" instead of a pointer.
    static std::string placeOf(const std::shared_ptr<Tile>& tile) {
        return tile ? BoardEvents::placeOf(*tile) : std::string("none");
    }
};

// ---- Targets ----

class FlyingTargets : public Flying {};

// A board of one row: `rows` draws the cells, `pieces` what they hold, separated by spaces, and
// `start` is the column the bomb leaves from.
struct BucketCase {
    std::string name;
    std::string rows;
    std::string pieces;
    int start;
    // The column chosen, or -1 for none.
    int expected;
    // Runs on the finished board before the target is chosen, for state the picture strings do not
    // set. It is empty by default, so a case may leave it out.
    std::function<void(BoardPicture&)> prepare = {};
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const BucketCase& c, std::ostream* out) {
    *out << c.name;
}

class FlyingTargetsBuckets : public FlyingTargets, public ::testing::WithParamInterface<BucketCase> {};

// Each case has one cell in its winning bucket, so no random number may be drawn.
TEST_P(FlyingTargetsBuckets, TheFirstNonEmptyBucketGivesItsOnlyCell) {
    const BucketCase& c = GetParam();
    BoardPicture board{Rows{c.rows}, Rows{c.pieces}};
    if (c.prepare) c.prepare(board);
    // Recorded after `prepare`, since a case may set a mark itself; the loop at the end then
    // compares against that state and not against a board without marks.
    std::vector<bool> marks;
    for (const auto& tile : board.table()->tiles())
        marks.push_back(tile->wasMarkedByOneObstructionBomb());
    // One value is on offer and one must be left: a draw, even among a single candidate, would
    // bring the count to 0.
    rt::Random::shared().script({0.99});
    auto target = board.table()->getUnmarkedObstructionTileExcludeTile(board.at(0, c.start));
    EXPECT_EQ(placeOf(target), placeOf(c.expected < 0 ? nullptr : board.at(0, c.expected)));
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 1u);
    // Choosing marks nothing.
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(board.table()->tiles()[i]->wasMarkedByOneObstructionBomb(), marks[i]);
}

// In the cases named "Before", a cell of a later bucket stands nearer the start than the expected
// one, so taking the first goal in the row would fail. In most cases named "Not", a water ore,
// which would win by its bucket, sits where a rule shuts it out, and the lock in the next bucket
// must be chosen instead.
INSTANTIATE_TEST_SUITE_P(
    FlyingTargets, FlyingTargetsBuckets,
    ::testing::Values(BucketCase{"AWaterOreBeforeBlockersCrystalsAndCoal", ".....", "1 1K 1Y C 2w", 0, 4},
                      BucketCase{"AMagitekCoverOverATotemBeforeALockOrShell", "....", "1 1K MG 1S", 0, 2},
                      BucketCase{"LightningBeforeALock", "....", "1 1K 1S 1Z", 0, 3},
                      BucketCase{"ABlockerBeforeACrystal", "....", "1 1Y 1S C", 0, 2},
                      BucketCase{"ACrystalBeforeCoal", "....", "1 C 1Y 1r", 0, 2},
                      BucketCase{"CoalBeforeABombJewel", "....", "1 1r C 1", 0, 2},
                      BucketCase{"ALineBombJewel", "....", "1 1 1r 1", 0, 2},
                      BucketCase{"ANineCellBombJewel", "....", "1 1 1 1n", 0, 3},
                      // A flying or colour bomb is no goal jewel, but its lightning still counts.
                      BucketCase{"AFlyingBombJewelOnlyThroughItsLightning", "....", "1 1f 1o 1fZ", 0, 3},
                      BucketCase{"TheNeededColour", "....", "1 1 3 1", 0, 2,
                                 [](BoardPicture& b) { b.table()->setNeededOreColour(3); }},
                      BucketCase{"AFinishLineShowingAPiece", "....", "1 - 1 1", 0, 2,
                                 [](BoardPicture& b) {
                                     // Both columns 1 and 2 become finish lines, but column 1 is
                                     // empty, so the one with a piece is the sole candidate.
                                     b.at(0, 1)->beFinishLine();
                                     b.at(0, 2)->beFinishLine();
                                 }},
                      BucketCase{"OnAnAuraLevelFromAnAuraCellACellWithout", "....", "1 1 1 1", 0, 2,
                                 [](BoardPicture& b) {
                                     // The rule needs aura mode and a start cell that is lit. With
                                     // columns 0, 1 and 3 lit, column 2 is the one cell still
                                     // without an aura.
                                     b.table()->setAuraMode(true);
                                     for (int c : {0, 1, 3})
                                         b.at(0, c)->litAuraNeedAnimation(false);
                                 }},
                      BucketCase{"NotTheStartCell", "....", "1w 1 1K 1", 0, 2},
                      BucketCase{"NotAWarpNode", ".W..", "1 1w 1 1K", 0, 3},
                      BucketCase{"NotOutsideTheWindow", "....", "1w 1 1K 1", 3, 2,
                                 [](BoardPicture& b) { b.table()->setFocusingColumn(1); }},
                      BucketCase{"NotACellMarkedByAnotherFlyingBomb", "....", "1 1w 1K 1", 0, 2,
                                 [](BoardPicture& b) { b.at(0, 1)->setMarkedByOneObstructionBomb(true); }},
                      BucketCase{"NotAMatchedCell", "....", "1 1w 1K 1", 0, 2,
                                 [](BoardPicture& b) { b.at(0, 1)->setMatched(true); }}));

TEST_F(FlyingTargets, SeveralCellsInABucketAreDrawnFromByIndex) {
    BoardPicture board{Rows{"....."}, Rows{"1 1w 1K 1w 1w"}};
    // floor(0.5 x 3) = 1: the second water ore in board order.
    rt::Random::shared().script({0.5});
    EXPECT_EQ(placeOf(board.table()->getUnmarkedObstructionTileExcludeTile(board.at(0, 0))), "(0, 3)");
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

TEST_F(FlyingTargets, OnAnAuraLevelTheAuraRuleWaitsForTheEarlierBuckets) {
    BoardPicture board{Rows{"...."}, Rows{"1 1 1K 1"}};
    board.table()->setAuraMode(true);
    // Columns 1, 2 and 3 are all unlit, so the aura rule alone would draw floor(0.99 x 3) = 2 and
    // answer column 3. Column 2 shows that the lock's bucket came first.
    board.at(0, 0)->litAuraNeedAnimation(false);
    rt::Random::shared().script({0.99});
    EXPECT_EQ(placeOf(board.table()->getUnmarkedObstructionTileExcludeTile(board.at(0, 0))), "(0, 2)");
}

TEST_F(FlyingTargets, WithEveryBucketEmptyTheRandomPickPassesOverWhatItMayNotTake) {
    // Board order is the row from the left: floor(r x 5) is the column drawn.
    BoardPicture board{Rows{"....."}, Rows{"1o - 1 2 3"}};
    // Together with the script below, this gives a refusal of each kind: 0.1 draws column 0, 0.3
    // column 1, 0.9 column 4, 0.7 column 3, and 0.5 at last column 2. A refused cell costs a draw,
    // and the pick simply draws again.
    board.at(0, 3)->setMatched(true);
    // The colour bomb, the empty cell, the start cell, the matched cell, then a jewel.
    rt::Random::shared().script({0.1, 0.3, 0.9, 0.7, 0.5});
    EXPECT_EQ(placeOf(board.table()->getUnmarkedObstructionTileExcludeTile(board.at(0, 4))), "(0, 2)");
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

TEST_F(FlyingTargets, TheRandomPickGivesUpAfterAThousandDrawsPerCell) {
    BoardPicture board{Rows{"...", "..."}, Rows{"- - -", "- - 1o"}};
    // Six cells, each empty or holding a colour bomb, so no draw can succeed and the search must
    // stop at its limit. The one extra value must be left over, which pins the number of draws
    // exactly.
    const std::size_t draws = 6 * Table::randomTargetDrawsPerTile;
    rt::Random::shared().script(std::vector<double>(draws + 1, 0.5));
    EXPECT_EQ(board.table()->getRandomlyUnmarkedTileExcludeTile(board.at(1, 0)), nullptr);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 1u);
}

TEST_F(FlyingTargets, ThreeFlyingBombsStartedTogetherTakeThreeCells) {
    BoardPicture board{Rows{"....."}, Rows{"1f 1K 1S 1Y 1"}};
    auto& table = *board.table();
    std::vector<std::shared_ptr<BombObstruction>> bombs;
    for (int i = 0; i < 3; ++i)
        bombs.push_back(queue(table, board.at(0, 0), 2));
    table.performAllBombs();
    // A set drops duplicates, so three entries prove three different cells. All three bombs leave
    // from the same cell, and the marks of those started earlier are what turn the later ones to
    // other targets.
    std::set<std::string> targets;
    for (const auto& bomb : bombs) {
        ASSERT_NE(bomb->targetTile(), nullptr);
        EXPECT_TRUE(bomb->targetTile()->wasMarkedByOneObstructionBomb());
        targets.insert(placeOf(bomb->targetTile()));
    }
    EXPECT_EQ(targets, (std::set<std::string>{"(0, 1)", "(0, 2)", "(0, 3)"}));
}

// ---- The flight ----

class FlyingBomb : public Flying {
  protected:
    // Acceleration along one axis, scaled like the rest of the board by the resolution ratio.
    // Speed grows by a k in a frame, and the position then moves by the new speed times k.
    double a() const { return 3 * GlobalState::resolutionRatio; }
    // k for one frame at 30 frames per second.
    static constexpr double k = 25.0 / 30;
    // From rest straight at a point `distance` away, after n frames the bomb has gone a k^2 n (n + 1) / 2:
    // the first n at which that reaches the distance is the arrival frame.
    int straightArrivalFrame(double distance) const {
        // Holds for a flight along one axis from rest. With a ratio of 1, a k^2 is about 2.083:
        // for a distance of 100, nine frames cover 93.75 and ten cover 114.58, so the answer is
        // 10.
        int n = 0;
        while (a() * k * k * n * (n + 1) / 2 < distance)
            ++n;
        return n;
    }
};

// After arriving: the swell ends at frame 10 (0.33333 s), the 0.12 s pause 4 frames later starts the cloud,
// whose frame 1 comes one frame after that; the shrink (0.13333 s) has ended by then.
constexpr int strikeFramesAfterArrival = 15;

TEST_F(FlyingBomb, FliesStraightToItsTargetThenStrikesItOnce) {
    BoardPicture board{Rows{"....."}, Rows{"1f 1 1 1 1K"}};
    auto& table = *board.table();
    BoardEvents events(table);
    auto bomb = queue(table, board.at(0, 0), 2);
    ASSERT_NE(bomb, nullptr);
    table.performAllBombs();
    // The score is reported at the start, before the bomb has moved, and is the sole event so far.
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"score 540"}));
    EXPECT_EQ(timesPlayed("bomb-flying-start"), 1);
    const auto target = board.at(0, 4);
    ASSERT_EQ(bomb->targetTile(), target);
    // Start and target share a row, so the flight is purely horizontal and the formula applies.
    const int arrival = straightArrivalFrame(target->x() - board.at(0, 0)->x());
    // Stopping one frame short and then stepping once pins the arrival to an exact frame; a bomb
    // that came early or late would fail one of the two groups of checks.
    frames(arrival - 1);
    EXPECT_TRUE(bomb->isFlying());
    EXPECT_LT(bomb->x(), target->x());
    EXPECT_EQ(bomb->y(), target->y());
    EXPECT_GT(bomb->velocityX(), 0);
    frames(1);
    EXPECT_FALSE(bomb->isFlying());
    // Exact equality, although the last step would usually overshoot: on arrival the bomb is put
    // on the target's own position.
    EXPECT_EQ(bomb->x(), target->x());
    // After 14 of the 15 frames the lock must still be there. The next frame takes it off, leaving
    // the plain jewel, and in that same frame the table is done, the mark is cleared and the bomb
    // is disposed.
    frames(strikeFramesAfterArrival - 1);
    EXPECT_EQ(BoardPicture::token(*target), "1K");
    EXPECT_TRUE(table.isProcessingBomb());
    frames(1);
    EXPECT_EQ(BoardPicture::token(*target), "1");
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_FALSE(target->wasMarkedByOneObstructionBomb());
    EXPECT_EQ(bomb->parent(), nullptr);
    EXPECT_TRUE(bomb->isDisposed());
    EXPECT_EQ(timesPlayed("bomb-flying-bomb"), 1);
    // One hit only.
    frames(30);
    EXPECT_EQ(BoardPicture::token(*target), "1");
}

TEST_F(FlyingBomb, FarOffItIsPutBackWithinAScreenOfItsTarget) {
    BoardPicture board{Rows{"..."}, Rows{"1f 1 1K"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 2);
    table.performAllBombs();
    const auto target = board.at(0, 2);
    // Beyond the leash on both axes, so both are corrected in the same frame.
    bomb->setX(target->x() - 3 * GlobalState::screenWidth);
    bomb->setY(target->y() + 2 * GlobalState::screenHeight);
    frames(1);
    // Leashed to screen - 1 with its speed cleared, then one step of acceleration.
    EXPECT_NEAR(bomb->x(), target->x() - (GlobalState::screenWidth - 1) + a() * k * k, 1e-9);
    EXPECT_NEAR(bomb->y(), target->y() + (GlobalState::screenHeight - 1) - a() * k * k, 1e-9);
    // A speed of exactly one frame's acceleration shows that the earlier speed was cleared. The
    // signs point to the target, right and towards smaller y.
    EXPECT_NEAR(bomb->velocityX(), a() * k, 1e-12);
    EXPECT_NEAR(bomb->velocityY(), -a() * k, 1e-12);
}

TEST_F(FlyingBomb, FollowsThePieceInItsTargetAndRemarksTheTargetEachFrame) {
    BoardPicture board{Rows{"...."}, Rows{"1f 1 1 1r"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 2);
    table.performAllBombs();
    const auto target = board.at(0, 3);
    ASSERT_EQ(bomb->targetTile(), target);
    auto piece = target->getTileObject();
    // The piece is still falling into the cell, two cells above it.
    piece->setY(target->y() - 2 * Tile::tileHeight);
    // Cleared by hand so that the check after the next frame can pass only if the flight itself
    // sets the mark again.
    target->setMarkedByOneObstructionBomb(false);
    frames(1);
    EXPECT_TRUE(target->wasMarkedByOneObstructionBomb());
    // The target cell lies in the start's own row, so a bomb aiming at the cell would keep its y.
    // Moving to a smaller y shows that it aims at the raised piece.
    EXPECT_LT(bomb->y(), board.at(0, 0)->y());
    int frame = 0;
    // The frame limit keeps a bomb that does not land from hanging the test; the assertion after
    // the loop then reports it.
    while (bomb->isFlying() && frame++ < 200)
        frames(1);
    ASSERT_FALSE(bomb->isFlying());
    EXPECT_EQ(bomb->x(), piece->x());
    EXPECT_EQ(bomb->y(), piece->y());
}

TEST_F(FlyingBomb, WobblesWithinItsBounds) {
    BoardPicture board{Rows{"........."}, Rows{"1f 1 1 1 1 1 1 1 1K"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 2);
    table.performAllBombs();
    // The lows start high and the highs start low, so the first scales between 0 and 2 replace
    // them.
    double lowX = 2, highX = 0, lowY = 2, highY = 0;
    while (bomb->isFlying()) {
        frames(1);
        lowX = std::min(lowX, bomb->scaleX());
        highX = std::max(highX, bomb->scaleX());
        lowY = std::min(lowY, bomb->scaleY());
        highY = std::max(highY, bomb->scaleY());
    }
    // The bomb must actually reach its narrowest width and its greatest height in this flight,
    // while the other two ends are checked as bounds it may not cross.
    EXPECT_EQ(lowX, BombObstruction::minScaleX);
    EXPECT_LE(highX, BombObstruction::maxScaleX);
    EXPECT_GE(lowY, BombObstruction::minScaleY);
    EXPECT_EQ(highY, BombObstruction::maxScaleY);
}

// `picture` is the texture the bomb must show once it carries `type`; `aura` tells whether its
// start cell is lit.
struct CarryCase {
    BombType type;
    std::string picture;
    bool aura;
};

class FlyingBombCarrying : public FlyingBomb, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(FlyingBombCarrying, SetsOffTheCarriedBombOfItsColourAtTheTarget) {
    const CarryCase& c = GetParam();
    BoardPicture board{Rows{"....", "....", "...."}, Rows{"1 2 1 2", "2 1 2 1", "1 2 1 1r"}};
    auto& table = *board.table();
    // Lit before the bomb is queued: the aura picture is checked below before `performAllBombs`,
    // so the bomb must have it by then.
    if (c.aura) board.at(0, 0)->litAuraNeedAnimation(false);
    // The colour 3 given here is the 3 in the expected texture names, such as "jewel-3-f-r".
    auto bomb = queue(table, board.at(0, 0), 3);
    bomb->setCarryingBombType(c.type);
    EXPECT_EQ(bomb->body()->texture(), art("jewels", c.picture));
    EXPECT_EQ(bomb->auraPicture() != nullptr, c.aura);
    if (c.aura) {
        EXPECT_EQ(bomb->getChildIndex(*bomb->auraPicture()), 0);
    }
    table.performAllBombs();
    const auto target = board.at(0, 3);
    ASSERT_EQ(bomb->targetTile(), target);
    int frame = 0;
    // The loop stops in the very frame of the report, because the checks below look at the carried
    // effect before it has hit the target.
    while (!bomb->hasReportedDone() && frame++ < 200)
        frames(1);
    ASSERT_TRUE(bomb->hasReportedDone());
    // The done report started the carried effect at once.
    ASSERT_EQ(table.processingBombs().size(), 1u);
    const auto& carried = table.processingBombs().front();
    EXPECT_EQ(carried->bombType(), c.type);
    EXPECT_EQ(carried->getStartTile(), target);
    EXPECT_EQ(carried->containAura(), c.aura);
    // Just the start cell was lit at first, so an aura here was brought by the bomb.
    EXPECT_EQ(target->hasAura(), c.aura);
    // The flying bomb itself did not hit the target: its row bomb waits for the carried effect's hit.
    EXPECT_EQ(BoardPicture::token(*target), "1r");
}

INSTANTIATE_TEST_SUITE_P(FlyingBomb, FlyingBombCarrying,
                         ::testing::Values(CarryCase{BombType::BombOneRow, "jewel-3-f-r", false},
                                           CarryCase{BombType::BombOneColumn, "jewel-3-f-c", false},
                                           CarryCase{BombType::BombNineTiles, "jewel-3-f-n", true}));

TEST_F(FlyingBomb, TwoStartedInOneBatchPlayTheStartSoundOnce) {
    BoardPicture board{Rows{"...."}, Rows{"1f 1K 1S 1"}};
    auto& table = *board.table();
    queue(table, board.at(0, 0), 2);
    queue(table, board.at(0, 3), 2);
    table.performAllBombs();
    EXPECT_EQ(timesPlayed("bomb-flying-start"), 1);
    // One counter serves the whole class and stands at 1, not 2, after two bombs have started, in
    // step with the sound played once.
    EXPECT_EQ(BombObstruction::numOfNeededStartSFX, 1);
}

// A board with nothing to hit: each frame the bomb asks again, and after 5 s of game time it lands with
// nothing to strike, whatever the frame rate.
class FlyingBombWithoutTarget : public FlyingBomb, public ::testing::WithParamInterface<double> {};

TEST_P(FlyingBombWithoutTarget, EndsOnceAfterFiveSecondsOfGameTime) {
    const double step = GetParam();
    // The lone piece is in the start cell, which may not be a target, so neither the buckets nor
    // the random pick can offer one.
    BoardPicture board{Rows{"...", "..."}, Rows{"- - -", "1f - -"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 2);
    table.performAllBombs();
    // Watches the bomb without keeping it alive, so that the end of the test can tell whether it
    // was freed.
    std::weak_ptr<BombObstruction> weak = bomb;
    auto& clock = rt::Juggler::shared();
    double time = 0;
    // Stops one step short of the bound: 149 steps at 1/30 s, or 299 at 1/60 s, and the single
    // step after the loop reaches 5 s. The margin of 1e-6 absorbs the rounding of the summed
    // steps, which could otherwise let one step too many through.
    while (time + step < BombObstruction::maxSecondsWithoutTarget - 1e-6) {
        clock.advanceTime(step);
        time += step;
    }
    EXPECT_TRUE(bomb->isFlying());
    EXPECT_EQ(bomb->targetTile(), nullptr);
    clock.advanceTime(step);
    EXPECT_FALSE(bomb->isFlying());
    // The landing plays out as any arrival, then the bomb is done with nothing hit.
    for (double after = 0; after < 1.0; after += step)
        clock.advanceTime(step);
    EXPECT_TRUE(bomb->hasReportedDone());
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_TRUE(bomb->isDisposed());
    // Gives up the test's own reference. If the pointer still has not expired after another
    // second, something else is holding the finished bomb.
    bomb.reset();
    for (double after = 0; after < 1.0; after += step)
        clock.advanceTime(step);
    EXPECT_TRUE(weak.expired());
    for (const auto& tile : table.tiles())
        EXPECT_FALSE(tile->wasMarkedByOneObstructionBomb());
}

INSTANTIATE_TEST_SUITE_P(FlyingBomb, FlyingBombWithoutTarget, ::testing::Values(1.0 / 30, 1.0 / 60),
                         [](const auto& info) { return info.param > 1.0 / 45 ? "At30" : "At60"; });

TEST_F(FlyingBomb, ATargetOfferedJustBeforeTheBoundIsStillStruck) {
    // The only piece is taken by another flying bomb until 4.9 s.
    BoardPicture board{Rows{"...", "..."}, Rows{"- - 1K", "1f - -"}};
    auto& table = *board.table();
    const auto taken = board.at(1, 2);
    taken->setMarkedByOneObstructionBomb(true);
    auto bomb = queue(table, board.at(0, 0), 2);
    table.performAllBombs();
    // 147 frames are 4.9 s and the next ends at about 4.93 s, still under the 5 s bound. The
    // flight then lasts past 5 s, so the lock coming off shows that the bound no longer counts
    // once a target is found.
    frames(147);
    EXPECT_EQ(bomb->targetTile(), nullptr);
    taken->setMarkedByOneObstructionBomb(false);
    frames(1);
    EXPECT_EQ(bomb->targetTile(), taken);
    int frame = 0;
    while (!bomb->hasReportedDone() && frame++ < 600)
        frames(1);
    EXPECT_TRUE(bomb->hasReportedDone());
    EXPECT_EQ(BoardPicture::token(*taken), "1");
}

TEST_F(FlyingBomb, ASwapThatMakesAndSetsOffAFlyingBombEndsAtRest) {
    // Swapping the flying bomb at (2, 3) with the 2 at (2, 2) lines it up with the two 4s on its left.
    BoardPicture board{Rows{"....", "....", "....", "...."},
                       Rows{"5 6 7 8", "4 4 2 4f", "6 7 8 5", "7 8 5 6"}};
    auto& table = *board.table();
    fallDown(table);
    // Row 3 is the top row, since the picture's rows are given from the top down while row 0 is
    // the bottom one.
    for (int c = 0; c < 4; ++c)
        makeGenerator(*board.at(3, c));
    CascadeDriver driver(board.table());
    ASSERT_TRUE(driver.swap(board.at(2, 3), board.at(2, 2)));
    EXPECT_GT(driver.runToRest(), 0);
    EXPECT_FALSE(table.isProcessingBomb());
    EXPECT_TRUE(table.triggeredBombs().empty());
    for (const auto& tile : table.tiles())
        EXPECT_FALSE(tile->wasMarkedByOneObstructionBomb());
    // At least one, not exactly one: the cascade after the swap may set off further flying bombs,
    // and each start reports this score.
    EXPECT_GE(std::count(driver.events().begin(), driver.events().end(), "score 540"), 1);
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

class FlyingBombCaptures : public FlyingBomb {
  protected:
    // Shots of a flying bomb from the board's corner to the lock at its far corner; answers how many.
    int capture(BombType carried, const std::string& name) {
        const ShotFolder shots;
        auto pieces = ShownBoard::mixedJewels();
        // The first string is the top row, so its last piece is the corner opposite the start at
        // (0, 0). Replacing one character relies on that piece being written with a single one.
        pieces[0].replace(pieces[0].size() - 1, 1, "1K");
        ShownBoard shown(pieces);
        auto& table = *shown.board().table();
        auto bomb = queue(table, shown.board().at(0, 0), 3);
        if (carried != BombType::None) bomb->setCarryingBombType(carried);
        table.performAllBombs();
        int saved = 0;
        for (int frame = 1; frame <= 60 && !bomb->hasReportedDone(); ++frame) {
            frames(1);
            // Takes frames 6, 18, 30, 42 and 54, so five shots at most, and fewer when the bomb is
            // done sooner.
            if (frame % 12 != 6) continue;
            // A shot that could not be saved is not counted, so failed saves can bring the answer
            // below what the test asks for.
            if (startup->app.saveScreenshot(
                    shots.file("flying-" + name + "-" + std::to_string(frame) + ".png")))
                ++saved;
        }
        return saved;
    }
};

TEST_F(FlyingBombCaptures, PlainAndCarryingARowBomb) {
    // Three shots need the bomb to be still under way up to frame 30.
    EXPECT_GE(capture(BombType::None, "plain"), 3);
    EXPECT_GE(capture(BombType::BombOneRow, "row"), 3);
}

}  // namespace
}  // namespace bm::test
