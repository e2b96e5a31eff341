/*
 * Login is driven from the start menu by pointer taps, with the peer's reply scripted before the
 * game is launched. The tests then step frames until the director stops logging in and compare the
 * scene, the Player singleton and the menu's state with the expected outcome. One test delays the
 * reply until the game has given up, and the last goes on from a completed login to log out again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/MobilePlatformWrapper.h"
#include "player/Player.h"
#include "player/SQLiteHelper.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/ScriptedLogin.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

// The whole game on the real platform layer: Connect! on the start menu, a scripted Facebook app that lets
// the player in, and one loopback HTTPS peer as the Graph host and the game web service.
class ConnectLogin : public ::testing::Test, protected ScriptedLogin {
  protected:
    ConnectLogin() : ScriptedLogin(3s) {}

    AppDirector& director() const { return *game->director(); }
    // Looked up afresh on each call and null while another scene is current, so a non-null result
    // also proves that the start menu is showing.
    StartMenuScene* menu() const { return dynamic_cast<StartMenuScene*>(director().currentScene().get()); }

    // Leaves the director in its logging-in state, which callers then wait to see end. A failed
    // ASSERT returns from this helper, not from the calling test.
    void tapConnect() {
        ASSERT_NE(menu(), nullptr);
        ASSERT_NE(menu()->loginButton(), nullptr);
        // The centre of the bounds is used directly as the pointer position: x 400 with width 200
        // gives a tap at 500.
        const auto bounds = menu()->loginButton()->getBounds(nullptr);
        const auto x = static_cast<float>(bounds.x + bounds.width / 2);
        const auto y = static_cast<float>(bounds.y + bounds.height / 2);
        game->app.pointer(0, rt::PointerPhase::Began, x, y);
        game->app.pointer(0, rt::PointerPhase::Ended, x, y);
        game->app.steps(2);
        ASSERT_TRUE(director().loggingFacebook());
    }
};

TEST_F(ConnectLogin, ConnectEndsOnTheMapWithTheFriendsKnown) {
    peer.on("POST", "/service/login_facebook", acceptedLogin());
    launch();
    tapConnect();

    // The flag also drops when a login times out, so the end of this wait says nothing about
    // success. The checks below do that.
    ASSERT_TRUE(stepUntil(game->app, [&] { return !director().loggingFacebook(); }));
    EXPECT_NE(dynamic_cast<LobbyScene*>(director().currentScene().get()), nullptr);
    Player* player = Player::singleton();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->loggedInSuccess());
    // Fatal on a mismatch, because the next line reads the friend at index 1.
    ASSERT_EQ(player->getNumberOfFriends(), 2);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(1), 9);
    EXPECT_EQ(player->getFriendUidAtLevel(5), "2001");
    EXPECT_EQ(player->playerId(), 7);
}

TEST_F(ConnectLogin, RepliesDelayedPastTheWatchEndLoggedOutWithNothingLateApplied) {
    // The reply is held back in real time, while the timeout runs on the game's clock. One long
    // step can therefore pass the limit before the 1500 ms are over.
    peer.on("POST", "/service/login_facebook", acceptedLogin().after(1500ms));
    launch();
    const int goldBefore = Player::singleton()->gold();
    tapConnect();
    // Waiting until the peer has recorded the login request makes sure the clock jumps while that
    // reply is pending, not during an earlier stage of the login.
    auto sent = [&] {
        for (const PeerRequest& request : peer.requests())
            if (request.path == "/service/login_facebook") return true;
        return false;
    };
    ASSERT_TRUE(stepUntil(game->app, sent));
    // Sixty seconds of the game's clock pass before the reply comes.
    game->app.step(61);
    EXPECT_FALSE(director().loggingFacebook());
    EXPECT_EQ(menu()->currentUIState(), StartMenuScene::UIState::LoggedOut);
    // The late reply has to finish first. Otherwise the checks below would pass merely because
    // nothing had arrived yet, and the extra frames give a completion the chance to be applied.
    ASSERT_TRUE(pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, 10s));
    game->app.steps(3);

    Player* player = Player::singleton();
    EXPECT_FALSE(player->isConnected());
    EXPECT_FALSE(player->loggedInSuccess());
    EXPECT_EQ(player->playerId(), -1);
    EXPECT_EQ(player->gold(), goldBefore);
    EXPECT_EQ(player->getNumberOfFriends(), 0);
    EXPECT_EQ(platform->cachedFacebookUid(), "");
    // A separate helper reads the stored row, so the late reply is shown to have left neither
    // memory nor disk changed.
    EXPECT_EQ(SQLiteHelper(storage.path()).loadPlayerStates()->playerId, -1);
    EXPECT_NE(menu(), nullptr);
}

// The start menu of a logged-in player: reached from the map after a completed login.
class StartMenu : public ConnectLogin {};

TEST_F(StartMenu, ALoggedInPlayerReturnsToLogOutAndPlay) {
    peer.on("POST", "/service/login_facebook", acceptedLogin());
    launch();
    tapConnect();
    EXPECT_EQ(menu()->currentUIState(), StartMenuScene::UIState::Connecting);
    ASSERT_TRUE(stepUntil(game->app, [&] { return !director().loggingFacebook(); }));
    ASSERT_NE(dynamic_cast<LobbyScene*>(director().currentScene().get()), nullptr);

    // No frames are stepped after this call: the menu must already be current, and in its
    // logged-in state, when it returns.
    director().exitGame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->currentUIState(), StartMenuScene::UIState::LoggedIn);
    EXPECT_TRUE(menu()->logoutButton()->visible());
    EXPECT_TRUE(menu()->playButton()->visible());
    EXPECT_FALSE(menu()->loginButton()->visible());

    // tapConnect cannot serve here, since it aims at the login button and expects a login to
    // begin.
    const auto bounds = menu()->logoutButton()->getBounds(nullptr);
    const auto x = static_cast<float>(bounds.x + bounds.width / 2);
    const auto y = static_cast<float>(bounds.y + bounds.height / 2);
    game->app.pointer(0, rt::PointerPhase::Began, x, y);
    game->app.pointer(0, rt::PointerPhase::Ended, x, y);
    game->app.steps(2);
    EXPECT_EQ(menu()->currentUIState(), StartMenuScene::UIState::LoggedOut);
    EXPECT_TRUE(menu()->loginButton()->visible());
    EXPECT_FALSE(Player::singleton()->isConnected());
}

}  // namespace
}  // namespace bm::test
