/*
 * Loads the game at several window sizes, looks at the start menu it opens on and saves pictures
 * of it. The first test compares captured pixels with the clear colour and then checks Play's
 * bounds; the second takes one menu per size through its three states and saves a frame after
 * each. Both stop at once when loading or the cast to the menu fails, since the steps after that
 * dereference the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "meta/StartMenuScene.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

// The start menu in both orientations: its picture covers the whole window and Play sits inside it.
// With BM_SHOTS_DIR set, the frames are kept there as start-menu-WxH.png.
TEST(StartMenuShot, ThePictureCoversTheWindowAndPlayIsOnScreen) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {1080, 1920}, {1280, 720}, {600, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        test::LoadedGame game({.width = size.width, .height = size.height, .generatedTree = true});
        ASSERT_TRUE(game.loaded);
        game.app().steps(3);
        auto frame = game.app().capture();
        ASSERT_TRUE(frame);
        const std::uint32_t clear = game.app().app().clearColour();
        // Nine points: corners, edge middles and centre. At 1920x1080 x takes 0, 960 and 1919. A
        // point still in the clear colour would mean that nothing was drawn over it.
        for (int x : {0, size.width / 2, size.width - 1})
            for (int y : {0, size.height / 2, size.height - 1})
                EXPECT_NE(frame->rgbAt(x, y), clear) << x << "," << y;
        auto* menu = dynamic_cast<StartMenuScene*>(game.director().currentScene().get());
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->playButton(), nullptr);
        const auto play = menu->playButton()->getBounds(nullptr);
        EXPECT_GE(play.x, 0);
        EXPECT_GE(play.y, 0);
        EXPECT_LE(play.x + play.width, size.width);
        EXPECT_LE(play.y + play.height, size.height);

        const test::ShotFolder shots;
        const auto file = shots.file("start-menu-" + std::to_string(size.width) + "x" +
                                     std::to_string(size.height) + ".png");
        EXPECT_TRUE(game.app().saveScreenshot(file));
    }
}

// The three states in both orientations, kept as start-menu-state-N-WxH.png: each caption on its button and
// the label inside the screen.
TEST(StartMenuShot, EachStateInBothOrientations) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1280, 720}, {600, 1024}};
    using UIState = StartMenuScene::UIState;
    for (const auto& size : sizes) {
        test::LoadedGame game({.width = size.width, .height = size.height, .generatedTree = true});
        ASSERT_TRUE(game.loaded);
        auto* menu = dynamic_cast<StartMenuScene*>(game.director().currentScene().get());
        ASSERT_NE(menu, nullptr);
        const test::ShotFolder shots;
        // One menu passes through the states in this order. The first call asks for the state that
        // a logged-out player's menu already has, so it changes nothing.
        for (UIState state : {UIState::LoggedOut, UIState::Connecting, UIState::LoggedIn}) {
            // The number is the enum's integer value, so renumbering UIState renames the pictures.
            const std::string name = "start-menu-state-" + std::to_string(static_cast<int>(state)) + "-" +
                                     std::to_string(size.width) + "x" + std::to_string(size.height);
            SCOPED_TRACE(name);
            menu->updateUIState(state);
            // The HUD's slides end.
            game.app().steps(20);
            EXPECT_TRUE(game.app().saveScreenshot(shots.file(name + ".png")));
        }
    }
}

}  // namespace
}  // namespace bm
