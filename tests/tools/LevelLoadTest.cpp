// The committed levels read through the game itself: the director names and loads each file, the level
// scene builds its board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "level/GamePlayScene.h"
#include "player/Player.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/LevelDriver.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using test::LevelDriver;

// A table of the game's tree as the build copied it.
nlohmann::json table(const std::string& name) {
    std::ifstream in(std::string(BM_TEST_G3_DIR) + "/json/" + name);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(LevelLoad, TheGameLoadsEveryLevelWithoutALoggedProblem) {
    const nlohmann::json types = table("level-types-v0008.json")["types"];
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    for (int level = 1; level <= 180; ++level) {
        // Each start takes an energy; the test is not about running out.
        Player::singleton()->gotEnergyFromWonGame(1);
        test::LogCapture log;
        game.director().goToGamePlayLevel(level);
        auto scene = [&] { return dynamic_cast<GamePlayScene*>(game.director().currentScene().get()); };
        // The level's background decodes on a worker thread: wait in real time, not in frames.
        test::stepUntil(game.app(), [&] { return scene() && scene()->table(); });
        ASSERT_TRUE(scene() && scene()->table()) << "level " << level << ": " << log.text();
        EXPECT_EQ(scene()->levelType(), types[level].get<int>()) << "level " << level;
        EXPECT_FALSE(log.contains("[error]") || log.contains("[warning]"))
            << "level " << level << ": " << log.text();
    }
}

// One level of each type, as a player sees it when the first move can be made.
class LevelPictures : public testing::TestWithParam<int> {};

TEST_P(LevelPictures, TheBoardReadyForTheFirstMoveIsSaved) {
    const int level = GetParam();
    test::LevelDriver::Options options;
    options.level = level;
    const std::string file = std::string(BM_TEST_G3_DIR) + "/levels/level-" + std::to_string(level) + "-v" +
                             table("level-versions.json")["versions"][level].get<std::string>() + ".lvl";
    auto driver = LevelDriver::fromFile(file, options);
    ASSERT_TRUE(driver->runUntilPlayable());
    test::ShotFolder shots;
    EXPECT_TRUE(driver->app().saveScreenshot(shots.file("level-" + std::to_string(level) + ".png")));
    EXPECT_NE(driver->table(), nullptr);
}

// The first level of types 8, 6, 1, 5, 3, 2, 4 and 7.
INSTANTIATE_TEST_SUITE_P(FirstOfEachType, LevelPictures, testing::Values(1, 6, 9, 16, 31, 46, 76, 121),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bm
