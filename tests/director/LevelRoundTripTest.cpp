#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "director/AppDirector.h"
#include "level/BuyMoveDialog.h"
#include "level/GamePlayScene.h"
#include "meta/EnergyDialog.h"
#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "meta/LoseGameDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/WonGameDialog.h"
#include "player/Player.h"
#include "player/PlayerStates.h"
#include "runtime/app/Clock.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;
using Layout = HUDs::LayoutState;

using test::framesCovering;

void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// A platform whose adverts the test holds: it counts every request and shows one when `ready`, keeping its
// close for the test to call.
class AdvertPlatform : public test::ScriptedPlatform {
  public:
    using ScriptedPlatform::ScriptedPlatform;

    int advertRequests = 0;
    int advertsShown = 0;
    bool ready = false;
    std::function<void()> closeAdvert;

    bool showInterstitial(std::function<void()> onClosed) override {
        ++advertRequests;
        if (!ready) return false;
        ++advertsShown;
        closeAdvert = std::move(onClosed);
        return true;
    }
};

std::string tableFile(const std::string& stem) {
    return "g3/json/" + stem + "-" + GameConfig::fileVersions()->at(stem) + ".json";
}

// The tests' own tables: every level a colour hunt, two stars from 1000 points and three from 2000.
std::map<std::string, std::string> ownTables() {
    json types = json::array({0});
    json stars = json::array({0, 0});
    for (int level = 1; level <= GameConfig::maxLevel; ++level) {
        types.push_back(8);
        stars.insert(stars.end(), {1, 2});
    }
    return {{tableFile("level-types"), json{{"types", types}}.dump()},
            {tableFile("level-stars"), json{{"sfs", stars}}.dump()}};
}

// Three rows of five, type 8: swapping (0, 2) with (0, 3) lines up three 1s on the bottom row. With
// `needed` 3 that one move wins; with more it is the only move, and the level runs out of moves.
json roundTripLevel(int needed) {
    json level = test::paintedLevel({"3 4 5 3 4", "4 5 3 4 5", "1 1 2 1 3"}, 8);
    level["nja"] = needed;
    level["lm"] = 1;
    return level;
}

enum class Ending { Won, Lost };
enum class Press { Next, Close, Retry, Back };
enum class Then { Level, Map };
enum class Opens { Nothing, LevelStart, Energy };

struct RoundTripCase {
    const char* name;
    int level;
    int wonBefore;  // levels 1 .. wonBefore have a score: the reached level
    int energy;     // before the level starts and spends one
    Ending ending;
    Press press;
    // What the hand-over leads to, once the map (if any) has settled.
    Then then;
    Opens opens;
    int startDialogLevel;  // the level of the level-start dialog that opens, if one does
    int levelAfter;        // GlobalState's
    int energyAfter;
    int advertRequests;
    Layout hud;
};

class LevelRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
  protected:
    test::GlobalsGuard globals;

    // Level `level` with levels 1 .. `wonBefore` won before and `energy` before the level spends one.
    std::unique_ptr<LevelDriver> start(int level, int wonBefore, int energy, Ending ending) {
        LevelDriver::Options options;
        options.level = level;
        options.setup = {
            .playableLevels = true,
            .makePlatform = [this, wonBefore, energy](
                                const std::filesystem::path& storage) -> std::unique_ptr<PlatformInterface> {
                auto made = std::make_unique<AdvertPlatform>(storage);
                PlayerStates states;
                states.energy = energy;
                states.maxEnergy = 5;
                // Now, so the time the game was closed regenerates nothing.
                states.lastTimeEnergyIncreased = rt::Clock::current().epochMs() / 1000;
                made->savePlayer(states);
                std::vector<int> scores(static_cast<std::size_t>(wonBefore) + 1, 5000);
                scores[0] = 0;
                made->saveScores(scores);
                platform = made.get();
                return made;
            },
            .files = ownTables(),
        };
        return std::make_unique<LevelDriver>(roundTripLevel(ending == Ending::Won ? 3 : 30), options);
    }

    // Plays the one move and lets the level end: won, or out of moves with the offer declined.
    void playToTheEnd(LevelDriver& driver, Ending ending) {
        ASSERT_TRUE(driver.runUntilPlayable());
        ASSERT_TRUE(driver.swap(0, 2, 0, 3));
        if (ending == Ending::Lost) {
            ASSERT_TRUE(
                test::stepUntil(driver.app(), [&] { return driver.scene()->buyMoveDialog() != nullptr; }));
            trigger(*driver.scene()->buyMoveDialog()->closeButton());
        }
        const auto expected = ending == Ending::Won ? LevelDriver::Ending::Won : LevelDriver::Ending::Lost;
        ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return driver.ending() == expected; }));
        auto* dialog = dynamic_cast<LeaderboardDialog*>(driver.director().currentDialog().get());
        ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return dialog->showedLeaderboard(); }));
    }

    void press(LevelDriver& driver, Press button) {
        const auto& dialog = driver.director().currentDialog();
        std::shared_ptr<UIButton> target;
        switch (button) {
            case Press::Next:
                target = dynamic_cast<WonGameDialog&>(*dialog).nextButton();
                break;
            case Press::Retry:
                target = dynamic_cast<LoseGameDialog&>(*dialog).retryButton();
                break;
            case Press::Close:
                target = dialog->closeButton();
                break;
            case Press::Back:
                // As the platform layer hands the device's key over; this test's platform has no keys.
                EXPECT_TRUE(driver.director().handleBackButton());
                return;
        }
        ASSERT_NE(target, nullptr);
        trigger(*target);
    }

    // Frames until the map has loaded and finished any walk, then long enough for the walk's own dialog.
    void settleMap(LevelDriver& driver) {
        auto* lobby = dynamic_cast<LobbyScene*>(driver.director().currentScene().get());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(test::stepUntil(driver.app(),
                                    [&] { return lobby->firstLoadingFinished() && !lobby->isWalking(); }));
        driver.step(framesCovering(1.5));
    }

    AdvertPlatform* platform = nullptr;
};

TEST_P(LevelRoundTrip, TheDialogHandsOverToTheNextSceneAndDialog) {
    const RoundTripCase& c = GetParam();
    auto driver = start(c.level, c.wonBefore, c.energy, c.ending);
    ASSERT_TRUE(driver->loaded());
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(*driver, c.ending));
    ASSERT_EQ(platform->advertRequests, 0);
    std::weak_ptr<UIDialog> dialog = driver->director().currentDialog();
    std::weak_ptr<BaseScene> played = driver->director().currentScene();
    test::LogCapture log;
    press(*driver, c.press);
    ASSERT_TRUE(test::stepUntil(driver->app(), [&] { return dialog.expired(); })) << "never handed over";
    EXPECT_TRUE(played.expired()) << "the finished level is freed";

    AppDirector& director = driver->director();
    if (c.then == Then::Level) {
        auto* level = dynamic_cast<GamePlayScene*>(director.currentScene().get());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->level(), c.levelAfter);
        EXPECT_EQ(log.count("scene: LobbyScene is up"), 0) << "straight back, without the map";
    } else {
        ASSERT_NO_FATAL_FAILURE(settleMap(*driver));
    }
    const UIDialog* front = director.currentDialog().get();
    switch (c.opens) {
        case Opens::Nothing:
            EXPECT_EQ(front, nullptr);
            break;
        case Opens::Energy:
            EXPECT_NE(dynamic_cast<const EnergyDialog*>(front), nullptr);
            break;
        case Opens::LevelStart: {
            auto* start = dynamic_cast<const SelectLevelDialog*>(front);
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->level(), c.startDialogLevel);
        }
    }
    EXPECT_EQ(GlobalState::level, c.levelAfter);
    EXPECT_EQ(Player::singleton()->energy(), c.energyAfter);
    EXPECT_EQ(platform->advertRequests, c.advertRequests);
    EXPECT_EQ(director.huds()->state(), c.hud);
    EXPECT_FALSE(GlobalState::gotNewLevel) << "the map has used it";
}

// Energy: a level start spends one and a win gives it back. A win of a level already won reaches no new
// level; a first win of the last reached one does, and the map walks there and opens its start dialog.
INSTANTIATE_TEST_SUITE_P(
    HandOver, LevelRoundTrip,
    ::testing::Values(RoundTripCase{"NextAfterARepeatedWin", 3, 5, 3, Ending::Won, Press::Next, Then::Map,
                                    Opens::LevelStart, 4, 4, 3, 1, Layout::HideEverything},
                      RoundTripCase{"NextToANewLevel", 3, 2, 3, Ending::Won, Press::Next, Then::Map,
                                    Opens::LevelStart, 4, 4, 3, 1, Layout::HideEverything},
                      RoundTripCase{"NextOnTheLastLevel", 180, 180, 3, Ending::Won, Press::Next, Then::Map,
                                    Opens::LevelStart, 180, 180, 3, 1, Layout::HideEverything},
                      RoundTripCase{"NextOnTheLastLevelReachedFirst", 180, 179, 3, Ending::Won, Press::Next,
                                    Then::Map, Opens::Nothing, 0, 180, 3, 1, Layout::ShowEverything},
                      RoundTripCase{"WonThenClosed", 3, 5, 3, Ending::Won, Press::Close, Then::Map,
                                    Opens::Nothing, 0, 3, 3, 1, Layout::ShowEverything},
                      RoundTripCase{"ClosedAfterAFirstWin", 3, 2, 3, Ending::Won, Press::Close, Then::Map,
                                    Opens::LevelStart, 4, 3, 3, 1, Layout::HideEverything},
                      RoundTripCase{"WonThenBackKey", 3, 5, 3, Ending::Won, Press::Back, Then::Map,
                                    Opens::Nothing, 0, 3, 3, 0, Layout::ShowEverything},
                      RoundTripCase{"RetryWithOneEnergy", 3, 5, 2, Ending::Lost, Press::Retry, Then::Level,
                                    Opens::Nothing, 0, 3, 0, 1, Layout::HideEverything},
                      RoundTripCase{"RetryWithNoEnergy", 3, 5, 1, Ending::Lost, Press::Retry, Then::Map,
                                    Opens::Energy, 0, 3, 0, 1, Layout::GoldTabOnly},
                      RoundTripCase{"LostThenClosed", 3, 5, 3, Ending::Lost, Press::Close, Then::Map,
                                    Opens::Nothing, 0, 3, 2, 1, Layout::ShowEverything},
                      RoundTripCase{"LostThenBackKey", 3, 5, 1, Ending::Lost, Press::Back, Then::Map,
                                    Opens::Nothing, 0, 3, 0, 0, Layout::ShowEverything}),
    [](const auto& info) { return std::string(info.param.name); });

// An advert that shows holds the hand-over until the player closes it; the dialog waits, slid out.
TEST_F(LevelRoundTrip, AShownAdvertHoldsTheHandOverUntilItCloses) {
    auto driver = start(3, 5, 3, Ending::Won);
    ASSERT_TRUE(driver->loaded());
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(*driver, Ending::Won));
    platform->ready = true;
    std::weak_ptr<UIDialog> dialog = driver->director().currentDialog();
    press(*driver, Press::Next);
    driver->step(framesCovering(AppDirector::dialogSlideSeconds));
    EXPECT_EQ(platform->advertsShown, 1);
    ASSERT_TRUE(platform->closeAdvert);
    driver->step(framesCovering(5));
    EXPECT_FALSE(dialog.expired()) << "the advert is still up";
    EXPECT_NE(dynamic_cast<GamePlayScene*>(driver->director().currentScene().get()), nullptr);
    EXPECT_EQ(GlobalState::level, 3);

    platform->closeAdvert();
    ASSERT_TRUE(test::stepUntil(driver->app(), [&] { return dialog.expired(); }));
    ASSERT_NO_FATAL_FAILURE(settleMap(*driver));
    auto* start = dynamic_cast<const SelectLevelDialog*>(driver->director().currentDialog().get());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->level(), 4);
    EXPECT_EQ(platform->advertRequests, 1);
}

}  // namespace
}  // namespace bm
