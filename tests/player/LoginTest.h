#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/WebServiceClient.h"
#include "runtime/app/TimerQueue.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/GameConfig.h"
#include "shell/Helper.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/TestCertificate.h"

namespace bm::test {

// The real platform layer and profile over a real database, with one loopback HTTPS peer serving both the
// Graph API (below "/graph") and the game web service (below "/service/"). The Facebook app's login screen
// and dialogs are scripted through DesktopFacebook's responders.
//
// The scripted world: the player is uid "1001" ("Ayla") with friends "2001" ("Bo") and "2002" ("Cy"), one
// invitable friend; the service knows the friends at levels 12 and 40 and lists two requests.
class LoginTest : public DatabaseTest {
  protected:
    static constexpr const char* token = "EAAB-login-token-42";
    static constexpr std::chrono::seconds patience{10};
    using json = nlohmann::json;

    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        DatabaseTest::SetUp();
        GameConfig::initValues();
        app.emplace();
        http.caFile = certificate.certificatePath();
        http.connectTimeout = std::chrono::seconds(3);
        http.totalTimeout = std::chrono::seconds(3);
        Helper::resetForTests(http);
        WebServiceClient::setBaseUrlForTests(peer.url("/service/"));
        graph("me", {{"id", "1001"}, {"name", "Ayla"}});
        graph("me/friends", {{"data", {{{"id", "2001"}, {"name", "Bo"}}, {{"id", "2002"}, {"name", "Cy"}}}},
                             {"paging", {{"next", peer.url("/graph/v2.6/me/friends?after=x")}}}});
        graph("me/invitable_friends",
              {{"data",
                {{{"id", "inv-1"}, {"name", "Di"}, {"picture", {{"data", {{"url", "https://pic/di"}}}}}}}}});
        graph("me/apprequests", {{"data", json::array()}});
        service("login_facebook", loginReply());
        service("sss", {{"mt", "sss"}, {"fsid", 1}, {"ss", json::array()}});
        service("get_friends_stages", {{"mt", "gfss"}, {"fss", {{"2001", 12}, {"2002", "40"}}}});
        service("get_fb_requests",
                {{"mt", "gfbrqs"}, {"fbrqs", {{{"rt", 1}, {"uid", "2001"}}, {{"rt", 2}, {"uid", "2002"}}}}});
    }

    void TearDown() override {
        GlobalsGuard::resetAll();  // while the application still stands
        app.reset();
    }

    static json loginReply(int gold = 20, std::string fbUid = "1001") {
        return {{"mt", "lf"},   {"id", 7},   {"fbUid", std::move(fbUid)}, {"pc", "PROMO"}, {"pl", 3},
                {"spwc", 5000}, {"g", gold}, {"s", "srv-secret"},         {"gfre", 12}};
    }
    static PeerReply jsonReply(const json& body) {
        return PeerReply::respond(200, body.dump(), "application/json");
    }
    void graph(const std::string& path, const json& body) {
        peer.on("GET", "/graph/v2.6/" + path, jsonReply(body));
    }
    void service(const std::string& endpoint, const json& body) {
        peer.on("POST", "/service/" + endpoint, jsonReply(body));
    }

    // The platform layer (with a session kept from an earlier run, when given) and then the profile.
    void start(std::optional<rt::FacebookSession> kept = std::nullopt) {
        rt::DesktopFacebookOptions options;
        options.graphBaseUrl = peer.url("/graph");
        options.http = http;
        options.cachedSession = std::move(kept);
        auto service = std::make_unique<rt::DesktopFacebook>(std::move(options));
        facebook = service.get();
        facebook->setLoginResponder([this](const std::vector<std::string>& permissions) {
            askedPermissions = permissions;
            return loginAnswer;
        });
        MobilePlatformServices services;
        services.application = &app->app();
        services.storageDirectory = storage();
        services.facebook = std::move(service);
        services.energyObjectId = "energy-object";
        auto layer = std::make_unique<MobilePlatformWrapper>(std::move(services));
        facebook->init("4242");
        DirectorCalls calls;
        calls.cancelLoginFacebook = [this] { journal.push_back("cancelLogin"); };
        calls.handleInternetError = [this] { journal.push_back("internetError"); };
        layer->setDirectorCalls(calls);
        platform = layer.get();
        PlatformWrapper::platform = std::move(layer);
        player = &Player::initSharedInstance();
    }

    // Starts a login and runs until it has finished; false when it never did.
    bool login() {
        platform->loginFacebook();
        return pumpUntil([&] { return player->loggedInSuccess() && idle(); }, patience);
    }
    bool idle() const { return Helper::httpClient().inFlight() == 0 && !platform->loggingInToServer(); }
    // Runs until nothing is in flight on the game service, then a little longer for the Graph client.
    void settle() {
        EXPECT_TRUE(pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, patience));
        pumpFor(std::chrono::milliseconds(200));
    }

    std::vector<PeerRequest> requestsTo(const std::string& path) const {
        std::vector<PeerRequest> found;
        for (PeerRequest& request : peer.requests())
            if (request.path == path) found.push_back(std::move(request));
        return found;
    }
    std::size_t countOf(const std::string& path) const { return requestsTo(path).size(); }

    std::optional<rt::test::HeadlessApp> app;
    TestCertificate certificate;
    LoopbackPeer peer{certificate};
    rt::HttpClientOptions http;
    rt::FacebookLoginResult loginAnswer = rt::FacebookLoginResult::success({token, "1001"});
    std::vector<std::string> askedPermissions;
    std::vector<std::string> journal;
    rt::DesktopFacebook* facebook = nullptr;
    MobilePlatformWrapper* platform = nullptr;
    Player* player = nullptr;
};

}  // namespace bm::test
