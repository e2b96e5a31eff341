// Cost of the application's own share of a frame: stepping an empty headless stage (clean, so it is not
// drawn, and drawn anyway), and the timer pass with many timers running.
#include "runtime/app/Clock.h"
#include "runtime/app/ManualClock.h"
#include "runtime/app/Timer.h"
#include "runtime/app/TimerQueue.h"
#include "runtime/core/Log.h"
#include "support/runtime/HeadlessApp.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void emptyFrame(benchmark::State& state) {
    rt::test::HeadlessApp h(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        h.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(emptyFrame)->Args({1280, 720})->Args({1920, 1080});

void drawnEmptyFrame(benchmark::State& state) {
    rt::test::HeadlessApp h(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        h.step();
        h.app().render();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(drawnEmptyFrame)->Args({1280, 720})->Args({1920, 1080});

// Timers with staggered delays, so each frame fires a few and the rest wait.
void timerPass(benchmark::State& state) {
    auto clock = std::make_shared<rt::ManualClock>();
    rt::Clock::install(clock);
    std::vector<std::shared_ptr<rt::Timer>> timers;
    long ticks = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto t = rt::Timer::create(10.0 + i % 500, 0);
        t->setOnTick([&ticks](rt::Timer&) { ++ticks; });
        t->start();
        timers.push_back(t);
    }
    for (auto _ : state) {
        clock->advance(1000.0 / 30.0);
        rt::TimerQueue::shared().runDue();
    }
    state.counters["ticks/pass"] = benchmark::Counter(double(ticks) / double(state.iterations()));
    rt::TimerQueue::shared().clear();
    rt::Clock::install(nullptr);
}
BENCHMARK(timerPass)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    rt::log().set_level(spdlog::level::off);  // the application's start lines would bury the figures
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
