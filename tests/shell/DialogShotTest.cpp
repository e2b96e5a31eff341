#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/LoseGameDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/WonGameDialog.h"
#include "player/ResultCode.h"
#include "runtime/anim/Juggler.h"
#include "runtime/assets/AssetManager.h"
#include "support/game/DialogModelSupport.h"
#include "support/runtime/ShotFolder.h"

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
    const test::ShotFolder shots;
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
        EXPECT_TRUE(game->app().saveScreenshot(shots.file("s6-energy-" + tag + ".png")));

        d().showGoldShopDialog();
        wait(0.5);
        ASSERT_NE(current<GoldShopDialog>(), nullptr);
        const auto parked = d().stackedDialog()->getBounds(nullptr);
        EXPECT_LE(parked.y + parked.height, 0) << "the energy dialog waits above the screen";
        EXPECT_TRUE(game->app().saveScreenshot(shots.file("s6-goldshop-over-energy-" + tag + ".png")));
        game.reset();
    }
}

// Pixel box of what differs between two frames of one size; empty when nothing does.
rt::Rectangle changedBox(const rt::test::Pixels& a, const rt::test::Pixels& b) {
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.rgbAt(x, y) != b.rgbAt(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

struct ActionButtonCase {
    const char* name;
    test::Where where;
    std::function<void(AppDirector&)> open;
    std::function<std::shared_ptr<UIButton>(UIDialog&)> button;
};

const ActionButtonCase actionButtonCases[] = {
    {"level-start", test::Where::Map, [](AppDirector& d) { d.showSelectLevelDialog(1); },
     [](UIDialog& dialog) { return dynamic_cast<SelectLevelDialog&>(dialog).playButton(); }},
    {"won", test::Where::Level, [](AppDirector& d) { d.wonGame(1, 1, 500); },
     [](UIDialog& dialog) { return dynamic_cast<WonGameDialog&>(dialog).nextButton(); }},
    {"lost", test::Where::Level, [](AppDirector& d) { d.loseGame(1, 1, 0, 5, "1/3"); },
     [](UIDialog& dialog) { return dynamic_cast<LoseGameDialog&>(dialog).retryButton(); }},
    {"refill-result", test::Where::Map,
     [](AppDirector& d) {
         d.showEnergyDialog();
         d.refilledEnergyFeedback(5, ResultCode::Success);
     },
     [](UIDialog& dialog) { return dynamic_cast<PurchaseFeedbackDialog&>(dialog).continueButton(); }},
};

// Each dialog's green action button on screen, in both orientations: the button's picture is centred on its
// place and the caption's drawn pixels lie inside the picture, on its middle. With BM_SHOTS_DIR set the
// frames are kept there as button-NAME-WxH.png.
TEST_F(DialogModel, ActionButtonCaptionsSitOnTheMiddleOfTheirPicture) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1280, 720}, {600, 1024}};
    const test::ShotFolder shots;
    for (const auto& size : sizes) {
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
        start({}, size.width, size.height);
        for (const auto& c : actionButtonCases) {
            SCOPED_TRACE(std::string(c.name) + " " + tag);
            go(c.where);
            wait(1);
            // The map's picture and the level file load on worker threads: one arriving between the two
            // frames below would count as the caption.
            for (int i = 0; i < 1000 && d().assets()->isLoading(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                game->app().step();
            }
            ASSERT_FALSE(d().assets()->isLoading());
            c.open(d());
            wait(1.5);
            // A won level's lit stars keep shining; stopped, they cannot count as the caption.
            rt::Juggler::shared().clear();
            ASSERT_NE(d().currentDialog(), nullptr);
            auto button = c.button(*d().currentDialog());
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->buttonText(), nullptr);

            // Stage units to pixels: the stage may be drawn scaled into the window.
            auto shown = game->app().capture();
            ASSERT_TRUE(shown);
            const double scale = shown->width / double(game->app().app().stage().stageWidth());
            EXPECT_TRUE(
                game->app().saveScreenshot(shots.file("button-" + std::string(c.name) + "-" + tag + ".png")));
            button->buttonText()->setVisible(false);
            game->app().step();
            auto bare = game->app().capture();
            button->buttonText()->setVisible(true);
            ASSERT_TRUE(bare);

            const rt::Rectangle body = button->buttonBody()->getBounds(nullptr);
            const rt::Point place = button->parent()->localToGlobal({button->x(), button->y()});
            EXPECT_NEAR(body.x + body.width / 2, place.x, 1);
            EXPECT_NEAR(body.y + body.height / 2, place.y, 1);

            const rt::Rectangle caption = changedBox(*shown, *bare);
            ASSERT_FALSE(caption.isEmpty()) << "the caption draws nothing";
            const rt::Rectangle picture{body.x * scale, body.y * scale, body.width * scale,
                                        body.height * scale};
            EXPECT_GE(caption.left(), picture.left());
            EXPECT_LE(caption.right(), picture.right());
            EXPECT_GE(caption.top(), picture.top());
            EXPECT_LE(caption.bottom(), picture.bottom());
            // Glyphs are not symmetric about their box, so the vertical slack is larger.
            EXPECT_NEAR(caption.x + caption.width / 2, picture.x + picture.width / 2, 0.04 * picture.width);
            EXPECT_NEAR(caption.y + caption.height / 2, picture.y + picture.height / 2,
                        0.15 * picture.height);
            reset();
        }
        game.reset();
    }
}

}  // namespace
}  // namespace bm
