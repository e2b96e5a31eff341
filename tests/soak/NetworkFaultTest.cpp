#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SoakSizes.h"
#include "director/AppDirector.h"
#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/MobilePlatformWrapper.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/SQLiteHelper.h"
#include "runtime/services/DesktopFacebook.h"
#include "runtime/services/DesktopStore.h"
#include "shell/GameConfig.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/ScriptedLogin.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The client's time-out for each request in this run: silence costs this much.
constexpr auto requestTimeout = 1500ms;
constexpr const char* facebookToken = "EAAB-soak-token-5f1e";
constexpr const char* serviceSecret = "soak-secret-9c2d";
constexpr int framesPerSecond = 30;

// Each route of the Graph host and the web service with the answer a working peer gives.
struct Route {
    const char* method;
    const char* path;
    json success;
};

std::vector<Route> routes() {
    return {
        {"GET", "/graph/v2.6/me", {{"id", "1001"}, {"name", "Ayla"}}},
        {"GET", "/graph/v2.6/me/friends", ScriptedLogin::boAndCy().graph},
        {"GET", "/graph/v2.6/me/invitable_friends", {{"data", json::array()}}},
        {"GET", "/graph/v2.6/me/apprequests", {{"data", json::array()}}},
        {"POST",
         "/service/login_facebook",
         {{"mt", "lf"},
          {"id", 7},
          {"fbUid", "1001"},
          {"pc", ""},
          {"pl", -1},
          {"spwc", 0},
          {"g", 40},
          {"s", serviceSecret},
          {"gfre", 9}}},
        {"POST", "/service/sss", {{"mt", "sss"}, {"fsid", 1}, {"ss", json::array()}}},
        {"POST", "/service/get_friends_stages", {{"mt", "gfss"}, {"fss", ScriptedLogin::boAndCy().stages}}},
        {"POST", "/service/get_fb_requests", {{"mt", "gfbrqs"}, {"fbrqs", json::array()}}},
        {"POST",
         "/service/get_stage_friends_scores",
         {{"mt", "gsfss"}, {"sid", 1}, {"sfss", json::object()}}},
        {"POST", "/service/buy_item_with_gold_mobile", {{"mt", "biwgm"}, {"sg", 9}, {"iid", 1}, {"eia", 3}}},
        {"POST", "/service/refill_energy_with_gold_mobile", {{"mt", "rewgm"}, {"sg", 9}}},
        {"POST", "/service/player_spin_lucky_wheel", {{"mt", "pslw"}, {"eg", 5}, {"eh", 1}}},
    };
}

enum class Answer { Success, Refusal, ServerError, Garbage, Close, Redirect, Silence };

PeerReply replyFor(Answer answer, const Route& route, const LoopbackPeer& peer) {
    switch (answer) {
        case Answer::Success:
            return jsonReply(route.success);
        case Answer::Refusal:
            return jsonReply({{"mt", "er"}, {"ec", "17"}});
        case Answer::ServerError:
            return PeerReply::respond(503, "busy");
        case Answer::Garbage:
            return PeerReply::garbage();
        case Answer::Close:
            return PeerReply::closeConnection();
        case Answer::Redirect:
            return PeerReply::redirect(peer.url("/elsewhere"));
        case Answer::Silence:
            return PeerReply::never();
    }
    return PeerReply::never();
}

// A working answer with the seed's share (90 %, 77 %, 63 % or 50 %), else one of the faults alike.
Answer drawAnswer(std::mt19937_64& random, double faultShare) {
    static constexpr Answer faults[] = {Answer::Refusal, Answer::ServerError, Answer::Garbage,
                                        Answer::Close,   Answer::Redirect,    Answer::Silence};
    if (std::uniform_real_distribution<double>(0, 1)(random) >= faultShare) return Answer::Success;
    return faults[std::uniform_int_distribution<std::size_t>(0, std::size(faults) - 1)(random)];
}

class NetworkFaults : public ::testing::TestWithParam<std::uint64_t>, protected ScriptedLogin {
  protected:
    NetworkFaults() : ScriptedLogin(requestTimeout), random(GetParam()) {}

    // Every route answers its requests in a random order of the answers above; the store answers each
    // purchase at random too (paid, cancelled, failed).
    void scriptPeers() {
        const double faultShare = 0.1 + 0.4 * static_cast<double>(GetParam() % 4) / 3;
        for (const Route& route : routes()) {
            std::vector<PeerReply> replies;
            for (int i = 0; i < 40; ++i)
                replies.push_back(replyFor(drawAnswer(random, faultShare), route, peer));
            peer.onSequence(route.method, route.path, std::move(replies));
        }
    }

    void launchWithStore() {
        game = std::make_unique<Startup>(1280, 720, generatedTreeParent());
        aimGameAtPeer();
        game->storage = storage.path();
        game->platformFactory = [this]() -> std::unique_ptr<PlatformInterface> {
            rt::DesktopFacebookOptions options;
            options.graphBaseUrl = peer.url("/graph");
            options.http = http;
            auto service = std::make_unique<rt::DesktopFacebook>(std::move(options));
            facebook = service.get();
            facebook->setLoginResponder([](const auto&) {
                return rt::FacebookLoginResult::success({facebookToken, "1001"});
            });
            auto desk = std::make_unique<rt::DesktopStore>();
            store = desk.get();
            std::vector<rt::StoreProduct> catalogue;
            for (const std::string& id : GameConfig::googlePlayProducts())
                catalogue.push_back({id, id, "$0.99", 990000, "USD"});
            store->setCatalogue(std::move(catalogue));
            auto storeRandom = std::make_shared<std::mt19937_64>(GetParam() * 7919);
            store->setPurchaseResponder([this, storeRandom](const rt::StoreProduct& product) {
                const int roll = std::uniform_int_distribution<int>(0, 3)(*storeRandom);
                const auto status = roll == 0   ? rt::StorePurchaseStatus::Cancelled
                                    : roll == 1 ? rt::StorePurchaseStatus::Failed
                                                : rt::StorePurchaseStatus::Succeeded;
                if (status == rt::StorePurchaseStatus::Succeeded) ++paidByTheStore;
                return rt::StorePurchaseEvent{status, product.id, "",
                                              status == rt::StorePurchaseStatus::Failed ? "declined" : ""};
            });
            MobilePlatformServices services;
            services.application = &game->app.app();
            services.storageDirectory = storage.path();
            services.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
            services.facebook = std::move(service);
            services.store = std::move(desk);
            auto layer = std::make_unique<MobilePlatformWrapper>(std::move(services));
            facebook->init("4242");
            platform = layer.get();
            return layer;
        };
        game->entry.launch();
        ASSERT_TRUE(game->runUntilLoaded());
    }

    AppDirector& director() const { return *game->director(); }
    Player& player() const { return *Player::singleton(); }

    // Frames, with real time for the transfers, until done() holds; false once both `gameSeconds` of the
    // game's clock and a request's time-out of real time have passed (or 20 s of real time).
    bool stepWithin(double gameSeconds, const std::function<bool()>& done) {
        const int frames = static_cast<int>(gameSeconds * framesPerSecond);
        const auto start = std::chrono::steady_clock::now();
        const auto realLimit = start + 20s;
        for (int i = 0; std::chrono::steady_clock::now() < realLimit; ++i) {
            if (done()) return true;
            if (i >= frames && std::chrono::steady_clock::now() - start > requestTimeout + 500ms) break;
            game->app.step();
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    // Every transfer ended (answered, refused or timed out), and their results delivered.
    void settle() {
        ASSERT_TRUE(pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, 10s))
            << "a request never ended";
        game->app.steps(5);
    }
    int requestsTo(const std::string& path) const {
        int count = 0;
        for (const PeerRequest& request : peer.requests())
            count += request.path == path;
        return count;
    }
    PlayerStates stored() const {
        return SQLiteHelper(storage.path()).loadPlayerStates().value_or(PlayerStates{});
    }

    std::mt19937_64 random;
    rt::DesktopStore* store = nullptr;
    int paidByTheStore = 0;
};

TEST_P(NetworkFaults, EveryFlowEndsDefinedWithNothingChargedTwiceNothingPaidLostNoSecretLogged) {
    const std::uint64_t seed = GetParam();
    std::printf("network-fault seed %llu\n", static_cast<unsigned long long>(seed));
    LogCapture log;
    scriptPeers();
    launchWithStore();
    ASSERT_NE(platform, nullptr);

    // Login: each attempt ends, within its watch, either on the map as a connected player or back on the
    // start menu; a player presses Connect! again up to twice.
    for (int attempt = 0; attempt < 3 && !player().loggedInSuccess(); ++attempt) {
        if (!dynamic_cast<StartMenuScene*>(director().currentScene().get())) break;
        director().loginFacebook();
        ASSERT_TRUE(
            stepWithin(AppDirector::loginTimeoutSeconds + 5, [&] { return !director().loggingFacebook(); }))
            << "the login outlived its watch; seed " << seed;
        settle();
    }
    const bool loggedIn = player().loggedInSuccess();
    if (loggedIn) {
        EXPECT_NE(dynamic_cast<LobbyScene*>(director().currentScene().get()), nullptr) << "seed " << seed;
        EXPECT_EQ(player().playerId(), 7) << "seed " << seed;
    } else {
        auto* menu = dynamic_cast<StartMenuScene*>(director().currentScene().get());
        ASSERT_NE(menu, nullptr) << "seed " << seed;
        EXPECT_EQ(menu->currentUIState(), StartMenuScene::UIState::LoggedOut) << "seed " << seed;
        // A logout forgets the Facebook side; a service id an earlier attempt got is kept, as designed.
        EXPECT_FALSE(player().isConnected()) << "seed " << seed;
    }
    EXPECT_FALSE(director().syncScene()) << "a sync screen stayed up after the login; seed " << seed;

    // Requests and scores: each ends its round, whatever came back. (The friends' levels belong to the
    // login: a refusal there leaves the login to its watch.)
    player().requestFbRequests();
    player().getScoresHolder()->saveScoreForStage(1500, 1);
    // Not synced at all (never logged in), synced or failed: anything but a chain still out.
    EXPECT_TRUE(
        stepWithin(30, [&] { return player().getScoresHolder()->syncState() != ScoreSyncState::Syncing; }))
        << "a score sync never ended; seed " << seed;
    settle();
    EXPECT_GE(player().getScoresHolder()->getScoreAtStage(1), 1500) << "seed " << seed;

    // Gold from the store: a purchase the store reports paid is never lost.
    {
        const int goldBefore = player().gold();
        const int paidBefore = paidByTheStore;
        platform->buyGoldBars(0);
        stepWithin(5, [] { return false; });
        settle();
        if (paidByTheStore > paidBefore) {
            const bool credited = player().gold() > goldBefore && stored().gold == player().gold();
            const bool stillHeld = store->holdsPurchaseOf(GameConfig::googlePlayProducts()[0]);
            EXPECT_TRUE(credited || stillHeld) << "a paid purchase was lost: gold " << goldBefore << " -> "
                                               << player().gold() << "; seed " << seed;
        }
        director().removeSyncScene();
    }

    // Hammers for gold, the energy refill and the wheel: each answered once, charged at most once.
    struct Purchase {
        const char* name;
        const char* path;
        std::function<void(std::function<void()> answered)> start;
    };
    int answers = 0;
    const std::vector<Purchase> purchases{
        {"hammers", "/service/buy_item_with_gold_mobile",
         [&](std::function<void()> answered) {
             player().buyItem(Player::hammerItemId, [answered](int, int, ResultCode) { answered(); });
         }},
        {"energy refill", "/service/refill_energy_with_gold_mobile",
         [&](std::function<void()> answered) {
             player().spentEnergy();
             player().setRefillEnergyCallback([answered](int, ResultCode) { answered(); });
             player().refillEnergies();
         }},
        {"wheel", "/service/player_spin_lucky_wheel",
         [&](std::function<void()> answered) {
             player().spinLuckyWheel([answered](int, int) { answered(); });
         }},
    };
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(std::string(purchase.name) + ", seed " + std::to_string(seed));
        const int sentBefore = requestsTo(purchase.path);
        const int goldBefore = player().gold();
        const int energyBefore = player().energy();
        const int loginsBefore = requestsTo("/service/login_facebook");
        answers = 0;
        purchase.start([&answers] { ++answers; });
        EXPECT_TRUE(stepWithin(10, [&] { return answers > 0; })) << "no answer within the time-out";
        settle();
        EXPECT_EQ(answers, 1) << "answered more than once";
        EXPECT_LE(requestsTo(purchase.path) - sentBefore, 1) << "asked the service to charge twice";
        // One package's price at most; the login a refusal sends brings the service's own gold instead.
        if (requestsTo("/service/login_facebook") == loginsBefore) {
            EXPECT_GE(player().gold(), goldBefore - 9) << "charged twice";
        }
        EXPECT_GE(player().energy(), energyBefore - 1) << "energy spent twice";
        EXPECT_EQ(stored().gold, player().gold()) << "the gold in local.db differs from the game's";
        player().setRefillEnergyCallback({});
    }

    std::printf("network-fault seed %llu: %s, %d paid by the store, gold %d, %zu requests\n",
                static_cast<unsigned long long>(seed), loggedIn ? "logged in" : "logged out", paidByTheStore,
                player().gold(), peer.requestCount());

    // Nothing the run handed the game as a secret shows in the log.
    const std::string text = log.text();
    EXPECT_EQ(text.find(facebookToken), std::string::npos) << "the Facebook token was logged; seed " << seed;
    EXPECT_EQ(text.find(serviceSecret), std::string::npos) << "the service secret was logged; seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, NetworkFaults, ::testing::ValuesIn(SoakSizes::seeds(4)));

}  // namespace
}  // namespace bm::test
