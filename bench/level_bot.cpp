#include <benchmark/benchmark.h>

#include "runtime/core/Log.h"
#include "support/game/LevelBot.h"
#include "support/game/LevelObjects.h"

namespace {

// One whole bot play of a 25-move level as the proof plays its runs, in a game started once: the level
// started again from the last one's end, revealed, 25 swaps with their cascades, the out-of-moves offer
// declined and the loss. The counter is plays per minute of wall time on the one core this runs on.
void botPlayOf25Moves(benchmark::State& state) {
    rt::log().set_level(spdlog::level::off);
    auto level = bm::test::gridLevel(9, 9);
    level["lm"] = 25;
    level["nja"] = 100000;
    bm::test::LevelDriver driver(level);
    std::uint64_t seed = 1;
    bm::test::LevelBot(seed).play(driver, 1);
    for (auto _ : state) {
        driver.restart(1, ++seed);
        const auto run = bm::test::LevelBot(seed).play(driver, 1);
        if (run.turns != 25 || !run.ended()) {
            state.SkipWithError(("the play did not end after 25 moves: " + run.fault).c_str());
            return;
        }
    }
    state.counters["plays/min"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(botPlayOf25Moves)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
