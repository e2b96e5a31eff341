/*
 * Boots the game with a generated scene tree, moves the HUD between its layouts and checks where
 * the controls come to rest. The parameterized test compares a frame taken with the HUD hidden
 * against one taken after a transition. The two plain tests measure the fully opened HUD against
 * the screen and record the frame at which a control arrives. Steps stand for game time, 12 of
 * them for 0.4 s, so the step counts here must outlast the slides they wait for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using L = HUDs::LayoutState;
using C = HUDs::Control;

struct ShotCase {
    int width;
    int height;
    bool onMap;
    // Played through a member pointer, so one test body covers each transition; it has to end in
    // the layout named by state, which supplies the expected places.
    void (HUDs::*play)();
    L state;
};

// Serves both as the screenshot's file name and, with its dashes replaced, as the test's name. The
// size and the state number keep the cases apart.
std::string nameOf(const ShotCase& c) {
    return std::string(c.onMap ? "map" : "menu") + "-hud" + std::to_string(static_cast<int>(c.state)) + "-" +
           std::to_string(c.width) + "x" + std::to_string(c.height);
}

class HudShot : public ::testing::TestWithParam<ShotCase> {};

// The centre of a control's bounds on the stage.
rt::Point centreOf(const rt::DisplayObject& node) {
    // With nullptr as the target space the bounds come back in stage coordinates, which here match
    // the pixels of a captured frame.
    const rt::Rectangle r = node.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Every control the state shows is drawn where it stands: the picture under its centre changes when the
// HUD slides it in over the same screen. With BM_SHOTS_DIR set the frames are kept there.
TEST_P(HudShot, TheControlsOfTheStateAreDrawnInPlace) {
    const ShotCase& c = GetParam();
    test::LoadedGame game({.width = c.width, .height = c.height, .generatedTree = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    // The start menu is already up after loading; only the map cases have to change scene, and
    // they wait for its first loading so that late content does not alter the picture between the
    // two captures.
    if (c.onMap) {
        director.gotoLobbyScene();
        auto* lobby = dynamic_cast<LobbyScene*>(director.currentScene().get());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
    }
    HUDs& hud = *director.huds();
    hud.playHideEverything();
    // 40 steps are about 1.3 s, longer than the 1 s the slowest control needs, so the frame shows
    // no control halfway.
    game.app().steps(40);
    const auto before = game.app().capture();
    ASSERT_TRUE(before);
    (hud.*c.play)();
    game.app().steps(40);
    const auto after = game.app().capture();
    ASSERT_TRUE(after);
    for (C control : {C::EnergyTab, C::GoldTab, C::OptionGroup, C::Inbox, C::Info}) {
        // A control whose place in this state equals its hidden place is not expected to move, so
        // the pixel comparison would say nothing about it.
        const bool shown = hud.placeOf(control, c.state) != hud.placeOf(control, L::HideEverything);
        if (!shown) continue;
        // The button stands in for its group, so the sampled point is the middle of the button and
        // not of the whole group's bounds.
        const rt::DisplayObject& node = control == C::OptionGroup
                                            ? static_cast<const rt::DisplayObject&>(*hud.optionButton())
                                            : hud.control(control);
        const rt::Point centre = centreOf(node);
        // Truncated to a pixel index, so 639.5 reads column 639. The range checks below come
        // before rgbAt so that a control off the screen ends the test instead of reading outside
        // the picture.
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, c.width);
        ASSERT_GE(y, 0);
        ASSERT_LT(y, c.height);
        EXPECT_NE(before->rgbAt(x, y), after->rgbAt(x, y)) << static_cast<int>(control);
    }
    const test::ShotFolder shots;
    EXPECT_TRUE(game.app().saveScreenshot(shots.file(nameOf(c) + ".png")));
}

// Four transitions, each in landscape and in portrait. The info-only layout is the one taken over
// the start menu. The suite registers as States/HudShot, apart from the plain HudShot tests below.
INSTANTIATE_TEST_SUITE_P(
    States, HudShot,
    ::testing::Values(
        ShotCase{1280, 720, true, &HUDs::playEnterLobbyTransition, L::ShowEverything},
        ShotCase{1280, 720, true, &HUDs::playShowGoldTabOnlyTransition, L::GoldTabOnly},
        ShotCase{1280, 720, true, &HUDs::playShowOnlyOptionButtonTransition, L::OptionButtonOnly},
        ShotCase{1280, 720, false, &HUDs::playShowOnlyInfoButton, L::InfoButtonOnly},
        ShotCase{600, 1024, true, &HUDs::playEnterLobbyTransition, L::ShowEverything},
        ShotCase{600, 1024, true, &HUDs::playShowGoldTabOnlyTransition, L::GoldTabOnly},
        ShotCase{600, 1024, true, &HUDs::playShowOnlyOptionButtonTransition, L::OptionButtonOnly},
        ShotCase{600, 1024, false, &HUDs::playShowOnlyInfoButton, L::InfoButtonOnly}),
    [](const ::testing::TestParamInfo<ShotCase>& info) {
        std::string name = nameOf(info.param);
        // Test names may hold only letters, digits and underscores, so the dashes of the file name
        // cannot stay.
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// The map with everything out for a connected player: free gold under the inbox, the option panel open
// beside its button and a seven-digit gold amount on a widened bar, in both orientations.
TEST(HudShot, TheOpenPanelFreeGoldAndALongAmountFitTheScreen) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{600, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::LoadedGame game(
            {.width = width, .height = height, .generatedTree = true, .seed = [](test::ScriptedPlatform& p) {
                 // A database without a player row yields a default one; a stored row keeps its
                 // other fields and gains only the Facebook id that makes the player count as
                 // connected.
                 PlayerStates row = p.db.loadPlayerStates().value_or(PlayerStates{});
                 row.fbUid = "100200300";
                 p.db.savePlayerStates(row);
             }});
        ASSERT_TRUE(game.loaded);
        game.director().gotoLobbyScene();
        auto* lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
        HUDs& hud = *game.director().huds();
        hud.goldTab()->setAmountInstantly(1234567);
        // With no dialog open on the map, the back key is what opens the option panel.
        hud.handleBackButton();
        game.app().steps(40);
        ASSERT_TRUE(hud.freeGoldButton()->visible());
        const rt::Rectangle panel = hud.optionTab()->getBounds(nullptr);
        const rt::Rectangle gold = hud.goldTab()->getBounds(nullptr);
        const rt::Rectangle freeGold = hud.freeGoldButton()->getBounds(nullptr);
        const rt::Rectangle inbox = hud.inboxButton()->buttonBody()->getBounds(nullptr);
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.right(), width);
        EXPECT_LE(panel.bottom(), height);
        // The limit is 640 in landscape and 300 in portrait.
        EXPECT_LE(gold.right(), width / 2.0) << "the widened bar stays on the left half";
        EXPECT_GE(freeGold.y, inbox.bottom()) << "free gold sits below the inbox";
        EXPECT_LE(freeGold.right(), width);
        const test::ShotFolder shots;
        EXPECT_TRUE(game.app().saveScreenshot(
            shots.file("map-hud1-open-" + std::to_string(width) + "x" + std::to_string(height) + ".png")));
    }
}

// The enter-map slide frame by frame: the controls leave one after another, the info button last. With
// BM_SHOTS_DIR set the frames are kept as enter-map-NN.png.
TEST(HudShot, TheEnterMapSlideIsStaggered) {
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.gotoLobbyScene();
    auto* lobby = dynamic_cast<LobbyScene*>(director.currentScene().get());
    ASSERT_NE(lobby, nullptr);
    HUDs& hud = *director.huds();
    // Hidden before the loading ends, so the slide starts from the hidden places.
    hud.playHideEverything();
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
    game.app().steps(20);
    hud.playEnterLobbyTransition();
    const test::ShotFolder shots;
    // At 0.4 s the gold tab (0.4 s) has arrived while the info button (1 s) is still on its way.
    int goldArrivedAt = -1;
    // -1 means not arrived yet; a control that never arrives keeps it and fails the comparison at
    // the end.
    int infoArrivedAt = -1;
    // Two frames more than the info button's 30 leave room to see it at rest.
    for (int frame = 1; frame <= 32; ++frame) {
        game.app().step();
        std::string number = std::to_string(frame);
        // Padded to two digits so that the files sort in playing order.
        if (number.size() < 2) number = "0" + number;
        EXPECT_TRUE(game.app().saveScreenshot(shots.file("enter-map-" + number + ".png")));
        // Exact equality works because a finished slide leaves the control on its target value;
        // during the slide x differs from it.
        const auto arrived = [&](C control) {
            return hud.control(control).x() == hud.placeOf(control, L::ShowEverything).x;
        };
        // Only the first match is kept, as the condition stays true in the frames after it.
        if (goldArrivedAt < 0 && arrived(C::GoldTab)) goldArrivedAt = frame;
        if (infoArrivedAt < 0 && arrived(C::Info)) infoArrivedAt = frame;
    }
    // 0.4 s at 30 frames a second is frame 12, and 1 s is frame 30.
    EXPECT_EQ(goldArrivedAt, 12);
    EXPECT_EQ(infoArrivedAt, 30);
}

}  // namespace
}  // namespace bm
