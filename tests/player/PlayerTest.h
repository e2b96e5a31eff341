#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "DatabaseTest.h"
#include "FakePlatform.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/app/ManualClock.h"
#include "runtime/app/TimerQueue.h"
#include "shell/Helper.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {

// The profile over a real database on a manual clock, with the web service aimed at a loopback peer.
class PlayerTest : public DatabaseTest {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        DatabaseTest::SetUp();
        rt::Clock::install(clock);
        Helper::resetForTests(peerClientOptions(std::chrono::milliseconds(1500)));
        WebServiceClient::setBaseUrlForTests(peer.url("/"));
    }

    void TearDown() override {
        GlobalsGuard::resetAll();  // while the manual clock still stands
        rt::Clock::install(nullptr);
    }

    // The platform over the database in storage(), installed on first use.
    FakePlatform& platform() {
        if (!PlatformWrapper::platform) PlatformWrapper::platform = std::make_unique<FakePlatform>(storage());
        return static_cast<FakePlatform&>(*PlatformWrapper::platform);
    }

    std::int64_t nowSecond() const { return std::llround(clock->epochMs() / 1000.0); }

    // A stored row whose countdown began `secondsAgo` before now.
    PlayerStates row(int energy, int maxEnergy, std::int64_t secondsAgo, int playerId = -1,
                     std::string fbUid = "") {
        return PlayerStates{playerId,
                            50,
                            energy,
                            maxEnergy,
                            nowSecond() - secondsAgo,
                            3,
                            std::move(fbUid),
                            playerId >= 1 ? "s3cr3t" : ""};
    }
    void storeRow(const PlayerStates& states) { platform().db.savePlayerStates(states); }
    PlayerStates storedRow() { return platform().db.loadPlayerStates().value_or(PlayerStates{}); }

    Player& createPlayer() {
        platform();
        return Player::initSharedInstance();
    }
    // The next run: the profile is loaded again from the same database.
    Player& restart() {
        Player::resetSharedInstanceForTests();
        return Player::initSharedInstance();
    }

    // Moves both clocks and runs the due timers, as frames would.
    void advance(double ms) {
        clock->advance(ms);
        rt::TimerQueue::shared().runDue();
    }
    // Pumps the replies until nothing is in flight.
    bool settle(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        return pumpUntil([] { return Helper::httpClient().inFlight() == 0; }, timeout);
    }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    LoopbackPeer peer;
};

}  // namespace bm::test
