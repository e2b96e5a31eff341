#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "player/PlatformWrapper.h"
#include "runtime/net/HttpClientOptions.h"
#include "support/game/StartupFixture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/TempDir.h"
#include "support/runtime/TestCertificate.h"

namespace rt {
class Application;
class DesktopFacebook;
}  // namespace rt

namespace bm {
class MobilePlatformWrapper;
}

namespace bm::test {

PeerReply jsonReply(const nlohmann::json& body);

// Ayla ("1001") logging in on the real platform layer through a scripted Facebook app; one loopback HTTPS
// peer is both the Graph host and the game web service. It answers the Graph's me, friends, invitable
// friends and app requests and the service's stages, friend stages, stage scores and pending requests
// (none); the login itself is the test's to serve (see acceptedLogin), and any route may be served again.
class ScriptedLogin {
  public:
    struct Friends {
        nlohmann::json graph;   // the Graph's "me/friends" answer
        nlohmann::json stages;  // the service's "fss": uid -> last level
    };
    // Bo ("2001") at level 4 and Cy ("2002") at level 9.
    static Friends boAndCy();

    explicit ScriptedLogin(std::chrono::milliseconds timeout, const Friends& friends = boAndCy());

    // The service's answer to the login: player 7 with 20 gold and the promotion (level, code).
    static PeerReply acceptedLogin(int promoLevel = -1, const std::string& promoCode = "");

    // The mobile layer over a scripted DesktopFacebook that lets Ayla in, initialised with app id "4242";
    // the energy object is the build's unless one is given.
    std::unique_ptr<PlatformInterface> makePlatform(rt::Application& application,
                                                    const std::filesystem::path& storageDirectory,
                                                    const std::optional<std::string>& energyObjectId = {});
    // The game's HTTP client and web service aimed at the peer; after the start-up's guard has reset them.
    void aimGameAtPeer() const;

    // The game up on its start menu over this platform layer and `storage`, never logged in.
    void launch(int width = 1280, int height = 720, const std::optional<std::string>& energyObjectId = {});

    TestCertificate certificate;
    LoopbackPeer peer{certificate};
    rt::HttpClientOptions http;
    TempDir storage;
    std::unique_ptr<Startup> game;
    rt::DesktopFacebook* facebook = nullptr;    // owned by the platform layer
    MobilePlatformWrapper* platform = nullptr;  // owned by the game
};

}  // namespace bm::test
