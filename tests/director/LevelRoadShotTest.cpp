#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "director/AppDirector.h"
#include "level/BuyMoveDialog.h"
#include "level/GamePlayScene.h"
#include "level/TutorialDialog.h"
#include "meta/LevelNode.h"
#include "meta/LobbyScene.h"
#include "meta/LoseGameDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/StartMenuScene.h"
#include "meta/WonGameDialog.h"
#include "player/Player.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using nlohmann::json;

struct ScreenSize {
    int width;
    int height;
};

std::string sizeName(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

using test::framesCovering;

std::string tableFile(const std::string& stem) {
    return "g3/json/" + stem + "-" + GameConfig::fileVersions()->at(stem) + ".json";
}

// Swapping (0, 2) with (0, 3) lines up three 1s on the bottom row. Level 1 needs those three and keeps two
// moves for the bonus (three stars at 2000 points); level 2 needs 30 in one move and is lost.
std::string roadLevel(int needed, int moves) {
    json level = paintedLevel({"3 4 5 3 4", "4 5 3 4 5", "1 1 2 1 3"}, 8);
    level["nja"] = needed;
    level["lm"] = moves;
    return level.dump();
}

std::map<std::string, std::string> roadFiles() {
    json types = json::array({0});
    json stars = json::array({0, 0});
    for (int level = 1; level <= GameConfig::maxLevel; ++level) {
        types.push_back(8);
        stars.insert(stars.end(), {1, 2});
    }
    return {{tableFile("level-types"), json{{"types", types}}.dump()},
            {tableFile("level-stars"), json{{"sfs", stars}}.dump()},
            {"g3/levels/level-1-v0001.lvl", roadLevel(3, 3)},
            {"g3/levels/level-2-v0001.lvl", roadLevel(30, 1)}};
}

// The road of a player through the game headless, tapping what a player taps: the start menu, Play, the map,
// a node, the level-start dialog's Play, a level won by its one swap, the won dialog's Next, the map's walk
// to the new level and its start dialog, that level lost, Retry straight back into it, lost again and closed
// to the map. A screenshot at each stop (kept with BM_SHOTS_DIR).
class LevelRoad : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        game = std::make_unique<LoadedGame>(LoadedGame::Setup{.width = GetParam().width,
                                                              .height = GetParam().height,
                                                              .playableLevels = true,
                                                              .files = roadFiles()});
        ASSERT_TRUE(game->loaded);
    }

    AppDirector& director() const { return game->director(); }
    rt::test::HeadlessApp& app() const { return game->app(); }
    template <class T>
    T* scene() const {
        return dynamic_cast<T*>(director().currentScene().get());
    }
    template <class T>
    T* dialog() const {
        return dynamic_cast<T*>(director().currentDialog().get());
    }

    void tap(const rt::DisplayObject& target) {
        const auto bounds = target.getBounds(nullptr);
        const auto x = static_cast<float>(bounds.x + bounds.width / 2);
        const auto y = static_cast<float>(bounds.y + bounds.height / 2);
        app().pointer(0, rt::PointerPhase::Began, x, y);
        app().pointer(0, rt::PointerPhase::Ended, x, y);
        app().steps(2);
    }

    void shot(int stop, const std::string& name) {
        const std::string file =
            "road-" + std::to_string(100 + stop).substr(1) + "-" + name + "-" + sizeName(GetParam()) + ".png";
        EXPECT_TRUE(app().saveScreenshot(shots.file(file))) << file;
    }

    // The map loaded, any walk over and its dialog, if one comes, slid in.
    LobbyScene& settledMap() {
        EXPECT_TRUE(stepUntil(app(), [&] { return scene<LobbyScene>() != nullptr; }));
        auto* lobby = scene<LobbyScene>();
        EXPECT_NE(lobby, nullptr);
        if (!lobby) throw std::runtime_error("no map");
        EXPECT_TRUE(stepUntil(app(), [&] { return lobby->firstLoadingFinished() && !lobby->isWalking(); }));
        app().steps(framesCovering(1.5));
        return *lobby;
    }

    // The level-start dialog of `level` in front, with its panel out.
    SelectLevelDialog& levelStart(int level) {
        auto* start = dialog<SelectLevelDialog>();
        EXPECT_NE(start, nullptr);
        if (!start) throw std::runtime_error("no level-start dialog");
        EXPECT_EQ(start->level(), level);
        EXPECT_TRUE(stepUntil(app(), [&] { return start->showedLeaderboard(); }));
        app().steps(framesCovering(0.3));
        return *start;
    }

    // Frames until the level's board takes a swap; a lesson that opens first is shot at `stop` and closed
    // with its Play!, as a player does.
    GamePlayScene& playable(int level, int stop = 0) {
        auto* play = scene<GamePlayScene>();
        EXPECT_NE(play, nullptr);
        if (!play) throw std::runtime_error("no level");
        EXPECT_EQ(play->level(), level);
        const auto ready = [&] { return play->revealed() && play->swappable() && !play->animatingFalling(); };
        EXPECT_TRUE(stepUntil(app(), [&] { return ready() || play->tutorialDialog(); }));
        if (auto lesson = play->tutorialDialog()) {
            app().steps(framesCovering(1.5));
            shot(stop, "level-" + std::to_string(level) + "-lesson");
            EXPECT_NE(lesson->playButton(), nullptr);
            if (lesson->playButton()) tap(*lesson->playButton());
        }
        EXPECT_TRUE(stepUntil(app(), ready));
        return *play;
    }

    // The player's one swap, through the scene's board cells as a touch would end.
    void playTheMove(GamePlayScene& play) {
        const auto& board = play.table();
        play.swapBetweenTiles(board->getTileAtRowColumn(0, 2), board->getTileAtRowColumn(0, 3));
    }

    // Frames until the dialog of the ending is in front with its panel out.
    template <class T>
    T& ended() {
        EXPECT_TRUE(stepUntil(app(), [&] { return dialog<T>() != nullptr; }));
        auto* end = dialog<T>();
        if (!end) throw std::runtime_error("the level did not end as expected");
        EXPECT_TRUE(stepUntil(app(), [&] { return end->showedLeaderboard(); }));
        return *end;
    }

    // Out of moves: the offer, declined.
    void declineTheOffer(GamePlayScene& play, int stop) {
        EXPECT_TRUE(stepUntil(app(), [&] { return play.buyMoveDialog() != nullptr; }));
        app().steps(framesCovering(0.5));
        shot(stop, "out-of-moves");
        tap(*play.buyMoveDialog()->closeButton());
    }

    GlobalsGuard globals;
    std::unique_ptr<LoadedGame> game;
    ShotFolder shots;
};

TEST_P(LevelRoad, FromTheStartMenuThroughAWinAndALossBackToTheMap) {
    auto* menu = scene<StartMenuScene>();
    ASSERT_NE(menu, nullptr);
    app().steps(framesCovering(1));
    shot(1, "start-menu");

    tap(*menu->playButton());
    LobbyScene& map = settledMap();
    EXPECT_EQ(director().currentDialog(), nullptr);
    shot(2, "map");

    auto node = map.levelNode(1);
    ASSERT_NE(node, nullptr);
    tap(*node->buttonBody());
    SelectLevelDialog& start = levelStart(1);
    shot(3, "level-start-1");

    tap(*start.playButton());
    GamePlayScene& first = playable(1, 4);
    EXPECT_EQ(Player::singleton()->energy(), 4);
    shot(5, "level-1");

    playTheMove(first);
    WonGameDialog& won = ended<WonGameDialog>();
    // The chain and the last star's effect over.
    app().steps(framesCovering(3.5));
    EXPECT_EQ(won.animationStarIndex(), 3) << "three stars at " << won.score();
    shot(6, "won-three-stars");

    tap(*won.nextButton());
    LobbyScene& walked = settledMap();
    EXPECT_EQ(Player::singleton()->energy(), 5);
    EXPECT_EQ(walked.levelNode(2)->unlockedState(), LevelNode::UnlockedState::Current);
    SelectLevelDialog& next = levelStart(2);
    shot(7, "map-walked-level-start-2");

    tap(*next.playButton());
    GamePlayScene& second = playable(2, 8);
    shot(8, "level-2");
    playTheMove(second);
    declineTheOffer(second, 9);
    LoseGameDialog& lost = ended<LoseGameDialog>();
    app().steps(framesCovering(0.6));
    EXPECT_EQ(lost.progressText(), "3/30");
    shot(10, "lost");

    // Retry: the same level at once, without the map.
    std::weak_ptr<UIDialog> lostDialog = director().currentDialog();
    tap(*lost.retryButton());
    ASSERT_TRUE(stepUntil(app(), [&] { return lostDialog.expired(); }));
    EXPECT_EQ(scene<LobbyScene>(), nullptr);
    GamePlayScene& again = playable(2, 11);
    EXPECT_EQ(Player::singleton()->energy(), 3);
    shot(11, "level-2-retried");

    playTheMove(again);
    declineTheOffer(again, 12);
    LoseGameDialog& lostAgain = ended<LoseGameDialog>();
    app().steps(framesCovering(0.6));
    tap(*lostAgain.closeButton());
    settledMap();
    EXPECT_EQ(director().currentDialog(), nullptr);
    EXPECT_EQ(GlobalState::level, 2);
    shot(13, "map-after-loss");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelRoad, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{600, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return sizeName(info.param);
                         });

}  // namespace
}  // namespace bm::test
