/*
 * Drives pieces frame by frame through a FallingBoard and checks position, speed, scale and the
 * reports that cells receive. send() queues a cell and restarts the motion; step() advances one
 * frame and answers false once the piece is at rest. A motion runs through start bounce, travel,
 * squash, rebound and settle, with Passed reports on the way and two Arrived reports at the end.
 * Many tests wait for board.reports to fill as the sign that a cell was reached. Callbacks on the
 * cells may change the queue in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "board/FallingBoard.h"
#include "board/TileObject.h"
#include "shell/GlobalState.h"
#include "support/game/GlobalsGuard.h"

namespace bm::test {
namespace {

using Kind = PieceReport::Kind;

struct Cell {
    int row;
    int column;
};

// Per-frame amounts with the values in play, at 30 frames per second.
constexpr double kBounceStep = 8;                        // starterBounce per frame time
// Six frames of this add up to 0.08; the limit is tested before the change, so a seventh step
// still happens and the narrow scale ends near 0.907.
constexpr double kStretchStep = 0.08 / 6;                // scaleDistortBegin per frame
// Two rebound frames give 32 / 3, about 10.7 px, which the two settle frames take back.
constexpr double kReboundStep = 16.0 / 3;                // endingBounce per frame
constexpr double kSquashDepth = 0.32;                    // scaleDistortForward
// About 0.083 px/ms; from rest, the n-th travel frame runs at n times this and covers about 2.78 x
// n px.
constexpr double kAccelerationStep = 0.0025 * kFrameMs;  // speed gained per frame, px/ms

// A warp pair: the exit node's in-order link in `direction` reaches the entry node.
struct WarpPair {
    Cell entry;
    Cell exit;
    Direction direction;
};

struct MotionCase {
    const char* name;
    Cell start;
    // Cells queued in this order before the first frame; the piece's own cell is allowed and gives
    // just a bounce and a landing.
    std::vector<Cell> route;
    std::optional<WarpPair> warp;
    // A frame number and the cell queued just before that frame runs, to restart a motion already
    // under way.
    std::optional<std::pair<int, Cell>> addedBeforeFrame;
    // Heading still held at rest. It comes from the newest queued cell, not from the last leg, so
    // a final leg to the right can still end with Down.
    TileObject::Heading landingHeading;
    std::vector<PieceReport> reports;
    // First frame whose step answers false, one after the second Arrived report.
    int restFrame;
};

// Frames follow from the motion rules. One cell down: two bounce frames lift the piece 16 px, so it travels
// 131 px; the n-th travel frame covers 0.0025 x F x F x n px, which passes 131 px in the 10th. It arrives on
// frame 12, lands in the 7 frames after (second report on 19) and is at rest on frame 20. Each pass snaps
// the piece onto the cell it passes, so longer routes repeat that count leg by leg from the carried speed.
const std::vector<MotionCase> kMotionCases = {
    {"OneCellDown",
     {2, 0},
     {{1, 0}},
     {},
     {},
     TileObject::Heading::Down,
     {{Kind::Arrived, 1, 0, 12}, {Kind::Arrived, 1, 0, 19}},
     20},
    {"ThreeCellsDownBounceOnceAndLandOnce",
     {3, 0},
     {{2, 0}, {1, 0}, {0, 0}},
     {},
     {},
     TileObject::Heading::Down,
     {{Kind::Passed, 2, 0, 12},
      {Kind::Passed, 1, 0, 16},
      {Kind::Arrived, 0, 0, 19},
      {Kind::Arrived, 0, 0, 26}},
     27},
    {"DiagonalLeg",
     {2, 0},
     {{1, 0}, {0, 1}},
     {},
     {},
     TileObject::Heading::Down,
     {{Kind::Passed, 1, 0, 12}, {Kind::Arrived, 0, 1, 18}, {Kind::Arrived, 0, 1, 25}},
     26},
    {"TurnFromFallingToSliding",
     {2, 0},
     {{1, 0}, {1, 1}},
     {},
     {},
     TileObject::Heading::Down,
     {{Kind::Passed, 1, 0, 12}, {Kind::Arrived, 1, 1, 16}, {Kind::Arrived, 1, 1, 23}},
     24},
    // Heading towards the newest cell (two columns right, one row down) is horizontal.
    {"WarpJumpWithoutAPassReportFromTheExit",
     {2, 0},
     {{1, 0}, {2, 2}, {1, 2}},
     WarpPair{{1, 0}, {2, 2}, Direction::Up},
     {},
     TileObject::Heading::Right,
     {{Kind::Passed, 1, 0, 11}, {Kind::Arrived, 1, 2, 15}, {Kind::Arrived, 1, 2, 22}},
     23},
    {"DestinationAddedMidFlight",
     {3, 0},
     {{2, 0}},
     {},
     std::pair{5, Cell{2, 2}},
     TileObject::Heading::Right,
     {{Kind::Passed, 2, 0, 15}, {Kind::Arrived, 2, 2, 22}, {Kind::Arrived, 2, 2, 29}},
     30},
    {"OwnCellBouncesUpAndLands",
     {1, 0},
     {{1, 0}},
     {},
     {},
     TileObject::Heading::Down,
     {{Kind::Arrived, 1, 0, 5}, {Kind::Arrived, 1, 0, 12}},
     13},
    {"OneCellRight",
     {1, 0},
     {{1, 1}},
     {},
     {},
     TileObject::Heading::Right,
     {{Kind::Arrived, 1, 1, 10}, {Kind::Arrived, 1, 1, 17}},
     18},
};

void PrintTo(const MotionCase& motion, std::ostream* out) {
    *out << motion.name;
}

class MotionCases : public ::testing::TestWithParam<MotionCase> {};

// Worked example, ThreeCellsDownBounceOnceAndLandOnce: cells are 115 px apart, and the piece
// passes the first on frame 12 after ten travel frames. The next four cover 2.78 x (11 + 12 + 13 +
// 14), about 139 px, giving 16; the next three cover 2.78 x (15 + 16 + 17), about 133 px, giving
// 19. Seven landing frames lead to 26, and on frame 27 the piece rests.
TEST_P(MotionCases, ReportsFramesAndRestingPlace) {
    const MotionCase& motion = GetParam();
    FallingBoard board(4, 3);
    // Both nodes are set up before any cell is queued. The exit gets the link back to the entry,
    // because the jump takes its outgoing direction from it.
    if (motion.warp) {
        auto entry = board.at(motion.warp->entry.row, motion.warp->entry.column);
        auto exit = board.at(motion.warp->exit.row, motion.warp->exit.column);
        entry->beWarpNode();
        exit->beWarpNode();
        exit->setInorder({codeOf(motion.warp->direction)});
        exit->setAdjacentTile(entry, motion.warp->direction);
    }
    auto piece = board.put(motion.start.row, motion.start.column);
    // In the warp case the newest cell makes the heading Right, so the bounce goes sideways and
    // the fall is 115 px instead of 131: nine travel frames instead of ten, hence the pass on
    // frame 11.
    for (Cell cell : motion.route)
        board.send(piece, cell.row, cell.column);

    // Zero doubles as not resting yet; the limit of 200 frames turns an endless motion into a
    // failed comparison with restFrame.
    int rest = 0;
    for (int i = 0; i < 200 && rest == 0; ++i) {
        // board.frame counts the frames already run, so the cell goes in just before the numbered
        // one. For DestinationAddedMidFlight that is after frame 4, with the piece 16 px up and
        // 8.3 px back down, leaving 122.7 px to fall. It bounces again on 5 and 6, then needs nine
        // travel frames, so the pass falls on 15.
        if (motion.addedBeforeFrame && motion.addedBeforeFrame->first == board.frame + 1)
            board.send(piece, motion.addedBeforeFrame->second.row, motion.addedBeforeFrame->second.column);
        if (!board.step(piece)) rest = board.frame;
    }

    EXPECT_EQ(board.reports, motion.reports);
    EXPECT_EQ(rest, motion.restFrame);
    EXPECT_EQ(piece->forecastDirection(), motion.landingHeading);
    auto owner = piece->getOwnerTile();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(piece->x(), owner->x());
    EXPECT_EQ(piece->y(), owner->y());
    EXPECT_EQ(piece->scaleX(), 1);
    EXPECT_EQ(piece->scaleY(), 1);
    EXPECT_FALSE(piece->isTravelling());
    EXPECT_TRUE(piece->getDestinationTiles().empty());
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateRest);
}

INSTANTIATE_TEST_SUITE_P(Falling, MotionCases, ::testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Motion : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    FallingBoard board{6, 3};
};

// The piece is not stepped here, so each heading is measured from (2, 1) to the cell just queued,
// and the larger of the two distances picks the axis.
TEST_F(Motion, AddingADestinationRestartsFromRestAndHeadsForTheNewestCell) {
    auto piece = board.put(2, 1);
    board.send(piece, 1, 1);
    EXPECT_TRUE(piece->isTravelling());
    EXPECT_EQ(piece->forecastDirection(), TileObject::Heading::Down);
    board.send(piece, 2, 0);
    EXPECT_EQ(piece->forecastDirection(), TileObject::Heading::Left);
    board.send(piece, 1, 0);  // as far left as down: a tie is vertical
    EXPECT_EQ(piece->forecastDirection(), TileObject::Heading::Down);
    board.send(piece, 3, 1);
    EXPECT_EQ(piece->forecastDirection(), TileObject::Heading::Up);
    board.send(piece, 2, 2);
    EXPECT_EQ(piece->forecastDirection(), TileObject::Heading::Right);
    // The queue keeps its order; the first cell stays the target.
    ASSERT_EQ(piece->getDestinationTiles().size(), 5u);
    EXPECT_EQ(piece->getDestinationTiles().front().lock(), board.at(1, 1));
}

TEST_F(Motion, StartBounceMovesEightPixelsPerFrameForTwoFramesThenTravels) {
    struct Bounce {
        Cell target;
        TileObject::Heading heading;
        double dx;  // per bounce frame
        double dy;
    };
    // Vertical headings push against the motion; horizontal ones along it.
    const Bounce bounces[] = {{{1, 1}, TileObject::Heading::Down, 0, -kBounceStep},
                              {{3, 1}, TileObject::Heading::Up, 0, kBounceStep},
                              {{2, 0}, TileObject::Heading::Left, -kBounceStep, 0},
                              {{2, 2}, TileObject::Heading::Right, kBounceStep, 0}};
    for (const Bounce& bounce : bounces) {
        SCOPED_TRACE(static_cast<int>(bounce.heading));
        auto piece = board.put(2, 1);
        double x0 = piece->x();
        double y0 = piece->y();
        board.send(piece, bounce.target.row, bounce.target.column);
        EXPECT_EQ(piece->forecastDirection(), bounce.heading);
        for (int frame = 1; frame <= 2; ++frame) {
            EXPECT_TRUE(board.step(piece));
            EXPECT_DOUBLE_EQ(piece->x(), x0 + frame * bounce.dx);
            // y grows down the screen, so -8 lifts a piece headed down: after two frames it is 16
            // px above its start.
            EXPECT_DOUBLE_EQ(piece->y(), y0 + frame * bounce.dy);
            EXPECT_EQ(piece->animateFallingState(), TileObject::stateStart);
            EXPECT_EQ(piece->scaleX(), 1);
        }
        // The third frame reaches 3 frame times and travels in the same frame.
        EXPECT_TRUE(board.step(piece));
        EXPECT_EQ(piece->animateFallingState(), TileObject::stateTravel);
        EXPECT_DOUBLE_EQ(std::abs(piece->speed().x) + std::abs(piece->speed().y), kAccelerationStep);
        EXPECT_DOUBLE_EQ(piece->animateFallingTime(), 3 * kFrameMs);
    }
}

TEST_F(Motion, BounceAccelerationAndReboundScaleWithTheResolution) {
    // Set before the first frame, so bounce, acceleration and rebound all run at half size: 4 px
    // per bounce frame instead of 8.
    GlobalState::resolutionRatio = 0.5;
    auto piece = board.put(2, 0);
    const double y0 = piece->y();
    board.send(piece, 1, 0);
    board.step(piece);
    EXPECT_DOUBLE_EQ(piece->y(), y0 - kBounceStep / 2);
    board.step(piece);
    board.step(piece);
    EXPECT_DOUBLE_EQ(piece->speed().y, kAccelerationStep / 2);
    while (piece->animateFallingState() != TileObject::stateRebound)
        ASSERT_TRUE(board.step(piece));
    const double landed = piece->y();
    board.step(piece);
    EXPECT_DOUBLE_EQ(piece->y(), landed - kReboundStep / 2);
}

TEST_F(Motion, ADisposedPieceIsNeverAdvancedAgain) {
    auto piece = board.put(3, 0);
    board.send(piece, 1, 0);
    board.step(piece);
    const double y = piece->y();
    piece->dispose();
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_FALSE(board.step(piece));
    EXPECT_EQ(piece->y(), y);
    EXPECT_TRUE(board.reports.empty());
}

TEST_F(Motion, StretchNarrowsOneStepPastTheLimitAndStaysThere) {
    auto falling = board.put(5, 0);
    board.send(falling, 0, 0);
    auto sliding = board.put(0, 0);
    board.send(sliding, 0, 2);
    // Two frames each use up the start bounce, which leaves the scale at 1, so travelFrame 1 below
    // is the first to stretch.
    board.step(falling);
    board.step(falling);
    board.step(sliding);
    board.step(sliding);
    for (int travelFrame = 1; travelFrame <= 9; ++travelFrame) {
        SCOPED_TRACE(travelFrame);
        board.step(falling);
        board.step(sliding);
        // The test comes before the change: 1, then 7 steps at most (the 7th starts at 0.92).
        double narrow = 1 - std::min(travelFrame, 7) * kStretchStep;
        EXPECT_NEAR(falling->scaleX(), narrow, 1e-12);
        // The axes trade off to a sum of 2: 0.987 and 1.013 after one step, 0.907 and 1.093 after
        // seven.
        EXPECT_NEAR(falling->scaleY(), 2 - narrow, 1e-12);
        // Past its landing the slider is scaled by the squash, so the stretch numbers hold only
        // while it travels.
        if (sliding->isTravelling()) {
            EXPECT_NEAR(sliding->scaleY(), narrow, 1e-12);
            EXPECT_NEAR(sliding->scaleX(), 2 - narrow, 1e-12);
        }
    }
    EXPECT_LT(falling->scaleX(), 0.92);
}

TEST_F(Motion, LandingSquashesReboundsAndSettlesInSevenFrames) {
    auto piece = board.put(2, 0);
    board.send(piece, 1, 0);
    auto cell = board.at(1, 0);
    while (board.reports.empty())
        ASSERT_TRUE(board.step(piece));
    const int arrival = board.frame;
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateSquash);
    EXPECT_FALSE(piece->isTravelling());  // already settled for the board
    EXPECT_EQ(piece->y(), cell->y());
    const double landingScaleX = piece->scaleX();
    EXPECT_LT(landingScaleX, 0.92);  // a full stretch

    // Squash: three frames towards 1 + D by 1 - D.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(board.step(piece));
        // The width goes from about 0.907 to 1.067 and 1.227. A third 0.16 would give 1.387, so
        // the last frame ends at 1.32 instead, which is checked below.
        if (frame < 3) {
            EXPECT_NEAR(piece->scaleX(), landingScaleX + frame * 0.16, 1e-12);
        }
        EXPECT_EQ(piece->y(), cell->y());
    }
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateRebound);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1 + kSquashDepth);
    EXPECT_DOUBLE_EQ(piece->scaleY(), 1 - kSquashDepth);

    // Rebound: two frames up (against the fall), scaleX back to 0.98, scaleY kept.
    for (int frame = 1; frame <= 2; ++frame) {
        ASSERT_TRUE(board.step(piece));
        EXPECT_DOUBLE_EQ(piece->y(), cell->y() - frame * kReboundStep);
        EXPECT_DOUBLE_EQ(piece->scaleY(), 1 - kSquashDepth);
    }
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateSettle);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 0.98);

    // Settle: back down; the seventh frame lands on the cell with the second report.
    ASSERT_TRUE(board.step(piece));
    EXPECT_DOUBLE_EQ(piece->y(), cell->y() - kReboundStep);
    EXPECT_EQ(board.reports.size(), 1u);
    ASSERT_TRUE(board.step(piece));
    // Three squash, two rebound and two settle frames make up the seven.
    EXPECT_EQ(board.frame, arrival + 7);
    EXPECT_EQ(piece->y(), cell->y());
    EXPECT_EQ(piece->scaleX(), 1);
    EXPECT_EQ(piece->scaleY(), 1);
    ASSERT_EQ(board.reports.size(), 2u);
    EXPECT_EQ(board.reports[1], (PieceReport{Kind::Arrived, 1, 0, arrival + 7}));
    EXPECT_FALSE(board.step(piece));
}

TEST_F(Motion, HorizontalLandingSquashesTheOtherWayAndReboundsBeyondTheCell) {
    auto piece = board.put(1, 0);
    board.send(piece, 1, 1);
    auto cell = board.at(1, 1);
    while (board.reports.empty())
        ASSERT_TRUE(board.step(piece));
    for (int frame = 0; frame < 3; ++frame)
        board.step(piece);
    // Motion along x stretches the y axis and flattens x, so in both landings the piece widens
    // across its direction of travel.
    EXPECT_DOUBLE_EQ(piece->scaleY(), 1 + kSquashDepth);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1 - kSquashDepth);
    board.step(piece);
    board.step(piece);
    // A rebound to the right goes past the cell, in the direction of travel, whereas a falling
    // piece rebounds back the way it came.
    EXPECT_DOUBLE_EQ(piece->x(), cell->x() + 2 * kReboundStep);
    EXPECT_EQ(piece->y(), cell->y());
    board.step(piece);
    board.step(piece);
    EXPECT_EQ(piece->x(), cell->x());
    EXPECT_EQ(board.reports.size(), 2u);
}

TEST_F(Motion, DiagonalLegCarriesHalfTheSpeedIntoEachAxisForOneFrame) {
    auto piece = board.put(2, 0);
    board.send(piece, 1, 0);
    board.send(piece, 0, 1);
    while (board.reports.empty())
        board.step(piece);
    // The pass stores the speed as one number and zeroes both axes. After ten travel frames it is
    // ten acceleration steps, so the first diagonal frame runs at 1 + 10 / 2 = 6 steps on each
    // axis, about 16.7 px.
    double magnitude = piece->speedMagnitude();
    EXPECT_GT(magnitude, 0);
    EXPECT_EQ(piece->speed(), (rt::Point{0, 0}));
    board.step(piece);
    EXPECT_DOUBLE_EQ(piece->speed().x, kAccelerationStep + magnitude / 2);  // right
    EXPECT_DOUBLE_EQ(piece->speed().y, kAccelerationStep + magnitude / 2);  // down the screen
    EXPECT_EQ(piece->speedMagnitude(), 0);
    // The stored size has been used up, so from here each axis gains just one step per frame.
    board.step(piece);
    EXPECT_DOUBLE_EQ(piece->speed().x, 2 * kAccelerationStep + magnitude / 2);
}

TEST_F(Motion, TurnGivesTheNewAxisTheSizeOfTheOldSpeed) {
    struct Turn {
        Cell start;
        Cell corner;
        Cell next;
        double signX;  // of the new horizontal speed, or 0
        double signY;  // of the new vertical speed, or 0
    };
    const Turn turns[] = {
        {{2, 1}, {1, 1}, {1, 2}, 1, 0},   // falling, then right
        {{2, 1}, {1, 1}, {1, 0}, -1, 0},  // falling, then left
        {{1, 0}, {1, 1}, {2, 1}, 0, -1},  // sliding right, then up a row (up the screen)
        {{2, 0}, {2, 1}, {1, 1}, 0, 1},   // sliding right, then down a row
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.next.row * 10 + turn.next.column);
        auto piece = board.put(turn.start.row, turn.start.column);
        // Reports left over from the last turn would end the waiting loop below before the piece
        // moved.
        board.reports.clear();
        board.send(piece, turn.corner.row, turn.corner.column);
        board.send(piece, turn.next.row, turn.next.column);
        while (board.reports.empty())
            board.step(piece);
        ASSERT_EQ(board.reports[0].kind, Kind::Passed);
        rt::Point speed = piece->speed();
        // The axis just left still holds its speed in this frame, which gives the reference for
        // the new one.
        double old = turn.signX != 0 ? std::abs(speed.y) : std::abs(speed.x);
        EXPECT_GT(old, 0);
        if (turn.signX != 0) {
            EXPECT_EQ(speed.x, turn.signX * old);
        }
        if (turn.signY != 0) {
            EXPECT_EQ(speed.y, turn.signY * old);
        }
        board.runToRest(piece);
        EXPECT_EQ(piece->x(), board.at(turn.next.row, turn.next.column)->x());
        EXPECT_EQ(piece->y(), board.at(turn.next.row, turn.next.column)->y());
    }
}

TEST_F(Motion, WarpJumpSetsTheSpeedFromTheLinkThatReachesTheEntry) {
    struct Exit {
        int inorderCode;  // the exit's in-order direction whose link is the entry; -1: none
        double vx;        // in units of the speed before the jump
        double vy;
    };
    // The piece leaves away from the link: entered through Up (0) it goes down the screen at the
    // old speed, through Right (2) to the left. A diagonal link (1) or no link (-1) gives no
    // direction, and the speed restarts at zero.
    const Exit exits[] = {{0, 0, 1}, {2, -1, 0}, {4, 0, -1}, {6, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    auto entry = board.at(2, 0);
    auto exit = board.at(4, 2);
    entry->beWarpNode();
    exit->beWarpNode();
    for (const Exit& link : exits) {
        SCOPED_TRACE(link.inorderCode);
        // The same exit serves the whole table, so links from earlier rows are cleared; otherwise
        // the case without a link would still find one.
        for (int code = 0; code < kDirectionCount; ++code)
            exit->setAdjacentTile(nullptr, code);
        if (link.inorderCode >= 0) {
            exit->setInorder({link.inorderCode});
            exit->setAdjacentTile(entry, link.inorderCode);
        } else {
            exit->setInorder({0});
        }
        auto piece = board.put(3, 0);
        board.reports.clear();
        board.send(piece, 2, 0);
        board.send(piece, 4, 2);
        board.send(piece, 5, 2);
        double before = 0;
        // Keeps the speed read ahead of the last step, since that step already replaces it by the
        // jump's speed.
        while (board.reports.empty()) {
            before = std::hypot(piece->speed().x, piece->speed().y);
            board.step(piece);
        }
        before += kAccelerationStep;  // the speed gained in the frame that reached the entry
        ASSERT_EQ(board.reports.size(), 1u);
        EXPECT_EQ(board.reports[0], (PieceReport{Kind::Passed, 2, 0, board.frame}));
        EXPECT_EQ(piece->x(), exit->x());
        EXPECT_EQ(piece->y(), exit->y());
        EXPECT_NEAR(piece->speed().x, link.vx * before, 1e-12);
        EXPECT_NEAR(piece->speed().y, link.vy * before, 1e-12);
        // Entry and exit leave the queue in the same frame, and the exit is not reported at all.
        ASSERT_EQ(piece->getDestinationTiles().size(), 1u);
        EXPECT_EQ(piece->getDestinationTiles().front().lock(), board.at(5, 2));
        board.runToRest(piece);
        EXPECT_EQ(board.reports.back().row, 5);
        for (const auto& report : board.reports)
            EXPECT_FALSE(report.row == 4 && report.column == 2) << report;
    }
}

TEST_F(Motion, AJumpWhoseExitIsTheLastCellLandsThere) {
    auto entry = board.at(2, 0);
    auto exit = board.at(4, 2);
    entry->beWarpNode();
    exit->beWarpNode();
    auto piece = board.put(3, 0);
    board.send(piece, 2, 0);
    board.send(piece, 4, 2);
    EXPECT_GT(board.runToRest(piece), 0);
    EXPECT_FALSE(piece->isTravelling());
    // Passed at the entry, then both Arrived reports at the exit: as the last cell it is reported,
    // unlike an exit passed through.
    ASSERT_EQ(board.reports.size(), 3u);
    EXPECT_EQ(board.reports[1].kind, Kind::Arrived);
    EXPECT_EQ(board.reports[1].row, 4);
}

TEST_F(Motion, AtRestAFrameAnswersFalseAndChangesNothing) {
    auto piece = board.put(1, 1);
    EXPECT_FALSE(board.step(piece));
    EXPECT_EQ(piece->x(), board.at(1, 1)->x());
    EXPECT_EQ(piece->y(), board.at(1, 1)->y());
    EXPECT_EQ(piece->scaleX(), 1);
    EXPECT_TRUE(board.reports.empty());
}

// A report may queue a further cell on the very piece that is reporting.
class ReportsThatAddDestinations : public Motion {};

TEST_F(ReportsThatAddDestinations, FirstArrivalRestartsTheMotion) {
    auto piece = board.put(2, 0);
    board.send(piece, 1, 0);
    bool once = false;
    board.at(1, 0)->onArrived = [&] {
        if (once) return;
        once = true;
        board.send(piece, 0, 0);
    };
    while (board.reports.empty())
        ASSERT_TRUE(board.step(piece));
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateStart);
    EXPECT_TRUE(piece->isTravelling());
    EXPECT_EQ(piece->scaleX(), 1);
    ASSERT_EQ(piece->getDestinationTiles().size(), 1u);
    EXPECT_GT(board.runToRest(piece), 0);
    // One Arrived for (1, 0) and two for (0, 0): the restart cancels the landing, and with it the
    // second report of the first cell.
    ASSERT_EQ(board.reports.size(), 3u);
    EXPECT_EQ(board.reports[1].row, 0);
    EXPECT_EQ(board.reports[2].row, 0);
    EXPECT_EQ(piece->y(), board.at(0, 0)->y());
}

TEST_F(ReportsThatAddDestinations, PassReportKeepsTheQueueInOrder) {
    auto piece = board.put(3, 0);
    board.send(piece, 2, 0);
    board.send(piece, 1, 0);
    board.at(2, 0)->onPassed = [&](const std::shared_ptr<TileObject>& passing) {
        EXPECT_EQ(passing, piece);
        // Goes behind (1, 0), which is still queued; the piece restarts from this cell but keeps
        // its order of targets.
        board.send(piece, 1, 1);
    };
    while (board.reports.empty())
        ASSERT_TRUE(board.step(piece));
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateStart);
    ASSERT_EQ(piece->getDestinationTiles().size(), 2u);
    EXPECT_EQ(piece->getDestinationTiles()[0].lock(), board.at(1, 0));
    EXPECT_EQ(piece->getDestinationTiles()[1].lock(), board.at(1, 1));
    EXPECT_GT(board.runToRest(piece), 0);
    std::vector<PieceReport> kinds;
    // Works on copies with the frame zeroed, so the comparison covers kind, cell and order but not
    // timing.
    for (auto report : board.reports) {
        report.frame = 0;
        kinds.push_back(report);
    }
    EXPECT_EQ(kinds, (std::vector<PieceReport>{{Kind::Passed, 2, 0, 0},
                                               {Kind::Passed, 1, 0, 0},
                                               {Kind::Arrived, 1, 1, 0},
                                               {Kind::Arrived, 1, 1, 0}}));
}

TEST_F(ReportsThatAddDestinations, SecondArrivalStartsANewFall) {
    auto piece = board.put(2, 0);
    board.send(piece, 1, 0);
    int arrivals = 0;
    board.at(1, 0)->onArrived = [&] {
        if (++arrivals == 2) board.send(piece, 0, 0);
    };
    int frames = 0;
    while (arrivals < 2 && frames++ < 100)
        ASSERT_TRUE(board.step(piece));
    EXPECT_EQ(piece->animateFallingState(), TileObject::stateStart);
    EXPECT_GT(board.runToRest(piece), 0);
    // runToRest ends with the frame that answers false, so the final report is one frame older
    // than board.frame.
    EXPECT_EQ(board.reports.back(), (PieceReport{Kind::Arrived, 0, 0, board.frame - 1}));
}

TEST_F(ReportsThatAddDestinations, APieceCollectedInItsPassReportGoesNoFurther) {
    auto piece = std::make_shared<TileObject>();
    piece->setX(board.at(3, 0)->x());
    piece->setY(board.at(3, 0)->y());
    board.send(piece, 2, 0);
    board.send(piece, 1, 0);
    // The cell takes the piece away and every owner lets go of it, as a finish line does with a totem.
    board.at(2, 0)->onPassed = [&](const std::shared_ptr<TileObject>& passing) {
        board.at(2, 0)->setTileObject(nullptr);
        board.at(1, 0)->setTileObject(nullptr);
        passing->removeFromParent(true);
    };
    std::weak_ptr<TileObject> weak = piece;
    // A raw pointer adds no share, so once the callback has run, the running call itself has to
    // keep the piece alive until it returns. The loop stops at that report and the pointer is not
    // used again.
    TileObject* raw = piece.get();
    piece.reset();
    bool moved = true;
    int frames = 0;
    while (board.reports.empty() && frames++ < 100)
        moved = raw->animateFalling(kFrameMs);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(board.reports.size(), 1u);
}

class Display : public Motion {};

TEST_F(Display, ADetachedPieceJoinsThePieceLayerOfACellInFocus) {
    auto piece = std::make_shared<TileObject>();
    piece->setX(board.at(5, 1)->x());
    piece->setY(board.at(5, 1)->y());
    board.send(piece, 4, 1);
    board.step(piece);
    board.step(piece);
    EXPECT_FALSE(piece->hasParent());  // not while it bounces
    board.step(piece);
    EXPECT_EQ(piece->parent(), board.table->oreLayer().get());
}

TEST_F(Display, APieceHeadingOutOfTheFocusWindowStaysDetached) {
    // Puts rows 4 and 5 outside the focus window. The motion still runs to the cell; just the
    // display is left out.
    board.table->setFocusingRow(10);
    auto piece = std::make_shared<TileObject>();
    piece->setX(board.at(5, 1)->x());
    piece->setY(board.at(5, 1)->y());
    board.send(piece, 4, 1);
    board.runToRest(piece);
    EXPECT_FALSE(piece->hasParent());
    EXPECT_EQ(piece->y(), board.at(4, 1)->y());
}

TEST_F(Display, AHiddenPieceShowsOnceItReachesTheCellBackground) {
    auto cell = board.at(5, 1);
    auto piece = std::make_shared<TileObject>();
    piece->setX(cell->x());
    piece->setY(cell->y() - 2 * Tile::tileHeight);  // beyond the generator cell, off the board
    piece->setVisible(false);
    board.send(piece, 5, 1);
    // Top edge of the quad behind the cell; y grows downwards, so a smaller y is still above it.
    const double backgroundTop = cell->tileBgQuad()->bounds().y;
    while (board.step(piece)) {
        if (piece->y() < backgroundTop) {
            EXPECT_FALSE(piece->visible()) << piece->y();
        }
    }
    EXPECT_TRUE(piece->visible());
}

TEST_F(Display, AHiddenPieceStaysHiddenOverAWarpNode) {
    auto warp = board.at(4, 1);
    warp->beWarpNode();
    // A warp node has no background quad, so there is nothing over which the piece could appear;
    // the cell after it brings it into view.
    ASSERT_EQ(warp->tileBgQuad(), nullptr);
    auto piece = board.put(5, 1);
    piece->setVisible(false);
    board.send(piece, 4, 1);
    board.send(piece, 3, 1);
    while (board.reports.empty()) {
        board.step(piece);
        EXPECT_FALSE(piece->visible());  // over the warp node, whose background is gone
    }
    board.runToRest(piece);
    EXPECT_TRUE(piece->visible());  // over (3, 1), which has one
}

TEST(MotionLifetime, APieceWhoseBoardIsGoneComesToRest) {
    std::shared_ptr<TileObject> piece;
    {
        // The inner scope destroys the board with a cell still queued; the weak destinations then
        // lock to null, and the piece gives up and empties its queue.
        FallingBoard board(3, 1);
        piece = board.put(2, 0);
        board.send(piece, 1, 0);
        board.step(piece);
    }
    EXPECT_FALSE(piece->animateFalling(kFrameMs));
    EXPECT_FALSE(piece->isTravelling());
    EXPECT_TRUE(piece->getDestinationTiles().empty());
}

TEST(MotionLifetime, APieceOutsideSharedOwnershipMovesButJoinsNoLayerAndTakesNoHint) {
    FallingBoard board(3, 1);
    // Built on the stack, so no shared pointer to it exists to hand to a layer or to the clock;
    // movement does not need one.
    TileObject piece;
    piece.setX(board.at(2, 0)->x());
    piece.setY(board.at(2, 0)->y());
    piece.addDestinationTile(board.at(1, 0));
    int frames = 0;
    while (piece.animateFalling(kFrameMs) && frames < 100)
        ++frames;
    EXPECT_LT(frames, 100);
    EXPECT_EQ(piece.y(), board.at(1, 0)->y());
    EXPECT_FALSE(piece.hasParent());
    piece.startHinting(std::nullopt);
    EXPECT_EQ(piece.hintTween(), nullptr);
}

}  // namespace
}  // namespace bm::test
