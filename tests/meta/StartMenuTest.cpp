/*
 * Drives the start menu inside a loaded game and checks how its state decides which controls show,
 * what the HUD displays and where the buttons stand. Some tests set the state directly through
 * updateUIState; others tap the login button or call the director, and then watch the menu, the
 * HUD and the sync screen follow. The HUD and the audio history outlive a single step, so tests
 * first put them in a known condition, and only then make the call they are about.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta/HUDs.h"
#include "meta/StartMenuScene.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GlobalState.h"
#include "support/game/DirectorTestSupport.h"

namespace bm {
namespace {

using UIState = StartMenuScene::UIState;
using Layout = HUDs::LayoutState;

// Gives null when the current scene is of another type, so tests also use it to ask whether the
// menu is still on stage. The pointer owns nothing and is good only while the scene lives.
StartMenuScene* menuOf(const test::LoadedGame& game) {
    return dynamic_cast<StartMenuScene*>(game.director().currentScene().get());
}

// One move between states: the four flags are the visibility expected of each control after the
// move, and hud is the layout it must leave behind.
struct StateCase {
    const char* name;
    UIState from;
    UIState to;
    bool label;
    bool login;
    bool logout;
    bool play;
    Layout hud;
};

class StartMenuStates : public testing::TestWithParam<StateCase> {};

TEST_P(StartMenuStates, EachStateShowsItsControlsAndMakesItsHudCall) {
    const StateCase c = GetParam();
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    StartMenuScene* menu = menuOf(game);
    ASSERT_NE(menu, nullptr);
    // A logged-out player's menu starts in state 1.
    EXPECT_EQ(menu->currentUIState(), UIState::LoggedOut);
    // Asking for the state already held does nothing, so a case must start elsewhere: LoggedOut is
    // reached from Connecting. In the other two cases this call itself changes nothing.
    menu->updateUIState(c.from);
    // Something else in the HUD, so that the state's own call shows.
    game.director().huds()->playShowGoldTabOnlyTransition();
    menu->updateUIState(c.to);
    EXPECT_EQ(menu->currentUIState(), c.to);
    EXPECT_EQ(menu->progressLabel()->visible(), c.label);
    EXPECT_EQ(menu->loginButton()->visible(), c.login);
    EXPECT_EQ(menu->logoutButton()->visible(), c.logout);
    EXPECT_EQ(menu->playButton()->visible(), c.play);
    // LoggedOut and LoggedIn both end in InfoButtonOnly. Without the gold tab layout set in
    // between, a move from one to the other would pass here even if it made no HUD call.
    EXPECT_EQ(game.director().huds()->state(), c.hud);
}

INSTANTIATE_TEST_SUITE_P(StartMenu, StartMenuStates,
                         testing::Values(StateCase{"LoggedOut", UIState::Connecting, UIState::LoggedOut,
                                                   false, true, false, true, Layout::InfoButtonOnly},
                                         StateCase{"Connecting", UIState::LoggedOut, UIState::Connecting,
                                                   true, false, false, false, Layout::HideEverything},
                                         StateCase{"LoggedIn", UIState::LoggedOut, UIState::LoggedIn, false,
                                                   false, true, true, Layout::InfoButtonOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartMenu, TheCurrentStateAgainChangesNothingAndLeavesTheHudAlone) {
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    StartMenuScene* menu = menuOf(game);
    ASSERT_NE(menu, nullptr);
    // GoldTabOnly serves as a marker, because none of the three states asks for it. If it is still
    // there afterwards, the menu made no HUD call that changed the layout.
    game.director().huds()->playShowGoldTabOnlyTransition();
    menu->updateUIState(UIState::LoggedOut);
    EXPECT_EQ(game.director().huds()->state(), Layout::GoldTabOnly);
    EXPECT_TRUE(menu->loginButton()->visible());
    // Cancelling with no login under way asks for the logged-out state again, so the marker has to
    // survive this too.
    menu->cancelLoginFacebook();
    EXPECT_EQ(game.director().huds()->state(), Layout::GoldTabOnly);
}

// Presses and releases at the centre of the node's bounds. The touch goes in by position and not
// to the node itself, so a hidden or covered button does not get it: whatever lies on top does.
// The two steps give the game time to react.
void tap(rt::test::HeadlessApp& app, const rt::DisplayObject& node) {
    const auto bounds = node.getBounds(nullptr);
    const auto x = static_cast<float>(bounds.x + bounds.width / 2);
    const auto y = static_cast<float>(bounds.y + bounds.height / 2);
    app.pointer(0, rt::PointerPhase::Began, x, y);
    app.pointer(0, rt::PointerPhase::Ended, x, y);
    app.steps(2);
}

// Counts the select sounds since the last clearHistory(). The engine is shared by the whole
// process, so a test that skips the clearing would also count sounds from earlier ones.
int selects() {
    int count = 0;
    for (const rt::AudioEvent& e : rt::AudioEngine::shared().history())
        count += e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == "select-sfx";
    return count;
}

TEST(StartMenu, ConnectWaitsInStateTwoAndACancelReturnsToStateOne) {
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    StartMenuScene* menu = menuOf(game);
    ASSERT_NE(menu, nullptr);
    rt::AudioEngine::shared().clearHistory();
    tap(game.app(), *menu->loginButton());
    EXPECT_EQ(selects(), 1);
    EXPECT_EQ(menu->currentUIState(), UIState::Connecting);
    EXPECT_TRUE(game.director().loggingFacebook());
    EXPECT_NE(game.director().syncScene(), nullptr);
    // Play is hidden and the sync screen takes the touch.
    tap(game.app(), *menu->playButton());
    // The tap had no effect: the same menu object is still the current scene.
    EXPECT_EQ(menuOf(game), menu);

    // The cancel enters through the director, and the menu has to follow without being told
    // directly. The sync screen must be gone as well, or it would take the next tap on Play.
    game.director().cancelLoginFacebook();
    EXPECT_EQ(menu->currentUIState(), UIState::LoggedOut);
    EXPECT_EQ(game.director().huds()->state(), Layout::InfoButtonOnly);
    EXPECT_EQ(game.director().syncScene(), nullptr);

    tap(game.app(), *menu->playButton());
    // One sound from the login tap and one from this tap on Play. The tap made while connecting
    // added none.
    EXPECT_EQ(selects(), 2);
    EXPECT_EQ(menuOf(game), nullptr) << "Play leads to the map";
}

struct LayoutCase {
    int width;
    int height;
};

class StartMenuLayout : public testing::TestWithParam<LayoutCase> {};

// In the scene's space: stage units.
rt::Rectangle boundsOf(const rt::DisplayObject& node) {
    return node.getBounds(node.parent());
}

double centreX(const rt::Rectangle& r) {
    return r.x + r.width / 2;
}
double centreY(const rt::Rectangle& r) {
    return r.y + r.height / 2;
}

TEST_P(StartMenuLayout, ButtonsAndLabelShareOneScaleAndTheirPlaces) {
    const LayoutCase c = GetParam();
    test::LoadedGame game({.width = c.width, .height = c.height, .generatedTree = true});
    ASSERT_TRUE(game.loaded);
    StartMenuScene* menu = menuOf(game);
    ASSERT_NE(menu, nullptr);
    // These are globals and not part of the game object, so they are read after the game of this
    // size has loaded.
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    const double s = menu->controlScale();
    // The casts give the list a single element type, which a braced list in a range loop needs.
    for (const rt::DisplayObject* node : {static_cast<const rt::DisplayObject*>(menu->loginButton().get()),
                                          static_cast<const rt::DisplayObject*>(menu->logoutButton().get()),
                                          static_cast<const rt::DisplayObject*>(menu->playButton().get()),
                                          static_cast<const rt::DisplayObject*>(menu->progressLabel().get())})
        EXPECT_DOUBLE_EQ(node->scaleX(), s);

    const rt::Rectangle login = boundsOf(*menu->loginButton());
    const rt::Rectangle play = boundsOf(*menu->playButton());
    for (const rt::Rectangle& r : {login, play}) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
    }
    // Compares whole rectangles, so the two buttons must agree in size as well as in position.
    EXPECT_EQ(boundsOf(*menu->logoutButton()), login) << "log out takes the login button's place";
    if (GlobalState::isVertical) {
        EXPECT_NEAR(centreX(login), w / 2, 1e-6);
        EXPECT_NEAR(centreX(play), w / 2, 1e-6);
        // y grows downwards, so the lower edge of the login button may at most touch the upper
        // edge of Play.
        EXPECT_LE(login.y + login.height, play.y) << "the login button stands above Play";
    } else {
        EXPECT_NEAR(centreY(login), centreY(play), 1e-6);
        EXPECT_LE(login.x + login.width, play.x);
        // The row within 0.7 of the width and 0.2 of the height.
        EXPECT_LE(play.x + play.width - login.x, StartMenuScene::rowWidthShare * w + 1e-6);
        // The taller button sets the height of the row. On a stage 500 units high, a share of 0.2
        // allows 100.
        EXPECT_LE(std::max(login.height, play.height), StartMenuScene::rowHeightShare * h + 1e-6);
        EXPECT_GT(centreY(play), h / 2) << "near the bottom";
    }

    // The label: as wide as the screen, in the login button's place in portrait and centred in landscape.
    menu->loginFacebook();
    // Measured only now, in the state that shows the label. The login rectangle is the one taken
    // before the call.
    const rt::Rectangle label = boundsOf(*menu->progressLabel());
    EXPECT_NEAR(label.width, w, 1);
    EXPECT_NEAR(centreY(label), centreY(login), 1e-6);
    EXPECT_NEAR(centreX(label), GlobalState::isVertical ? centreX(login) : w / 2, 1e-6);
    EXPECT_EQ(menu->progressLabel()->text(), "Connecting...");
}

// Two landscape and two portrait sizes, so that both branches on isVertical run.
INSTANTIATE_TEST_SUITE_P(StartMenu, StartMenuLayout,
                         testing::Values(LayoutCase{1280, 720}, LayoutCase{1920, 1080}, LayoutCase{600, 1024},
                                         LayoutCase{1080, 1920}),
                         [](const auto& info) {
                             // Joined with a plain letter, since GoogleTest allows only letters,
                             // digits and underscores in these names.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bm
