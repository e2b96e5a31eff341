#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "support/game/DialogModelSupport.h"

namespace bm {
namespace {

using test::DialogModel;

std::uint32_t brightness(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff);
}

// The energy dialog over the map after its slide, then the gold shop in front with the energy dialog parked,
// in both orientations. With BM_SHOTS_DIR set the frames are kept there as s6-*-WxH.png.
TEST_F(DialogModel, TheEnergyDialogAndTheGoldShopOverTheMapOnScreen) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {1080, 1920}};
    test::TempDir scratch;
    const char* kept = std::getenv("BM_SHOTS_DIR");
    const std::filesystem::path dir = kept ? std::filesystem::path(kept) : scratch.path();
    for (const auto& size : sizes) {
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(tag);
        start({}, size.width, size.height);
        go(test::Where::Map);
        auto* lobby = scene<LobbyScene>();
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(test::stepUntil(game->app(), [&] { return lobby->firstLoadingFinished(); }));
        wait(1);
        const int cx = 4, cy = size.height - 4;
        auto plain = game->app().capture();
        ASSERT_TRUE(plain);

        d().showEnergyDialog();
        wait(0.5);
        auto dimmed = game->app().capture();
        ASSERT_TRUE(dimmed);
        // The cover darkens the map around the dialog.
        EXPECT_LT(brightness(dimmed->rgbAt(cx, cy)), brightness(plain->rgbAt(cx, cy)));
        const auto box = d().currentDialog()->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, size.width);
        EXPECT_LE(box.y + box.height, size.height);
        EXPECT_TRUE(game->app().saveScreenshot(dir / ("s6-energy-" + tag + ".png")));

        d().showGoldShopDialog();
        wait(0.5);
        ASSERT_NE(current<GoldShopDialog>(), nullptr);
        const auto parked = d().stackedDialog()->getBounds(nullptr);
        EXPECT_LE(parked.y + parked.height, 0) << "the energy dialog waits above the screen";
        EXPECT_TRUE(game->app().saveScreenshot(dir / ("s6-goldshop-over-energy-" + tag + ".png")));
        game.reset();
    }
}

}  // namespace
}  // namespace bm
