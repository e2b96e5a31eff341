/*
 * Renders the lobby map in a headless game and checks it both by pixels and by movement. Both
 * tests load a game with the generated tree, then go through openMap, which hands back the lobby
 * only once its loading has settled. From there they drive the strip with pointer events and app
 * steps, reading the main layer's x and the lobby's velocity to know where it is and whether it
 * has stopped. Screenshots are taken along the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "meta/LobbyScene.h"
#include "shell/GlobalState.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

// The level is stored before the scene change so that the lobby opens on it. The pointer does not
// own the scene, so fetch it again after each change of scene. Null means that the scene is no
// lobby or that loading did not settle.
LobbyScene* openMap(test::LoadedGame& game, int level) {
    GlobalState::level = level;
    game.director().gotoLobbyScene();
    auto* lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
    if (!lobby) return nullptr;
    const bool in =
        test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished() && !lobby->isLoading(); });
    return in ? lobby : nullptr;
}

// The strip at its start, at level 100 and at the coming-soon end, in both orientations: pictures fill the
// window with no gap. With BM_SHOTS_DIR set, the frames are kept there as map-<where>-WxH.png.
TEST(MapShot, TheStripFillsTheWindowAtItsStartMiddleAndEnd) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1280, 720}, {600, 1024}};
    const struct {
        const char* where;
        int level;
    } places[] = {{"start", 1}, {"level-100", 100}, {"coming-soon", 180}};
    for (const auto& size : sizes) {
        test::LoadedGame game({.width = size.width, .height = size.height, .generatedTree = true});
        ASSERT_TRUE(game.loaded);
        const test::ShotFolder shots;
        for (const auto& place : places) {
            const std::string name = std::string(place.where) + "-" + std::to_string(size.width) + "x" +
                                     std::to_string(size.height);
            SCOPED_TRACE(name);
            LobbyScene* lobby = openMap(game, place.level);
            ASSERT_NE(lobby, nullptr);
            if (place.level == 180) {
                // The far end: the coming-soon page with its text and buttons.
                game.app().pointer(1, rt::PointerPhase::Began, 0.9f * size.width, 300);
                game.app().step();
                game.app().pointer(1, rt::PointerPhase::Moved, 0.1f * size.width, 300);
                // The pointer stays down while the strip travels. The end is reached when the
                // strip's right edge meets the window's: a scaled length of 10000 in a 1280 wide
                // window needs x at or below -8720.
                ASSERT_TRUE(test::stepUntil(game.app(), [&] {
                    return lobby->mainLayer()->x() <=
                           -lobby->totalLength() * lobby->mapScale() + GlobalState::screenWidth;
                }));
                game.app().pointer(1, rt::PointerPhase::Ended, 0.1f * size.width, 300);
                ASSERT_TRUE(test::stepUntil(game.app(), [&] { return lobby->velocity() == 0; }));
                EXPECT_NE(lobby->picture(13), nullptr);
            }
            game.app().steps(30);
            auto frame = game.app().capture();
            ASSERT_TRUE(frame);
            const std::uint32_t clear = game.app().app().clearColour();
            // Nine samples, corners and edges included: at 1280x720, x is 0, 640, 1279 and y is 0,
            // 360, 719. One still in the clear colour was left undrawn.
            for (int x : {0, size.width / 2, size.width - 1})
                for (int y : {0, size.height / 2, size.height - 1})
                    EXPECT_NE(frame->rgbAt(x, y), clear) << x << "," << y;
            EXPECT_TRUE(game.app().saveScreenshot(shots.file("map-" + name + ".png")));
        }
    }
}

// A flick on the map, kept frame by frame as map-flick-NN.png: the strip glides out after the finger lifts.
TEST(MapShot, AFlickGlidesOutFrameByFrame) {
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    LobbyScene* lobby = openMap(game, 40);
    ASSERT_NE(lobby, nullptr);
    const test::ShotFolder shots;
    game.app().pointer(1, rt::PointerPhase::Began, 900, 360);
    game.app().step();
    game.app().pointer(1, rt::PointerPhase::Moved, 600, 360);
    game.app().step();
    game.app().pointer(1, rt::PointerPhase::Ended, 600, 360);
    double previous = lobby->mainLayer()->x();
    int frame = 0;
    // The cap of 60 keeps a glide that never stops from hanging the test; the velocity check after
    // the loop then fails.
    while (lobby->velocity() != 0 && frame < 60) {
        game.app().step();
        const double x = lobby->mainLayer()->x();
        EXPECT_LT(x, previous) << "frame " << frame;
        previous = x;
        char file[32];
        std::snprintf(file, sizeof file, "map-flick-%02d.png", frame++);
        EXPECT_TRUE(game.app().saveScreenshot(shots.file(file)));
    }
    EXPECT_EQ(lobby->velocity(), 0);
    EXPECT_GT(frame, 5);
}

}  // namespace
}  // namespace bm
