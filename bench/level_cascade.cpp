#include <benchmark/benchmark.h>

#include <memory>

#include "board/Table.h"
#include "board/Tile.h"
#include "level/GamePlayScene.h"
#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"
#include "support/game/LevelDriver.h"
#include "support/game/LevelObjects.h"

namespace {

constexpr double frameSeconds = 1.0 / 30;
constexpr int frameLimit = 3000;

// One move of a 9 x 9 level, from the swap to the settle that gives input back: the two slides, the
// decision and the cascade, frame by frame on the animation clock and the scene's frame hook, drawing
// nothing. The level is loaded once; each move plays on the board the last one left.
void swapToSettle(benchmark::State& state) {
    rt::log().set_level(spdlog::level::off);
    auto level = bm::test::gridLevel(9, 9);
    level["lm"] = 1000000;
    bm::test::LevelDriver driver(level);
    if (!driver.runUntilPlayable()) {
        state.SkipWithError("the level did not become playable");
        return;
    }
    bm::GamePlayScene& scene = *driver.scene();
    int frames = 0;
    for (auto _ : state) {
        auto move = driver.table()->getBiggestMoves();
        if (!move) {
            state.SkipWithError("no move on the board");
            return;
        }
        const auto& a = move->move[0];
        const auto& b = move->move[1];
        if (!driver.swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn())) {
            state.SkipWithError("the swap was refused");
            return;
        }
        int i = 0;
        for (; i < frameLimit && !(scene.swappable() && !scene.animatingFalling()); ++i) {
            rt::Juggler::shared().advanceTime(frameSeconds);
            scene.updateFrame(frameSeconds);
        }
        if (i == frameLimit) {
            state.SkipWithError("the move did not settle");
            return;
        }
        frames += i;
    }
    state.counters["frames/move"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(swapToSettle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
