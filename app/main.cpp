/*
 * Creates the application, launches the game's entry on it and runs the loop until it ends,
 * returning the loop's result as the exit code. A failed creation returns 1 before anything of the
 * game exists.
 */
#include "director/AppDirector.h"
#include "director/AppEntry.h"
#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationOptions.h"

int main(int argc, char** argv) {
    auto app = rt::Application::create(rt::ApplicationOptions::fromArguments(argc, argv));
    if (!app) return 1;
    bm::AppEntry entry([] { return std::make_unique<bm::MobilePlatformWrapper>(); },
                       bm::AppDirector::Options{});
    entry.launch();
    int code = app->run();
    // Before the application and the runtime's queues that these use go away.
    bm::AppDirector::shutdown();
    bm::PlatformWrapper::platform.reset();
    return code;
}
