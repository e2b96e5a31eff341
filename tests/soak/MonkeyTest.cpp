#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "Monkey.h"
#include "SoakGame.h"
#include "SoakSizes.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "player/Player.h"
#include "player/SQLiteHelper.h"
#include "runtime/app/Random.h"
#include "runtime/display/Stage.h"
#include "shell/LoadingScene.h"
#include "support/game/DirectorTestSupport.h"

namespace bm::test {
namespace {

constexpr int framesPerSecond = 30;
// A scene without a control to touch and without a dialog for this long has no way out.
constexpr int stuckFrames = 30 * framesPerSecond;
constexpr int wayOutCheckFrames = 10;
// The longest time-out behind a "Loading..." or sync screen is the login's watch.
constexpr int longestCoverFrames = static_cast<int>((AppDirector::loginTimeoutSeconds + 5) * framesPerSecond);

// What a crash prints: the seed and frame to replay, written from the signal handler.
char crashNote[160] = "";

void noteCrash(int signal) {
    if (crashNote[0]) {
        (void)!write(STDERR_FILENO, crashNote, std::strlen(crashNote));
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

class CrashNote {
  public:
    CrashNote() {
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, noteCrash);
    }
    ~CrashNote() {
        crashNote[0] = '\0';
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, SIG_DFL);
    }
    void at(std::uint64_t seed, int frame, const std::string& action) {
        std::snprintf(crashNote, sizeof crashNote, "\nmonkey crashed: seed %llu, frame %d (%s)\n",
                      static_cast<unsigned long long>(seed), frame, action.c_str());
    }
};

std::string sceneName(const AppDirector& director) {
    const auto& scene = director.currentScene();
    if (!scene) return "no scene";
    const char* mangled = typeid(*scene).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

class Monkey : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Monkey, PlaysTheWholeGameWithoutACrashAStuckSceneOrAScreenLeftUp) {
    const std::uint64_t seed = GetParam();
    const int frames = SoakSizes::fromEnvironment("BM_SOAK_FRAMES", 2000);
    std::printf("monkey seed %llu, %d frames\n", static_cast<unsigned long long>(seed), frames);
    LoadedGame game(
        LoadedGame::Setup{.generatedTree = true, .makePlatform = [](const std::filesystem::path& storage) {
                              PlayerStates row;
                              row.energy = 5;
                              row.maxEnergy = 5;
                              row.gold = 40;
                              SQLiteHelper(storage).savePlayerStates(row);
                              return devicePlatformOver(storage);
                          }});
    ASSERT_TRUE(game.loaded) << "seed " << seed;
    rt::Random::shared().seed(seed);
    test::Monkey monkey(game.app(), seed);
    CrashNote crash;
    AppDirector& director = game.director();
    auto& stage = game.app().app().stage();

    int framesWithoutWayOut = 0, framesCovered = 0, levelsEntered = 0;
    const void* lastLevel = nullptr;
    std::set<std::string> scenes, dialogs;
    for (int frame = 0; frame < frames; ++frame) {
        const std::string where = "seed " + std::to_string(seed) + ", frame " + std::to_string(frame);
        std::string action;
        const std::string before = sceneName(director);
        try {
            action = monkey.act();
            crash.at(seed, frame, action);
            game.app().step();
        } catch (const std::exception& error) {
            FAIL() << "an exception escaped the frame (" << action << "): " << error.what() << "; " << where;
        } catch (...) {
            FAIL() << "an exception escaped the frame (" << action << "); " << where;
        }
        ASSERT_FALSE(game.app().app().exitRequested())
            << "the game left after " << action << " in " << before << "; " << where;

        scenes.insert(sceneName(director));
        if (const auto& dialog = director.currentDialog()) dialogs.insert(typeid(*dialog).name());
        if (auto* level = dynamic_cast<GamePlayScene*>(director.currentScene().get());
            level && level != lastLevel) {
            ++levelsEntered;
            lastLevel = level;
        }
        // A player out of energy would wait half an hour of game time for the next: give it back, so the
        // run keeps reaching levels.
        if (Player* player = Player::singleton(); player && player->energy() == 0)
            player->gotEnergyFromWonGame(player->maxEnergy());

        const bool covered = director.loadingScene() || director.syncScene();
        framesCovered = covered ? framesCovered + 1 : 0;
        ASSERT_LT(framesCovered, longestCoverFrames)
            << "a loading or sync screen stayed up past the longest time-out; " << where;
        // Pictures decode on worker threads in real time: while a cover waits for them, give them a moment.
        if (covered) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // Looked at every few frames: the walk over the stage costs more than a frame.
        if (frame % wayOutCheckFrames == 0) {
            const bool wayOut =
                director.currentDialog() || covered || !test::Monkey::reachableButtons(stage).empty();
            framesWithoutWayOut = wayOut ? 0 : framesWithoutWayOut + wayOutCheckFrames;
        }
        ASSERT_LT(framesWithoutWayOut, stuckFrames)
            << "no control to touch and no dialog for 30 s in " << sceneName(director) << "; " << where;
    }
    std::printf("monkey seed %llu: %zu scenes, %zu dialogs, %d levels entered\n",
                static_cast<unsigned long long>(seed), scenes.size(), dialogs.size(), levelsEntered);
    // A run long enough to matter must have played: the taps lean on the controls that lead into levels.
    if (frames >= 2000) {
        EXPECT_GT(levelsEntered, 0) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(SoakSizes::seeds(2)));

}  // namespace
}  // namespace bm::test
