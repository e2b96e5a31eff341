// Start-up from launch to the end of the second loading pass on the build's generated tree, at full
// resolution and headless: worker threads decoding against one decoding thread. Reports the ratio after
// the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "support/game/StartupFixture.h"

namespace {

std::map<unsigned, double> bestSeconds;

void startUp(benchmark::State& state) {
    const auto workers = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        rt::AssetManagerOptions options;
        options.workerThreads = workers;
        bm::test::Startup startup(1920, 1080, bm::test::generatedTreeParent(), {"en-US"}, options);
        const auto start = std::chrono::steady_clock::now();
        startup.entry.launch();
        const auto end = start + std::chrono::seconds(120);
        while (!(startup.director() && startup.director()->loadingFinished()) &&
               std::chrono::steady_clock::now() < end)
            startup.app.step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!startup.director() || !startup.director()->loadingFinished()) {
            state.SkipWithError("loading did not finish");
            return;
        }
        state.SetIterationTime(seconds);
        auto& best = bestSeconds[workers];
        if (best == 0 || seconds < best) best = seconds;
    }
}

// 0: the asset manager's default pool; 1: one decoding thread.
BENCHMARK(startUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    bm::bench::runOverGeneratedTree(argc, argv);
    if (bestSeconds.count(0) && bestSeconds.count(1) && bestSeconds[0] > 0)
        std::printf("start-up, best of each: workers %.1f ms, one thread %.1f ms, ratio %.2f\n",
                    bestSeconds[0] * 1000, bestSeconds[1] * 1000, bestSeconds[1] / bestSeconds[0]);
    return 0;
}
