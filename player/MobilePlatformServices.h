#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/AdvertService.h"
#include "runtime/services/FacebookService.h"
#include "runtime/services/NetworkChangeNotifier.h"
#include "runtime/services/StoreService.h"
#include "shell/GameConfig.h"

namespace rt {
class Application;
}

namespace bm {

// The device services the mobile platform layer is built on; tests hand in their own.
struct MobilePlatformServices {
    // Keys, activation, exit and the screen's idle mode; without one those go unheard (logged).
    rt::Application* application = nullptr;
    // The private storage directory of local.db; without one nothing is kept after the run (logged).
    std::optional<std::filesystem::path> storageDirectory;
    // The device's preferred languages, most preferred first.
    std::function<std::vector<std::string>()> preferredLanguages;
    std::unique_ptr<rt::FacebookService> facebook;
    std::unique_ptr<rt::StoreService> store;
    std::unique_ptr<rt::AdvertService> adverts;
    std::unique_ptr<rt::NetworkChangeNotifier> networkChanges;
    // The reachability probe's address; empty: never probed.
    std::string reachabilityUrl;
    // The Open Graph object of one energy that the energy dialogs send and ask for.
    std::string energyObjectId{GameConfig::energyObjectId};

    // This device's: the running application, its storage directory and languages, the desktop stand-ins of
    // Facebook, the store and the adverts, its network-change notices and the configured probe address.
    static MobilePlatformServices device();
};

}  // namespace bm
