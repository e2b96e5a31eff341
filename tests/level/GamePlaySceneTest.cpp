/*
 * Runs a loaded game through its director to check how a level scene starts, ends and cleans up
 * after itself. Each test enters a level with goToGamePlayLevel, then leaves it, steps frames or
 * calls the scene directly, and reads the outcome from the director, the HUD, the player or the
 * scene. Several checks depend on whether a frame has passed since entering, so the places of the
 * step calls matter. Player, GlobalState and Tile hold state reached without an instance from the
 * test, so a value changed there can outlast the scene.
 */
#include "level/GamePlayScene.h"

#include <gtest/gtest.h>

#include "board/Tile.h"
#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "player/EnergyListener.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/display/Quad.h"
#include "support/game/DirectorTestSupport.h"

namespace bm {
namespace {

using test::LoadedGame;

// Stands for the level's own controls that follow the player (the hammer button, the energy and gold tabs).
class CountingListener : public rt::Sprite, public EnergyListener {
  public:
    // Keeps a reference to the caller's counter, which must outlive the listener; that way the
    // count can still be read once the listener is gone.
    explicit CountingListener(int& told) : _told(told) {}
    void updateEnergy(int, double) override { ++_told; }

  private:
    int& _told;
};

// Null when the current scene is not a level. The pointer owns nothing, so fetch it again after a
// scene change.
GamePlayScene* currentLevel(const AppDirector& director) {
    return dynamic_cast<GamePlayScene*>(director.currentScene().get());
}

TEST(GamePlaySceneLifetime, AFreedLevelsListenersAreNeverTold) {
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.gotoLobbyScene();
    director.goToGamePlayLevel(1);
    ASSERT_NE(currentLevel(director), nullptr);
    int told = 0;
    {
        // The test's own reference ends with this block. Held longer, it would keep the listener
        // alive after its level and spoil the last check.
        auto listener = std::make_shared<CountingListener>(told);
        currentLevel(director)->addChild(listener);
        Player::singleton()->addEnergyListener(listener);
    }
    Player::singleton()->gotEnergyFromWonGame(3);
    EXPECT_EQ(told, 1);

    // Weak, because a shared pointer here would itself keep the level from being freed.
    std::weak_ptr<BaseScene> level = director.currentScene();
    director.gotoLobbyScene();
    EXPECT_TRUE(level.expired());
    Player::singleton()->gotEnergyFromWonGame(4);
    game.app().steps(3);
    EXPECT_EQ(told, 1);
}

TEST(GamePlaySceneLifetime, TheDialogCoverFadesOutAndGoesEvenIfTheLevelIsFreedMeanwhile) {
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.goToGamePlayLevel(1);
    auto* level = currentLevel(director);
    ASSERT_NE(level, nullptr);
    level->fadeOutDialogCover();  // none: nothing

    auto cover = std::make_shared<rt::Quad>(100, 100);
    level->setDialogCover(cover);
    level->fadeOutDialogCover();
    // At 30 frames a second the fade takes 7.5 frames: after 4 it is still partly visible, after 5
    // more, 9 in all, it has ended.
    game.app().steps(4);  // 0.13 s of 0.25
    EXPECT_GT(cover->alpha(), 0);
    EXPECT_LT(cover->alpha(), 1);
    EXPECT_EQ(level->dialogCover(), cover);
    game.app().steps(5);
    EXPECT_EQ(cover->alpha(), 0);
    EXPECT_EQ(cover->parent(), nullptr);
    EXPECT_EQ(level->dialogCover(), nullptr);

    // The test keeps its own reference, so the cover can still be inspected after the level that
    // showed it has gone.
    auto second = std::make_shared<rt::Quad>(100, 100);
    level->setDialogCover(second);
    level->fadeOutDialogCover();
    director.gotoLobbyScene();
    // Ten frames outlast the whole fade, which has to finish without the level.
    game.app().steps(10);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(second->isDisposed());
}

TEST(GamePlaySceneStart, TheHudFollowsTheLevelAndItsExit) {
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.goToGamePlayLevel(1);
    auto* level = currentLevel(director);
    ASSERT_NE(level, nullptr);
    level->updateHudStates();
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::OptionButtonOnly);
    level->gotGold();  // no board yet: nothing
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::OptionButtonOnly);
    director.exitGame();
    EXPECT_TRUE(level->exited());
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::HideEverything);
    // Without a board there is nothing to quit yet: the level goes on to start.
    EXPECT_EQ(director.currentDialog(), nullptr);
    EXPECT_FALSE(level->ending());
}

TEST(GamePlaySceneStart, LeavingALevelBeforeItIsReadyTakesItsLoadingScreenAlong) {
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.goToGamePlayLevel(1);
    // No frame is stepped between entering and leaving, which keeps the level in its loading state
    // for this test.
    ASSERT_FALSE(currentLevel(director)->levelReady());
    ASSERT_NE(director.loadingScene(), nullptr);
    director.gotoLobbyScene();
    EXPECT_EQ(director.loadingScene(), nullptr);
}

TEST(GamePlaySceneStart, ALevelWithoutAReadableFileGivesTheEnergyBackAndReturnsToTheMap) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.gotoLobbyScene();
    // Read before entering the level, so that the later checks compare with the stock the player
    // had on the map.
    const int energy = Player::singleton()->energy();
    ASSERT_GT(energy, 0);
    director.goToGamePlayLevel(2);  // the small tree has no file for level 2
    ASSERT_NE(currentLevel(director), nullptr);
    // The energy is already back while the level is still the current scene; the return to the map
    // follows within the next three frames.
    EXPECT_EQ(Player::singleton()->energy(), energy);
    game.app().steps(3);
    EXPECT_NE(dynamic_cast<LobbyScene*>(director.currentScene().get()), nullptr);
    EXPECT_EQ(director.loadingScene(), nullptr);
    EXPECT_FALSE(director.huds()->isInGamePlay());
    // Checked again after the return, so that a second refund on the way out would show.
    EXPECT_EQ(Player::singleton()->energy(), energy);
}

TEST(GamePlaySceneStart, CellsTakeTheSizeOfTheLoadedArt) {
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    for (double ratio : {0.5, 0.25, 1.0}) {  // ends at full size for the tests after it
        // Set before entering the level, whose start must bring the cell sizes in line: at 0.5 a
        // tile measures 57.5 and its border 11, at 0.25 they measure 28.75 and 5.5.
        GlobalState::resolutionRatio = ratio;
        game.director().goToGamePlayLevel(1);
        EXPECT_DOUBLE_EQ(Tile::tileWidth, 115 * ratio);
        EXPECT_DOUBLE_EQ(Tile::tileHeight, 115 * ratio);
        EXPECT_DOUBLE_EQ(Tile::borderWidth, 22 * ratio);
    }
}

}  // namespace
}  // namespace bm
