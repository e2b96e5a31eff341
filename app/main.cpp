#include "runtime/app/Application.h"
#include "runtime/app/ApplicationOptions.h"

// Until the game shell is hung on it, the application shows an empty stage.
int main(int argc, char** argv) {
    auto app = rt::Application::create(rt::ApplicationOptions::fromArguments(argc, argv));
    if (!app) return 1;
    return app->run();
}
