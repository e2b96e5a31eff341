/*
 * Plays small painted levels, at least one per objective type, and checks how a hit on the board
 * turns into a flying piece, a counter change and a win. Each test finishes its edits to the level
 * JSON before building a LevelDriver from it, runs until the board is playable, then makes a swap
 * or calls the scene or a tile directly. Frames are stepped through the driver, so checks between
 * direct calls see the state before any flight has moved. The number of pieces in the air,
 * gotObjectiveAnimationCount(), links the checks on flights, the counter and the settle. The
 * parameterised suites run one body over a table of cases, several of them with a lambda that
 * reshapes the same three-by-five board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/Ore.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "runtime/display/Sprite.h"
#include "shell/GlobalState.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

using test::framesCovering;

// Three rows of five; swapping (0, 2) with (0, 3) lines up three 1s on the bottom row, the first of them a
// row bomb when `rowBomb` (its blast reaches (0, 4)).
json objectiveBoard(int type, bool rowBomb = false) {
    // The last string is row 0, the bottom, so the swap turns 1 1 2 1 3 into 1 1 1 2 3 and matches
    // columns 0 to 2. The cases below rely on that: what they put at (0, 0) or (0, 1) is hit by
    // the match, and what they put at (0, 4) is reached only when the row bomb goes off.
    return test::paintedLevel({"3 4 5 3 4", "4 5 3 4 5", rowBomb ? "11 1 2 1 3" : "1 1 2 1 3"}, type);
}

// Returns a reference into `level`, so assigning through it edits the level itself. Rows count
// from the bottom: (0, 4) is the 3 that ends the third string of the board.
json& cell(json& level, int r, int c) {
    return test::cellOf(level, r, c);
}

// Takes the painted piece out of the cell but leaves its other keys alone. A case that needs a
// special piece there writes a new "tob" afterwards; the totem cases leave the cell bare and list
// the totem in the table instead.
void emptyCell(json& level, int r, int c) {
    cell(level, r, c).erase("oc");
    cell(level, r, c).erase("tob");
}

// Plays the bottom-row swap and lets every flight land; the most pieces seen in the air at once.
int playTheMove(LevelDriver& driver) {
    GamePlayScene& scene = *driver.scene();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and can't be used
    // in a function that returns int.
    EXPECT_TRUE(driver.swap(0, 2, 0, 3));
    int most = 0;
    for (int i = 0; i < framesCovering(8); ++i) {
        driver.step();
        // Sampled after every step, since by the end of the loop the flights have landed and the
        // count is back to zero. The peak is what tells a type that flies from one that doesn't.
        most = std::max(most, scene.gotObjectiveAnimationCount());
    }
    return most;
}

// One objective type with the board it needs. `shape` edits the level before it is loaded. The
// counter strings show two styles: fire and lightning count down as a bare number ("1" to "0"),
// while the others show gained and needed ("0/1" to "1/1"). `name` becomes part of the gtest name,
// so it must be unique in the suite and hold just letters, digits or underscores.
struct ObjectiveCase {
    const char* name;
    int type;
    bool rowBomb;
    std::function<void(json&)> shape;
    std::string counterAtStart;
    std::string counterAfter;
    bool flies;
};

// The TEST_P body and several TEST_F tests share this fixture. The TEST_F ones run once with no
// parameter set, so they must not call GetParam().
class LevelObjectives : public ::testing::TestWithParam<ObjectiveCase> {};

TEST_P(LevelObjectives, TheMoveReachesTheObjectiveAndTheCounterFollowsTheLandings) {
    const ObjectiveCase& c = GetParam();
    json level = objectiveBoard(c.type, c.rowBomb);
    c.shape(level);
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    EXPECT_FALSE(scene.didWin());
    EXPECT_EQ(driver.counter(), c.counterAtStart);
    const int most = playTheMove(driver);
    // The win is read after the flights have landed, so it holds for types that win at the hit or
    // take-off as well as for any that wait for the landing.
    EXPECT_TRUE(scene.didWin());
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 0);
    EXPECT_EQ(driver.counter(), c.counterAfter);
    if (c.flies)
        EXPECT_GE(most, 1);
    else
        EXPECT_EQ(most, 0) << "fire and lightning count at the hit";
    EXPECT_EQ(scene.aboveHudLayer()->numChildren(), 0) << "copies and landing effects are gone";
}

INSTANTIATE_TEST_SUITE_P(
    Types, LevelObjectives,
    ::testing::Values(
        // Two water steps per water jewel: one jewel floods the board while the counter steps once.
        ObjectiveCase{"WaterRise", 1, false,
                      [](json& l) {
                          // The whole bottom row starts at level 1 and the jewel at (0, 0) is in
                          // the match. The win comes with the counter at "1/2", so for this type a
                          // full counter is not the condition for winning.
                          for (int c = 0; c < 5; ++c)
                              cell(l, 0, c)["wl"] = 1;
                          cell(l, 0, 0)["wo"] = 1;
                          l["tables"][0]["wi"] = 2;
                      },
                      "0/2", "1/2", true},
        ObjectiveCase{
            "TreasureHunt", 2, false,
            [](json& l) {
                // Both marked cells, (0, 0) and (0, 1), lie in the matched columns, so a single
                // move deals with the two of them and the box listed at (0, 1).
                cell(l, 0, 0)["cl"] = 1;
                cell(l, 0, 1)["cl"] = 1;
                l["tables"][0]["tboxes"] = json::array({{{"sz", 1}, {"r", 0}, {"c", 1}, {"rt", 1}}});
            },
            "0/1", "1/1", true},
        ObjectiveCase{"TotemRescue", 3, false,
                      [](json& l) {
                          // The totem stands right above (0, 0), the cell marked "fl". The match
                          // clears the jewel beneath it, so it can drop onto the mark within the
                          // same move.
                          emptyCell(l, 1, 0);
                          l["tables"][0]["totems"] = json::array({{{"r", 1}, {"c", 0}}});
                          cell(l, 0, 0)["fl"] = 1;
                      },
                      "0/1", "1/1", true},
        ObjectiveCase{"FireOut", 4, true, [](json& l) { cell(l, 0, 4)["ft"] = 1; }, "1", "0", false},
        ObjectiveCase{"MagitekRescue", 5, true,
                      [](json& l) {
                          // The piece sits outside the match at (0, 4), so the row bomb's blast
                          // has to reach it; that is why this case asks for the bomb.
                          emptyCell(l, 0, 4);
                          cell(l, 0, 4)["tob"] = "mtt";
                          cell(l, 0, 4)["mt"] = 1;
                      },
                      "0/1", "1/1", true},
        // Lit by the file, (0, 0) counts from the start; the match lights its two partners.
        ObjectiveCase{"AuraGrowth", 6, false,
                      [](json& l) {
                          cell(l, 0, 0)["ar"] = 1;
                          l["nra"] = 3;
                      },
                      "1/3", "3/3", true},
        ObjectiveCase{"LightningOut", 7, true, [](json& l) { cell(l, 0, 4)["ln"] = 1; }, "1", "0", false},
        ObjectiveCase{"ColourHunt", 8, false, [](json& l) { l["nja"] = 3; }, "0/3", "3/3", true},
        ObjectiveCase{"MedalHunt", 9, false,
                      [](json& l) {
                          // Same layout as the totem case: the medal starts above (0, 0) and comes
                          // down onto the cell marked "fll" when the match empties it.
                          emptyCell(l, 1, 0);
                          cell(l, 1, 0)["tob"] = "md";
                          cell(l, 0, 0)["fll"] = 1;
                          l["nrm"] = 1;
                      },
                      "0/1", "1/1", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Type 0 has no objective to meet. The same match that wins other cases must neither win here nor
// leave a piece counted as flying.
TEST_F(LevelObjectives, ALevelOfTypeZeroIsNeverWon) {
    LevelDriver driver(objectiveBoard(0));
    ASSERT_TRUE(driver.runUntilPlayable());
    playTheMove(driver);
    EXPECT_FALSE(driver.scene()->didWin());
    EXPECT_EQ(driver.scene()->gotObjectiveAnimationCount(), 0);
}

// The jewel and medal hunts are won once the last piece takes off; the counter waits for its landing.
TEST_F(LevelObjectives, TheHuntsCountAtTakeOffAndTheCounterAtTheLanding) {
    // The scene is called directly, without a swap, so exactly two pieces are credited. With "nja"
    // at 2 the second call meets the target before any frame has run.
    json level = objectiveBoard(8);
    level["nja"] = 2;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& cellAt = driver.table()->getTileAtRowColumn(2, 2);
    scene.gotJewelColour(2, cellAt->x(), cellAt->y());
    EXPECT_EQ(scene.earnedJewelsAmount(), 0) << "another colour does nothing";
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 0);
    EXPECT_EQ(scene.aboveHudLayer()->numChildren(), 0);
    scene.gotJewelColour(1, cellAt->x(), cellAt->y());
    scene.gotJewelColour(1, cellAt->x(), cellAt->y());
    // Three values part ways here: two jewels are earned and the level is won, yet the counter
    // still reads "0/2" because both copies are in the air. Two seconds of frames bring it to
    // "2/2".
    EXPECT_EQ(scene.earnedJewelsAmount(), 2);
    EXPECT_TRUE(scene.didWin());
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 2);
    EXPECT_EQ(driver.counter(), "0/2");
    driver.step(framesCovering(2));
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 0);
    EXPECT_EQ(driver.counter(), "2/2");
}

// Replaces the board's report with one that calls the scene's own and notes what the scene holds after it.
struct HitLog {
    std::vector<std::string> counters;
    std::vector<bool> spreadPending;
};

TEST_F(LevelObjectives, AHitOnDoubleFireTurnsItRedWithoutCountingAndCancelsTheSpread) {
    json level = objectiveBoard(4, true);
    // Three levels of fire on two cells. The counter starts at "2", which shows that it counts
    // burning cells and not levels.
    cell(level, 0, 4)["ft"] = 2;
    cell(level, 2, 0)["ft"] = 1;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    EXPECT_EQ(driver.counter(), "2");
    HitLog log;
    driver.table()->setDestroyedFireCallback([&](const std::shared_ptr<Tile>& tile) {
        // The scene's handler must run before the values are noted; otherwise the log would hold
        // the state from before the hit.
        scene.destroyedFire(tile);
        log.counters.push_back(driver.counter());
        log.spreadPending.push_back(scene.gonnaSpreadFire());
    });
    playTheMove(driver);
    // The refill may bring more hits; the first is the blast's on the double fire.
    ASSERT_GE(log.counters.size(), 1u);
    EXPECT_EQ(log.counters[0], "2") << "the cell still burns";
    EXPECT_FALSE(log.spreadPending[0]);

    // Hits until both cells are out: each step down comes with a cell put out.
    Table& table = *driver.table();
    // Tiles are hit directly, so no swap or match is needed. The two hits on (0, 4) are enough for
    // up to two levels there, and the one on (2, 0) clears its single level.
    for (auto [r, c] : {std::pair{0, 4}, std::pair{0, 4}, std::pair{2, 0}})
        table.getTileAtRowColumn(r, c)->damagedByBombWithAura(false);
    EXPECT_EQ(driver.counter(), "0");
    EXPECT_FALSE(table.anyFireLeft());
    EXPECT_TRUE(scene.didWin());
}

TEST_F(LevelObjectives, ALightningHitSetsTheCounterToTheBoardsCountAndCancelsTheSpread) {
    json level = objectiveBoard(7, true);
    cell(level, 0, 4)["ln"] = 2;
    cell(level, 2, 0)["ln"] = 1;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    EXPECT_EQ(driver.counter(), "2");
    HitLog log;
    driver.table()->setDestroyedLightningCallback([&](const std::shared_ptr<Tile>& tile) {
        scene.destroyedLightning(tile);
        log.counters.push_back(driver.counter());
        // For lightning the scene gives a number rather than a flag, so anything above zero is
        // noted as a pending spread.
        log.spreadPending.push_back(scene.gonnaSpreadLightning() > 0);
    });
    playTheMove(driver);
    // The refill may bring more hits; the first is the blast's on the double lightning.
    ASSERT_GE(log.counters.size(), 1u);
    EXPECT_EQ(log.counters[0], "2") << "a level lost, no cell freed";
    EXPECT_FALSE(log.spreadPending[0]);

    // Lightning that reaches a new cell, as a spread's strike leaves it, shows at the next hit only.
    Table& table = *driver.table();
    const std::string before = driver.counter();
    // Adding lightning straight to a tile does not pass through the hit callback, so the counter
    // goes stale. If two cells were lit, the add makes three while the counter stays at "2"; the
    // hit on (2, 0) then leaves two and the counter is set to "2". One that merely subtracted
    // would read "1".
    table.getTileAtRowColumn(1, 1)->addLightning(1, false);
    EXPECT_EQ(driver.counter(), before);
    table.getTileAtRowColumn(2, 0)->damagedByBombWithAura(false);
    EXPECT_EQ(driver.counter(), std::to_string(table.getNumberOfLightnings()));
    // The cell lit at (1, 1) is still there, so the level can't count as won.
    EXPECT_GE(table.getNumberOfLightnings(), 1);
    EXPECT_FALSE(scene.didWin());
}

// The settle's two endings: a won level and one out of moves both wait for the pieces in the air.
struct SettleCase {
    const char* name;
    int movesLimit;
    int needed;
    bool wins;
};

class LevelObjectivesSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(LevelObjectivesSettle, TheSettleWaitsWhileAPieceIsInTheAir) {
    const SettleCase& c = GetParam();
    json level = objectiveBoard(8);
    level["nja"] = c.needed;
    level["lm"] = c.movesLimit;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    int framesWaited = 0;
    // Waits for the first take-off. The frame limit keeps a broken flight from hanging the test,
    // and the assertion after it stops the next loop from passing without having run.
    for (int i = 0; i < framesCovering(8) && scene.gotObjectiveAnimationCount() == 0; ++i)
        driver.step();
    ASSERT_GT(scene.gotObjectiveAnimationCount(), 0);
    for (int i = 0; i < framesCovering(8) && scene.gotObjectiveAnimationCount() > 0; ++i) {
        // While a piece flies the board must still report itself as falling and refuse swaps, or
        // the ending could begin before the counter is complete.
        EXPECT_TRUE(scene.animatingFalling()) << "frame " << i;
        EXPECT_FALSE(scene.swappable());
        driver.step();
        ++framesWaited;
    }
    EXPECT_GT(framesWaited, framesCovering(1)) << "a jewel flies at least 1.5 s";
    EXPECT_EQ(scene.didWin(), c.wins);
    driver.step(framesCovering(0.5));
    EXPECT_FALSE(scene.animatingFalling()) << "the settle went on once the last piece landed";
    // Swaps stay refused although the falling is over, because the level has ended in both cases.
    EXPECT_FALSE(scene.swappable());
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelObjectivesSettle,
                         ::testing::Values(SettleCase{"Won", 20, 3, true},
                                           SettleCase{"OutOfMoves", 1, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelObjectives, AFlightInTheAirLandsEvenAfterAQuit) {
    LevelDriver driver(objectiveBoard(8));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    // The flight is started before the quit, so the test covers a piece already in the air when
    // the scene begins to end. The level sets no "nja", and the counter shows a target of 30.
    scene.gotJewelColour(1, 0, 0);
    driver.director().exitGame();
    ASSERT_TRUE(scene.ending());
    driver.step(framesCovering(2));
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 0);
    EXPECT_EQ(driver.counter(), "1/30");
}

// The magitek sound plays for at most three flights at once; every flight's growing stage gives back one.
TEST_F(LevelObjectives, TheMagitekSoundCountRisesOnlyWithTheSoundAndFallsAfterEveryGrowingStage) {
    json level = objectiveBoard(5, true);
    // Fills the whole top row with the pieces, giving five targets that can be freed one by one
    // without a move.
    for (int c = 0; c < 5; ++c) {
        emptyCell(level, 2, c);
        cell(level, 2, c)["tob"] = "mtt";
        cell(level, 2, c)["mt"] = 1;
    }
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    Table& table = *driver.table();
    std::vector<int> counts;
    for (int c = 0; c < 5; ++c) {
        // All five hits come with no step between them, so no flight can give its count back while
        // the counts are being noted.
        table.getTileAtRowColumn(2, c)->damagedByBombWithAura(false);
        counts.push_back(scene.totemMagitekSfxCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 3}));
    driver.step(framesCovering(GamePlayScene::flightSeconds / 2));
    // The count rose three times and fell five: 3 - 5 = -2. Going below zero is expected here,
    // because the two silent flights give back as well. A change that pairs each fall with a rise
    // would alter this number.
    EXPECT_EQ(scene.totemMagitekSfxCount(), -2) << "five flights gave back five";
    driver.step(framesCovering(1));
    EXPECT_EQ(scene.gotObjectiveAnimationCount(), 0);
    EXPECT_EQ(driver.counter(), "5/5");
}

// ---- Where a flight starts and ends ----

struct PlaceCase {
    const char* name;
    int width, height;
    double boardScale;
};

class LevelObjectivesPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LevelObjectivesPlaces, AFlightStartsAtThePieceOnScreenAndEndsAtTheSymbol) {
    const PlaceCase& c = GetParam();
    LevelDriver driver(objectiveBoard(8));
    ASSERT_TRUE(driver.runUntilPlayable());
    driver.app().resize(c.width, c.height);
    driver.step();
    GamePlayScene& scene = *driver.scene();
    ASSERT_EQ(GlobalState::isVertical, c.height > c.width);
    Table& table = *driver.table();
    table.setScale(c.boardScale);
    const auto& piece = table.getTileAtRowColumn(1, 3)->getTileObject();
    ASSERT_NE(piece, nullptr);
    const auto& layer = scene.aboveHudLayer();
    // Piece, layer and symbol live in different coordinate spaces, so both expected points go
    // through global coordinates into the layer's own. They are worked out after the resize and
    // the scaling, as either can move them.
    const rt::Point expectedStart = layer->globalToLocal(table.localToGlobal({piece->x(), piece->y()}));
    const auto& symbol = scene.ingameUI()->objectiveSymbol();
    ASSERT_NE(symbol, nullptr);
    // The symbol's centre, where its pivot lies.
    const rt::Point expectedEnd =
        layer->globalToLocal(symbol->localToGlobal({symbol->pivotX(), symbol->pivotY()}));

    // The scene is given the piece's position in board coordinates and has to do the conversion
    // itself.
    scene.gotJewelColour(1, piece->x(), piece->y());
    ASSERT_EQ(layer->numChildren(), 1);
    auto copy = layer->getChildAt(0);
    EXPECT_NEAR(copy->x(), expectedStart.x, 1e-6);
    EXPECT_NEAR(copy->y(), expectedStart.y, 1e-6);
    // The copy leaves the scaled board for another layer, so it must carry the board's scale to
    // look as large as the piece it came from.
    EXPECT_DOUBLE_EQ(copy->scaleX(), c.boardScale);
    double lastX = copy->x(), lastY = copy->y();
    // Follows the copy until something else takes its place in the layer. The position is noted
    // before each step, so the last one kept belongs to the frame before the landing.
    while (layer->numChildren() == 1 && layer->getChildAt(0) == copy && !copy->isDisposed()) {
        lastX = copy->x();
        lastY = copy->y();
        driver.step();
    }
    // The landing effect stands at the symbol; the copy was on its way there.
    ASSERT_EQ(layer->numChildren(), 1);
    auto effect = layer->getChildAt(0);
    EXPECT_NE(effect, copy);
    EXPECT_NEAR(effect->x(), expectedEnd.x, 1e-6);
    EXPECT_NEAR(effect->y(), expectedEnd.y, 1e-6);
    // That last position may fall short of the symbol by one frame's travel, so the margin is 5%
    // of the distance plus one unit: 21 for a flight 400 long.
    EXPECT_NEAR(lastX, expectedEnd.x, 0.05 * std::abs(expectedEnd.x - expectedStart.x) + 1);
    EXPECT_NEAR(lastY, expectedEnd.y, 0.05 * std::abs(expectedEnd.y - expectedStart.y) + 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelObjectivesPlaces,
                         ::testing::Values(PlaceCase{"LandscapeFull", 1280, 720, 1},
                                           PlaceCase{"LandscapeSmall", 1280, 720, 0.6},
                                           PlaceCase{"PortraitFull", 600, 1024, 1},
                                           PlaceCase{"PortraitSmall", 600, 1024, 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Frames of one flight per flying type, for a person to look at ----

struct ShotCase {
    const char* name;
    int type;
    bool rowBomb;
    std::function<void(json&)> shape;
};

class LevelObjectivesShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(LevelObjectivesShots, AFrameOfTheFlight) {
    const ShotCase& c = GetParam();
    json level = objectiveBoard(c.type, c.rowBomb);
    c.shape(level);
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    // The take-off comes at a different moment for each type, so the picture is timed from the
    // first flight and not from the swap.
    for (int i = 0; i < framesCovering(4) && scene.gotObjectiveAnimationCount() == 0; ++i)
        driver.step();
    ASSERT_GT(scene.gotObjectiveAnimationCount(), 0);
    // Long enough for the piece to have left its cell, yet early enough that the layer still holds
    // something to show.
    driver.step(framesCovering(0.6));
    test::ShotFolder shots;
    driver.app().saveScreenshot(shots.file(std::string("level-objectives-flight-") + c.name + ".png"));
    EXPECT_GT(scene.aboveHudLayer()->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LevelObjectivesShots,
    ::testing::Values(
        ShotCase{"1-water", 1, false,
                 [](json& l) {
                     // Unlike the WaterRise case, no water level is set on the row: a single water
                     // jewel in the match is enough for a flight.
                     cell(l, 0, 0)["wo"] = 1;
                     l["tables"][0]["wi"] = 1;
                 }},
        ShotCase{"2-box", 2, false,
                 [](json& l) {
                     cell(l, 0, 0)["cl"] = 1;
                     cell(l, 0, 1)["cl"] = 1;
                     l["tables"][0]["tboxes"] = json::array({{{"sz", 1}, {"r", 0}, {"c", 1}, {"rt", 1}}});
                 }},
        ShotCase{"3-totem", 3, false,
                 [](json& l) {
                     emptyCell(l, 1, 0);
                     l["tables"][0]["totems"] = json::array({{{"r", 1}, {"c", 0}}});
                     cell(l, 0, 0)["fl"] = 1;
                 }},
        ShotCase{"5-magitek", 5, true,
                 [](json& l) {
                     // As in MagitekRescue, the piece waits at (0, 4) for the row bomb's blast.
                     emptyCell(l, 0, 4);
                     cell(l, 0, 4)["tob"] = "mtt";
                     cell(l, 0, 4)["mt"] = 1;
                 }},
        ShotCase{"6-aura", 6, false,
                 [](json& l) {
                     cell(l, 0, 0)["ar"] = 1;
                     l["nra"] = 3;
                 }},
        ShotCase{"8-jewel", 8, false, [](json& l) { l["nja"] = 3; }},
        ShotCase{"9-medal", 9, false,
                 [](json& l) {
                     emptyCell(l, 1, 0);
                     cell(l, 1, 0)["tob"] = "md";
                     cell(l, 0, 0)["fll"] = 1;
                     l["nrm"] = 1;
                 }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest doesn't accept dashes in parameter names, so "1-water" runs as "1_water". The
        // screenshot uses the unchanged name and keeps its dash.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace bm
