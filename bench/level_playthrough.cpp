#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "level/BuyMoveDialog.h"
#include "level/GamePlayScene.h"
#include "player/Player.h"
#include "runtime/display/Event.h"
#include "support/game/LevelDriver.h"
#include "support/game/LevelObjects.h"

namespace {

using bm::test::LevelDriver;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Ten minutes of play at 30 frames a second: a level that has not ended by then is stuck.
constexpr int frameLimit = 30 * 600;

// A 6 x 6 colour hunt for 6 jewels of colour 1 in 12 moves: the bot wins most plays in a few moves, so the
// bonus, the cash-in and the record run too.
json smallLevel() {
    json level = bm::test::gridLevel(6, 6);
    level["nja"] = 6;
    level["lm"] = 12;
    return level;
}

struct Play {
    LevelDriver::Ending ending;
    int frames;  // from the first input to the result dialog
};

void press(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// From the level's start to its won or lost dialog: whenever the board waits for input the bot swaps the
// first of its biggest moves; an out-of-moves offer it declines. Empty when the level got stuck.
std::optional<Play> playToEnding(LevelDriver& driver) {
    if (!driver.runUntilPlayable()) return std::nullopt;
    for (int frames = 0; frames < frameLimit; ++frames) {
        if (driver.ending() != LevelDriver::Ending::None) return Play{driver.ending(), frames};
        bm::GamePlayScene* scene = driver.scene();
        if (!scene) return std::nullopt;
        if (const auto& offer = scene->buyMoveDialog()) {
            if (auto close = offer->closeButton()) press(*close);
        } else if (scene->swappable() && !scene->animatingFalling()) {
            auto move = driver.table()->getBiggestMoves();
            if (!move) return std::nullopt;
            const auto& a = move->move[0];
            const auto& b = move->move[1];
            if (!driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn())) return std::nullopt;
        }
        driver.step();
    }
    return std::nullopt;
}

void refillEnergy() {
    if (bm::Player* player = bm::Player::singleton()) player->gotEnergyFromWonGame(player->maxEnergy());
}

// Whole plays of a small level, drawing nothing: the scene's load and reveal, the level's banners, the bot's
// moves with their cascades, the win's bonus and cash-in (or the declined offer) up to the result dialog.
// The game starts once; each play starts the level again from the map, as its Play does.
void smallLevelFromLoadToEnding(benchmark::State& state) {
    rt::log().set_level(spdlog::level::off);
    LevelDriver::Options options;
    options.drawn = false;
    LevelDriver driver(smallLevel(), options);
    if (!driver.loaded() || !playToEnding(driver)) {
        state.SkipWithError("the first play did not reach its ending");
        return;
    }
    long frames = 0;
    long wins = 0;
    Clock::duration played{};
    for (auto _ : state) {
        state.PauseTiming();
        if (!driver.leaveToMap()) {
            state.SkipWithError("the result dialog did not lead to the map");
            return;
        }
        refillEnergy();
        state.ResumeTiming();
        const auto start = Clock::now();
        driver.playAgain();
        const auto play = playToEnding(driver);
        played += Clock::now() - start;
        if (!play) {
            state.SkipWithError("a play got stuck before its ending");
            return;
        }
        frames += play->frames;
        wins += play->ending == LevelDriver::Ending::Won ? 1 : 0;
    }
    // The library's rates are per second; the target is per minute.
    const double seconds = std::chrono::duration<double>(played).count();
    if (seconds > 0) state.counters["plays/min"] = static_cast<double>(state.iterations()) * 60 / seconds;
    state.counters["frames/play"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(static_cast<double>(wins), benchmark::Counter::kAvgIterations);
}
// The target is more than 200 plays a minute on one core. Real time: the backgrounds decode on workers.
BENCHMARK(smallLevelFromLoadToEnding)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bm::bench::runOverGeneratedTree(argc, argv);
    return 0;
}
