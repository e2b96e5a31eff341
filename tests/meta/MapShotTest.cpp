#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "meta/LobbyScene.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

// The first map in both orientations: the picture fills the window. With BM_SHOTS_DIR set, the frames are
// kept there as map-WxH.png, to look over the trail and the scenery.
TEST(MapShot, TheFirstMapFillsTheWindowInBothOrientations) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1280, 720}, {600, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        test::LoadedGame game({.width = size.width, .height = size.height, .generatedTree = true});
        ASSERT_TRUE(game.loaded);
        game.director().gotoLobbyScene();
        auto* lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished(); }));
        game.app().steps(30);
        auto frame = game.app().capture();
        ASSERT_TRUE(frame);
        const std::uint32_t clear = game.app().app().clearColour();
        for (int x : {0, size.width / 2, size.width - 1})
            for (int y : {0, size.height / 2, size.height - 1})
                EXPECT_NE(frame->rgbAt(x, y), clear) << x << "," << y;

        const test::ShotFolder shots;
        const auto file =
            shots.file("map-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
        EXPECT_TRUE(game.app().saveScreenshot(file));
    }
}

}  // namespace
}  // namespace bm
