/*
 * Plays levels without a person: it lists the swaps the board would take, scores them by objective
 * progress, rank, size and height, and makes the best one until the level ends or a limit is
 * passed. LevelBot::play runs the loop frame by frame through a LevelDriver, and choose asks
 * possibleMoves for candidates and value for their worth. Trial swaps are made on the live table
 * and undone at once, so the board must be at rest when moves are listed. The LevelRun carries the
 * result, and a fault's text names the level and seed.
 */
#include "support/game/LevelBot.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "board/Totem.h"
#include "level/BuyMoveDialog.h"
#include "player/LevelsInfos.h"
#include "runtime/app/Application.h"

namespace bm::test {

namespace {

// What a move's class is worth, by rank (1 two colour bombs ... 7 a line of three): bombs set off or made
// clear more of the board than any plain match.
constexpr std::array<double, 8> kRankValue{0, 60, 45, 40, 30, 16, 8, 0};
// One objective item touched is worth more than any plain difference between matches.
constexpr double kObjectiveWeight = 25;

// A bomb of the right colour does not count, and an empty cell gives false because the cast of a
// null piece is null.
bool holdsColour(const Tile& tile, int colour) {
    auto* ore = dynamic_cast<const Ore*>(tile.getTileObject().get());
    return ore && !ore->isBomb() && ore->oreColour() == colour;
}

bool holdsWater(const Tile& tile) {
    auto* ore = dynamic_cast<const Ore*>(tile.getTileObject().get());
    return ore && ore->isWaterOre();
}

// The cells the move's match is on, and the cells one row or column away from them (hit indirectly).
struct Reach {
    std::vector<const Tile*> on;
    std::vector<const Tile*> beside;
};

// One set serves both loops, so a cell is listed once and a matched cell never shows up in
// `beside`. Three cells in a row in mid-board give 3 on and 8 beside: two at the ends, three above
// and three below.
Reach reachOf(const Table& table, const BotMove& move) {
    Reach reach;
    std::set<const Tile*> seen;
    for (const auto& cell : move.matched)
        if (seen.insert(cell.get()).second) reach.on.push_back(cell.get());
    constexpr std::array<std::array<int, 2>, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (const Tile* cell : std::vector(reach.on)) {
        for (const auto& side : sides) {
            auto next = table.getTileAtRowColumn(cell->getRow() + side[0], cell->getColumn() + side[1]);
            if (next && seen.insert(next.get()).second) reach.beside.push_back(next.get());
        }
    }
    return reach;
}

// A match hits its own cells directly (locks, lightning, crystals, the jewels) and the cells beside them
// indirectly (fire, shells, magitek).
template <typename Holds>
double countReached(const Reach& reach, Holds holds, double onWeight, double besideWeight) {
    // A weight of 0 leaves that group out of the count.
    double count = 0;
    for (const Tile* cell : reach.on)
        if (holds(*cell)) count += onWeight;
    for (const Tile* cell : reach.beside)
        if (holds(*cell)) count += besideWeight;
    return count;
}

// Objective progress of a move by level type: how many of the goal's items its match reaches.
double objectiveProgress(const GamePlayScene& scene, const Table& table, const BotMove& move) {
    const Reach reach = reachOf(table, move);
    switch (scene.levelType()) {
        case 1:
            return countReached(reach, holdsWater, 1, 0);
        case 2:
            return countReached(
                reach, [](const Tile& t) { return t.hasAnyCrystalBlockers(); }, 1, 0);
        case 3: {
            // A match under a crown lets it fall towards the finish line.
            double progress = 0;
            // Adds up over crowns in focus and the match cells below them in the same column,
            // nearer cells counting more. For a crown on row 6, a cell on row 5 adds 2 and one on
            // row 2 adds 1.25. The strict row test also keeps the divisor at 1 or more.
            for (const auto& cell : table.tiles()) {
                if (!table.isTileInFocus(*cell) || !dynamic_cast<const Totem*>(cell->getTileObject().get()))
                    continue;
                for (const Tile* on : reach.on)
                    if (on->getColumn() == cell->getColumn() && on->getRow() < cell->getRow())
                        progress += 1.0 + 1.0 / (cell->getRow() - on->getRow());
            }
            return progress;
        }
        case 4:
            // One burning cell on the match and two beside it give 0.25 + 2 = 2.25, which value()
            // turns into 56.25 points.
            return countReached(
                reach, [](const Tile& t) { return t.isOnFire(); }, 0.25, 1);
        case 5:
            return countReached(
                reach, [](const Tile& t) { return t.isMagiteked(); }, 0.25, 1);
        case 6: {
            // A match holding a lit cell lights all its cells.
            const bool lit =
                std::any_of(reach.on.begin(), reach.on.end(), [](const Tile* t) { return t->hasAura(); });
            if (!lit) return 0;
            // Only cells still unlit are progress: four cells with one lit give 3.
            return static_cast<double>(
                std::count_if(reach.on.begin(), reach.on.end(), [](const Tile* t) { return !t->hasAura(); }));
        }
        case 7:
            return countReached(
                reach, [](const Tile& t) { return t.isOnLightning(); }, 1, 0.25);
        case 8:
            return countReached(
                reach, [&](const Tile& t) { return holdsColour(t, scene.subLevelType()); }, 1, 0);
        default:
            return 0;
    }
}

void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// Parsing runs with exceptions off, so a missing or broken file comes back as a discarded json
// value.
nlohmann::json readTable(const std::string& name) {
    std::ifstream in(std::string(BM_TEST_G3_DIR) + "/json/" + name);
    return nlohmann::json::parse(in, nullptr, false);
}

// The numbers are indexes into kRankValue and a lower one is the better move, apart from kNone. A
// new rank needs its entry in that table and a wider clamp in value().
enum Rank : int {
    kNone = 0,
    kTwoColourBombs = 1,
    kColourBombWithJewel,
    kTwoBombs,
    kBombInMatch,
    kBigMatch,
    kWaterMatch,
    kLineOfThree
};

// A null piece or one that is no ore gives 0, so callers can test for more than 0. possibleMoves
// takes codes of 5 and up as colour bombs.
int bombCode(const TileObject* piece) {
    auto* ore = dynamic_cast<const Ore*>(piece);
    return ore ? static_cast<int>(ore->getBombType()) : 0;
}

bool swappableAt(const Table& table, const Tile& cell) {
    auto piece = cell.getTileObject();
    return piece && table.isTileInFocus(cell) && cell.canBeSelected() && piece->isSwappable();
}

// The matches the board finds at `cell` as it now stands, their marks and pending entries taken back (the
// board at rest has none of its own).
int rankMatchesAt(Table& table, const std::shared_ptr<Tile>& cell, const TileObject& moved,
                  std::vector<std::shared_ptr<Tile>>& matched) {
    // This changes the table: it marks tiles and adds pending entries, which the loop and the
    // clear below have to take back before the next trial.
    table.retrieveAndMarkAnyMatchAtTile(cell);
    const auto& pending = table.pendingMatches();
    if (pending.empty()) return kNone;
    std::size_t largest = 0;
    // The moved piece is looked at by itself, so the answer does not depend on its tile being
    // listed in match.tiles.
    bool bomb = bombCode(&moved) > 0;
    bool water = false;
    if (auto* ore = dynamic_cast<const Ore*>(&moved)) water = ore->isWaterOre();
    for (const auto& match : pending) {
        largest = std::max(largest, match.tiles.size());
        match.tile->setMatched(false);
        for (const auto& member : match.tiles) {
            member->setMatched(false);
            // `matched` is shared by both ends of a swap, so a cell reached from both is added
            // once.
            if (std::find(matched.begin(), matched.end(), member) == matched.end()) matched.push_back(member);
            bomb = bomb || bombCode(member->getTileObject().get()) > 0;
            water = water || holdsWater(*member);
        }
    }
    // Cleared only after the loop, since `pending` can refer to the very list being emptied.
    table.clearAllPendingMatches();
    // The order sets the priority: a bomb outranks size, and size outranks water. Without bombs or
    // water, 2 entries in match.tiles mean kLineOfThree and 3 mean kBigMatch.
    if (bomb) return kBombInMatch;
    if (largest >= 3) return kBigMatch;
    if (water) return kWaterMatch;
    return kLineOfThree;
}

}  // namespace

std::vector<BotMove> possibleMoves(Table& table) {
    std::vector<BotMove> moves;
    // A trial clears all pending matches, so listing moves while the board has some of its own
    // would wipe them.
    if (table.hasAnyPendingMatches()) return moves;
    std::set<std::pair<const Tile*, const Tile*>> seen;
    for (const auto& a : table.tiles()) {
        if (!swappableAt(table, *a)) continue;
        for (const auto& b : a->getPhysicalAdjacentTiles()) {
            // Both orders of a pair are recorded, so a swap found from one cell is not listed
            // again from its neighbour.
            if (!swappableAt(table, *b) || !seen.insert({b.get(), a.get()}).second) continue;
            seen.insert({a.get(), b.get()});
            const auto pieceA = a->getTileObject();
            const auto pieceB = b->getTileObject();
            const int bombA = bombCode(pieceA.get()), bombB = bombCode(pieceB.get());
            const bool oreA = dynamic_cast<const Ore*>(pieceA.get()),
                       oreB = dynamic_cast<const Ore*>(pieceB.get());
            // `matched` starts with both swapped cells, so a line of three made by one end usually
            // counts four cells.
            BotMove move{a, b, kNone, {a, b}};
            // Bomb pairs, and a colour bomb with another ore, are moves without a match, so they
            // are ranked from the pieces alone, strongest first.
            if (bombA >= 5 && bombB >= 5) {
                move.rank = kTwoColourBombs;
            } else if ((bombA >= 5 && oreB) || (bombB >= 5 && oreA)) {
                move.rank = kColourBombWithJewel;
            } else if (bombA > 0 && bombB > 0) {
                move.rank = kTwoBombs;
            } else {
                // The pieces change places on the real table only while both cells are ranked.
                // They must go back before anything else reads the board.
                a->setTileObject(pieceB);
                b->setTileObject(pieceA);
                const int atA = rankMatchesAt(table, a, *pieceB, move.matched);
                const int atB = rankMatchesAt(table, b, *pieceA, move.matched);
                a->setTileObject(pieceA);
                b->setTileObject(pieceB);
                // With matches at both ends the lower, better rank wins: 7 and 5 give 5. With one
                // end empty the maximum is needed, since 7 and 0 would otherwise come out as
                // kNone.
                if (atA != kNone && atB != kNone)
                    move.rank = std::min(atA, atB);
                else
                    move.rank = std::max(atA, atB);
            }
            if (move.rank != kNone) moves.push_back(std::move(move));
        }
    }
    return moves;
}

const char* outcomeName(LevelRun::Outcome outcome) {
    switch (outcome) {
        case LevelRun::Outcome::Won:
            return "won";
        case LevelRun::Outcome::Lost:
            return "lost";
        case LevelRun::Outcome::Hung:
            return "hung";
        case LevelRun::Outcome::Unplayable:
            break;
    }
    return "unplayable";
}

// The seed is kept for the report as well as fed to the generator.
LevelBot::LevelBot(std::uint64_t seed, Limits limits) : _seed(seed), _limits(limits), _random(seed) {}

double LevelBot::value(const GamePlayScene& scene, const Table& table, const BotMove& move) {
    // The clamp keeps the index inside the eight entries of kRankValue.
    const auto rank = static_cast<std::size_t>(std::clamp(move.rank, 0, 7));
    const double size = static_cast<double>(move.matched.size());
    // Lower matches shake more of the board loose.
    const double height = std::max(0, table.getNumberOfRows() - move.from->getRow());
    // With four cells, from row 3 of 9, a line of three is worth 0 + 8 + 1.8 = 9.8. One objective
    // item lifts it to 34.8, past a kBigMatch of five cells at 16 + 10 + 1.8 = 27.8.
    return kObjectiveWeight * objectiveProgress(scene, table, move) + kRankValue[rank] + 2 * size +
           0.3 * height;
}

std::optional<BotMove> LevelBot::choose(const GamePlayScene& scene, Table& table) {
    auto moves = possibleMoves(table);
    if (moves.empty()) return std::nullopt;
    // Ties and near ties go to the seed, so runs of one level differ in more than the refills.
    std::uniform_real_distribution<double> jitter(0, 1);
    std::size_t best = 0;
    // No term of a value is negative, so the first move always beats -1. Jitter stays below 1, so
    // it cannot overturn a lead of a full point.
    double bestValue = -1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double v = value(scene, table, moves[i]) + jitter(_random);
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    return moves[best];
}

LevelRun LevelBot::play(LevelDriver& driver, int level) {
    LevelRun run;
    run.level = level;
    run.seed = _seed;
    // Returns a copy of the run as it stands, so turns, frames and swaps up to the fault are kept.
    auto fault = [&](LevelRun::Outcome outcome, const std::string& why) {
        run.outcome = outcome;
        run.fault = "level " + std::to_string(level) + " seed " + std::to_string(_seed) + ": " + why;
        return run;
    };
    if (!driver.loaded()) return fault(LevelRun::Outcome::Unplayable, "the game did not load");
    driver.app().app().setDrawing(false);
    if (!driver.runUntilPlayable()) {
        // A level that ended before its first move is no fault here: the loop below is then
        // skipped and the ending is recorded.
        if (driver.ending() == LevelDriver::Ending::None)
            return fault(LevelRun::Outcome::Unplayable,
                         std::string("the level never took a first move (") +
                             (!driver.scene()                    ? "no level scene"
                              : !driver.scene()->revealed()      ? "never revealed"
                              : driver.scene()->level() != level ? "another level's scene"
                                                                 : "input stayed off") +
                             ")");
    }
    GamePlayScene* scene = driver.scene();
    if (!scene) return fault(LevelRun::Outcome::Unplayable, "no level scene");
    run.limitMoves = scene->limitMoves();

    int sinceSwap = 0;
    int shufflesAtSwap = scene->shuffleCount();
    std::optional<int> movesAtWin;
    while (driver.ending() == LevelDriver::Ending::None) {
        // Fetched anew on each pass, because a step can take the scene away.
        scene = driver.scene();
        if (!scene) return fault(LevelRun::Outcome::Hung, "the level scene went away without an ending");
        run.score = scene->score();
        run.counter = driver.counter();
        // Taken once, on the first pass that sees the win. From then on the bot makes no swaps and
        // only steps until the ending arrives.
        if (!movesAtWin && scene->wonGameState() > 0)
            movesAtWin = scene->limitMoves() - scene->usedMovesSnapshot();
        // The offer of more moves is turned down as soon as its close button exists, so a level
        // out of moves can go on to its ending.
        if (const auto& offer = scene->buyMoveDialog(); offer && offer->closeButton()) {
            trigger(*offer->closeButton());
        } else if (scene->swappable() && !scene->animatingFalling() && !movesAtWin) {
            // With no move to make, the bot just steps on and leaves the board to shuffle. The
            // limits below bound that wait.
            if (auto move = choose(*scene, *driver.table())) {
                const auto& a = move->from;
                const auto& b = move->to;
                // A refusal means possibleMoves and the scene disagree about what can be swapped,
                // so the run stops instead of trying another move.
                if (!driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn()))
                    return fault(LevelRun::Outcome::Hung,
                                 "the scene refused a listed swap at turn " + std::to_string(run.turns + 1));
                ++run.turns;
                run.swaps.push_back(std::to_string(a->getRow()) + "," + std::to_string(a->getColumn()) + "-" +
                                    std::to_string(b->getRow()) + "," + std::to_string(b->getColumn()));
                // Both the frame count and the shuffle count are measured from the latest swap,
                // not from the start of the level.
                sinceSwap = 0;
                shufflesAtSwap = scene->shuffleCount();
                // With a limit of 100 the 101st swap ends the run.
                if (run.turns > _limits.turns) return fault(LevelRun::Outcome::Hung, "too many turns");
            }
        }
        driver.step();
        ++run.frames;
        // `scene` must not be used once the driver has none. The loop condition then accepts an
        // ending, or the null check at the top reports the loss.
        if (!driver.scene()) continue;
        if (++sinceSwap > _limits.framesPerTurn)
            return fault(LevelRun::Outcome::Hung, "turn " + std::to_string(run.turns) +
                                                      " did not come to rest in " +
                                                      std::to_string(_limits.framesPerTurn) + " frames");
        if (scene->shuffleCount() - shufflesAtSwap > _limits.shufflesInARow)
            return fault(
                LevelRun::Outcome::Hung,
                "the board shuffled " + std::to_string(_limits.shufflesInARow) + " times without a move");
    }
    // The loop read the score before its last step, so it is read again if the scene is still
    // there. Otherwise the last reading stands.
    if ((scene = driver.scene())) run.score = scene->score();
    run.stars = LevelsInfos::getStarForScoreAtLevel(run.score, level);
    if (driver.ending() == LevelDriver::Ending::Won) {
        run.outcome = LevelRun::Outcome::Won;
        // A win that no pass of the loop saw beforehand counts as 0 moves left.
        run.movesLeft = movesAtWin.value_or(0);
    } else {
        run.outcome = LevelRun::Outcome::Lost;
        // A lost level earns no stars, whatever its score reached.
        run.stars = 0;
    }
    return run;
}

std::filesystem::path committedLevelFile(int level) {
    // Read once per process, at the first call.
    static const nlohmann::json versions = readTable("level-versions.json");
    const auto& list = versions["versions"];
    // The list is indexed by level number: if entry 12 is "0003", level 12 is level-12-v0003.lvl.
    // A level past the end of the list takes "0001".
    const std::string version =
        list.is_array() && level < static_cast<int>(list.size()) ? list[level].get<std::string>() : "0001";
    return std::filesystem::path(BM_TEST_G3_DIR) / "levels" /
           ("level-" + std::to_string(level) + "-v" + version + ".lvl");
}

LevelRun CommittedLevelPlayer::play(int level, std::uint64_t seed) {
    // The first call builds the driver from its level's file, and later calls restart that same
    // one.
    if (_driver) {
        _driver->restart(level, seed);
    } else {
        LevelDriver::Options options;
        options.level = level;
        options.seed = seed;
        _driver = LevelDriver::fromFile(committedLevelFile(level), options);
    }
    LevelRun run = LevelBot(seed, _limits).play(*_driver, level);
    // A run that did not reach an ending may leave the game in any state, so the driver is dropped
    // and the next call builds a new one.
    if (!run.ended()) _driver.reset();
    return run;
}

LevelRun playCommittedLevel(int level, std::uint64_t seed, LevelBotLimits limits) {
    LevelDriver::Options options;
    options.level = level;
    options.seed = seed;
    // The driver lives for this one run, so nothing carries over between calls through it.
    auto driver = LevelDriver::fromFile(committedLevelFile(level), options);
    LevelBot bot(seed, limits);
    return bot.play(*driver, level);
}

}  // namespace bm::test
