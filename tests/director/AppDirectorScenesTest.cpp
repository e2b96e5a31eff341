/*
 * Starts the game far enough to have a director, then checks what it does with layers, resizes,
 * scene changes, device keys, the login watch and the map's special dialog. Most tests build a
 * LoadedGame, require that loading finished, call the director directly or send pointer, resize
 * and step input through the app, and then read the result. The current scene is recognised by its
 * dynamic type, and its release is watched through weak pointers. The player, the global state and
 * the huds are shared with the director, so a scene switch shows up in them too. Time moves with
 * the steps, which is what the login timeout and the dialog choice are measured against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/GamePlayScene.h"
#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/Player.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/display/Stage.h"
#include "shell/LoadingScene.h"
#include "support/game/DirectorTestSupport.h"

namespace bm {
namespace {

using test::LoadedGame;
using Layout = HUDs::LayoutState;

// Gives null both when no scene is current and when the scene is of another type, so it doubles as
// a type check. The pointer does not own the scene: fetch it again after a switch, because the old
// one may already be freed.
template <class Scene>
Scene* sceneAs(const AppDirector& director) {
    return dynamic_cast<Scene*>(director.currentScene().get());
}

// Whole seconds, because the results are compared exactly with the login epoch the director stores
// and with the text it writes to the cookie.
double nowSeconds() {
    return std::round(rt::Clock::current().epochMs() / 1000);
}

// --- Layers and screens

TEST(DirectorLayers, TheEndOfLoadingStacksTheLayersAndStartsOnTheMenu) {
    LoadedGame game({});
    // Stops the test here when loading did not finish, since the lines below dereference the
    // director and its layers.
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    const auto& root = director.stageRoot();
    // Listed in child order from index 0 upward, so the huds come last, after the dialogs.
    const std::vector<std::shared_ptr<rt::DisplayObject>> expected{
        director.loadingSceneLayer(), director.baseSceneLayer(), director.baseSceneCoverLayer(),
        director.dialogLayer(), director.huds()};
    // Must be a fatal check: the loop runs over the real children and would read past the end of
    // the expected list if there were more of them.
    ASSERT_EQ(root->numChildren(), static_cast<int>(expected.size()));
    for (int i = 0; i < root->numChildren(); ++i) {
        ASSERT_NE(expected[i], nullptr) << "layer " << i;
        EXPECT_EQ(root->getChildAt(i), expected[i]) << "layer " << i;
    }
    // The layer itself stays in the stack after loading, but empty.
    EXPECT_EQ(director.loadingSceneLayer()->numChildren(), 0);
    ASSERT_NE(sceneAs<StartMenuScene>(director), nullptr);
    EXPECT_EQ(director.currentScene()->parent(), director.baseSceneLayer().get());
    EXPECT_EQ(director.loadingScene(), nullptr);
    EXPECT_EQ(director.huds()->state(), Layout::InfoButtonOnly);
    EXPECT_EQ(game.startup->entry.step(), AppEntry::Step::Three);
    EXPECT_FALSE(GameConfig::resources().has_value());
    EXPECT_FALSE(GameConfig::fileVersions().has_value());
}

TEST(DirectorLayers, TheLoadingScreenGoesToTheBottomAndTheSyncScreenOnTop) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    const auto& root = director.stageRoot();

    // Both screens are children of the stage root, not of the loading layer. With the two of them
    // up, the root has seven children instead of five, and every layer index is shifted by one.
    director.showLoadingSceneWithText("Loading...");
    auto loading = director.loadingScene();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(root->getChildAt(0), loading);
    EXPECT_EQ(loading->progressLabel()->text(), "Loading...");

    director.showSyncScene();
    auto sync = director.syncScene();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), sync);
    EXPECT_EQ(sync->progressLabel()->text(), "Syncing...");
    // The alpha used when the caller gives none: too faint to see, yet not zero.
    EXPECT_DOUBLE_EQ(sync->alpha(), 0.0001);
    // A second ask while one is shown changes nothing, its alpha included.
    director.showSyncSceneWithAlpha(1);
    EXPECT_EQ(director.syncScene(), sync);
    EXPECT_DOUBLE_EQ(sync->alpha(), 0.0001);

    // The local shared pointers keep both screens alive after the director drops them, so their
    // parent and disposed state can still be read below.
    director.removeSyncScene();
    director.removeLoadingSceneIfAny();
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_EQ(director.loadingScene(), nullptr);
    EXPECT_EQ(sync->parent(), nullptr);
    EXPECT_TRUE(sync->isDisposed());
    EXPECT_TRUE(loading->isDisposed());
    director.removeSyncScene();  // none: nothing
    EXPECT_EQ(root->numChildren(), 5);
}

TEST(DirectorLayers, TheAllButInvisibleSyncScreenTakesEveryTouch) {
    // The generated tree is asked for here because the test needs a real play button with bounds
    // to tap.
    LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    auto play = sceneAs<StartMenuScene>(director)->playButton();
    ASSERT_NE(play, nullptr);
    // The centre of the button at the current window size. The last tap reuses these numbers,
    // which is why the window goes back to 1280x720 before it.
    const auto bounds = play->getBounds(nullptr);
    const float px = static_cast<float>(bounds.x + bounds.width / 2);
    const float py = static_cast<float>(bounds.y + bounds.height / 2);

    director.showSyncScene();
    auto& stage = game.app().app().stage();
    // Probes a grid of 11 by 11 points. On a stage 1280 wide, column 5 is at 640 and column 10 at
    // 1279. A point that hits nothing, or something outside the sync screen's subtree, fails the
    // whole check. The stage size is read again on each call, so it also holds after a resize.
    const auto covered = [&] {
        for (int gx = 0; gx <= 10; ++gx)
            for (int gy = 0; gy <= 10; ++gy) {
                // The last row and column one pixel inside the edge.
                const rt::Point at{stage.stageWidth() * gx / 10.0 - (gx == 10),
                                   stage.stageHeight() * gy / 10.0 - (gy == 10)};
                rt::DisplayObject* hit = stage.hitTest(at);
                if (!hit || !director.syncScene()->contains(*hit)) return false;
            }
        return true;
    };
    EXPECT_TRUE(covered());
    // Began and Ended at one point make a tap, and the steps give the app frames in which a scene
    // switch could happen.
    game.app().pointer(0, rt::PointerPhase::Began, px, py);
    game.app().pointer(0, rt::PointerPhase::Ended, px, py);
    game.app().steps(2);
    EXPECT_NE(sceneAs<StartMenuScene>(director), nullptr) << "the tap went through the sync screen";
    // A larger window: the sync screen is not laid out again, yet it still covers everything.
    game.app().resize(1600, 720);
    EXPECT_TRUE(covered());

    director.removeSyncScene();
    game.app().resize(1280, 720);
    // The same tap now opens the map, which proves that the earlier one was stopped by the sync
    // screen and did not just miss the button.
    game.app().pointer(0, rt::PointerPhase::Began, px, py);
    game.app().pointer(0, rt::PointerPhase::Ended, px, py);
    game.app().steps(2);
    EXPECT_NE(sceneAs<LobbyScene>(director), nullptr);
}

// --- Resize

TEST(DirectorResize, TheHudTheLoadingScreenAndTheSceneAreLaidOutInThatOrder) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.showLoadingSceneWithText("Loading...");
    director.showSyncScene();
    // The order matters as well as the members, since the vectors are compared element by element.
    // Both sides hold Resizable pointers, so the addresses can be compared directly.
    const std::vector<Resizable*> expected{director.huds().get(), director.loadingScene().get(),
                                           director.currentScene().get()};
    EXPECT_EQ(director.resizeTargets(), expected);
    // The sync screen is not among them.
    for (Resizable* target : director.resizeTargets())
        EXPECT_NE(target, static_cast<Resizable*>(director.syncScene().get()));

    // A portrait window lays the loading line out for portrait.
    game.app().resize(720, 1280);
    EXPECT_TRUE(GlobalState::isVertical);
    // The line sits at 70 % of the design height, not of the window height. For 720x1280 the
    // design height is 1080 * 1.33 = 1436.4, so y is about 1005.5.
    EXPECT_NEAR(director.loadingScene()->progressLabel()->y(), GlobalState::screenHeight * 0.7, 1e-6);
}

TEST(DirectorResize, TheOrientationIsLockedToTheFirstLayout) {
    const struct {
        int width;
        int height;
        rt::Orientation orientation;
    } cases[] = {{1280, 720, rt::Orientation::Landscape}, {720, 1280, rt::Orientation::Portrait}};
    for (const auto& c : cases) {
        // A fresh game for each size, because the orientation is settled by the first layout and a
        // resize of the same game would not test that.
        LoadedGame game({.width = c.width, .height = c.height});
        ASSERT_TRUE(game.loaded);
        rt::Application& app = game.app().app();
        EXPECT_FALSE(app.autoOrients());
        EXPECT_EQ(app.aspectRatio(), c.orientation);
        EXPECT_EQ(app.orientation(), c.orientation);
    }
}

// --- Scene switching

TEST(DirectorScenes, EachReplacedSceneLeavesTheTreeAndIsFreed) {
    // With the art: a level shows only once its backgrounds are in.
    LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    // A weak pointer, so that the test does not keep the scene alive itself. If it has expired
    // right after the switch, neither the director nor the display tree holds the scene any more.
    std::weak_ptr<BaseScene> menu = director.currentScene();

    director.gotoLobbyScene();
    EXPECT_TRUE(menu.expired());
    ASSERT_NE(sceneAs<LobbyScene>(director), nullptr);
    EXPECT_EQ(director.huds()->state(), Layout::ShowEverything);
    EXPECT_EQ(director.baseSceneLayer()->numChildren(), 1);
    std::weak_ptr<BaseScene> lobby = director.currentScene();

    // Read before entering the level, because entering costs one energy.
    const int energy = Player::singleton()->energy();
    director.goToGamePlayLevel(1);
    EXPECT_TRUE(lobby.expired());
    auto* level = sceneAs<GamePlayScene>(director);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GlobalState::level, 1);
    EXPECT_EQ(Player::singleton()->energy(), energy - 1);
    EXPECT_TRUE(director.huds()->isInGamePlay());
    EXPECT_EQ(director.huds()->state(), Layout::HideEverything);
    // Invisible over "Loading..." until its level file is in.
    ASSERT_NE(director.loadingScene(), nullptr);
    EXPECT_FALSE(level->visible());
    // The level file arrives over several frames, so the test steps until the level shows itself.
    // The raw level pointer stays valid here because no scene is replaced meanwhile.
    EXPECT_TRUE(test::stepUntil(game.app(), [&] { return level->visible(); }));
    EXPECT_TRUE(level->levelReady());
    EXPECT_TRUE(level->visible());
    EXPECT_EQ(director.loadingScene(), nullptr);

    // A retry finds the file loaded: no loading screen is left in the stack.
    std::weak_ptr<BaseScene> first = director.currentScene();
    // No step is run after this call: the level has to be ready at once, with the loading screen
    // already gone.
    director.goToGamePlayLevel(1);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(director.loadingScene(), nullptr);
    EXPECT_TRUE(sceneAs<GamePlayScene>(director)->levelReady());
    // Five children are the plain layers, so neither the first entry nor the retry has left a
    // screen behind in the root.
    EXPECT_EQ(director.stageRoot()->numChildren(), 5);
}

// The menu's Play handler replaces the menu itself. The map is current at once (the same handler's
// checkSpecialDialogNeed reads it), the rest of the dispatch runs on a live menu, and the menu is freed as
// soon as the dispatch lets it go.
TEST(DirectorScenes, ASceneReplacedFromItsOwnHandlerFinishesItThenIsFreed) {
    LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    auto* menu = sceneAs<StartMenuScene>(director);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->playButton(), nullptr);
    std::weak_ptr<BaseScene> weakMenu = director.currentScene();
    // Holding the button keeps it valid while it dispatches, even though its menu is replaced. It
    // must not keep the menu alive in turn, or the expiry check after the dispatch would fail.
    std::shared_ptr<UIButton> play = menu->playButton();

    bool mapCurrent = false;
    bool menuAlive = false;
    // Above the menu on the bubbling chain: runs after the menu's own handler, in the same dispatch.
    director.baseSceneLayer()->addEventListener(rt::Event::TRIGGERED, [&](rt::Event&) {
        mapCurrent = sceneAs<LobbyScene>(director) != nullptr;
        menuAlive = !weakMenu.expired();
    });
    // The second argument makes the event bubble. Without it the listener on the base layer above
    // the menu would not run and both flags would stay false.
    rt::Event triggered(rt::Event::TRIGGERED, true);
    play->dispatchEvent(triggered);

    EXPECT_TRUE(mapCurrent);
    EXPECT_TRUE(menuAlive);
    EXPECT_TRUE(weakMenu.expired());
    ASSERT_NE(sceneAs<LobbyScene>(director), nullptr);
    EXPECT_EQ(director.baseSceneLayer()->numChildren(), 1);
    EXPECT_EQ(director.huds()->state(), Layout::ShowEverything);
    // A few more frames after the menu is freed, to show that the map stays current and nothing
    // brings the menu back.
    game.app().steps(3);
    EXPECT_NE(sceneAs<LobbyScene>(director), nullptr);
}

// The same call has three outcomes: nothing on the start menu, a return to the menu from the map,
// and in a level a request that the level handles itself.
TEST(DirectorScenes, ExitGameByScene) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    std::weak_ptr<BaseScene> menu = director.currentScene();
    director.exitGame();  // on the start menu: nothing
    EXPECT_FALSE(menu.expired());
    EXPECT_EQ(director.currentScene(), menu.lock());

    director.gotoLobbyScene();
    director.exitGame();
    ASSERT_NE(sceneAs<StartMenuScene>(director), nullptr);
    EXPECT_EQ(director.huds()->state(), Layout::InfoButtonOnly);

    director.gotoLobbyScene();
    director.goToGamePlayLevel(1);
    director.exitGame();
    auto* level = sceneAs<GamePlayScene>(director);
    ASSERT_NE(level, nullptr);
    // The level is still the current scene after the call. It is marked as exited instead of being
    // replaced on the spot, and the huds stay hidden.
    EXPECT_TRUE(level->exited());
    EXPECT_EQ(director.huds()->state(), Layout::HideEverything);
}

// --- The back and menu keys

struct KeyCase {
    const char* where;
    std::function<void(AppDirector&)> goThere;  // none: still loading
    // The expected results of Back hold for a closed option panel: the test presses Menu first and
    // closes the panel again if that opened it.
    bool backExits;
    bool backOpensPanel;
    bool menuOpensPanel;
    // Defaults to false, so the rows without a dialog can leave it out.
    bool backDismissesDialog = false;
};

TEST(DirectorKeys, BackAndMenuByScreen) {
    const KeyCase cases[] = {
        {"loading", nullptr, true, false, false},
        {"start menu", [](AppDirector&) {}, true, false, false},
        {"plain map", [](AppDirector& d) { d.gotoLobbyScene(); }, false, true, true},
        {"level", [](AppDirector& d) { d.goToGamePlayLevel(1); }, false, true, true},
        {"dialog open",
         [](AppDirector& d) {
             d.gotoLobbyScene();
             d.showInfoDialog();
         },
         false, false, false, true},
    };
    // Each row starts its own game on its own small tree, so an exit request or an open panel from
    // one row cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        test::TempDir tree;
        test::writeSmallTree(tree.path());
        test::Startup startup(1280, 720, tree.path());
        startup.entry.launch();
        // Three frames are enough for the director to exist but not for a first scene, and the
        // loading row depends on that gap.
        startup.app.steps(3);
        ASSERT_NE(startup.director(), nullptr);
        // An empty function leaves the game in the middle of loading. The start menu row therefore
        // passes a lambda that does nothing instead of null: it still needs loading to finish.
        if (c.goThere) {
            ASSERT_TRUE(startup.runUntilLoaded());
            c.goThere(*startup.director());
        } else {
            ASSERT_EQ(startup.director()->currentScene(), nullptr);
        }
        // May be null while the game is still loading, hence the guards below.
        const auto* hud = startup.director()->huds().get();
        startup.app.key(rt::DeviceKey::Menu);
        startup.app.step();
        if (hud) {
            EXPECT_EQ(hud->optionPanelOpen(), c.menuOpensPanel);
        }
        // The panel has to be closed before Back is tested, since Back on an open panel closes it,
        // and the rows that expect Back to open it would fail.
        if (hud && hud->optionPanelOpen()) {
            startup.app.key(rt::DeviceKey::Menu);  // and closes it again
            startup.app.step();
            EXPECT_FALSE(hud->optionPanelOpen());
        }
        // Taken before Back is pressed, so that a dialog that was dismissed can be told from one
        // that was not there at all.
        const bool dialogOpen = startup.director()->currentDialog() != nullptr;
        startup.app.key(rt::DeviceKey::Back);
        startup.app.step();
        EXPECT_EQ(startup.app.app().exitRequested(), c.backExits);
        EXPECT_EQ(dialogOpen && !startup.director()->currentDialog(), c.backDismissesDialog);
        if (c.backDismissesDialog) {
            EXPECT_EQ(hud->state(), Layout::ShowEverything);
        }
        if (hud) {
            EXPECT_EQ(hud->optionPanelOpen(), c.backOpensPanel);
        }
        // Back toggles the panel: a second press closes it, and still does not ask the application
        // to exit.
        if (c.backOpensPanel) {
            startup.app.key(rt::DeviceKey::Back);
            startup.app.step();
            EXPECT_FALSE(hud->optionPanelOpen());
            EXPECT_FALSE(startup.app.app().exitRequested());
        }
    }
}

// --- The login watch

TEST(DirectorLogin, AFinishedLoginEndsOnTheMap) {
    bool finished = false;
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    // The answer is read through a reference, so flipping the local flag later is all it takes to
    // finish the login.
    game.startup->loginFinished = [&] { return finished; };
    AppDirector& director = game.director();
    // A value other than -1, so that the check after the login proves the level was reset and not
    // just unset from the start.
    GlobalState::level = 4;
    director.loginFacebook();
    EXPECT_TRUE(director.loggingFacebook());
    EXPECT_EQ(director.logginEpoch(), nowSeconds());
    EXPECT_EQ(game.platform->logins, 1);
    ASSERT_NE(director.syncScene(), nullptr);
    EXPECT_EQ(sceneAs<StartMenuScene>(director)->currentUIState(), StartMenuScene::UIState::Connecting);
    EXPECT_EQ(director.huds()->state(), Layout::HideEverything);
    game.app().steps(5);
    EXPECT_TRUE(director.loggingFacebook());

    // One step is enough: the login is noticed on the next frame, which also clears the epoch to
    // -1, removes the sync screen and opens the map.
    finished = true;
    game.app().step();
    EXPECT_FALSE(director.loggingFacebook());
    EXPECT_EQ(director.logginEpoch(), -1);
    EXPECT_EQ(GlobalState::level, -1);
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_NE(sceneAs<LobbyScene>(director), nullptr);
    EXPECT_EQ(game.platform->logouts, 0);
}

TEST(DirectorLogin, ALoginNotFinishedWithinSixtySecondsIsCancelled) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.loginFacebook();
    // 58.9 seconds leave the login running, and 1.1 more make 60 in total, where it is cancelled.
    // The menu and the huds then return to their logged out state, with one logout sent to the
    // platform.
    game.app().step(58.9);
    EXPECT_TRUE(director.loggingFacebook());
    game.app().step(1.1);
    EXPECT_FALSE(director.loggingFacebook());
    EXPECT_EQ(director.logginEpoch(), -1);
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_EQ(sceneAs<StartMenuScene>(director)->currentUIState(), StartMenuScene::UIState::LoggedOut);
    EXPECT_EQ(director.huds()->state(), Layout::InfoButtonOnly);
    EXPECT_EQ(game.platform->logouts, 1);
}

TEST(DirectorLogin, CancelWithNoLoginRunningDoesNothing) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    // Run from the map on purpose: a cancel that took effect would log out and change the huds
    // away from ShowEverything, as it does on the menu.
    director.gotoLobbyScene();
    director.cancelLoginFacebook();
    EXPECT_EQ(game.platform->logouts, 0);
    EXPECT_EQ(director.huds()->state(), Layout::ShowEverything);
    EXPECT_NE(sceneAs<LobbyScene>(director), nullptr);
}

TEST(DirectorLogin, WithoutNetworkTheLoginIsCancelledBeforeItReturns) {
    LoadedGame game({.seed = [](test::ScriptedPlatform& p) { p.networkAvailable = false; }});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.loginFacebook();
    // No frame is stepped between the call and these checks, so the whole cancel has to happen
    // inside loginFacebook.
    EXPECT_FALSE(director.loggingFacebook());
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_EQ(sceneAs<StartMenuScene>(director)->currentUIState(), StartMenuScene::UIState::LoggedOut);
    EXPECT_EQ(director.huds()->state(), Layout::InfoButtonOnly);
    // The director's cancel and the platform's own each log out once.
    EXPECT_EQ(game.platform->logouts, 2);
}

TEST(DirectorLogin, ASessionThatDoesNotOpenOnTheDesktopEndsLoggedOut) {
    LoadedGame game({.mobilePlatform = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.loginFacebook();
    // Unlike the case without network, the login is still running when the call returns and ends
    // within the next two frames.
    EXPECT_TRUE(director.loggingFacebook());
    game.app().steps(2);
    EXPECT_FALSE(director.loggingFacebook());
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_EQ(sceneAs<StartMenuScene>(director)->currentUIState(), StartMenuScene::UIState::LoggedOut);
}

TEST(DirectorLogin, ACachedSessionStartsTheLoginOnceOnTheFirstMenuFrame) {
    LoadedGame game({.seed = [](test::ScriptedPlatform& p) { p.cachedSession = true; }});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    // The first frame of the menu does the check and starts the login without a call from the
    // test.
    game.app().step();
    EXPECT_TRUE(director.firstCheckedFb());
    EXPECT_TRUE(director.loggingFacebook());
    EXPECT_EQ(game.platform->logins, 1);
    // Going to the map and back makes the start menu current again while the session is still
    // cached. The login count staying at 1 shows that the check is not repeated on the way back.
    director.cancelLoginFacebook();
    director.gotoLobbyScene();
    director.exitGame();
    game.app().steps(3);
    EXPECT_EQ(game.platform->logins, 1);
}

// --- The special dialog on entering the map

struct SpecialCase {
    const char* name;
    // Also the number of levels that are given a score when the game is seeded.
    int reachedLevel;
    std::optional<double> lastPopAgo;  // seconds before now; none: the setting is absent
    bool connected;
    double extraRunSeconds;  // the lucky wheel is due once the run time passes 86.4 s
    // Empty when the map should not be told to open a dialog.
    std::optional<LobbyScene::SpecialDialog> marked;
    // True when the cookie should now hold the current time, false when it should be left as it
    // was.
    bool cookieRewritten;
};

TEST(DirectorSpecialDialog, WhichDialogTheMapIsToldToOpen) {
    using D = LobbyScene::SpecialDialog;
    // The two rows around 86400 seconds fix the limit: exactly a day is not enough, one second
    // more is. An absent setting counts as due. The rows with level 5 separate the two conditions
    // of the wheel, since it needs both a connected player and enough run time.
    const SpecialCase cases[] = {
        {"level 1 passed only", 1, std::nullopt, true, 100, std::nullopt, false},
        {"setting absent", 2, std::nullopt, false, 0, D::SendEnergy, true},
        {"shown 86400 s ago", 2, 86400, false, 0, std::nullopt, false},
        {"shown 86401 s ago", 2, 86401, false, 0, D::SendEnergy, true},
        {"connected, wheel due", 5, 10, true, 100, D::LuckyWheel, false},
        {"connected, wheel not due", 5, 10, true, 0, std::nullopt, false},
        {"wheel due, not connected", 5, 10, false, 100, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedGame game({.seed = [&c](test::ScriptedPlatform& p) {
            // Index 0 stands before level 1, so a reached level of 2 gives the scores 0, 1000,
            // 1000.
            std::vector<int> scores{0};
            for (int level = 1; level <= c.reachedLevel; ++level)
                scores.push_back(1000);
            p.db.saveScores(scores);
            PlayerStates row;
            // A positive id is required here, because a mark is not kept for a player whose id is
            // below 1.
            row.playerId = 7;
            row.energy = 5;
            row.maxEnergy = 5;
            row.fbUid = c.connected ? "1234" : "";
            p.db.savePlayerStates(row);
        }});
        ASSERT_TRUE(game.loaded);
        AppDirector& director = game.director();
        ASSERT_EQ(Player::singleton()->getReachedLevel(), c.reachedLevel);
        // The time has to advance before now is read. No step follows, so a rewritten cookie can
        // be compared with that same second.
        game.app().step(c.extraRunSeconds);
        const double now = nowSeconds();
        // Cast to an integer first, since std::to_string on a double would add decimals, as in
        // 1000.000000, and the text would not match.
        const std::string stored =
            c.lastPopAgo ? std::to_string(static_cast<long long>(now - *c.lastPopAgo)) : "";
        if (c.lastPopAgo) game.platform->cookies[AppDirector::sendEnergyCookie] = stored;

        // Called on the start menu first, to show that it leaves the cookie alone there even in
        // the rows where the map would rewrite it.
        director.checkSpecialDialogNeed();  // not on the map: nothing
        EXPECT_EQ(game.platform->getCookie(AppDirector::sendEnergyCookie), stored);

        director.gotoLobbyScene();
        director.checkSpecialDialogNeed();
        auto* lobby = sceneAs<LobbyScene>(director);
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->needSpecialDialog(), c.marked);
        const std::string cookie = game.platform->getCookie(AppDirector::sendEnergyCookie);
        EXPECT_EQ(cookie, c.cookieRewritten ? std::to_string(static_cast<long long>(now)) : stored);
        EXPECT_EQ(director.huds()->state(), Layout::ShowEverything);
    }
}

TEST(DirectorSpecialDialog, AMarkIsKeptOnlyForAPlayerWithAServerId) {
    // Scores for two passed levels and no cookie make the energy dialog due. No player row is
    // saved, so the id stays below 1, which is the one thing that should prevent the mark.
    LoadedGame game({.seed = [](test::ScriptedPlatform& p) { p.db.saveScores({0, 1000, 1000}); }});
    ASSERT_TRUE(game.loaded);
    ASSERT_LT(Player::singleton()->playerId(), 1);
    game.director().gotoLobbyScene();
    game.director().checkSpecialDialogNeed();
    EXPECT_EQ(sceneAs<LobbyScene>(game.director())->needSpecialDialog(), std::nullopt);
    // The setting is stored all the same.
    EXPECT_EQ(game.platform->getCookie(AppDirector::sendEnergyCookie),
              std::to_string(static_cast<long long>(nowSeconds())));
}

}  // namespace
}  // namespace bm
