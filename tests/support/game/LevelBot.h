#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "board/Table.h"
#include "support/game/LevelDriver.h"

namespace bm::test {

// A swap that makes a match, ranked as the board's hint ranks moves: 1 (two colour bombs) is the best, 7 (a
// line of three) the plainest. `matched` holds the pair, then every member of the matches it makes.
struct BotMove {
    std::shared_ptr<Tile> from, to;
    int rank = 0;
    std::vector<std::shared_ptr<Tile>> matched;
};

// Every swap of the window that makes a match, each pair once, in board order, found by the board's own
// match finding on the pieces exchanged in place; the board is left exactly as found.
std::vector<BotMove> possibleMoves(Table& table);

// What one bot run of a level came to.
struct LevelRun {
    enum class Outcome { Won, Lost, Hung, Unplayable };

    int level = 0;
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::Unplayable;
    int limitMoves = 0;
    // Moves the player still had when the objective was met (0 on a loss).
    int movesLeft = 0;
    int score = 0;
    int stars = 0;
    // The goal's counter as the panel last showed it, e.g. "12/20".
    std::string counter;
    int turns = 0;
    long frames = 0;
    // The swaps played, "r,c-r,c" each.
    std::vector<std::string> swaps;
    // Why a run hung or could not be played, with the level and seed.
    std::string fault;

    bool won() const { return outcome == Outcome::Won; }
    bool ended() const { return outcome == Outcome::Won || outcome == Outcome::Lost; }
};

struct LevelBotLimits {
    // A swap whose cascade, shuffle or end road outlasts this many frames is a hang.
    int framesPerTurn = 6000;
    // Shuffles in a row without a move between them.
    int shufflesInARow = 25;
    int turns = 500;
};

// Plays a level through the real level scene, headless and without drawing: every turn it takes the board's
// own list of possible swaps in the window and plays the one its greedy rule values most, the level's
// objective first. It reads only what the board shows a player: the pieces, blockers and overlays in the
// window, and the goal. At the out-of-moves offer it declines, so a run ends won or lost, or is reported as
// a hang with its level and seed.
class LevelBot {
  public:
    using Limits = LevelBotLimits;

    explicit LevelBot(std::uint64_t seed, Limits limits = {});

    // Plays the driver's level from its start; the driver's own seed decides the refills.
    LevelRun play(LevelDriver& driver, int level);

    // The swap the bot would play now; none when the board shows no move.
    std::optional<BotMove> choose(const GamePlayScene& scene, Table& table);
    // How much the rule likes a move: objective progress first, then the bombs and the size of the match.
    static double value(const GamePlayScene& scene, const Table& table, const BotMove& move);

  private:
    std::uint64_t _seed;
    Limits _limits;
    std::mt19937_64 _random;
};

// Plays committed levels of the build's tree one after another in one game, so the start-up is paid once; a
// run that hung leaves its game behind and the next starts a fresh one.
class CommittedLevelPlayer {
  public:
    explicit CommittedLevelPlayer(LevelBotLimits limits = {}) : _limits(limits) {}
    LevelRun play(int level, std::uint64_t seed);

  private:
    LevelBotLimits _limits;
    std::unique_ptr<LevelDriver> _driver;
};

// A committed level file of the build's tree, played by a fresh game; `seed` seeds both the game's refills
// and the bot.
LevelRun playCommittedLevel(int level, std::uint64_t seed, LevelBotLimits limits = {});
std::filesystem::path committedLevelFile(int level);

const char* outcomeName(LevelRun::Outcome outcome);

}  // namespace bm::test
