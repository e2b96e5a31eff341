/*
 * Times the juggler under two loads: a steady set of tweens that never end, and a complete
 * turnover of short ones in each frame. The targets are plain nodes made before the timing starts,
 * and both report their rate per tween.
 */
#include "runtime/anim/Juggler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The least a tween can act on: two numbers, with no display object behind them.
struct Node : rt::Disposable {
    double x = 0.0;
    double y = 0.0;
};

constexpr double frame = 1.0 / 30.0;

std::vector<std::shared_ptr<Node>> makeNodes(int count) {
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(count);
    for (int i = 0; i < count; ++i)
        nodes.push_back(std::make_shared<Node>());
    return nodes;
}

// One frame of the clock with `range(0)` endless two-property tweens running.
void advanceRunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rt::Juggler juggler;
    auto nodes = makeNodes(count);
    for (int i = 0; i < count; ++i) {
        auto& node = nodes[i];
        // Durations grow by a millisecond per tween (i = 500 lasts 1.0 s), so the tweens do not
        // all turn round in the same frame.
        juggler.tween(node, 0.5 + 0.001 * i, rt::Transitions::easeInOut)
            ->animate(rt::Property::of(node, &Node::x), 100.0)
            .animate(rt::Property::of(node, &Node::y), 50.0)
            .setRepeatCount(0)
            .setReverse(true);
    }
    for (auto _ : state) {
        juggler.advanceTime(frame);
        benchmark::DoNotOptimize(nodes.front()->x);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(advanceRunningTweens)->Arg(2000)->Arg(200)->Arg(20000);

// `range(0)` one-frame tweens added, run to completion and let go, every frame.
void tweenChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rt::Juggler juggler;
    auto nodes = makeNodes(count);
    for (auto _ : state) {
        for (auto& node : nodes)
            juggler.tween(node, frame)->animate(rt::Property::of(node, &Node::x), 1.0);
        // The step is as long as the tweens just added, so it completes them and the next pass
        // starts afresh.
        juggler.advanceTime(frame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(tweenChurn)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
