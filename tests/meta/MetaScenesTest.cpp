/*
 * Follows the game from the start menu to the lobby and checks the state that scenes, dialogs,
 * sound and the HUD layout are left in. Each test builds a LoadedGame, reaches the scene through
 * its director and then steps frames, as loads and delayed dialogs advance only with them. Flags
 * such as GlobalState::gotNewLevel are set before the lobby is opened, because the end of its
 * first load clears them.
 */
#include <gtest/gtest.h>

#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "meta/LuckyWheelDialog.h"
#include "meta/StartMenuScene.h"
#include "player/Player.h"
#include "shell/SoundManager.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using test::LoadedGame;
using State = StartMenuScene::UIState;

// Null when another scene is up, so it also tells which scene is current. The pointer is borrowed
// from the director and should not be used after a change of scene.
StartMenuScene* menuOf(const AppDirector& director) {
    return dynamic_cast<StartMenuScene*>(director.currentScene().get());
}
LobbyScene* lobbyOf(const AppDirector& director) {
    return dynamic_cast<LobbyScene*>(director.currentScene().get());
}

// Presses and releases at the middle of the node's bounds, so unlike a dispatched event it depends
// on the layout and on what lies on top. The two frames afterwards let the input take effect.
void tap(rt::test::HeadlessApp& app, const rt::DisplayObject& node) {
    const auto bounds = node.getBounds(nullptr);
    const float x = static_cast<float>(bounds.x + bounds.width / 2);
    const float y = static_cast<float>(bounds.y + bounds.height / 2);
    app.pointer(0, rt::PointerPhase::Began, x, y);
    app.pointer(0, rt::PointerPhase::Ended, x, y);
    app.steps(2);
}

TEST(StartMenuScene, ConnectLogsInAndPlayGoesToTheMap) {
    test::LogCapture log;
    LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    EXPECT_EQ(log.count("scene: StartMenuScene is up"), 1) << "a user reading the log sees the menu arrive";
    AppDirector& director = game.director();
    auto* menu = menuOf(director);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentUIState(), State::LoggedOut);
    ASSERT_NE(menu->loginButton(), nullptr);
    EXPECT_TRUE(menu->loginButton()->visible());
    EXPECT_TRUE(menu->playButton()->visible());
    EXPECT_FALSE(menu->logoutButton()->visible());
    EXPECT_FALSE(menu->progressLabel()->visible());
    EXPECT_EQ(SoundManager::singleton()->bgmState(), SoundManager::BgmState::Menu);

    tap(game.app(), *menu->loginButton());
    // The scripted platform counts the login but does not answer it here, which holds the menu in
    // Connecting for the checks below.
    EXPECT_EQ(game.platform->logins, 1);
    EXPECT_TRUE(director.loggingFacebook());
    EXPECT_EQ(menu->currentUIState(), State::Connecting);
    EXPECT_TRUE(menu->progressLabel()->visible());
    EXPECT_FALSE(menu->playButton()->visible());
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::HideEverything);

    // Needed before the next tap: the Play button is hidden while connecting.
    director.cancelLoginFacebook();
    EXPECT_EQ(menu->currentUIState(), State::LoggedOut);
    tap(game.app(), *menu->playButton());
    ASSERT_NE(lobbyOf(director), nullptr);
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::ShowEverything);
}

TEST(LobbyScene, AMarkedDialogOpensHalfASecondAfterTheFirstMapIsIn) {
    test::LogCapture log;
    LoadedGame game({.generatedTree = true, .seed = [](test::ScriptedPlatform& p) {
                         PlayerStates row;
                         row.playerId = 7;
                         row.energy = 5;
                         row.maxEnergy = 5;
                         p.db.savePlayerStates(row);
                     }});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    // Set by hand so that the test can see the end of the first load clear it.
    GlobalState::gotNewLevel = true;
    director.gotoLobbyScene();
    auto* lobby = lobbyOf(director);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->episode(), 1);
    // Marked while the first load is still running; the mark has to wait for its end. The number 3
    // selects the lucky wheel, as the check below shows.
    lobby->prepreSpecialDialog(3);
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
    EXPECT_FALSE(GlobalState::gotNewLevel);
    EXPECT_TRUE(director.isImageLoaded("map-1"));
    // A second mark is ignored.
    lobby->prepreSpecialDialog(1);
    EXPECT_EQ(lobby->needSpecialDialog(), LobbyScene::SpecialDialog::LuckyWheel);

    // 12 frames for 0.4 s means 30 frames a second, so half a second is 15 frames. The dialog must
    // be absent after 12 and present after 12 + 6 = 18.
    game.app().steps(12);  // 0.4 s
    EXPECT_EQ(director.currentDialog(), nullptr);
    game.app().steps(6);
    EXPECT_NE(dynamic_cast<LuckyWheelDialog*>(director.currentDialog().get()), nullptr);
    EXPECT_EQ(lobby->needSpecialDialog(), std::nullopt) << "opening clears the mark";

    lobby->unloadAllMaps();
    EXPECT_FALSE(director.isImageLoaded("map-1"));
}

TEST(LobbyScene, AMissingNodeTableStillEndsTheFirstLoading) {
    test::LogCapture log;
    LoadedGame game({});  // the small tree has no map pictures
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    GlobalState::gotNewLevel = true;
    director.gotoLobbyScene();
    auto* lobby = lobbyOf(director);
    ASSERT_NE(lobby, nullptr);
    // With no node table there are no maps whose pictures could arrive, so the first load has to
    // end without them and still do its closing work: clear the flag and leave the menu music on.
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
    EXPECT_FALSE(GlobalState::gotNewLevel);
    EXPECT_EQ(SoundManager::singleton()->bgmState(), SoundManager::BgmState::Menu);
    EXPECT_TRUE(log.contains("\"level-node-positions\" is not loaded"));
}

TEST(LobbyScene, AMarkedDialogOfAFreedMapNeverOpens) {
    test::LogCapture log;
    LoadedGame game({.generatedTree = true, .seed = [](test::ScriptedPlatform& p) {
                         PlayerStates row;
                         row.playerId = 7;
                         p.db.savePlayerStates(row);
                     }});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.gotoLobbyScene();
    auto* lobby = lobbyOf(director);
    lobby->prepreSpecialDialog(1);
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
    // Leaves the lobby right after its first load, within the half second before the marked dialog
    // would open.
    director.exitGame();
    // One second at 30 frames a second, twice the delay, so a timer that outlived the scene would
    // have fired by now.
    game.app().steps(30);
    EXPECT_EQ(director.currentDialog(), nullptr);
}

TEST(HUDs, TransitionsSetTheLayoutAndCloseThePanelWhereTheyShould) {
    LoadedGame game({});
    ASSERT_TRUE(game.loaded);
    HUDs& hud = *game.director().huds();
    using L = HUDs::LayoutState;
    // One HUDs object runs through all rows in turn, so each transition starts from the layout of
    // the row before. Two rows end in ShowEverything, by different transitions.
    const struct {
        const char* name;
        void (HUDs::*play)();
        L state;
        bool closesPanel;
    } cases[] = {
        {"hide everything", &HUDs::playHideEverything, L::HideEverything, true},
        {"enter lobby", &HUDs::playEnterLobbyTransition, L::ShowEverything, false},
        {"show everything", &HUDs::playShowEverything, L::ShowEverything, false},
        {"gold tab only", &HUDs::playShowGoldTabOnlyTransition, L::GoldTabOnly, true},
        {"option button only", &HUDs::playShowOnlyOptionButtonTransition, L::OptionButtonOnly, false},
        {"info button only", &HUDs::playShowOnlyInfoButton, L::InfoButtonOnly, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that leave the panel open pass it on open, so the back button is used only when the
        // panel is closed. Without an open panel at the start, a row could not show whether its
        // transition closes it.
        if (!hud.optionPanelOpen()) hud.handleBackButton();
        ASSERT_TRUE(hud.optionPanelOpen());
        (hud.*c.play)();
        EXPECT_EQ(hud.state(), c.state);
        EXPECT_EQ(hud.optionPanelOpen(), !c.closesPanel);
    }
}

}  // namespace
}  // namespace bm
