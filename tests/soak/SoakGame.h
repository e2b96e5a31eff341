#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "runtime/app/Application.h"

namespace bm::test {

// The device's own platform layer (keys, activation, local.db) over a storage folder, as the soak runs play
// the game: English, no Facebook app, no store catalogue.
inline std::unique_ptr<PlatformInterface> devicePlatformOver(const std::filesystem::path& storage) {
    MobilePlatformServices services;
    services.application = rt::Application::instance();
    services.storageDirectory = storage;
    services.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
    return std::make_unique<MobilePlatformWrapper>(std::move(services));
}

}  // namespace bm::test
