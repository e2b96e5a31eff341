// libasound's own lines on a machine without a sound card. The test runs itself again in a child whose
// output it reads: the lines go to the process's stderr, which no log capture sees.
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationOptions.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr const char* childVariable = "BM_ALSA_TEST_CHILD";

bool sdlHasAlsa() {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (std::string_view(SDL_GetAudioDriver(i)) == "alsa") return true;
    return false;
}

bool libasoundPresent() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library) dlclose(library);
    return library != nullptr;
}

TEST(AlsaMessages, StayOutOfTheTerminalWhenNoCardAnswers) {
    if (std::getenv(childVariable)) {
        // The game's start and end on the ALSA driver; whether a card answers is up to the machine.
        auto app = rt::Application::create(rt::ApplicationOptions{});
        EXPECT_NE(app, nullptr);
        return;
    }
    if (!sdlHasAlsa() || !libasoundPresent()) GTEST_SKIP() << "SDL has no ALSA driver here, or no libasound";
    const std::string command = std::string("env ") + childVariable +
                                "=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=AlsaMessages.StayOutOfTheTerminalWhenNoCardAnswers 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), child))
        output.append(chunk.data(), n);
    const int status = pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
}

}  // namespace
