/*
 * Times one juggler step over many looping clips that share 20 textures cut from a single sheet.
 * Building the clips stays outside the timed loop.
 */
#include "runtime/anim/Juggler.h"
#include "runtime/anim/MovieClip.h"
#include "support/runtime/SoftwareCanvas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double frame = 1.0 / 30.0;

// One frame of the clock with `range(0)` looping 20-frame clips running, each with two frame actions.
void advanceLoopingClips(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rt::test::SoftwareCanvas canvas{4, 4};
    auto sheet = canvas.makeSolidTexture(64, 64, {255, 255, 255, 255});
    std::vector<std::shared_ptr<rt::Texture>> textures;
    // The 8 x 8 regions run along the sheet eight to a row: i = 10 gives x = 16, y = 8. The row
    // comes from integer division, done before the conversion to double.
    for (int i = 0; i < 20; ++i)
        textures.push_back(rt::Texture::fromRegion(sheet, {double(i % 8) * 8, double(i / 8) * 8, 8, 8}));

    rt::Juggler juggler;
    std::vector<std::shared_ptr<rt::MovieClip>> clips;
    // One counter that all the clips' actions raise by reference, so it has to outlive the
    // juggler's steps.
    long actions = 0;
    for (int i = 0; i < count; ++i) {
        auto clip = std::make_shared<rt::MovieClip>(textures, 30.0, true);
        clip->addFrameAction(2, [&actions] { ++actions; });
        clip->addFrameAction(12, [&actions] { ++actions; });
        // Staggered, so frames change on different clips each step.
        clip->advanceTime(i % 20 * frame);
        juggler.add(clip);
        clips.push_back(std::move(clip));
    }
    for (auto _ : state) {
        juggler.advanceTime(frame);
        benchmark::DoNotOptimize(actions);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(advanceLoopingClips)->Arg(200)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
