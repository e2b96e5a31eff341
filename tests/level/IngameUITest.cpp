/*
 * Exercises the in-level panel, from plain arithmetic up to a rendered level. The counter and
 * gauge tables work without loading art: they set a goal or thresholds, feed in steps or scores,
 * and compare numbers and text. The star tests load the game and then their own star table,
 * because the thresholds decide which marks light and how far the gauge fills. The last test
 * drives a level in both orientations and checks where the panel sits next to the board before
 * saving a screenshot.
 */
#include "level/IngameUI.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "player/LevelsInfos.h"
#include "runtime/anim/Juggler.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "shell/GlobalState.h"
#include "shell/UIText.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

// Level 1: two stars at 10,000, three at 20,000.
void loadStars() {
    // Entries are in thousands, so 10 and 20 become 10,000 and 20,000. The first threshold comes
    // out as 1, which is why a score of 0 lights no star.
    LevelsInfos::loadTable(nlohmann::json{{"sfs", {0, 0, 10, 20}}});
}

class IngameUICounter : public ::testing::Test {
  protected:
    test::GlobalsGuard globals;
};

enum class Step { Forward, Backward, Instantly };

// A row sets a goal and a start, repeats one kind of step and compares the result. Closed means at
// most one step from the end: 4 of 5 counting up, or 1 left counting down. 3 of 5 and 2 left are
// still open.
struct CounterCase {
    const char* name;
    bool countsUp;
    int goal;
    int start;  // set by updateProgressInstantly after setMaxProgress
    Step step;
    // Zero checks the start value itself, as in upTwoShort, where the kind of step then has no
    // effect.
    int times;
    // Read only when the step is Instantly.
    int instantValue;
    int expected;
    const char* text;
    bool closed;
};

class IngameUICounterTable : public IngameUICounter, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(IngameUICounterTable, MovesWithinItsLimitsAndSaysWhenItIsClose) {
    const CounterCase& c = GetParam();
    IngameUI ui(1);
    // The goal goes in first because later values are held to it: counting up to 5, an instant 9
    // becomes 5.
    ui.setMaxProgress(c.goal, c.countsUp);
    ui.updateProgressInstantly(c.start);
    // Counting up from 3 to a goal of 5, four forward steps give 4, 5, 5, 5. Counting down,
    // forward means one less and stops at 0, while backward is not held to the goal: 3 becomes 4,
    // then 5, past the goal of 3.
    for (int i = 0; i < c.times; ++i) {
        if (c.step == Step::Forward) ui.forwardProgress();
        if (c.step == Step::Backward) ui.backwardProgress();
        if (c.step == Step::Instantly) ui.updateProgressInstantly(c.instantValue);
    }
    EXPECT_EQ(ui.progress(), c.expected);
    EXPECT_EQ(ui.getObjectiveCountString(), c.text);
    EXPECT_EQ(ui.progressText()->text(), c.text) << "the shown text is the same";
    EXPECT_EQ(ui.isClosed(), c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    IngameUI, IngameUICounterTable,
    ::testing::Values(
        CounterCase{"upStopsAtTheGoal", true, 5, 3, Step::Forward, 4, 0, 5, "5/5", true},
        CounterCase{"upOneShort", true, 5, 3, Step::Forward, 1, 0, 4, "4/5", true},
        CounterCase{"upTwoShort", true, 5, 3, Step::Backward, 0, 0, 3, "3/5", false},
        CounterCase{"upBackStopsAtZero", true, 5, 1, Step::Backward, 3, 0, 0, "0/5", false},
        CounterCase{"upInstantlyAtMostTheGoal", true, 5, 0, Step::Instantly, 1, 9, 5, "5/5", true},
        CounterCase{"downStopsAtZero", false, 3, 3, Step::Forward, 5, 0, 0, "0", true},
        CounterCase{"downAtOne", false, 3, 3, Step::Forward, 2, 0, 1, "1", true},
        CounterCase{"downAtTwo", false, 3, 3, Step::Forward, 1, 0, 2, "2", false},
        CounterCase{"downBackPassesTheGoal", false, 3, 3, Step::Backward, 2, 0, 5, "5", false},
        CounterCase{"downInstantlyNotBelowZero", false, 3, 3, Step::Instantly, 1, -4, 0, "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IngameUICounter, StartsEmptyAndCountingUpKeepsAValueAlreadyRaised) {
    IngameUI ui(1);
    EXPECT_EQ(ui.progressText()->text(), "0/0");
    // Progress and goal are both 0, so nothing is left to do and the closeness rule already holds.
    EXPECT_TRUE(ui.isClosed()) << "a level without a goal";
    EXPECT_EQ(ui.movesText()->text(), "");
    EXPECT_EQ(ui.scoreText()->text(), "0");
    ui.setMaxProgress(4, true);
    ui.forwardProgress();
    ui.forwardProgress();
    // A new goal must not reset the count: the two steps made towards 4 now read as 2 of 6.
    ui.setMaxProgress(6, true);
    EXPECT_EQ(ui.getObjectiveCountString(), "2/6");
    ui.updateRemainingMove(17);
    EXPECT_EQ(ui.movesText()->text(), "17");
}

struct GaugeCase {
    const char* name;
    // Lowest scores for one, two and three stars.
    std::array<int, 3> stars;
    int score;
    double fraction;
};

class IngameUIGauge : public ::testing::TestWithParam<GaugeCase> {};

// The first half of the gauge spans 0 to the two-star score, the second half runs from there to
// the three-star score. 15,000 is midway through the second: 0.5 + 0.5 * 5000 / 10000 = 0.75. With
// a two-star score of 0, a score of 5000 gives 0.5 + 0.5 * 5000 / 20000 = 0.625.
TEST_P(IngameUIGauge, FillsLinearlyInTwoHalves) {
    const GaugeCase& g = GetParam();
    EXPECT_DOUBLE_EQ(IngameUI::gaugeFractionFor(g.score, g.stars), g.fraction);
}

// Thresholds 10,000 and 20,000 unless the row says otherwise.
INSTANTIATE_TEST_SUITE_P(
    IngameUI, IngameUIGauge,
    ::testing::Values(GaugeCase{"zero", {1, 10000, 20000}, 0, 0},
                      GaugeCase{"justBelowTwo", {1, 10000, 20000}, 9999, 0.5 * 9999 / 10000},
                      GaugeCase{"atTwo", {1, 10000, 20000}, 10000, 0.5},
                      GaugeCase{"betweenTwoAndThree", {1, 10000, 20000}, 15000, 0.75},
                      GaugeCase{"atThree", {1, 10000, 20000}, 20000, 1},
                      GaugeCase{"beyond", {1, 10000, 20000}, 90000, 1},
                      // No division by zero: that half counts as full.
                      GaugeCase{"secondZero", {1, 0, 20000}, 5000, 0.625},
                      GaugeCase{"thirdEqualsSecond", {1, 10000, 10000}, 10000, 1},
                      GaugeCase{"thirdEqualsSecondBelowIt", {1, 10000, 10000}, 5000, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

// Real art: the star marks and their effects.
class IngameUIStars : public ::testing::Test {
  protected:
    // The game member is built before SetUp runs, so its load result is known here. The star table
    // goes in afterwards, so loading the game cannot replace these thresholds.
    void SetUp() override {
        ASSERT_TRUE(game.loaded);
        loadStars();
    }
    test::LoadedGame game{{.generatedTree = true}};
};

// The scores go to one panel in order, and effects is the total started over the whole sequence.
struct StarCase {
    const char* name;
    std::vector<int> scores;
    std::array<bool, 3> earned;
    int effects;
};

class IngameUIStarTable : public IngameUIStars, public ::testing::WithParamInterface<StarCase> {};

TEST_P(IngameUIStarTable, EarnsEachStarOnceInOrder) {
    const StarCase& c = GetParam();
    auto ui = std::make_shared<IngameUI>(1);
    // The rows rest on these thresholds, so the test stops here if the table gave others.
    ASSERT_EQ(ui->scoreForStars(), (std::array<int, 3>{1, 10000, 20000}));
    for (int score : c.scores)
        ui->updateScore(score);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui->isStarEarned(i), c.earned[static_cast<std::size_t>(i)]) << i;
    // For 5, 10000, 10001, 20000, 30000 the total runs 1, 2, 2, 3, 3: a score that reaches no new
    // threshold adds nothing.
    EXPECT_EQ(ui->starEffectCount(), c.effects);
    EXPECT_DOUBLE_EQ(ui->gaugeFill()->scaleX(), ui->gaugeFraction() * ui->gaugeBg()->scaleX());
}

INSTANTIATE_TEST_SUITE_P(
    IngameUI, IngameUIStarTable,
    ::testing::Values(StarCase{"zeroLightsNone", {0}, {false, false, false}, 0},
                      StarCase{"firstPoint", {1}, {true, false, false}, 1},
                      StarCase{"justBelowTwo", {1, 9999}, {true, false, false}, 1},
                      StarCase{"atTwo", {10000}, {true, true, false}, 2},
                      StarCase{"allInOneUpdate", {25000}, {true, true, true}, 3},
                      StarCase{"stepByStepEachOnce", {5, 10000, 10001, 20000, 30000}, {true, true, true}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IngameUIStars, AChangeOfOrientationKeepsTheFractionAndReplaysNoEffect) {
    auto ui = std::make_shared<IngameUI>(1);
    game.app().app().stage().addChild(ui);
    ui->updateScore(15000);
    game.app().steps(40);  // the fades and the effects end
    EXPECT_EQ(ui->starEffectCount(), 2);
    const double landscapeScale = ui->gaugeBg()->scaleX();
    EXPECT_DOUBLE_EQ(ui->gaugeFill()->scaleX(), 0.75 * landscapeScale);

    // updateSize() works from these globals, so they are changed together before the call.
    GlobalState::isVertical = true;
    GlobalState::screenWidth = 720;
    GlobalState::screenHeight = 1280;
    ui->updateSize();
    // Were the scale the same in both orientations, the next check could pass with a fill that was
    // never resized.
    EXPECT_NE(ui->gaugeBg()->scaleX(), landscapeScale);
    EXPECT_DOUBLE_EQ(ui->gaugeFill()->scaleX(), 0.75 * ui->gaugeBg()->scaleX());
    // A replay on resizing would have raised this total.
    EXPECT_EQ(ui->starEffectCount(), 2);
    EXPECT_DOUBLE_EQ(ui->width(), 720);
    EXPECT_DOUBLE_EQ(ui->height(), 0.2 * 1280);
    EXPECT_FALSE(ui->scoreCaption()->visible());
    ui->showWon();
    EXPECT_TRUE(ui->wonTick()->visible());
}

TEST_F(IngameUIStars, TheObjectiveSymbolIsNamedByTypeAndColour) {
    IngameUI ui(12);
    EXPECT_EQ(ui.levelText()->text(), "Level 12");
    ui.setLevelType(8, 3);
    ASSERT_NE(ui.objectiveSymbol(), nullptr) << "objective-symbol-8-3";
    // Holding the old symbol keeps it alive after the replacement, so its parent and texture can
    // still be checked.
    const auto first = ui.objectiveSymbol();
    ui.setLevelType(4);
    ASSERT_NE(ui.objectiveSymbol(), nullptr) << "objective-symbol-4";
    EXPECT_EQ(first->parent(), nullptr) << "the old symbol is replaced";
    EXPECT_NE(first->texture(), ui.objectiveSymbol()->texture());
    // Above the badge's centre, in the panel's own coordinates.
    EXPECT_LT(ui.getYOfObjectiveSymbol(), ui.objectiveSymbol()->parent()->y());
    EXPECT_DOUBLE_EQ(ui.getXOfObjectiveSymbol(), ui.objectiveSymbol()->parent()->x());
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

struct ShotCase {
    const char* name;
    int width, height;
};

class IngameUIShot : public ::testing::TestWithParam<ShotCase> {};

// A level with its panel: moves, objective, score and the gauge with one star, for a person to look at.
TEST_P(IngameUIShot, ShowsTheHudBesideOrAboveTheBoard) {
    const ShotCase& shot = GetParam();
    // The thresholds are loaded before the level starts, so they are in place for the panel it
    // builds.
    test::LevelDriver driver(test::gridLevel(9, 9),
                             {.setup = {.width = shot.width, .height = shot.height, .generatedTree = true},
                              .beforeStart = [](test::LoadedGame&) { loadStars(); }});
    ASSERT_TRUE(driver.runUntilPlayable());
    auto ui = driver.scene()->ingameUI();
    // 4560 lies between 1 and 10,000, so exactly the first star is due.
    ui->updateScore(4560);
    driver.step(45);  // the star's fade and effect
    EXPECT_TRUE(ui->isStarEarned(0));
    EXPECT_FALSE(ui->isStarEarned(1));
    EXPECT_EQ(ui->movesText()->text(), "20");
    EXPECT_EQ(ui->progressText()->text(), "0/30");
    EXPECT_EQ(ui->scoreText()->text(), "4,560");
    // The panel and the board do not overlap.
    const rt::Rectangle panel{ui->x(), ui->y(), ui->width() * ui->scaleX(), ui->height() * ui->scaleY()};
    EXPECT_FALSE(panel.intersects(driver.table()->bounds()));
    const auto& gauge = ui->gaugeBg();
    // Dividing by the scale gives the gauge's right edge in its own coordinates; localToGlobal()
    // then applies the scale once, not twice.
    EXPECT_LE(gauge->localToGlobal({gauge->width() / gauge->scaleX(), 0}).x, shot.width)
        << "the gauge is on screen";
    test::ShotFolder shots;
    driver.app().saveScreenshot(shots.file(std::string("ingame-hud-") + shot.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(IngameUI, IngameUIShot,
                         ::testing::Values(ShotCase{"landscape", 1280, 720}, ShotCase{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
