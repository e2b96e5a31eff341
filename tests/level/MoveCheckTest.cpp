#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/Tile.h"
#include "board/TileObject.h"
#include "level/GamePlayScene.h"
#include "runtime/app/Random.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/LevelObjects.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;
using Heading = TileObject::Heading;

constexpr double frameMs = 1000.0 / 30;
// Level 2 opens no lesson: the objective banner's end gives input.
constexpr int plainLevel = 2;

int played(const std::string& effect) {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == effect + "-sfx";
    }));
}

// The quiet board (no move) with a colour bomb swapped onto a jewel at (4, 4) - (4, 5), and `change` applied.
json bombLevel(int levelType, const std::function<void(json&)>& change = {}) {
    auto cells = test::quietBoard();
    cells[4][4] = "35";
    cells[4][5] = "2";
    json level = test::paintedLevel(test::joined(cells), levelType);
    if (change) change(level);
    return level;
}

// Frames after the reveal, which waits on the backgrounds' decoding in real time.
int stepUntil(LevelDriver& driver, const std::function<bool()>& done, int limit = 600) {
    driver.runUntilRevealed();
    for (int i = 1; i <= limit; ++i) {
        driver.step();
        if (done()) return i;
    }
    return 0;
}

// ---- Hint directions ----

struct HeadingCase {
    const char* name;
    int r1, c1, r2, c2;
    Heading first, second;
};

class MoveCheckHints : public ::testing::TestWithParam<HeadingCase> {};

INSTANTIATE_TEST_SUITE_P(
    MoveCheck, MoveCheckHints,
    ::testing::Values(HeadingCase{"RowFirstLeft", 1, 0, 1, 1, Heading::Right, Heading::Left},
                      HeadingCase{"RowFirstRight", 1, 2, 1, 1, Heading::Left, Heading::Right},
                      HeadingCase{"ColumnFirstBelow", 0, 1, 1, 1, Heading::Up, Heading::Down},
                      HeadingCase{"ColumnFirstAbove", 2, 1, 1, 1, Heading::Down, Heading::Up}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(MoveCheckHints, ThePairNudgesTowardsEachOther) {
    const HeadingCase& c = GetParam();
    test::GlobalsGuard globals;
    test::BoardPicture board{{"...", "...", "..."}};
    const auto headings = GamePlayScene::hintHeadings(*board.at(c.r1, c.c1), *board.at(c.r2, c.c2));
    EXPECT_EQ(headings[0], c.first);
    EXPECT_EQ(headings[1], c.second);
}

// ---- Countdown and hint ----

TEST(MoveCheck, TheCountdownWaitsOutTheBannerRunsWhileSwappableAndStartsTheHint) {
    LevelDriver driver(test::gridLevel(9, 9), {.level = plainLevel});
    ASSERT_TRUE(stepUntil(driver, [&] { return driver.scene() && driver.scene()->objectiveDialog(); }));
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(scene.biggestMove());
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), GamePlayScene::hintCountdownMs);
    ASSERT_TRUE(driver.runUntilPlayable());
    // The banner's frames did not count; the frame that gave input may have.
    const double start = scene.smallHintCountdown();
    EXPECT_GE(start, GamePlayScene::hintCountdownMs - frameMs - 1e-9);
    driver.step(45);
    const double left = start - 45 * frameMs;
    EXPECT_NEAR(scene.smallHintCountdown(), left, 1e-6);

    const auto move = *scene.biggestMove();
    ASSERT_EQ(move.move.size(), 2u);
    EXPECT_FALSE(move.move[0]->getTileObject()->hintTween());
    const int toHint = static_cast<int>(std::ceil(left / frameMs - 1e-9));
    driver.step(toHint - 1);
    EXPECT_GT(scene.smallHintCountdown(), 0);
    driver.step();
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), -1);
    const auto headings = GamePlayScene::hintHeadings(*move.move[0], *move.move[1]);
    for (const auto& cell : move.highlight) {
        const auto& piece = cell->getTileObject();
        ASSERT_NE(piece, nullptr);
        EXPECT_NE(piece->hintTween(), nullptr) << cell->getRow() << "," << cell->getColumn();
        if (cell == move.move[0])
            EXPECT_EQ(piece->hintDirection(), headings[0]);
        else if (cell == move.move[1])
            EXPECT_EQ(piece->hintDirection(), headings[1]);
        else
            EXPECT_EQ(piece->hintDirection(), std::nullopt);
    }
    // Idle on: the countdown stays spent, the hint keeps running.
    driver.step(60);
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), -1);
    EXPECT_NE(move.move[0]->getTileObject()->hintTween(), nullptr);

    // A swap stops the hint and rearms the countdown, which does not fall while the swap runs.
    const auto a = move.move[0], b = move.move[1];
    ASSERT_TRUE(driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn()));
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), GamePlayScene::hintCountdownMs);
    driver.step(5);
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), GamePlayScene::hintCountdownMs);
    ASSERT_GT(driver.runUntilRest(), 0);
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), GamePlayScene::hintCountdownMs);
}

// ---- Shuffle ----

TEST(MoveCheck, ABoardWithoutAMoveShufflesUnderItsLabelAndIsCheckedAgain) {
    LevelDriver driver(test::paintedLevel(test::joined(test::quietBoard())), {.level = plainLevel});
    ASSERT_TRUE(stepUntil(driver, [&] { return driver.scene() && driver.scene()->shuffling(); }));
    GamePlayScene& scene = *driver.scene();
    EXPECT_FALSE(scene.biggestMove());
    EXPECT_FALSE(scene.startedTheGame());
    EXPECT_EQ(scene.objectiveDialog(), nullptr);
    EXPECT_FALSE(scene.swappable());
    auto label = scene.shuffleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "SHUFFLE!");
    EXPECT_GT(label->x(), GlobalState::screenWidth);
    EXPECT_TRUE(label->hasParent());

    // In at the window's centre after 0.4 s, then the first turn with its sound.
    const int shuffling = played("shuffling");
    driver.step(13);
    EXPECT_LT(label->x(), GlobalState::screenWidth);
    EXPECT_GT(label->x(), 0);
    EXPECT_EQ(played("shuffling"), shuffling + 1);
    driver.step(5);
    EXPECT_GT(label->rotation(), 0);
    test::ShotFolder shots;
    driver.app().saveScreenshot(shots.file("move-check-shuffle-label.png"));

    ASSERT_TRUE(stepUntil(driver, [&] { return scene.startedTheGame(); }));
    EXPECT_GE(scene.shuffleCount(), 1);
    EXPECT_TRUE(scene.biggestMove());
    EXPECT_NE(scene.objectiveDialog(), nullptr);
    ASSERT_TRUE(driver.runUntilPlayable());
    EXPECT_EQ(scene.shuffleLabel(), nullptr);
    EXPECT_FALSE(label->hasParent());
}

TEST(MoveCheck, ABoardNoShuffleCanHelpIsLostInsteadOfWaiting) {
    test::LogCapture log;
    LevelDriver driver(test::paintedLevel({"C C C", "C C C"}), {.level = plainLevel});
    ASSERT_TRUE(stepUntil(driver, [&] { return driver.ending() == LevelDriver::Ending::Lost; }));
    EXPECT_TRUE(log.contains("no shuffle gives it one"));
    EXPECT_FALSE(driver.scene() && driver.scene()->startedTheGame());
}

TEST(MoveCheck, ASingleJewelSolvedByARecolouringPlaysOn) {
    json level = test::paintedLevel({"1 1 C 3"});
    test::cellOf(level, 0, 0)["wo"] = true;
    test::cellOf(level, 0, 1)["wo"] = true;
    LevelDriver driver(level, {.level = plainLevel});
    ASSERT_TRUE(driver.runUntilPlayable(2000));
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    EXPECT_GE(driver.scene()->shuffleCount(), 1);
    EXPECT_TRUE(driver.scene()->biggestMove());
}

// A later check (here the end of a shuffle) finds a move while the banner or the lesson is up: only
// their own end gives input.
TEST(MoveCheck, OnlyTheFirstCheckStartsPlayALaterOneLeavesInputToTheBannerAndTheLesson) {
    LevelDriver driver(test::gridLevel(9, 9), {.level = 1});
    ASSERT_TRUE(stepUntil(driver, [&] { return driver.scene() && driver.scene()->objectiveDialog(); }));
    GamePlayScene& scene = *driver.scene();
    auto banner = scene.objectiveDialog();
    scene.doneShuffling(true);
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(scene.objectiveDialog(), banner);
    driver.step(10);
    EXPECT_FALSE(scene.swappable());

    ASSERT_TRUE(stepUntil(driver, [&] { return scene.tutorialDialog() != nullptr; }));
    scene.doneShuffling(true);
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(scene.objectiveDialog(), nullptr);
    ASSERT_TRUE(driver.runUntilPlayable());
    EXPECT_EQ(scene.tutorialDialog(), nullptr);
    // Closing the first lesson shows the hint on the first idle frame.
    driver.step();
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), -1);
    EXPECT_NE(scene.biggestMove()->move[0]->getTileObject()->hintTween(), nullptr);
}

// ---- Spreading ----

struct SpreadCase {
    const char* name;
    int levelType;
    const char* key;
    // Hazard cells after the spread, and the counter's step back.
    int after;
    int counterStep;
};

class MoveCheckSpread : public ::testing::TestWithParam<SpreadCase> {};

INSTANTIATE_TEST_SUITE_P(
    MoveCheck, MoveCheckSpread,
    // A lone lightning cell is raised to level 2 rather than spread: no new cell, no step.
    ::testing::Values(SpreadCase{"Fire", 4, "ft", 2, 1}, SpreadCase{"Lightning", 7, "ln", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

int hazards(const Table& table, int levelType) {
    return levelType == 4 ? table.getNumberOfFires() : table.getNumberOfLightnings();
}

// A move next to nothing that burns or carries lightning lets the hazard spread once before the next
// move, and the counter steps back; a swap back withdraws the request.
TEST_P(MoveCheckSpread, AMatchedMoveSpreadsOnceASwapBackDoesNot) {
    const SpreadCase& c = GetParam();
    LevelDriver driver(bombLevel(c.levelType, [&](json& level) { test::cellOf(level, 0, 8)[c.key] = 1; }),
                       {.level = plainLevel});
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& table = *driver.table();
    ASSERT_EQ(hazards(table, c.levelType), 1);
    const int progress = scene.ingameUI()->progress();

    // Two jewels that make no match: the swap goes back and nothing spreads.
    ASSERT_TRUE(driver.swap(1, 0, 1, 1));
    ASSERT_GT(driver.runUntilRest(), 0);
    EXPECT_EQ(hazards(table, c.levelType), 1);
    EXPECT_EQ(scene.ingameUI()->progress(), progress);

    // Seeded, so that the cascade never reaches the corner.
    rt::Random::shared().seed(7);
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    ASSERT_GT(driver.runUntilRest(), 0);
    EXPECT_FALSE(scene.gonnaSpreadFire());
    EXPECT_EQ(scene.gonnaSpreadLightning(), 0);
    EXPECT_EQ(hazards(table, c.levelType), c.after);
    EXPECT_EQ(scene.ingameUI()->progress(), progress + c.counterStep);
    if (c.levelType == 7) {
        EXPECT_EQ(table.getTileAtRowColumn(0, 8)->getLightningLevel(), 2);
    }
}

}  // namespace
}  // namespace bm
