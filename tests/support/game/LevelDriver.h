#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/GamePlayScene.h"
#include "runtime/app/Application.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/LevelObjects.h"

namespace bm::test {

struct LevelDriverOptions {
    int level = 1;
    // Scripted random draws, taken first by the build.
    std::vector<double> draws{};
    // The generator's seed after the scripted draws, set again when play first starts: the frames of the
    // loading draw a varying number of values, so only then do a level's refills repeat from run to run.
    std::uint64_t seed = 1;
    LoadedGame::Setup setup{.generatedTree = true};
    // Runs once the game is up, just before the level starts.
    std::function<void(LoadedGame&)> beforeStart{};
    // Off: the driver's frames run the game's work and draw nothing (benchmarks).
    bool drawn = true;
};

// Plays one level headless on the manual clock: the real start-up, the level object held under its key
// (as a second attempt finds it), the scene built from it. Frames advance only when the driver steps.
class LevelDriver {
  public:
    enum class Ending { None, Won, Lost };

    using Options = LevelDriverOptions;

    explicit LevelDriver(nlohmann::json level, Options options = {});
    // A level file on disk, read as the game reads it.
    static std::unique_ptr<LevelDriver> fromFile(const std::filesystem::path& file, Options options = {});

    bool loaded() const { return _game.loaded; }
    GamePlayScene* scene() const;
    const std::shared_ptr<Table>& table() const;
    rt::test::HeadlessApp& app() const { return _game.app(); }
    AppDirector& director() const { return _game.director(); }

    // Starts the level again as the map's Play does: a new scene over the same level object, its draws
    // scripted and seeded as for the first play. Over a result dialog, leaves for the map first.
    void playAgain();
    // Closes the result dialog in front and steps until the map is up with no dialog; false when it did
    // not come within 20 s of real time.
    bool leaveToMap();
    // Starts `level` again in the same game, as a player who ended a level starts the next from its dialog:
    // an energy given back, the generator seeded as at the first start, the level read from the tree unless
    // its object is held already. Spares the start-up when many levels are played.
    void restart(int level, std::uint64_t seed);

    void step(int frames = 1);
    // Frames until the scene is revealed, or the level ended; the backgrounds decode on worker threads, so
    // this waits up to 20 s of real time rather than a count of frames.
    bool runUntilRevealed();
    // The reveal, then frames until input is on or the level ends, closing a lesson that opens; false when
    // `limit` frames were not enough.
    bool runUntilPlayable(int limit = 600);
    // Starts the player's swap of two neighbouring cells through the scene's swap entry, as a touch would;
    // false when input is off or the cells cannot be swapped. The slides and the decision follow on the
    // frames.
    bool swap(int r1, int c1, int r2, int c2);
    // Frames until nothing falls and the board waits for input (or the level ended); the frames run, or 0.
    int runUntilRest(int limit = 2000);

    int movesLeft() const;
    int score() const;
    std::string counter() const;
    Ending ending() const;
    // The pieces as BoardPicture writes them, top row first.
    std::vector<std::string> picture() const;

  private:
    void startLevel();

    LoadedGame _game;
    int _level;
    std::vector<double> _draws;
    std::uint64_t _seed;
    std::optional<std::uint64_t> _seedAtPlay;
};

// Frames enough for `seconds` of game time to pass at the application's rate, with one to spare.
inline int framesCovering(double seconds) {
    return static_cast<int>(std::ceil(seconds * rt::Application::framesPerSecond)) + 1;
}

}  // namespace bm::test
