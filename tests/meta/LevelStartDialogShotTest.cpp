/*
 * Opens the level-start dialog through the director in landscape and portrait, and checks how its
 * leaderboard panel slides out, fills with rows, offers its button and scrolls. SetUp scripts the
 * web service's scores, seeds the player and friends into the database, then loads the game and
 * waits for the lobby; the order matters, since each step relies on the one before. The tests then
 * open the dialog and step the app frame by frame, working out the expected places from the
 * orientation and resolution ratio in GlobalState. Scroll shares this setup but runs for the
 * connected player alone.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "meta/LobbyScene.h"
#include "meta/SelectLevelDialog.h"
#include "meta/SelectableDialog.h"
#include "player/LevelsInfos.h"
#include "player/WebServiceClient.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PeerReply.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

struct ScreenCase {
    int width;
    int height;
    bool friends;
};

// Serves both as the gtest case name and as part of the picture names, for example
// offline_1280x720. The underscore is there because gtest does not accept a hyphen in a case name.
std::string nameOf(const ScreenCase& c) {
    return std::string(c.friends ? "friends" : "offline") + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

// The map's level-start dialog opened through the director on a screen of each orientation, offline or for a
// connected player with eight friends on a scripted web service. With BM_SHOTS_DIR set the slide-out is kept
// there frame by frame, and the dialog with its panel out.
class Screen : public ::testing::TestWithParam<ScreenCase> {
  protected:
    static constexpr int level = 5;

    void SetUp() override {
        const ScreenCase& c = GetParam();
        nlohmann::json scores = nlohmann::json::object();
        // Gives f0 1,500 points, f1 4,500 and so on up to 22,500 for f7, so no two friends tie.
        for (int i = 0; i < 8; ++i)
            scores["f" + std::to_string(i)] = 3000 * i + 1500;
        peer.on(
            "POST", "/get_stage_friends_scores",
            PeerReply::respond(200, nlohmann::json{{"mt", "gsfss"}, {"sid", level}, {"sfss", scores}}.dump(),
                               "application/json"));
        LoadedGame::Setup setup{.width = c.width, .height = c.height, .generatedTree = true};
        if (c.friends) {
            // The lambda holds this fixture and its peer, and both are there for as long as the
            // game is. The service address is set here so that requests go to the scripted peer.
            setup.seed = [this](ScriptedPlatform& platform) {
                Helper::resetForTests(peerClientOptions(3000ms));
                WebServiceClient::setBaseUrlForTests(peer.url("/"));
                const char* names[] = {"Ann", "Bo", "Cyrille Longname", "Dag", "Eli", "Fen", "Gus", "Hal"};
                std::vector<FriendInfo> friends;
                // The uids f0 to f7 match the keys of the scripted scores. Each friend has reached
                // level 20, which is past the level shown here, so all eight get a row.
                for (int i = 0; i < 8; ++i)
                    friends.push_back({"f" + std::to_string(i), names[i], 20});
                platform.db.saveFriendInfos(friends);
                platform.db.savePlayerStates({-1, 50, 5, 5, 0, 3, "me", ""});
            };
        }
        game = std::make_unique<LoadedGame>(setup);
        ASSERT_TRUE(game->loaded);
        // Both tables go in after the game has loaded and before the lobby opens, so the dialog
        // finds them in place.
        LevelsInfos::loadTable(starsTable());
        // The first element is a filler that lets the level number serve as the index: types[1]
        // belongs to level 1, and the array has maxLevel + 1 elements.
        nlohmann::json types = nlohmann::json::array({0});
        for (int l = 1; l <= GameConfig::maxLevel; ++l)
            types.push_back(4);
        game->director().gameAssets().setJsonObjectForTests(
            "level-types", std::make_shared<const nlohmann::json>(nlohmann::json{{"types", types}}));
        game->director().gotoLobbyScene();
        // A borrowed pointer, valid while the lobby remains the director's current scene. The cast
        // gives null if another scene came up.
        auto* lobby = dynamic_cast<LobbyScene*>(game->director().currentScene().get());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(stepUntil(game->app(), [&] { return lobby->firstLoadingFinished(); }));
    }

    std::shared_ptr<SelectLevelDialog> openDialog() {
        game->director().showSelectLevelDialog(level);
        // Null if the current dialog is missing or of another type, so callers check the result
        // before using it.
        return std::dynamic_pointer_cast<SelectLevelDialog>(game->director().currentDialog());
    }

    // Declared before the game and so destroyed after it, which keeps the service there for as
    // long as the game may call it.
    LoopbackPeer peer;
    std::unique_ptr<LoadedGame> game;
    ShotFolder shots;
};

TEST_P(Screen, ThePanelSlidesOutFromBehindIntoOneCentredBlock) {
    const ScreenCase& c = GetParam();
    auto dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const auto& panel = dialog->leaderboardUI();
    ASSERT_GT(panel->bgWidth(), 0);
    EXPECT_EQ(GlobalState::isVertical, c.height > c.width);
    // Half the panel's size to the left and up puts the middle of the panel on the dialog's
    // origin, where the background covers it.
    const double hiddenX = -panel->bgWidth() / 2;
    const double hiddenY = -panel->bgHeight() / 2;

    // Sliding in, the panel waits behind the background.
    game->app().steps(4);
    EXPECT_FALSE(dialog->showedLeaderboard());
    EXPECT_DOUBLE_EQ(panel->x(), hiddenX);
    EXPECT_DOUBLE_EQ(panel->y(), hiddenY);
    ASSERT_TRUE(stepUntil(game->app(), [&] { return dialog->showedLeaderboard(); }));

    // The slide-out, frame by frame: only the axis of the orientation moves, and only outwards.
    const double ratio = GlobalState::resolutionRatio;
    // In landscape x alone moves, by 493 times the ratio; in portrait y alone moves, by 580 times
    // the ratio. With a ratio of 0.5 the landscape panel ends 246.5 to the right of its hidden
    // place.
    const double shownX = GlobalState::isVertical ? hiddenX : 493 * ratio + hiddenX;
    const double shownY = GlobalState::isVertical ? 580 * ratio + hiddenY : hiddenY;
    double previous = GlobalState::isVertical ? panel->y() : panel->x();
    // Each picture is taken before its step, so the first shows the panel as the slide begins.
    // After the eighth step the panel has to be exactly at its end position.
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_TRUE(game->app().saveScreenshot(
            shots.file("level-start-" + nameOf(c) + "-slide-" + std::to_string(frame) + ".png")));
        game->app().step();
        const double now = GlobalState::isVertical ? panel->y() : panel->x();
        EXPECT_GE(now, previous) << frame;
        previous = now;
        // Checks the axis that must stand still. In landscape shownY equals hiddenY, so this
        // compares y with its starting value.
        EXPECT_DOUBLE_EQ(GlobalState::isVertical ? panel->x() : panel->y(),
                         GlobalState::isVertical ? hiddenX : shownY);
    }
    EXPECT_DOUBLE_EQ(panel->x(), shownX);
    EXPECT_DOUBLE_EQ(panel->y(), shownY);

    // Dialog and shown panel form one block centred on the screen.
    const rt::Rectangle dialogBounds = dialog->bg()->getBounds(nullptr);
    // The corners come from the size of the panel's background, so other content of the panel does
    // not widen the block.
    const rt::Point panelTopLeft = panel->localToGlobal({0, 0});
    const rt::Point panelBottomRight = panel->localToGlobal({panel->bgWidth(), panel->bgHeight()});
    const double left = std::min(dialogBounds.left(), panelTopLeft.x);
    const double right = std::max(dialogBounds.right(), panelBottomRight.x);
    const double top = std::min(dialogBounds.top(), panelTopLeft.y);
    const double bottom = std::max(dialogBounds.bottom(), panelBottomRight.y);
    EXPECT_NEAR((left + right) / 2, c.width / 2.0, 2);
    EXPECT_NEAR((top + bottom) / 2, c.height / 2.0, 2);
    EXPECT_LE(right - left, c.width);
    EXPECT_LE(bottom - top, c.height);

    if (c.friends) {
        // A connected player's rows wait for the reply of the web service, while the offline rows
        // need no request.
        ASSERT_TRUE(stepUntil(game->app(), [&] { return panel->builtLeaderBoard(); }));
    }
    game->app().steps(3);
    ASSERT_TRUE(panel->builtLeaderBoard());
    // Three rivals and the player's own row make 4; the eight friends bring it to 12.
    EXPECT_EQ(panel->leaderboardSlots().size(), c.friends ? 12u : 4u);
    ASSERT_TRUE(panel->inviteButton() && panel->connectButton());
    EXPECT_EQ(panel->inviteButton()->visible(), c.friends);
    EXPECT_EQ(panel->connectButton()->visible(), !c.friends);
    EXPECT_TRUE(game->app().saveScreenshot(shots.file("level-start-" + nameOf(c) + ".png")));

    // The panel's button: the friend picker in place of this dialog, or the Facebook login.
    rt::Event tap(rt::Event::TRIGGERED, true);
    // One button is visible at a time: inviting for a connected player, connecting for an offline
    // one. The event goes straight to the button, without a pointer.
    if (c.friends) {
        panel->inviteButton()->dispatchEvent(tap);
        EXPECT_NE(std::dynamic_pointer_cast<SelectableDialog>(game->director().currentDialog()), nullptr);
    } else {
        ASSERT_NE(game->platform, nullptr);
        panel->connectButton()->dispatchEvent(tap);
        EXPECT_EQ(game->platform->logins, 1);
    }
}

// Where the panel's first row is on the stage.
rt::Point firstRowCentre(const LeaderboardUI& panel) {
    // The list must not be empty, since front() has no element to give then. Callers wait for
    // builtLeaderBoard() first.
    const auto& slot = panel.leaderboardSlots().front();
    return slot->localToGlobal({0, 0});
}

// The connected player's twelve rows are more than the window holds in either orientation.
class Scroll : public Screen {};

TEST_P(Scroll, AFlickScrollsTheRowsAndAResizeBringsThemBack) {
    const ScreenCase& c = GetParam();
    auto dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const auto& panel = dialog->leaderboardUI();
    ASSERT_TRUE(
        stepUntil(game->app(), [&] { return dialog->showedLeaderboard() && panel->builtLeaderBoard(); }));
    // Lets the slide-out finish, so that the row to be touched has stopped moving before its place
    // is read.
    game->app().steps(8);
    const bool vertical = GlobalState::isVertical;
    const rt::Rectangle window = panel->clipWindow();
    // Scrolling needs more content than the window holds. Portrait lays the rows out sideways and
    // scrolls in x, landscape scrolls in y.
    ASSERT_GT(vertical ? panel->leaderboardWidth() : panel->leaderboardHeight(),
              vertical ? window.width : window.height);
    EXPECT_EQ(panel->sliderDotsIndex(), vertical ? std::optional<int>(0) : std::nullopt);

    // A quick drag towards the start of the list, in stage pixels.
    const rt::Point start = firstRowCentre(*panel);
    const float dx = vertical ? -60.0f : 0.0f;
    const float dy = vertical ? 0.0f : -60.0f;
    auto x = static_cast<float>(start.x);
    auto y = static_cast<float>(start.y);
    game->app().pointer(0, rt::PointerPhase::Began, x, y);
    game->app().step();
    EXPECT_TRUE(panel->selectedLeaderboard());
    // Each movement gets a frame of its own, so the panel sees two quick steps of 60 pixels and
    // builds up speed from them.
    for (int i = 0; i < 2; ++i) {
        x += dx;
        y += dy;
        game->app().pointer(0, rt::PointerPhase::Moved, x, y);
        game->app().step();
    }
    game->app().pointer(0, rt::PointerPhase::Ended, x, y);
    // The speed halves every frame, so 30 frames are ample for it to reach exactly zero.
    game->app().steps(30);
    EXPECT_FALSE(panel->selectedLeaderboard());
    EXPECT_EQ(panel->velocityX(), 0);
    EXPECT_EQ(panel->velocityY(), 0);
    const double scrolled = vertical ? panel->rowLayer()->x() : panel->rowLayer()->y();
    EXPECT_LT(scrolled, 0);
    // The row layer moves between 0 and window minus content: a window of 100 over content of 500
    // allows -400 to 0.
    EXPECT_GE(scrolled, vertical ? window.width - panel->leaderboardWidth()
                                 : window.height - panel->leaderboardHeight());
    EXPECT_TRUE(game->app().saveScreenshot(shots.file("level-start-" + nameOf(c) + "-scrolled.png")));

    if (vertical) {
        // f = |x| / (content - window): below 0.34 the first dots, below 0.67 the middle ones, else the last.
        const double range = panel->leaderboardWidth() - window.width;
        auto dotsAt = [&](double f) {
            double at = f * range;
            // f * range divided by range again can come out just below f, which would pick the
            // dots before the boundary. Moving up by the smallest possible step until the quotient
            // reaches f makes the boundary itself the value under test.
            while (at / range < f)
                at = std::nextafter(at, range);
            panel->rowLayer()->setX(-at);
            panel->updateSliderDots();
            return panel->sliderDotsIndex();
        };
        EXPECT_EQ(dotsAt(0.33), 0);
        EXPECT_EQ(dotsAt(0.34), 1);
        EXPECT_EQ(dotsAt(0.67), 2);
        ASSERT_NE(panel->sliderDots(), nullptr);
        // The call for 0.67 was the last one, so the dots with index 2 have to be on display.
        EXPECT_EQ(panel->sliderDots()->texture(), GameAssets::shared().getTextureFromTextureAtlas(
                                                      "huds", "leaderboard-vertical-slider-dots-2"));
    }

    // A resize lays the panel out again at the start of its rows, at rest.
    game->app().pointer(0, rt::PointerPhase::Began, static_cast<float>(start.x), static_cast<float>(start.y));
    game->app().step();
    // The finger is still down at this point, so the resize has to end the drag as well as bring
    // the rows back to their start.
    game->director().updateSize();
    EXPECT_FALSE(panel->selectedLeaderboard());
    EXPECT_EQ(panel->rowLayer()->x(), 0);
    EXPECT_EQ(panel->rowLayer()->y(), 0);
    EXPECT_EQ(panel->sliderDotsIndex(), vertical ? std::optional<int>(0) : std::nullopt);
    game->app().pointer(0, rt::PointerPhase::Ended, static_cast<float>(start.x), static_cast<float>(start.y));
}

INSTANTIATE_TEST_SUITE_P(LevelStartDialog, Screen,
                         ::testing::Values(ScreenCase{1280, 720, false}, ScreenCase{600, 1024, false},
                                           ScreenCase{1280, 720, true}, ScreenCase{600, 1024, true}),
                         [](const auto& info) { return nameOf(info.param); });
// A derived fixture does not inherit the cases of Screen and needs its own. Offline screens are
// left out, as their four rows are not the long list this test scrolls.
INSTANTIATE_TEST_SUITE_P(LevelStartDialog, Scroll,
                         ::testing::Values(ScreenCase{1280, 720, true}, ScreenCase{600, 1024, true}),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace bm::test
