#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CommitLog.h"
#include "SoakGame.h"
#include "SoakSizes.h"
#include "director/AppDirector.h"
#include "meta/LobbyScene.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/SQLiteHelper.h"
#include "runtime/app/Application.h"
#include "shell/GameConfig.h"
#include "support/game/LevelBot.h"
#include "support/game/LevelDriver.h"
#include "support/runtime/TempDir.h"

extern char** environ;

namespace bm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* lifeSeedVariable = "BM_SOAK_LIFE_SEED";
constexpr const char* lifeStorageVariable = "BM_SOAK_LIFE_STORAGE";
constexpr const char* lifeLogVariable = "BM_SOAK_LIFE_LOG";

void logLine(const fs::path& log, const std::string& line) {
    std::ofstream(log, std::ios::app) << line;
}

// The own scores are stored under this player id, whatever the service id.
constexpr int localPlayerRow = 0;

// The player's state as the started game holds it, in the log's terms.
SavedState heldByTheGame(const Player& player) {
    SavedState held{{"gold", player.gold()},
                    {"energy", player.energy()},
                    {"max_energy", player.maxEnergy()},
                    {"hammer", player.getHammer()}};
    const auto& scores = player.getScoresHolder()->scores();
    for (std::size_t stage = 1; stage < scores.size(); ++stage)
        if (scores[stage] > 0)
            held["score." + std::to_string(localPlayerRow) + "." + std::to_string(stage)] = scores[stage];
    return held;
}

// What a started game must hold of what local.db held: everything, except energy that the time away adds.
std::vector<std::string> startDifferences(const SavedState& stored, const SavedState& held) {
    std::vector<std::string> differences;
    for (const auto& [key, value] : stored) {
        if (!key.starts_with("score.") && !held.contains(key)) continue;
        const long long got = held.contains(key) ? held.at(key) : 0;
        const bool fine = key == "energy" ? got >= value : got == value;
        if (!fine)
            differences.push_back(key + ": stored " + std::to_string(value) + ", started with " +
                                  std::to_string(got));
    }
    return differences;
}

// One life of the kill run, in its own process: the game on the storage folder, playing levels one after
// another until the run kills it.
void liveUntilKilled(std::uint64_t seed, const fs::path& storage, const fs::path& log) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    fs::path database;
    {
        SQLiteHelper opened(storage);
        database = opened.databasePath();
    }
    const auto stored = readSavedState(database);
    if (!stored) {
        logLine(log, "fault local.db does not open after the kill\n");
        _exit(4);
    }
    logLine(log, formatLine("started", *stored));
    CommitLog::logCommitsOfThisProcess(log, database);

    LevelDriver::Options options;
    options.seed = seed;
    options.setup.makePlatform = [storage](const fs::path&) { return devicePlatformOver(storage); };
    // The level to play is the one after the last the stored scores reach; its file is the game's own.
    int level = 1;
    for (const auto& [key, value] : *stored)
        if (key.starts_with("score.") && value > 0)
            level = std::max(level, std::stoi(key.substr(key.rfind('.') + 1)) + 1);
    level = std::min(level, GameConfig::maxLevel);
    options.level = level;
    // Up, before the level takes its energy: the game must hold what local.db held.
    options.beforeStart = [&](LoadedGame&) {
        for (const std::string& difference : startDifferences(*stored, heldByTheGame(*Player::singleton())))
            logLine(log, "fault the fresh start lost " + difference + "\n");
    };
    auto driver = LevelDriver::fromFile(committedLevelFile(level), options);
    if (!driver->loaded()) {
        logLine(log, "fault the game did not load\n");
        _exit(5);
    }
    Player& player = *Player::singleton();

    LevelBot bot(seed);
    const auto end = std::chrono::steady_clock::now() + 120s;
    bool first = true;
    while (std::chrono::steady_clock::now() < end) {
        if (!first) {
            // The level takes its energy as it starts; out of energy, a won level's refill stands in for the
            // half hour a player would wait.
            if (player.energy() == 0) player.gotEnergyFromWonGame(player.maxEnergy());
            level = std::min(player.getReachedLevel() + 1, GameConfig::maxLevel);
            driver->director().goToGamePlayLevel(level);
            // Out of the map, the level scene comes up after the loading screen.
            for (int frame = 0; frame < 600 && !driver->scene(); ++frame)
                driver->step();
        }
        first = false;
        const LevelRun run = bot.play(*driver, level);
        if (run.outcome == LevelRun::Outcome::Hung) logLine(log, "fault the level hung: " + run.fault + "\n");
        if (!run.ended()) {
            driver->step(30);
            continue;
        }
        // Back to the map through the end dialog, as its button does.
        AppDirector& director = driver->director();
        driver->step(45);
        if (driver->ending() == LevelDriver::Ending::Won) director.closeWonGameDialog();
        if (driver->ending() == LevelDriver::Ending::Lost) director.closeLoseGameDialog();
        for (int frame = 0; frame < 300 && !dynamic_cast<LobbyScene*>(director.currentScene().get()); ++frame)
            driver->step();
    }
    _exit(0);
}

// The child side: only when the run starts this program as a life.
TEST(KillRunLife, PlaysLevelsUntilKilled) {
    const char* seed = std::getenv(lifeSeedVariable);
    const char* storage = std::getenv(lifeStorageVariable);
    const char* log = std::getenv(lifeLogVariable);
    if (!seed || !storage || !log) GTEST_SKIP() << "a life of the kill run: only its child runs it";
    liveUntilKilled(std::strtoull(seed, nullptr, 10), storage, log);
}

// Starts this program again as one life; the pid.
pid_t startLife(std::uint64_t seed, const fs::path& storage, const fs::path& log) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        variables.emplace_back(*v);
    variables.push_back(std::string(lifeSeedVariable) + "=" + std::to_string(seed));
    variables.push_back(std::string(lifeStorageVariable) + "=" + storage.string());
    variables.push_back(std::string(lifeLogVariable) + "=" + log.string());
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // This very program, even when a rebuild has replaced its file since it started.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=KillRunLife.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The lives' own output would bury the run's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Waits up to `delay` for the life to end by itself; then kills it. The exit status when it ended first.
std::optional<int> killAfter(pid_t pid, std::chrono::milliseconds delay) {
    const auto end = std::chrono::steady_clock::now() + delay;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(2ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

TEST(KillRun, EveryKillLeavesLocalDbOpenableWithEveryCommitKept) {
    const int kills = SoakSizes::fromEnvironment("BM_SOAK_KILLS", 10);
    const int longestLifeMs = SoakSizes::fromEnvironment("BM_SOAK_LIFE_MS", 6000);
    const std::uint64_t seed =
        static_cast<std::uint64_t>(SoakSizes::fromEnvironment("BM_SOAK_FIRST_SEED", 1));
    std::printf("kill run seed %llu, %d kills, lives of up to %d ms\n", static_cast<unsigned long long>(seed),
                kills, longestLifeMs);
    TempDir work;
    // The run plays on a copy of one storage folder: a player with some gold, hammers and energy.
    const fs::path original = work.path() / "original", storage = work.path() / "storage";
    const fs::path log = work.path() / "commits.log";
    fs::create_directories(original);
    {
        SQLiteHelper db(original);
        PlayerStates row;
        row.gold = 30;
        row.energy = 5;
        row.maxEnergy = 5;
        row.hammer = 2;
        db.savePlayerStates(row);
    }
    fs::copy(original, storage, fs::copy_options::recursive);
    const fs::path database = SQLiteHelper(storage).databasePath();
    auto verified = readSavedState(database);
    ASSERT_TRUE(verified);
    logLine(log, formatLine("verified", *verified));

    std::mt19937_64 random(seed);
    int commits = 0, started = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const std::uint64_t lifeSeed = seed * 1'000'000 + static_cast<std::uint64_t>(kill);
        const std::string where = "kill " + std::to_string(kill) + ", life seed " + std::to_string(lifeSeed);
        const pid_t pid = startLife(lifeSeed, storage, log);
        ASSERT_GT(pid, 0) << where;
        // Anywhere from the start-up's first reads to a level's play; every fifth life lives long enough to
        // finish a level or two, so scores are committed too.
        const int longest = kill % 5 == 0 ? 5 * longestLifeMs : longestLifeMs;
        const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(50, longest)(random));
        const auto ended = killAfter(pid, delay);
        ASSERT_FALSE(ended) << "the life ended by itself before the kill (status " << ended.value_or(0)
                            << "); " << where;

        const auto since = CommitLog::readSince(log);
        for (const auto& fault : since.faults)
            ADD_FAILURE() << fault << "; " << where;
        if (since.started) {
            ++started;
            EXPECT_EQ(*since.started, since.verified)
                << "the life read another state at its start; " << where;
        }
        // A score is never lowered, whatever a commit brings.
        SavedState before = since.verified;
        for (const auto& commit : since.commits) {
            for (const auto& [key, value] : before)
                if (key.starts_with("score.")) {
                    const SavedState after = CommitLog::applied(before, commit);
                    EXPECT_GE(after.contains(key) ? after.at(key) : 0, value)
                        << "a committed score went backwards: " << key << "; " << where;
                }
            before = CommitLog::applied(before, commit);
        }
        commits += static_cast<int>(since.commits.size());

        const auto now = readSavedState(database);
        ASSERT_TRUE(now) << "local.db does not open whole after the kill; " << where;
        const auto allowed = CommitLog::allowedAfterKill(since);
        const bool kept = std::find(allowed.begin(), allowed.end(), *now) != allowed.end();
        ASSERT_TRUE(kept) << "local.db lost a commit: it holds " << formatLine("", *now) << "after "
                          << formatLine("", allowed.back()) << "; " << where;
        logLine(log, formatLine("verified", *now));
        if (HasFailure()) return;
    }
    const auto final = readSavedState(database).value_or(SavedState{});
    std::printf("kill run: %d kills, %d lives started the game, %d commits, %zu stages scored\n", kills,
                started, commits,
                static_cast<std::size_t>(std::count_if(final.begin(), final.end(), [](const auto& entry) {
                    return entry.first.starts_with("score.") && entry.second > 0;
                })));
}

}  // namespace
}  // namespace bm::test
