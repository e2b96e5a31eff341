#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "director/AppDirector.h"
#include "director/AppEntry.h"
#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/WebImage.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/HeadlessApp.h"

namespace bm::test {

// The build's generated tree lies in <dir>/g3; the director resolves "g3/..." against <dir>.
inline std::filesystem::path generatedTreeParent(std::filesystem::path g3 = BM_TEST_G3_DIR) {
    g3 = g3.lexically_normal();
    if (g3.filename().empty()) g3 = g3.parent_path();
    return g3.parent_path();
}

// A headless application with the entry object, a bare platform layer and the director pointed at appDir.
// Before launch a test may give the platform a storage folder and decide when a login counts as finished.
class Startup {
  public:
    Startup(int width, int height, std::filesystem::path appDir,
            std::vector<std::string> languages = {"en-US"}, rt::AssetManagerOptions assetOptions = {})
        : app(width, height),
          entry(
              [this, languages]() -> std::unique_ptr<PlatformInterface> {
                  if (platformFactory) return platformFactory();
                  MobilePlatformServices services;
                  services.application = &app.app();
                  services.preferredLanguages = [languages] { return languages; };
                  services.storageDirectory = storage;
                  return std::make_unique<MobilePlatformWrapper>(std::move(services));
              },
              AppDirector::Options{std::move(appDir), std::move(assetOptions), [this] {
                                       if (loginFinished) return loginFinished();
                                       Player* player = Player::singleton();
                                       return player && player->loggedInSuccess();
                                   }}) {}

    // The director goes while the application still exists.
    ~Startup() { GlobalsGuard::resetAll(); }

    AppDirector* director() const { return AppDirector::singleton(); }

    // Steps frames until loading ends (or the time-out); each step is given the chance to see worker results.
    bool runUntilLoaded(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (director() && director()->loadingFinished()) return true;
            app.step();
            if (onFrame) onFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    GlobalsGuard globals;  // first: a fresh start, and every global fresh again at the end
    std::optional<std::filesystem::path> storage;
    // Replaces the bare mobile platform layer.
    std::function<std::unique_ptr<PlatformInterface>()> platformFactory;
    std::function<bool()> loginFinished;
    rt::test::HeadlessApp app;
    AppEntry entry;
    std::function<void()> onFrame;
};

}  // namespace bm::test
