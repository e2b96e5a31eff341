/*
 * Runs whole levels frame by frame through LevelDriver and checks how a GamePlayScene reveals
 * itself, pans over its focus points and ends. A test first brings the driver to a known state
 * (loaded, revealed or playable), then usually steps a frame count worked out by frames() from the
 * scene's own duration constants, so changed timings move the expectations with them. Waits on
 * image loading poll a condition instead, since they take no fixed number of frames. Some checks
 * read state shared by the whole process, such as Player::singleton() and GameAssets::shared().
 */
#include "level/GamePlayScene.h"

#include <gtest/gtest.h>

#include "meta/LobbyScene.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "support/game/LevelDriver.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

// Must match the time one driver step advances; otherwise every count from frames() lands at the
// wrong moment of an animation.
constexpr double fps = 30;

// Adds half before truncating, so it rounds to the nearest frame: 0.25 s is 7.5 frames and gives
// 8. This holds only for durations that are not negative.
int frames(double seconds) {
    return static_cast<int>(seconds * fps + 0.5);
}

// The points lie on the diagonal, (0, 0), (1, 1) and so on, so a focus index is also its row and
// its column. The pan tests rely on this when they pass an index to tableXAtColumn or tableYAtRow.
// Keep count at 12 or less, or points leave the grid.
json levelWithFocuses(int count) {
    json level = test::gridLevel(12, 12);
    json points = json::array();
    for (int i = 0; i < count; ++i)
        points.push_back({{"r", i}, {"c", i}});
    level["tables"][0]["focuses"] = points;
    return level;
}

// ---- Reveal ----

class LevelSceneBackgroundOrder : public testing::TestWithParam<int> {};

TEST_P(LevelSceneBackgroundOrder, TheRevealRunsOnceWhicheverBackgroundComesFirst) {
    const int first = GetParam();
    const std::string firstName = std::string("bg-ingame-1-") + (first == 0 ? "h" : "v");
    LevelDriver driver(
        test::gridLevel(9, 9), {.beforeStart = [&](test::LoadedGame& game) {
            // One background is in before the level starts; the other comes during the load.
            GameAssets::shared().loadImage(firstName + "-" + GameConfig::ingameBgVersions()[1], firstName);
            // A failed ASSERT here leaves only the lambda, not the test body, which goes on to
            // start the level.
            ASSERT_TRUE(
                test::stepUntil(game.app(), [&] { return GameAssets::shared().isImageLoaded(firstName); }));
        }});
    GamePlayScene* scene = driver.scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->table(), nullptr);
    // Built, but the second background is still loading: hidden behind the loading screen.
    EXPECT_FALSE(scene->visible());
    EXPECT_FALSE(scene->revealed());
    EXPECT_NE(driver.director().loadingScene(), nullptr);
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return scene->revealed(); }));
    EXPECT_TRUE(scene->visible());
    EXPECT_EQ(driver.director().loadingScene(), nullptr);
    // The fade starts only after the delay, so both times are added; two spare frames absorb
    // rounding.
    driver.step(frames(GamePlayScene::revealDelaySeconds + GamePlayScene::revealSeconds) + 2);
    EXPECT_DOUBLE_EQ(scene->table()->alpha(), 1);
    EXPECT_DOUBLE_EQ(scene->hudLayer()->alpha(), 1);
    // Both calls come after the reveal is complete, and neither may start it again: the count has
    // to stay at 1.
    scene->checkDoneLoading();
    scene->updateSize();
    EXPECT_EQ(scene->revealCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(LevelScene, LevelSceneBackgroundOrder, testing::Values(0, 1), [](const auto& info) {
    return info.param == 0 ? "LandscapeFirst" : "PortraitFirst";
});

TEST(LevelScene, AFailedBackgroundTakesTheUnreadableLevelsRoad) {
    test::LogCapture log;
    LevelDriver driver(test::gridLevel(9, 9), {.setup = {.withoutTextures = {"bg-ingame-1-v"}}});
    ASSERT_TRUE(driver.loaded());
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] {
        return dynamic_cast<LobbyScene*>(driver.director().currentScene().get()) != nullptr;
    }));
    EXPECT_TRUE(log.contains("background \"bg-ingame-1-v\" could not be loaded")) << log.text();
    // Full energy at the end shows that a level which failed to load costs the player nothing.
    EXPECT_EQ(Player::singleton()->energy(), Player::singleton()->maxEnergy());
    EXPECT_EQ(driver.director().loadingScene(), nullptr);
}

TEST(LevelScene, ARefusedStartReturnsToTheMap) {
    // Spends energy until spentEnergy() refuses, so the level's own start finds none left. The
    // level data still loads, but no table is built.
    LevelDriver driver(test::gridLevel(9, 9), {.beforeStart = [](test::LoadedGame&) {
                           while (Player::singleton()->spentEnergy()) {
                           }
                       }});
    ASSERT_TRUE(driver.loaded());
    EXPECT_EQ(driver.table(), nullptr);
    driver.step(3);
    EXPECT_NE(dynamic_cast<LobbyScene*>(driver.director().currentScene().get()), nullptr);
    EXPECT_EQ(Player::singleton()->energy(), 0);
}

// ---- Intro pan ----

class LevelScenePan : public testing::TestWithParam<int> {};

// With 3 points the table starts at column 2, pans to column 1, then to column 0, which makes two
// pans. With 1 point the loop is skipped and the pan count stays 0.
TEST_P(LevelScenePan, PansFromTheLastPointBackToTheFirstThenFocuses) {
    const int points = GetParam();
    LevelDriver driver(levelWithFocuses(points));
    GamePlayScene* scene = driver.scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(driver.runUntilRevealed());
    const auto& table = scene->table();
    EXPECT_EQ(scene->currentFocusIndex(), points - 1);
    EXPECT_EQ(scene->destinationFocusIndex(), 0);
    EXPECT_DOUBLE_EQ(table->x(), scene->tableXAtColumn(points - 1));

    test::ShotFolder shots;
    driver.app().saveScreenshot(shots.file("level-pan-" + std::to_string(points) + "-0-reveal.png"));
    // Stops halfway through the fade, where alpha must lie strictly between 0 and 1.
    driver.step(frames(GamePlayScene::revealDelaySeconds + GamePlayScene::revealSeconds / 2));
    EXPECT_GT(table->alpha(), 0);
    EXPECT_LT(table->alpha(), 1);
    driver.app().saveScreenshot(shots.file("level-pan-" + std::to_string(points) + "-0-fading-in.png"));
    driver.step(frames(GamePlayScene::revealSeconds / 2) + 1);
    for (int pan = 1; pan < points; ++pan) {
        // Mid-pan: between the two points, heading for the next lower one.
        driver.step(frames(GamePlayScene::panSeconds / 2));
        // The index already names the pan's target while the table is still on its way there.
        EXPECT_EQ(scene->currentFocusIndex(), points - 1 - pan);
        // The table's x grows as the column falls. For 3 points, the first pan lies between the x
        // of column 2 and the larger x of column 1.
        EXPECT_GT(table->x(), scene->tableXAtColumn(points - pan));
        EXPECT_LT(table->x(), scene->tableXAtColumn(points - 1 - pan));
        driver.app().saveScreenshot(
            shots.file("level-pan-" + std::to_string(points) + "-" + std::to_string(pan) + ".png"));
        driver.step(frames(GamePlayScene::panSeconds / 2));
    }
    EXPECT_EQ(scene->panCount(), points - 1);
    EXPECT_EQ(scene->currentFocusIndex(), 0);
    // The window stayed at the last point; the focus move brings the camera back to it, then the objective
    // banner and the lesson lead to play.
    driver.step(frames(GamePlayScene::focusMoveSeconds) + 2);
    EXPECT_NE(scene->objectiveDialog(), nullptr);
    ASSERT_TRUE(driver.runUntilPlayable());
    // The focus move shifts the table too, but does not count as a pan.
    EXPECT_EQ(scene->panCount(), points - 1);
    EXPECT_DOUBLE_EQ(table->x(), scene->tableXAtColumn(points - 1));
    EXPECT_DOUBLE_EQ(table->y(), scene->tableYAtRow(points - 1));
    // The focus move took the cells outside the window off the display.
    EXPECT_FALSE(table->getTileAtRowColumn(11, 11)->hasParent());
    EXPECT_TRUE(table->getTileAtRowColumn(points - 1, points - 1)->hasParent());
}

INSTANTIATE_TEST_SUITE_P(LevelScene, LevelScenePan, testing::Values(1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Points"; });

TEST(LevelScene, WithoutFocusPointsTheFadeGoesStraightToTheMoveCheck) {
    LevelDriver driver(test::gridLevel(7, 7));
    ASSERT_TRUE(driver.runUntilRevealed());
    EXPECT_FALSE(driver.scene()->swappable());
    driver.step(frames(GamePlayScene::revealDelaySeconds + GamePlayScene::revealSeconds) + 1);
    // The first move found hands over to the objective banner; its end gives input.
    EXPECT_FALSE(driver.scene()->swappable());
    // The game counts as started while input is still off, so startedTheGame() alone does not mean
    // the player can swap.
    EXPECT_TRUE(driver.scene()->startedTheGame());
    EXPECT_NE(driver.scene()->objectiveDialog(), nullptr);
    EXPECT_EQ(driver.scene()->panCount(), 0);
}

// ---- Endings ----

TEST(LevelScene, TwoRacingEndingsEndTheLevelOnce) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene* scene = driver.scene();
    // No frame is stepped between the three calls, so they compete within one frame and the first,
    // the loss, must win.
    scene->loseTheGame();
    scene->endGameWithVictoryTween();
    scene->loseTheGame();
    EXPECT_TRUE(scene->ending());
    EXPECT_FALSE(scene->swappable());
    // Stops two frames short of the fade's end; the three steps below then pass it by one.
    driver.step(frames(GamePlayScene::endFadeSeconds) - 2);
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    EXPECT_GT(scene->table()->alpha(), 0);
    driver.step(3);
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Lost);
    // Gives a second ending time to arrive and replace the first.
    driver.step(30);
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Lost);
    EXPECT_FALSE(GlobalState::gotNewLevel);
}

TEST(LevelScene, AQuitMidCascadeHoldsItsBannerSlidesItOutAndLoses) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene* scene = driver.scene();
    // Takes a move the board itself reports, so the swap is sure to match and start a cascade.
    auto move = scene->table()->getBiggestMoves();
    ASSERT_TRUE(move);
    const auto& a = move->move[0];
    const auto& b = move->move[1];
    ASSERT_TRUE(driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn()));
    driver.step(frames(GamePlayScene::swapSeconds) + 2);
    ASSERT_TRUE(scene->animatingFalling());
    driver.director().exitGame();
    EXPECT_TRUE(scene->ending());
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    ASSERT_EQ(scene->dialogLayer()->numChildren(), 1);

    // The cascade goes on under the banner, but gives no input back.
    driver.step(frames(GamePlayScene::bannerSlideSeconds + 2));
    // The 2 in the step above is inside frames(), so it means two seconds of hold, not two spare
    // frames.
    EXPECT_FALSE(scene->swappable());
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    EXPECT_EQ(scene->dialogLayer()->numChildren(), 1);
    // Full alpha shows that the end fade waits until the banner has left.
    EXPECT_DOUBLE_EQ(scene->table()->alpha(), 1);

    // Hold, slide-out, fade, then the lost dialog.
    driver.step(frames(0.5 + GamePlayScene::bannerSlideSeconds) + 2);
    EXPECT_EQ(scene->dialogLayer()->numChildren(), 0);
    driver.step(frames(GamePlayScene::endFadeSeconds) + 2);
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Lost);
    // However long the cascade ran, it ends on its own, and the board never took input again.
    for (int i = 0; i < frames(10) && scene->animatingFalling(); ++i) {
        // Steps singly so that even one frame of returned input is caught; the loop gives up after
        // 10 s, or 300 frames.
        driver.step();
        ASSERT_FALSE(scene->swappable());
    }
    EXPECT_FALSE(scene->animatingFalling());
    EXPECT_FALSE(scene->swappable());
}

TEST(LevelScene, ASceneFreedMidFadeLeavesNothingRunning) {
    LevelDriver driver(test::gridLevel(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    // Weak pointers here and for the table keep the test from prolonging the lives it measures.
    std::weak_ptr<BaseScene> weak = driver.director().currentScene();
    driver.scene()->loseTheGame();
    driver.step(5);
    auto fading = std::weak_ptr<Table>(driver.scene()->table());
    driver.director().gotoLobbyScene();
    // The scene must be gone as soon as the lobby replaces it, before another frame runs.
    EXPECT_TRUE(weak.expired());
    // Steps beyond the time the fade would have ended, when a leftover tween would still report a
    // loss.
    driver.step(frames(GamePlayScene::endFadeSeconds) + 5);
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::None);
    EXPECT_NE(dynamic_cast<LobbyScene*>(driver.director().currentScene().get()), nullptr);
    EXPECT_TRUE(fading.expired());
}

}  // namespace
}  // namespace bm
