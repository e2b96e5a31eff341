/*
 * Opens the won and the lost dialog over the map at two screen sizes, checks that they come to
 * rest inside the screen and saves pictures of them. SetUp loads a game of the given size, fills
 * the star table and waits for the map. Each test then ends a level through the director, steps
 * until the dialog has shown its leaderboard, which is when its animation starts, and steps on
 * until that animation is over.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "meta/LobbyScene.h"
#include "meta/LoseGameDialog.h"
#include "meta/WonGameDialog.h"
#include "player/LevelsInfos.h"
#include "shell/GameConfig.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

struct ScreenSize {
    int width;
    int height;
};

// Used in both the picture's file name and the test's name, which allows "1280x720" because it has
// only letters and digits.
std::string sizeName(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The won and lost dialogs opened through the director over the map, on a screen of each orientation. With
// BM_SHOTS_DIR set the frames are kept there: each dialog at rest, and the won dialog's star chain frame by
// frame.
class ResultDialogShot : public ::testing::TestWithParam<ScreenSize> {
  protected:
    static constexpr int level = 5;

    void SetUp() override {
        game = std::make_unique<LoadedGame>(
            LoadedGame::Setup{.width = GetParam().width, .height = GetParam().height, .generatedTree = true});
        ASSERT_TRUE(game->loaded);
        // The leading pair of zeros fills the place of level 0, so level l has its two values at
        // 2l and 2l+1: level 5 at 10 and 11.
        nlohmann::json sfs = nlohmann::json::array({0, 0});
        for (int l = 1; l <= GameConfig::maxLevel; ++l)
            sfs.insert(sfs.end(), {10, 20});
        LevelsInfos::loadTable({{"sfs", sfs}});
        game->director().gotoLobbyScene();
        auto* lobby = dynamic_cast<LobbyScene*>(game->director().currentScene().get());
        ASSERT_NE(lobby, nullptr);
        // The dialogs open over the map, so no test starts before its first loading is done.
        ASSERT_TRUE(stepUntil(game->app(), [&] { return lobby->firstLoadingFinished(); }));
    }
    // The table is shared by the whole process and would otherwise reach later tests.
    void TearDown() override { LevelsInfos::resetForTests(); }

    // The dialog's background lies on the screen.
    void expectOnScreen(const UIDialog& dialog) {
        const rt::Rectangle box = dialog.bg()->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        // The small margin allows for rounding when the background ends right at the screen's
        // edge.
        EXPECT_LE(box.right(), GetParam().width + 1e-6);
        EXPECT_LE(box.bottom(), GetParam().height + 1e-6);
    }

    std::string shot(const std::string& name) const {
        return shots.file("result-" + name + "-" + sizeName(GetParam()) + ".png").string();
    }

    std::unique_ptr<LoadedGame> game;
    ShotFolder shots;
};

TEST_P(ResultDialogShot, TheWonDialogAfterThreeStars) {
    // 23456 points lie above the 20 thousand that the table asks for three stars.
    game->director().wonGame(level, 4, 23456);
    auto dialog = std::dynamic_pointer_cast<WonGameDialog>(game->director().currentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(stepUntil(game->app(), [&] { return dialog->showedLeaderboard(); }));
    // The chain, one frame each, the landscape one kept in full.
    const bool keepFrames = GetParam().width > GetParam().height;
    // The stars start at frames 0, 28 and 56, so 72 frames show the start of each; the 20 steps
    // after the loop let the last one finish.
    for (int frame = 0; frame < 72; ++frame) {
        if (keepFrames) {
            // Adding 100 and cutting the first digit pads to two digits, 7 giving "07", so the
            // files sort in the order of the frames.
            const std::string name = "won-chain-" + std::to_string(100 + frame).substr(1);
            EXPECT_TRUE(game->app().saveScreenshot(shot(name)));
        }
        game->app().step();
    }
    game->app().steps(20);
    EXPECT_EQ(dialog->animationStarIndex(), 3);
    for (const auto& star : dialog->yellowStars())
        EXPECT_TRUE(star->visible());
    expectOnScreen(*dialog);
    EXPECT_TRUE(game->app().saveScreenshot(shot("won")));
}

TEST_P(ResultDialogShot, TheLostDialogWithItsEnergyMark) {
    game->director().loseGame(level, 4, 0, 5, "7/10");
    auto dialog = std::dynamic_pointer_cast<LoseGameDialog>(game->director().currentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(stepUntil(game->app(), [&] { return dialog->showedLeaderboard(); }));
    // Leaves the half-second fade of the energy mark enough time to end, so its alpha is exactly
    // 1.
    game->app().steps(30);
    EXPECT_DOUBLE_EQ(dialog->energyLabel()->alpha(), 1);
    expectOnScreen(*dialog);
    EXPECT_TRUE(game->app().saveScreenshot(shot("lost")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResultDialogShot,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{600, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return sizeName(info.param);
                         });

}  // namespace
}  // namespace bm::test
