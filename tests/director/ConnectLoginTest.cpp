#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/MobilePlatformWrapper.h"
#include "player/Player.h"
#include "player/SQLiteHelper.h"
#include "player/WebServiceClient.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TestCertificate.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

PeerReply jsonReply(const json& body) {
    return PeerReply::respond(200, body.dump(), "application/json");
}

// The game service's answer to Ayla's login: player 7 with 20 gold.
PeerReply acceptedLogin() {
    return jsonReply({{"mt", "lf"},
                      {"id", 7},
                      {"fbUid", "1001"},
                      {"pc", ""},
                      {"pl", -1},
                      {"spwc", 0},
                      {"g", 20},
                      {"s", "srv"},
                      {"gfre", 9}});
}

// The whole game on the real platform layer: Connect! on the start menu, a scripted Facebook app that lets
// the player in, and one loopback HTTPS peer as the Graph host and the game web service.
class ConnectLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        http.caFile = certificate.certificatePath();
        http.connectTimeout = 3s;
        http.totalTimeout = 5s;
        peer.on("GET", "/graph/v2.6/me", jsonReply({{"id", "1001"}, {"name", "Ayla"}}));
        peer.on("GET", "/graph/v2.6/me/friends",
                jsonReply({{"data", {{{"id", "2001"}, {"name", "Bo"}}, {{"id", "2002"}, {"name", "Cy"}}}}}));
        peer.on("GET", "/graph/v2.6/me/invitable_friends", jsonReply({{"data", json::array()}}));
        peer.on("GET", "/graph/v2.6/me/apprequests", jsonReply({{"data", json::array()}}));
        peer.on("POST", "/service/sss", jsonReply({{"mt", "sss"}, {"fsid", 1}, {"ss", json::array()}}));
        peer.on("POST", "/service/get_friends_stages",
                jsonReply({{"mt", "gfss"}, {"fss", {{"2001", 4}, {"2002", 9}}}}));
        peer.on("POST", "/service/get_fb_requests", jsonReply({{"mt", "gfbrqs"}, {"fbrqs", json::array()}}));
        peer.on("POST", "/service/get_stage_friends_scores",
                jsonReply({{"mt", "gsfss"}, {"sid", 1}, {"sfss", json::object()}}));
    }

    void launch() {
        // The start-up's guard resets every global, and again when the game goes: the client options and the
        // service address are set after it.
        game = std::make_unique<Startup>(1280, 720, generatedTreeParent());
        Helper::resetForTests(http);
        WebServiceClient::setBaseUrlForTests(peer.url("/service/"));
        game->storage = storage.path();
        game->platformFactory = [this]() -> std::unique_ptr<PlatformInterface> {
            rt::DesktopFacebookOptions options;
            options.graphBaseUrl = peer.url("/graph");
            options.http = http;
            auto service = std::make_unique<rt::DesktopFacebook>(std::move(options));
            rt::DesktopFacebook* facebook = service.get();
            facebook->setLoginResponder([](const auto&) {
                return rt::FacebookLoginResult::success({"EAAB-token", "1001"});
            });
            MobilePlatformServices services;
            services.application = &game->app.app();
            services.storageDirectory = storage.path();
            services.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
            services.facebook = std::move(service);
            auto layer = std::make_unique<MobilePlatformWrapper>(std::move(services));
            facebook->init("4242");
            platform = layer.get();
            return layer;
        };
        game->entry.launch();
        ASSERT_TRUE(game->runUntilLoaded());
    }

    AppDirector& director() const { return *game->director(); }
    StartMenuScene* menu() const { return dynamic_cast<StartMenuScene*>(director().currentScene().get()); }

    void tapConnect() {
        ASSERT_NE(menu(), nullptr);
        ASSERT_NE(menu()->loginButton(), nullptr);
        const auto bounds = menu()->loginButton()->getBounds(nullptr);
        const auto x = static_cast<float>(bounds.x + bounds.width / 2);
        const auto y = static_cast<float>(bounds.y + bounds.height / 2);
        game->app.pointer(0, rt::PointerPhase::Began, x, y);
        game->app.pointer(0, rt::PointerPhase::Ended, x, y);
        game->app.steps(2);
        ASSERT_TRUE(director().loggingFacebook());
    }

    TestCertificate certificate;
    LoopbackPeer peer{certificate};
    rt::HttpClientOptions http;
    TempDir storage;
    std::unique_ptr<Startup> game;
    MobilePlatformWrapper* platform = nullptr;
};

TEST_F(ConnectLogin, ConnectEndsOnTheMapWithTheFriendsKnown) {
    peer.on("POST", "/service/login_facebook", acceptedLogin());
    launch();
    tapConnect();

    ASSERT_TRUE(stepUntil(game->app, [&] { return !director().loggingFacebook(); }));
    EXPECT_NE(dynamic_cast<LobbyScene*>(director().currentScene().get()), nullptr);
    Player* player = Player::singleton();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->loggedInSuccess());
    ASSERT_EQ(player->getNumberOfFriends(), 2);
    EXPECT_EQ(player->getFriendLastLevelAtIndex(1), 9);
    EXPECT_EQ(player->getFriendUidAtLevel(5), "2001");
    EXPECT_EQ(player->playerId(), 7);
}

TEST_F(ConnectLogin, RepliesDelayedPastTheWatchEndLoggedOutWithNothingLateApplied) {
    peer.on("POST", "/service/login_facebook", acceptedLogin().after(1500ms));
    launch();
    const int goldBefore = Player::singleton()->gold();
    tapConnect();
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
    ASSERT_TRUE(pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, 10s));
    game->app.steps(3);

    Player* player = Player::singleton();
    EXPECT_FALSE(player->isConnected());
    EXPECT_FALSE(player->loggedInSuccess());
    EXPECT_EQ(player->playerId(), -1);
    EXPECT_EQ(player->gold(), goldBefore);
    EXPECT_EQ(player->getNumberOfFriends(), 0);
    EXPECT_EQ(platform->cachedFacebookUid(), "");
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

    director().exitGame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->currentUIState(), StartMenuScene::UIState::LoggedIn);
    EXPECT_TRUE(menu()->logoutButton()->visible());
    EXPECT_TRUE(menu()->playButton()->visible());
    EXPECT_FALSE(menu()->loginButton()->visible());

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
