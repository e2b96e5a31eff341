/*
 * Tests of the level-start dialog: what it shows for a level, and what its Like, Play and Share
 * buttons set off. Each test first puts its data into shared state (star limits, level types,
 * scores, share settings, service address), then builds a SelectLevelDialog directly and reads its
 * parts. Button presses are events sent straight to the button, and their effects are observed
 * through the log, the current scene, a recording launcher and a loopback peer. The shared state
 * outlives a dialog, so the fixture puts it back after each test.
 */
#include "meta/SelectLevelDialog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "RecordingLauncher.h"
#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/WebServiceClient.h"
#include "runtime/app/OpenAddress.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/TitledDialogBg.h"
#include "shell/lang/Localizer.h"
#include "support/game/DialogStartup.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TempDir.h"

namespace bm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Presses a button without touch input or a drawn frame. The event is a local, so it is valid only
// while dispatchEvent runs.
void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

class LevelStartDialog : public DialogSuite {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below already use the director.
        DialogSuite::SetUp();
        // Every level: two stars from 10,000 points, three from 20,000.
        LevelsInfos::loadTable(starsTable());
        // Level L has type (L mod 9) + 1 in this table, so level 7 is a fire level (type 8 for 7).
        nlohmann::json types = nlohmann::json::array({0});
        // The array starts with a filler 0, so a level number is its own index: level 1 gives 1 %
        // 9 + 1 = 2 at index 1, level 8 gives 9 and level 9 wraps to 1.
        for (int level = 1; level <= GameConfig::maxLevel; ++level)
            types.push_back(level % 9 + 1);
        director().gameAssets().setJsonObjectForTests(
            "level-types", std::make_shared<const nlohmann::json>(nlohmann::json{{"types", types}}));
    }
    // Undoes the overrides before the base class tears down, while the director is still needed.
    // The tests change static settings and the player singleton, which would otherwise carry over
    // into the next test.
    void TearDown() override {
        director().gameAssets().setJsonObjectForTests("level-types", nullptr);
        LevelsInfos::resetForTests();
        SelectLevelDialog::setShareSettingsForTests(std::nullopt);
        WebServiceClient::resetBaseUrlForTests();
        rt::setAddressLauncherForTests({});
        // Stars saves a score for level 1; the reset keeps it from leaking into a case that
        // expects none. The holder can be null, hence the check.
        if (auto scores = Player::singleton()->getScoresHolder()) scores->resetPlayerScores();
        DialogSuite::TearDown();
    }
};

TEST_F(LevelStartDialog, NamesTheLevelAndShowsItsGoalFromTheLevelTypesTable) {
    auto dialog = std::make_shared<SelectLevelDialog>(7);
    EXPECT_EQ(dialog->level(), 7);
    auto* bg = dynamic_cast<TitledDialogBg*>(dialog->bg().get());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->titleLabel()->text(), "Level 7");
    EXPECT_EQ(dialog->goalTitle()->text(), Localizer::getLocalizedStringFor("GOAL"));
    // Asserted rather than expected, because the symbol name and the text key below both end in
    // this type, 8.
    ASSERT_EQ(dialog->levelType(), 8);
    ASSERT_NE(dialog->goalSymbol(), nullptr);
    EXPECT_EQ(dialog->goalSymbol()->texture(),
              GameAssets::shared().getTextureFromTextureAtlas("huds", "objective-symbol-8"));
    EXPECT_DOUBLE_EQ(dialog->goalSymbol()->scaleX(), 0.5);
    EXPECT_EQ(dialog->goalText()->text(), Localizer::getLocalizedStringFor("objectiveDesc8"));
    // The comparison above would also hold if the lookup handed back its own key, so this shows
    // that a real text was found.
    EXPECT_NE(dialog->goalText()->text(), "objectiveDesc8");
    // The goal text stands right of the symbol, the buttons on one line: Like, Play, Share.
    EXPECT_GT(dialog->goalText()->x(), dialog->goalSymbol()->x());
    ASSERT_TRUE(dialog->likeButton() && dialog->playButton() && dialog->shareButton());
    EXPECT_LT(dialog->likeButton()->x(), dialog->playButton()->x());
    EXPECT_LT(dialog->playButton()->x(), dialog->shareButton()->x());
    EXPECT_DOUBLE_EQ(dialog->likeButton()->y(), dialog->playButton()->y());
    EXPECT_EQ(dialog->leaderboardUI()->level(), 7);
}

TEST_F(LevelStartDialog, ALevelWithoutATypeShowsNoGoalAndSaysSo) {
    // Replaces the fixture's table with three entries: index 2 holds a string instead of a number,
    // and index 9 lies past the end. The two dialogs below cover one case each.
    director().gameAssets().setJsonObjectForTests(
        "level-types", std::make_shared<const nlohmann::json>(nlohmann::json{{"types", {0, 3, "x"}}}));
    // Capturing starts before the dialogs are built, so what they log during construction counts
    // too.
    LogCapture log;
    auto unknown = std::make_shared<SelectLevelDialog>(2);
    auto missing = std::make_shared<SelectLevelDialog>(9);
    for (const auto& dialog : {unknown, missing}) {
        EXPECT_EQ(dialog->levelType(), std::nullopt);
        EXPECT_EQ(dialog->goalSymbol(), nullptr);
        EXPECT_EQ(dialog->goalText()->text(), "");
    }
    EXPECT_EQ(log.count("level-start dialog: level 2 has the unknown type"), 1);
    EXPECT_EQ(log.count("has no type for level 9"), 1);
}

struct StarsCase {
    const char* name;
    // No value differs from 0: with none the test saves nothing, with 0 it saves a score of zero.
    // Both must give no stars.
    std::optional<int> best;  // none: never won
    int stars;
};

class Stars : public LevelStartDialog, public ::testing::WithParamInterface<StarsCase> {};

// With n stars, images 0 to n - 1 must be yellow and the rest purple: a best of 10000 gives 2, so
// images 0 and 1 are yellow and image 2 is purple.
TEST_P(Stars, EarnedStarsAreYellowFromTheLeft) {
    auto scores = Player::singleton()->getScoresHolder();
    // Tests whether a value is present, not whether it is nonzero, so the "zero" case does save
    // its 0. The score must be stored before the dialog is built.
    if (GetParam().best) scores->saveScoreForStage(*GetParam().best, 1);
    auto dialog = std::make_shared<SelectLevelDialog>(1);
    EXPECT_EQ(dialog->stars(), GetParam().stars);
    const auto yellow =
        GameAssets::shared().getTextureFromTextureAtlas("huds", "leaderboard-dialog-star-yellow");
    const auto purple =
        GameAssets::shared().getTextureFromTextureAtlas("huds", "leaderboard-dialog-star-purple");
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(dialog->starImages()[k], nullptr);
        EXPECT_EQ(dialog->starImages()[k]->texture(), k < GetParam().stars ? yellow : purple) << k;
    }
    EXPECT_LT(dialog->starImages()[0]->x(), dialog->starImages()[2]->x());
}

// The scores sit exactly on the limits, which shows that 10,000 and 20,000 are inclusive, and that
// a single point is enough for the first star.
INSTANTIATE_TEST_SUITE_P(LevelStartDialog, Stars,
                         ::testing::Values(StarsCase{"neverWon", std::nullopt, 0}, StarsCase{"zero", 0, 0},
                                           StarsCase{"onePoint", 1, 1}, StarsCase{"twoStarScore", 10000, 2},
                                           StarsCase{"threeStarScore", 20000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelStartDialog, PlayPastTheLastLevelOnlyPlaysSelect) {
    director().gotoLobbyScene();
    auto scene = director().currentScene();
    // One level beyond the last that the fixture's type table covers; the dialog must still build
    // and offer Play.
    auto dialog = std::make_shared<SelectLevelDialog>(GameConfig::maxLevel + 1);
    ASSERT_NE(dialog->playButton(), nullptr);
    LogCapture log;
    trigger(*dialog->playButton());
    // Compares scene objects, so even a fresh scene of the same kind would fail.
    EXPECT_EQ(director().currentScene(), scene);
    EXPECT_EQ(log.count("past the last level"), 1);
}

TEST_F(LevelStartDialog, LikeAndShareOpenTheirAddressesAndNotifyTheServiceWithoutWaiting) {
    LoopbackPeer peer;
    peer.on("POST", "/player_level_like", PeerReply::respond(200, "{}", "application/json"));
    peer.on("POST", "/player_level_share", PeerReply::respond(200, "{}", "application/json"));
    // The address ends in a slash, and the endpoint names follow it to form the paths registered
    // above.
    WebServiceClient::setBaseUrlForTests(peer.url("/"));
    SelectLevelDialog::setShareSettingsForTests(SelectLevelDialog::ShareSettings{
        "https://fans.example/brightmoss", "4242", "https://apps.example/bm/?a=1"});
    RecordingLauncher launcher;
    auto dialog = std::make_shared<SelectLevelDialog>(12);
    ASSERT_TRUE(dialog->likeButton() && dialog->shareButton());

    trigger(*dialog->likeButton());
    EXPECT_EQ(launcher.take(), "https://fans.example/brightmoss?ref=bm_leveldialog");
    trigger(*dialog->shareButton());
    // The share address is percent-encoded into href, so its own "?a=1" becomes "%3Fa%3D1" and
    // stays part of that value instead of being read as a parameter of the outer address.
    EXPECT_EQ(
        launcher.take(),
        "https://www.facebook.com/dialog/share?app_id=4242&href=https%3A%2F%2Fapps.example%2Fbm%2F%3Fa%3D1");
    EXPECT_FALSE(dialog->isDisposed());

    // The notifications are sent in the background, so the test pumps until both have arrived, for
    // at most five seconds.
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 2; }, 5000ms));
    // Sent side by side, they may arrive in either order.
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Sorting by path puts like before share, which makes the fixed indices below valid.
    std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(requests[0].path, "/player_level_like");
    EXPECT_EQ(requests[1].path, "/player_level_share");
    for (const auto& request : requests) {
        // Never logged in: no server id.
        EXPECT_EQ(request.field("pid"), "-1");
        EXPECT_EQ(request.field("lvl"), "12");
    }
}

TEST_F(LevelStartDialog, WithoutConfiguredAddressesLikeAndShareOpenNothing) {
    SelectLevelDialog::setShareSettingsForTests(SelectLevelDialog::ShareSettings{});
    RecordingLauncher launcher;
    LogCapture log;
    auto dialog = std::make_shared<SelectLevelDialog>(3);
    trigger(*dialog->likeButton());
    trigger(*dialog->shareButton());
    EXPECT_EQ(log.count("no fan page address is configured"), 1);
    EXPECT_EQ(log.count("no share address is configured"), 1);
    // A launch could leave its record a little late, so the test waits briefly before checking
    // that no record exists.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(launcher.record()));
}

}  // namespace
}  // namespace bm::test
