/*
 * Sets up a whole login world on one local HTTPS peer: canned Graph and game service answers, a
 * Facebook layer that accepts at once, and a game started on top of them. The constructor
 * registers the routes, launching builds the game and points its clients at the peer, and the
 * platform factory runs when the game asks for its platform. The login answer is not registered
 * here, so a test adds it to the peer before logging in.
 */
#include "support/game/ScriptedLogin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "player/MobilePlatformWrapper.h"
#include "player/WebServiceClient.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/Helper.h"

namespace bm::test {

using nlohmann::json;

PeerReply jsonReply(const json& body) {
    return PeerReply::respond(200, body.dump(), "application/json");
}

ScriptedLogin::Friends ScriptedLogin::boAndCy() {
    // The ids in both parts must agree, since the stages are keyed by the ids in the Graph's list.
    return {{{"data", {{{"id", "2001"}, {"name", "Bo"}}, {{"id", "2002"}, {"name", "Cy"}}}}},
            {{"2001", 4}, {"2002", 9}}};
}

ScriptedLogin::ScriptedLogin(std::chrono::milliseconds timeout, const Friends& friends) {
    // The peer presents this test certificate, so the client has to be given it as its authority
    // or the HTTPS connections would be refused.
    http.caFile = certificate.certificatePath();
    http.connectTimeout = timeout;
    http.totalTimeout = timeout;
    peer.on("GET", "/graph/v2.6/me", jsonReply({{"id", "1001"}, {"name", "Ayla"}}));
    peer.on("GET", "/graph/v2.6/me/friends", jsonReply(friends.graph));
    peer.on("GET", "/graph/v2.6/me/invitable_friends", jsonReply({{"data", json::array()}}));
    peer.on("GET", "/graph/v2.6/me/apprequests", jsonReply({{"data", json::array()}}));
    peer.on("POST", "/service/sss", jsonReply({{"mt", "sss"}, {"fsid", 1}, {"ss", json::array()}}));
    peer.on("POST", "/service/get_friends_stages", jsonReply({{"mt", "gfss"}, {"fss", friends.stages}}));
    peer.on("POST", "/service/get_fb_requests", jsonReply({{"mt", "gfbrqs"}, {"fbrqs", json::array()}}));
    peer.on("POST", "/service/get_stage_friends_scores",
            jsonReply({{"mt", "gsfss"}, {"sid", 1}, {"sfss", json::object()}}));
}

PeerReply ScriptedLogin::acceptedLogin(int promoLevel, const std::string& promoCode) {
    return jsonReply({{"mt", "lf"},
                      {"id", 7},
                      {"fbUid", "1001"},
                      {"pc", promoCode},
                      {"pl", promoLevel},
                      {"spwc", 0},
                      {"g", 20},
                      {"s", "srv"},
                      {"gfre", 9}});
}

std::unique_ptr<PlatformInterface> ScriptedLogin::makePlatform(
    rt::Application& application, const std::filesystem::path& storageDirectory,
    const std::optional<std::string>& energyObjectId) {
    rt::DesktopFacebookOptions options;
    options.graphBaseUrl = peer.url("/graph");
    options.http = http;
    auto service = std::make_unique<rt::DesktopFacebook>(std::move(options));
    // The raw pointer is taken before ownership moves into the services, and is valid only while
    // the platform layer lives.
    facebook = service.get();
    // The responder returns a success directly, so no login page is involved; the user id matches
    // the one that the "me" route reports.
    facebook->setLoginResponder([](const auto&) {
        return rt::FacebookLoginResult::success({"EAAB-token", "1001"});
    });
    MobilePlatformServices services;
    services.application = &application;
    services.storageDirectory = storageDirectory;
    services.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
    services.facebook = std::move(service);
    if (energyObjectId) services.energyObjectId = *energyObjectId;
    auto layer = std::make_unique<MobilePlatformWrapper>(std::move(services));
    // After the layer's own start-up, which initialises with the build's (empty) app id.
    facebook->init("4242");
    platform = layer.get();
    return layer;
}

void ScriptedLogin::aimGameAtPeer() const {
    Helper::resetForTests(http);
    WebServiceClient::setBaseUrlForTests(peer.url("/service/"));
}

// Order matters: constructing Startup resets the globals, so aiming at the peer earlier would be
// undone, and the storage and factory must be set before the entry launches and uses them.
void ScriptedLogin::launch(int width, int height, const std::optional<std::string>& energyObjectId) {
    game = std::make_unique<Startup>(width, height, generatedTreeParent());
    aimGameAtPeer();
    game->storage = storage.path();
    // The factory keeps `this`, so the object must stay where it is while the game can call it;
    // the energy id is copied because the argument may be gone by then.
    game->platformFactory = [this, energyObjectId]() {
        return makePlatform(game->app.app(), storage.path(), energyObjectId);
    };
    game->entry.launch();
    // A failed assertion returns from this function alone, so a caller that must stop has to check
    // for the fatal failure itself.
    ASSERT_TRUE(game->runUntilLoaded());
}

}  // namespace bm::test
