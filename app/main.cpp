#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationOptions.h"
#include "shell/GameConfig.h"

// Start-up step one so far: the configuration and the platform layer. Until the rest of the game shell is
// hung on it, the application shows an empty stage.
int main(int argc, char** argv) {
    auto app = rt::Application::create(rt::ApplicationOptions::fromArguments(argc, argv));
    if (!app) return 1;
    bm::GameConfig::initValues();
    bm::PlatformWrapper::platform = std::make_unique<bm::MobilePlatformWrapper>();
    int code = app->run();
    // Before the application and the runtime's queues that the platform's services use go away.
    bm::PlatformWrapper::platform.reset();
    return code;
}
