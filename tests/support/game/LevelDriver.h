#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/GamePlayScene.h"
#include "support/game/DirectorTestSupport.h"

namespace bm::test {

// Small level objects for tests: a rectangle of plain cells, bottom row first, each linked to its grid
// neighbours, falling down and fed by generators along the top row. Tests add or change keys after.
nlohmann::json gridLevel(int rows, int columns, int levelType = 8);
// The cell entry at (r, c) of such a level.
nlohmann::json& cellOf(nlohmann::json& level, int r, int c);

// Plays one level headless on the manual clock: the real start-up, the level object held under its key
// (as a second attempt finds it), the scene built from it. Frames advance only when the driver steps.
class LevelDriver {
  public:
    enum class Ending { None, Won, Lost };

    explicit LevelDriver(nlohmann::json level, int levelNumber = 1, LoadedGame::Setup setup = generated());
    // A level file on disk, read as the game reads it.
    static std::unique_ptr<LevelDriver> fromFile(const std::filesystem::path& file, int levelNumber = 1);

    static LoadedGame::Setup generated() {
        LoadedGame::Setup setup;
        setup.generatedTree = true;
        return setup;
    }

    bool loaded() const { return _game.loaded; }
    GamePlayScene* scene() const;
    const std::shared_ptr<Table>& table() const;
    rt::test::HeadlessApp& app() const { return _game.app(); }
    AppDirector& director() const { return _game.director(); }

    void step(int frames = 1);
    // Frames until input is on or the level ends; false when `limit` frames were not enough.
    bool runUntilPlayable(int limit = 600);
    // Swaps the pieces of two neighbouring cells through the scene's swap entry.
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
    LoadedGame _game;
    int _level;
};

}  // namespace bm::test
