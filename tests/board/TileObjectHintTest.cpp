/*
 * Checks the two hints a piece can show, a nudge towards a heading and a rocking turn, plus the
 * unmatch effect. startHinting puts a tween on the shared Juggler and the tests move time by hand
 * with advance(), so place and rotation can be read at exact moments. A nudge is a chain of steps,
 * out and back, that needs the piece on the display tree, while a rock keeps going without it. The
 * Juggler outlives a single test, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/anim/Juggler.h"
#include "runtime/display/Sprite.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

constexpr double kRock = 15 * std::numbers::pi / 180;
// A quarter of the 2.5 second rocking cycle, so each step ends on an extreme or on the middle.
constexpr double kRockStep = 0.625;
// Time of one nudge step, outward or back.
constexpr double kNudgeStep = 1.25;

class Hint : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        rt::Juggler::shared().clear();
        layer->addChild(piece);
        piece->setX(100);
        piece->setY(-200);
    }
    void TearDown() override { rt::Juggler::shared().clear(); }
    static void advance(double seconds) { rt::Juggler::shared().advanceTime(seconds); }

    // Declared after globals, so both are built once the globals are fresh and destroyed before
    // they are reset.
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    std::shared_ptr<TileObject> piece = std::make_shared<TileObject>();
};

TEST_F(Hint, NudgeGoesATenthOfACellOutAndBackForEver) {
    struct Nudge {
        TileObject::Heading direction;
        double dx;
        double dy;
    };
    // Cells of different width and height tell the two axes apart.
    Tile::tileHeight = 100;
    const double step = 0.1 * Tile::tileWidth;
    const double rise = 0.1 * Tile::tileHeight;
    const Nudge nudges[] = {{TileObject::Heading::Up, 0, -rise},
                            {TileObject::Heading::Down, 0, rise},
                            {TileObject::Heading::Left, -step, 0},
                            {TileObject::Heading::Right, step, 0}};
    for (const Nudge& nudge : nudges) {
        SCOPED_TRACE(static_cast<int>(nudge.direction));
        piece->startHinting(nudge.direction);
        EXPECT_FALSE(piece->isHinting());  // by design: a hint is known only by its step
        advance(kNudgeStep / 2);
        // Ease-out: more than half the way at half the time.
        EXPECT_GT(std::abs(piece->x() - 100) + std::abs(piece->y() + 200), step / 2);
        // Each pass starts halfway out: half a step reaches the far end, a full step brings the
        // piece home, and another half step is the start of the next pass.
        for (int cycle = 0; cycle < 3; ++cycle) {
            advance(kNudgeStep / 2);
            EXPECT_DOUBLE_EQ(piece->x(), 100 + nudge.dx);
            EXPECT_DOUBLE_EQ(piece->y(), -200 + nudge.dy);
            advance(kNudgeStep);
            EXPECT_DOUBLE_EQ(piece->x(), 100);
            EXPECT_DOUBLE_EQ(piece->y(), -200);
            advance(kNudgeStep / 2);
        }
        piece->stopHinting();
    }
}

TEST_F(Hint, RockingTurnsFifteenDegreesEachWayInTwoAndAHalfSeconds) {
    piece->startHinting(std::nullopt);
    // Angles at 0.625 s intervals; the fifth repeats the first, which shows the cycle closing
    // after four.
    const double angles[] = {kRock, 0, -kRock, 0, kRock, 0};
    for (double angle : angles) {
        advance(kRockStep);
        EXPECT_NEAR(piece->rotation(), angle, 1e-12);
    }
    EXPECT_DOUBLE_EQ(piece->x(), 100);
}

TEST_F(Hint, StopRestoresThePlaceAndRotationAndLeavesTheClock) {
    for (std::optional<TileObject::Heading> direction :
         {std::optional<TileObject::Heading>{}, {TileObject::Heading::Left}}) {
        SCOPED_TRACE(direction ? "nudge" : "rock");
        piece->startHinting(direction);
        // At 1.625 s the nudge is on its way back and the rock is swinging to its negative side,
        // so neither is at its start when stopped.
        advance(kNudgeStep * 1.3);
        EXPECT_TRUE(rt::Juggler::shared().containsTweens(piece));
        piece->stopHinting();
        // Exact comparison: the old values have to be put back, since undoing an offset by
        // arithmetic could leave a rounding error.
        EXPECT_EQ(piece->x(), 100);
        EXPECT_EQ(piece->y(), -200);
        EXPECT_EQ(piece->rotation(), 0);
        EXPECT_EQ(piece->hintTween(), nullptr);
        EXPECT_EQ(rt::Juggler::shared().size(), 0u);
        advance(kNudgeStep);
        EXPECT_EQ(piece->x(), 100);
    }
}

TEST_F(Hint, ASecondStartChangesNothingAndStopWithoutAHintDoesNothing) {
    piece->stopHinting();
    piece->setRotation(0.5);
    piece->stopHinting();
    EXPECT_EQ(piece->rotation(), 0.5);
    piece->setRotation(0);

    piece->startHinting(TileObject::Heading::Up);
    advance(kNudgeStep / 2);
    auto step = piece->hintTween();
    piece->startHinting(std::nullopt);
    EXPECT_EQ(piece->hintTween(), step);
    EXPECT_EQ(piece->hintDirection(), TileObject::Heading::Up);
    // The piece is already partway up here, so recording its place again would make the stop leave
    // it displaced.
    EXPECT_EQ(piece->positionBeforeHint(), (rt::Point{100, -200}));
    EXPECT_EQ(piece->rotation(), 0);
}

TEST_F(Hint, ANudgingPieceOffTheTreeStopsAfterItsOutwardStep) {
    piece->startHinting(TileObject::Heading::Down);
    advance(kNudgeStep / 2);
    piece->removeFromParent();
    // Completes the outward step; with the piece off the tree no return step follows it.
    advance(kNudgeStep / 2);
    EXPECT_DOUBLE_EQ(piece->y(), -200 + 0.1 * Tile::tileHeight);  // stays out: nobody brings it back
    EXPECT_EQ(piece->hintTween(), nullptr);
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
    // Forgotten, so a later hint may start.
    layer->addChild(piece);
    piece->startHinting(TileObject::Heading::Down);
    EXPECT_NE(piece->hintTween(), nullptr);
}

TEST_F(Hint, ARockingPieceOffTheTreeRocksOn) {
    piece->startHinting(std::nullopt);
    piece->removeFromParent();
    // Eight quarters are two full cycles, ending at zero; the ninth, below, reaches the first
    // extreme again.
    for (int i = 0; i < 8; ++i)
        advance(kRockStep);
    EXPECT_NE(piece->hintTween(), nullptr);
    advance(kRockStep);
    EXPECT_NEAR(piece->rotation(), kRock, 1e-12);
}

TEST_F(Hint, ADisposedPieceLeavesNothingOnTheClock) {
    auto rocking = std::make_shared<TileObject>();
    layer->addChild(rocking);
    rocking->startHinting(std::nullopt);
    piece->startHinting(TileObject::Heading::Right);
    advance(kRockStep / 2);
    // One entry on the clock for each hinting piece, so the zero after both disposals covers the
    // nudge and the rock.
    ASSERT_EQ(rt::Juggler::shared().size(), 2u);
    piece->dispose();
    rocking->dispose();
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
    EXPECT_EQ(piece->hintTween(), nullptr);
    advance(kNudgeStep * 4);
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
    // A disposed piece starts no new hint.
    piece->startHinting(std::nullopt);
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
}

TEST_F(Hint, UnmatchEffectIsAChildOnTheClockAndGoesWithThePiece) {
    LogCapture log;  // no art here: the effect is an empty animation (logged)
    piece->showUnmatchEffect();
    ASSERT_EQ(piece->numChildren(), 1);
    // Holding the effect keeps it readable after the piece has let it go.
    auto effect = piece->getChildAt(0);
    EXPECT_EQ(effect->scaleX(), 2);
    EXPECT_EQ(rt::Juggler::shared().size(), 1u);
    piece->dispose();
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
    EXPECT_TRUE(effect->isDisposed());
}

}  // namespace
}  // namespace bm::test
