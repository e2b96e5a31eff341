#include "support/runtime/HeadlessApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using rt::FramePhase;
using rt::test::HeadlessApp;

TEST(HeadlessApp, ScreenshotHasTheStageSizeAndClearColourAndSavesAsPng) {
    struct Case {
        int width;
        int height;
        std::uint32_t clear;
    };
    for (Case c : {Case{1280, 720, 0x000000}, Case{600, 1024, 0x210131}, Case{333, 211, 0xff8000}}) {
        HeadlessApp h(c.width, c.height);
        if (c.clear != 0) h.app().setClearColour(c.clear);
        h.step();
        auto pixels = h.capture();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->width, c.width);
        EXPECT_EQ(pixels->height, c.height);
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, c.height - 1}, {c.width / 2, c.height / 3}}) {
            EXPECT_EQ(pixels->rgbAt(x, y), c.clear) << x << "," << y;
            EXPECT_EQ(pixels->alphaAt(x, y), 255);
        }

        fs::path png = fs::temp_directory_path() / ("bm-shot-" + std::to_string(getpid()) + ".png");
        ASSERT_TRUE(h.saveScreenshot(png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        EXPECT_EQ(loaded->w, c.width);
        EXPECT_EQ(loaded->h, c.height);
        Uint8 r = 0, g = 0, b = 0;
        SDL_LockSurface(loaded);
        Uint32 raw = 0;
        std::memcpy(&raw,
                    static_cast<Uint8*>(loaded->pixels) + loaded->pitch * (c.height / 2) +
                        (c.width / 2) * loaded->format->BytesPerPixel,
                    loaded->format->BytesPerPixel);
        SDL_UnlockSurface(loaded);
        SDL_GetRGB(raw, loaded->format, &r, &g, &b);
        EXPECT_EQ((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b, c.clear);
        SDL_FreeSurface(loaded);
        fs::remove(png);
    }
}

TEST(HeadlessApp, RenderHooksDrawOnTopOfTheClearedStage) {
    HeadlessApp h(200, 100);
    h.app().setClearColour(0x102030);
    h.app().addFrameHook(FramePhase::Render, [&](double) {
        SDL_Renderer* r = h.app().renderer();
        SDL_SetRenderDrawColor(r, 0xff, 0x00, 0x00, 0xff);
        SDL_Rect rect{50, 25, 20, 10};
        SDL_RenderFillRect(r, &rect);
    });
    h.step();
    auto pixels = h.capture();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->rgbAt(55, 30), 0xff0000u);
    EXPECT_EQ(pixels->rgbAt(69, 34), 0xff0000u);
    EXPECT_EQ(pixels->rgbAt(70, 35), 0x102030u);
    EXPECT_EQ(pixels->rgbAt(49, 30), 0x102030u);
}

TEST(HeadlessApp, ResizingTheStageReachesListenersAndTheNextScreenshot) {
    HeadlessApp h(1280, 720);
    std::vector<std::pair<int, int>> sizes;
    h.app().addResizeListener([&](int w, int height) { sizes.emplace_back(w, height); });
    h.resize(600, 1024);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{600, 1024}}));
    EXPECT_EQ(h.app().stageWidth(), 600);
    EXPECT_EQ(h.app().stageHeight(), 1024);
    h.step();
    auto pixels = h.capture();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 600);
    EXPECT_EQ(pixels->height, 1024);

    h.resize(600, 1024);         // same size: no event
    h.app().resizeStage(0, 50);  // refused
    h.step();
    EXPECT_EQ(sizes.size(), 1u);
    EXPECT_EQ(h.app().stageWidth(), 600);
}

TEST(HeadlessApp, FingerCoordinatesFollowAResizedStage) {
    HeadlessApp h(800, 600);
    h.resize(400, 1000);
    std::vector<rt::PointerEvent> seen;
    h.app().addPointerListener([&](const rt::PointerEvent& e) { seen.push_back(e); });
    h.pointer(1, rt::PointerPhase::Began, 100, 750);
    h.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].x, 100, 0.01);
    EXPECT_NEAR(seen[0].y, 750, 0.01);
}

}  // namespace
