#include <gtest/gtest.h>

#include <algorithm>

#include "board/Ore.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"

namespace bm {
namespace {

using test::LevelDriver;

// The quiet board with two colour bombs side by side at (4, 4) and (4, 5) and one more in a corner.
nlohmann::json colourBombLevel() {
    auto cells = test::quietBoard();
    cells[4][4] = "35";
    cells[4][5] = "25";
    cells[0][0] = "45";
    return test::paintedLevel(test::joined(cells));
}

TEST(LevelCascade, TheComboCounterMultipliesUpToFiveAndAnAwardCountsSingle) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const int before = scene.score();
    for (int i = 0; i < 6; ++i)
        scene.increaseScore(60);
    EXPECT_EQ(scene.score() - before, 60 + 120 + 180 + 240 + 300 + 300);
    EXPECT_EQ(scene.scoreCombo(), 7);
    scene.increaseScore(60);
    EXPECT_EQ(scene.scoreCombo(), 8) << "the counter goes on past five";
    scene.increaseScoreSingle(GamePlayScene::bonusJewelPoints);
    EXPECT_EQ(scene.score() - before, 1200 + 300 + 3000);
    EXPECT_EQ(scene.scoreCombo(), 1);
    EXPECT_EQ(scene.ingameUI()->score(), scene.score());
}

TEST(LevelCascade, AMoveOfSeveralScoringEventsCountsThemAndTheSettleResetsTheCounter) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    int highest = 1;
    for (int i = 0; i < 2000 && !(scene.swappable() && !scene.animatingFalling()); ++i) {
        driver.step();
        highest = std::max(highest, scene.scoreCombo());
    }
    ASSERT_TRUE(scene.swappable());
    EXPECT_GE(highest, 3) << "two colour bombs report several events";
    EXPECT_EQ(scene.scoreCombo(), 1);
    EXPECT_GT(scene.score(), 5 * 60);
}

TEST(LevelCascade, TheDropSoundCountdownFallsOnlyWhileNoRequestWaitsAndKeepsItsValueBetweenCascades) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    EXPECT_DOUBLE_EQ(scene.oreDropSFXCountdown(), -1) << "no cascade ran yet";
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    const double stepMs = 1000.0 / 30;
    int asks = 0;
    for (int i = 0; i < 2000 && !(scene.swappable() && !scene.animatingFalling()); ++i) {
        const bool cascading = scene.animatingFalling();
        const bool waiting = driver.table()->isWatingForOreDropSFX();
        const double before = scene.oreDropSFXCountdown();
        driver.step();
        if (!cascading || !scene.animatingFalling()) continue;
        const double after = scene.oreDropSFXCountdown();
        if (waiting) {
            EXPECT_DOUBLE_EQ(after, before) << "frame " << i;
            continue;
        }
        const double fallen = std::max(-1000.0, before - 0.525 * stepMs);
        if (fallen <= 0) {
            ++asks;
            EXPECT_DOUBLE_EQ(after, 200) << "frame " << i;
        } else {
            EXPECT_DOUBLE_EQ(after, fallen) << "frame " << i;
        }
    }
    EXPECT_GE(asks, 2);
    const double kept = scene.oreDropSFXCountdown();
    driver.step(30);
    EXPECT_DOUBLE_EQ(scene.oreDropSFXCountdown(), kept) << "idle frames leave it alone";
}

TEST(LevelCascade, AQuitMidCascadeLetsTheCascadeRunAndScoreButItsSettleDoesNothing) {
    LevelDriver driver(colourBombLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(4, 4, 4, 5));
    for (int i = 0; i < 30 && !scene.animatingFalling(); ++i)
        driver.step();
    ASSERT_TRUE(scene.animatingFalling());
    const int scoreAtQuit = scene.score();
    driver.director().exitGame();
    ASSERT_TRUE(scene.ending());
    for (int i = 0; i < 2000 && scene.animatingFalling(); ++i)
        driver.step();
    EXPECT_FALSE(scene.animatingFalling()) << "the cascade ran to rest";
    EXPECT_GT(scene.score(), scoreAtQuit);
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(scene.scoreCombo(), 1);
    int lostDialogs = 0;
    std::shared_ptr<void> seen;
    for (int i = 0; i < 600; ++i) {
        driver.step();
        auto dialog = driver.director().currentDialog();
        if (driver.ending() == LevelDriver::Ending::Lost && dialog != seen) {
            ++lostDialogs;
            seen = dialog;
        }
    }
    EXPECT_EQ(lostDialogs, 1);
}

}  // namespace
}  // namespace bm
