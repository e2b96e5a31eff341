#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "player/MobilePlatformWrapper.h"
#include "player/SQLiteHelper.h"
#include "player/WebServiceClient.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/services/DesktopStore.h"
#include "shell/GameConfig.h"
#include "shell/Helper.h"
#include "support/game/DialogModelSupport.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"

namespace bm::test {

// The outline faces of the generated tree, which a test program does not have beside it.
inline void useGeneratedOutlineFonts() {
    rt::FontRegistry::shared().setOutlineFontDirectory(generatedTreeParent() / "g3" / "fonts");
}

// The dialog model with the player's row chosen by the test, and the game web service on a loopback peer
// for a player who has a server id.
class MetaDialogModel : public DialogModel {
  protected:
    struct Row {
        int gold = 0;
        int energy = 5;
        // Seconds the running countdown has left; only read below the maximum.
        int secondsToNext = 1800;
        // 1 or more: an account on the game web service.
        int playerId = -1;
    };

    void startWith(Row r, int width = 1920, int height = 1080) {
        game.reset();
        start(
            [r](ScriptedPlatform& p) {
                PlayerStates row = p.db.loadPlayerStates().value_or(PlayerStates{});
                row.gold = r.gold;
                row.energy = r.energy;
                row.maxEnergy = 5;
                const auto now = static_cast<std::int64_t>(std::floor(rt::Clock::current().epochMs() / 1000));
                row.lastTimeEnergyIncreased = now - (Player::energyRegenSeconds - r.secondsToNext);
                if (r.playerId >= 1) {
                    row.playerId = r.playerId;
                    row.secret = "srv";
                }
                p.db.savePlayerStates(row);
            },
            width, height);
        // After the start-up's guard has reset them.
        Helper::resetForTests(peerClientOptions(std::chrono::milliseconds(2000)));
        WebServiceClient::setBaseUrlForTests(peer.url("/"));
    }

    static PeerReply jsonReply(const std::string& body) {
        return PeerReply::respond(200, body, "application/json");
    }

    LoopbackPeer peer;
};

// The real platform layer over the sandbox store: the desktop store with the five gold packages on sale.
// Without the catalogue: the desktop's own store, which sells nothing.
inline std::unique_ptr<PlatformInterface> sandboxStorePlatform(const std::filesystem::path& storage,
                                                               PlayerStates row, bool catalogue = true) {
    SQLiteHelper(storage).savePlayerStates(row);
    auto store = std::make_unique<rt::DesktopStore>();
    if (catalogue) {
        std::vector<rt::StoreProduct> products;
        for (const std::string& id : GameConfig::googlePlayProducts())
            products.push_back({id, id, "$0.99", 990000, "USD"});
        store->setCatalogue(std::move(products));
    }
    MobilePlatformServices services;
    services.application = rt::Application::instance();
    services.storageDirectory = storage;
    services.store = std::move(store);
    return std::make_unique<MobilePlatformWrapper>(std::move(services));
}

}  // namespace bm::test
