/*
 * Checks the state of the pieces apart from their drawn pictures: the flags of each kind, an ore's
 * picture name, match index and bomb marks, the swelling when a bomb is made, and a time bomb's
 * pulse counter. Most tests need just a piece; those that animate a change put the ore in a
 * one-cell board, because without a cell the change happens silently. Two shared objects link the
 * tests: rt::Random, scripted before the call that draws from it, and rt::Juggler, cleared around
 * the tween tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/Coal.h"
#include "board/FallingBoard.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/TimeBomb.h"
#include "board/Totem.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/display/EnterFrameEvent.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

TEST(PieceKinds, EachKindFixesItsThreeFlags) {
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<TileObject>()> make;
        bool movable;
        bool swappable;
        bool matchable;
    };
    // Only an ore can be matched. A time bomb falls but cannot be swapped, and a magitek totem
    // does neither.
    const Kind kinds[] = {
        {"Ore", [] { return std::make_shared<Ore>(); }, true, true, true},
        {"Coal", [] { return std::make_shared<Coal>(); }, true, true, false},
        {"Medal", [] { return std::make_shared<Medal>(); }, true, true, false},
        {"Totem", [] { return std::make_shared<Totem>(); }, true, true, false},
        {"MagitekTotem", [] { return std::make_shared<MagitekTotem>(); }, false, false, false},
        {"TimeBomb", [] { return std::make_shared<TimeBomb>(Ore::RED); }, true, false, false},
    };
    for (const Kind& kind : kinds) {
        // The loop checks different kinds on the same lines, so the trace tells which one failed.
        SCOPED_TRACE(kind.name);
        auto piece = kind.make();
        EXPECT_EQ(piece->isMovable(), kind.movable);
        EXPECT_EQ(piece->isSwappable(), kind.swappable);
        EXPECT_EQ(piece->isMatchable(), kind.matchable);
        // Zero even for the time bomb, although it was built with a colour.
        EXPECT_EQ(piece->matchIndex(), 0);
        EXPECT_FALSE(piece->isTravelling());
    }
}

// The picture of every state, in the order the states take precedence.
TEST(OrePicture, NameFollowsTheStateAtEveryRedraw) {
    struct Picture {
        bool water;
        BombType bomb;
        const char* name;
    };
    // The name is jewel- with the colour's number, then a suffix for the state. The one-colour
    // bomb is the exception: jewel-oc carries no colour, although the ore keeps its own.
    const Picture pictures[] = {
        {false, BombType::None, "jewel-7"},
        {true, BombType::None, "jewel-7-w"},
        {false, BombType::BombOneRow, "jewel-7-r"},
        {false, BombType::BombOneColumn, "jewel-7-c"},
        {false, BombType::BombObstruction, "jewel-7-f"},
        {false, BombType::BombNineTiles, "jewel-7-n"},
        {false, BombType::BombOneColour, "jewel-oc"},
        {false, BombType::BombOneRecolour, "jewel-7-rc"},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto ore = std::make_shared<Ore>();
        EXPECT_EQ(ore->pictureName(), std::nullopt);  // no colour yet, no picture
        ore->setOreColour(Ore::YELLOW);
        if (picture.water) ore->beWaterOre();
        // None is skipped on purpose: setting it would end the water state that the second row has
        // just switched on.
        if (picture.bomb != BombType::None) ore->setBombType(picture.bomb);
        EXPECT_EQ(ore->pictureName(), std::string(picture.name));
        EXPECT_EQ(ore->oreColour(), Ore::YELLOW);
    }
}

TEST(OreState, ABombIsNeverAWaterOre) {
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::GREEN);
    ore->beWaterOre();
    EXPECT_TRUE(ore->isWaterOre());
    ore->setBombType(BombType::BombOneColumn);
    EXPECT_FALSE(ore->isWaterOre());
    EXPECT_EQ(ore->pictureName(), "jewel-3-c");
    // Going back to no bomb does not bring the water state back; beWaterOre has to be called
    // again.
    ore->setBombType(BombType::None);
    EXPECT_FALSE(ore->isWaterOre());
    EXPECT_FALSE(ore->isBomb());
    EXPECT_EQ(ore->pictureName(), "jewel-3");
    ore->beWaterOre();
    ore->quitBeingWaterOre();
    EXPECT_EQ(ore->pictureName(), "jewel-3");
    // Any type, none included, ends the water state.
    ore->beWaterOre();
    ore->setBombType(BombType::None);
    EXPECT_FALSE(ore->isWaterOre());
}

TEST(OreState, AColourBombTakesAPrivateMatchIndexAndKeepsItsColour) {
    // The index is 9 plus the whole part of random * 1000: 0.5 gives 509 and 0.9999 gives 9 + 999
    // = 1008. It starts at 9, which is refused as a colour, so it cannot equal a colour's own
    // index.
    struct Draw {
        double random;
        int index;
    };
    for (Draw draw : {Draw{0.0, 9}, Draw{0.5, 509}, Draw{0.9999, 1008}}) {
        auto ore = std::make_shared<Ore>();
        ore->setOreColour(Ore::PINK);
        // The draw happens inside setBombType, so the value has to be scripted first.
        rt::Random::shared().script({draw.random});
        ore->setBombType(BombType::BombOneColour);
        EXPECT_EQ(ore->matchIndex(), draw.index);
        EXPECT_EQ(ore->oreColour(), Ore::PINK);
        EXPECT_TRUE(ore->isNewBomb());
        EXPECT_EQ(ore->pictureName(), "jewel-oc");
    }
    // Any other type gives the colour back as the index; recolouring replaces the private index.
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::PINK);
    rt::Random::shared().script({0.25});
    ore->setBombType(BombType::BombOneColour);
    ore->setOreColour(Ore::BLUE);
    EXPECT_EQ(ore->matchIndex(), Ore::BLUE);
    // Whatever index this takes, the row bomb on the next line puts the colour back.
    ore->setBombType(BombType::BombOneColour);
    ore->setBombType(BombType::BombOneRow);
    EXPECT_EQ(ore->matchIndex(), Ore::BLUE);
    EXPECT_EQ(ore->pictureName(), "jewel-1-r");
}

TEST(OreState, NewBombMarkStaysUntilTheBoardClearsIt) {
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::RED);
    // Setting no bomb does not raise the mark; only a real bomb type does.
    ore->setBombType(BombType::None);
    EXPECT_FALSE(ore->isNewBomb());
    ore->setBombType(BombType::BombNineTiles);
    EXPECT_TRUE(ore->isNewBomb());
    ore->setBombType(BombType::None);  // set off: still new until cleared
    EXPECT_TRUE(ore->isNewBomb());
    ore->clearNewBombFlag();
    EXPECT_FALSE(ore->isNewBomb());
    // Being shocked is a mark of its own, set by beShocked and untouched by what came before.
    EXPECT_FALSE(ore->wasShocked());
    ore->beShocked();
    EXPECT_TRUE(ore->wasShocked());
}

TEST(OreState, OutOfRangeColoursAndTypesAreRefused) {
    // Must exist before the refused calls, or their log lines would be missed.
    LogCapture log;
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(0);
    ore->setOreColour(9);
    EXPECT_EQ(ore->oreColour(), 0);
    ore->setOreColour(Ore::PURPLE);
    ore->setBombType(BombType::BombOneRowOneColumn);  // only arises from two swapped bombs
    EXPECT_EQ(ore->getBombType(), BombType::None);
    EXPECT_EQ(ore->matchIndex(), Ore::PURPLE);
    // One line for each refusal: colour 0, colour 9 and the combined bomb type.
    EXPECT_EQ(log.count("ignored"), 3);
    // A code outside the range on either side gives an empty result instead of a type.
    EXPECT_EQ(bombTypeFromCode(10), std::nullopt);
    EXPECT_EQ(bombTypeFromCode(-1), std::nullopt);
    EXPECT_EQ(bombTypeFromCode(4), BombType::BombNineTiles);
}

// The juggler is shared by the whole process. Clearing it before a test makes size() count that
// test's animations alone, and clearing it afterwards leaves none running for the next.
class CombineTween : public ::testing::Test {
  protected:
    void SetUp() override { rt::Juggler::shared().clear(); }
    void TearDown() override { rt::Juggler::shared().clear(); }
};

TEST_F(CombineTween, WithoutACellTheChangeIsSilent) {
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::ORANGE);
    // The ore has no cell, so the type and picture change at once even though animation was asked
    // for.
    ore->setBombTypeNeedAnimation(BombType::BombNineTiles, true);
    EXPECT_EQ(ore->pictureName(), "jewel-4-n");
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
}

TEST_F(CombineTween, InACellTheJewelSwellsAndShrinksBack) {
    FallingBoard board(1, 1);
    auto ore = board.put<Ore>(0, 0);
    ore->setOreColour(Ore::ORANGE);
    ore->setBombTypeNeedAnimation(BombType::BombOneRow, false);
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
    // One draw for each axis: 0.7 turns the horizontal scale to -2, 0.2 leaves the vertical one at
    // 2.
    rt::Random::shared().script({0.7, 0.2});  // mirrored left-right only
    ore->setBombTypeNeedAnimation(BombType::BombNineTiles, true);
    EXPECT_EQ(ore->pictureName(), "jewel-4-n");
    // The cell's sparkle, over the cell in the blocker-effect layer.
    const auto& effects = board.table->blockerEffectLayer();
    ASSERT_EQ(effects->numChildren(), 1);
    const auto sparkle = effects->getChildAt(0);
    EXPECT_DOUBLE_EQ(sparkle->scaleX(), -2);
    EXPECT_DOUBLE_EQ(sparkle->scaleY(), 2);
    EXPECT_DOUBLE_EQ(sparkle->x(), board.at(0, 0)->x());
    EXPECT_DOUBLE_EQ(sparkle->y(), board.at(0, 0)->y());
    // The swell peaks at 1.25 after 0.125 s and is back to 1 after 0.25 s. These steps are exact
    // in binary, so no rounding builds up in the clock.
    rt::Juggler::shared().advanceTime(0.125);
    EXPECT_DOUBLE_EQ(ore->scaleX(), 1.25);
    EXPECT_DOUBLE_EQ(ore->scaleY(), 1.25);
    rt::Juggler::shared().advanceTime(0.0625);
    EXPECT_LT(ore->scaleX(), 1.25);
    rt::Juggler::shared().advanceTime(0.0625);
    EXPECT_DOUBLE_EQ(ore->scaleX(), 1);
    EXPECT_DOUBLE_EQ(ore->scaleY(), 1);
    // Time beyond the 0.25 s of scaling, after which nothing may be left on the clock.
    rt::Juggler::shared().advanceTime(0.1);
    EXPECT_EQ(rt::Juggler::shared().size(), 0u);
}

TEST_F(CombineTween, ADisposedJewelLeavesNothingOnTheClock) {
    FallingBoard board(1, 1);
    auto ore = board.put<Ore>(0, 0);
    ore->setOreColour(Ore::ORANGE);
    ore->setBombTypeNeedAnimation(BombType::BombOneRow, true);
    // Disposed before the swell has advanced, so its tweens must be taken off rather than run out.
    ore->dispose();
    EXPECT_FALSE(rt::Juggler::shared().containsTweens(ore));
}

TEST(TimeBombState, RadiusColourAndPulseCounter) {
    auto bomb = std::make_shared<TimeBomb>(Ore::BROWN);
    EXPECT_EQ(bomb->getOreColour(), Ore::BROWN);
    EXPECT_EQ(bomb->getRadius(), 2);
    bomb->increaseRadius();
    EXPECT_EQ(bomb->getRadius(), 3);
    // One count per displayed frame: 1 to 35 once, then 22 to 35 again and again.
    for (int frame = 1; frame <= 35 + 14 * 2; ++frame) {
        // Sent by hand, so the counter can be followed without a stage.
        rt::EnterFrameEvent event(1.0 / 30);
        bomb->dispatchEvent(event);
        // On the frame that would make it 35 the counter reads 21 instead: frame 34 gives 34,
        // frame 35 gives 21, frame 36 gives 22 and frame 49 gives 21 again.
        int expected = frame < 35 ? frame : (frame - 35) % 14 == 0 ? 21 : 21 + (frame - 35) % 14;
        EXPECT_EQ(bomb->counterForAnimation(), expected) << frame;
    }
    bomb->dispose();
    int before = bomb->counterForAnimation();
    rt::EnterFrameEvent event(1.0 / 30);
    bomb->dispatchEvent(event);
    EXPECT_EQ(bomb->counterForAnimation(), before);  // the pulse stops with the disposal
}

}  // namespace
}  // namespace bm::test
