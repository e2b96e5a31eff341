// CPU time of the real frame loop (run(): paced at 30 frames a second, sleeping between frames) on a screen
// that holds still except for one looping clip: the start screen's background with a clip over it. Every
// frame shows a new clip frame, so every frame draws. scripts/measure.sh runs it under a virtual display
// with each renderer (e.g. --renderer software --frames 300); alone it runs headless for a second.
#include "runtime/anim/Juggler.h"
#include "runtime/anim/MovieClip.h"
#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SurfacePtr.h"
#include "runtime/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

int gArgc = 0;
char** gArgv = nullptr;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::shared_ptr<rt::Texture> solid(SDL_Renderer* renderer, int side, Uint32 argb) {
    rt::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    SDL_FillRect(surface.get(), nullptr, argb);
    return rt::Texture::fromSurface(renderer, surface.get());
}

void loopingClip(benchmark::State& state) {
    rt::ApplicationOptions options = rt::ApplicationOptions::fromArguments(gArgc, gArgv);
    if (!options.frameLimit) options.frameLimit = 30;
    auto app = rt::Application::create(options);
    if (!app) {
        state.SkipWithError("the application did not start");
        return;
    }
    const std::string background = std::string(BM_TEST_G3_DIR) + "/textures/bg-start-h-v0001.png";
    rt::SurfacePtr picture(IMG_Load(background.c_str()));
    if (!picture) {
        state.SkipWithError("no start screen background in the generated tree");
        return;
    }
    auto bg = std::make_shared<rt::Image>(rt::Texture::fromSurface(app->renderer(), picture.get()));
    picture.reset();
    bg->setWidth(app->stageWidth());
    bg->setHeight(app->stageHeight());
    app->stage().addChild(bg);
    std::vector<std::shared_ptr<rt::Texture>> frames;
    for (Uint32 colour : {0xffd04040u, 0xff40d040u, 0xff4040d0u, 0xffd0d040u})
        frames.push_back(solid(app->renderer(), 160, colour));
    auto clip = std::make_shared<rt::MovieClip>(frames, 30.0, true);
    clip->setX(app->stageWidth() / 2.0 - 80);
    clip->setY(app->stageHeight() / 2.0 - 80);
    app->stage().addChild(clip);
    rt::Juggler::shared().add(clip);

    for (auto _ : state) {
        const double cpuStart = processCpuMs();
        const Uint64 wallStart = SDL_GetPerformanceCounter();
        app->run();
        const double wallMs =
            double(SDL_GetPerformanceCounter() - wallStart) * 1000.0 / double(SDL_GetPerformanceFrequency());
        const double cpuMs = processCpuMs() - cpuStart;
        state.SetIterationTime(wallMs / 1000.0);
        state.counters["cpu_ms_per_s"] = cpuMs / (wallMs / 1000.0);
        state.counters["drawn"] = double(app->drawnFrameCount());
        state.counters["frames"] = double(app->frameCount());
        state.counters["renderer_gpu"] = app->rendererChoice().gpu ? 1 : 0;
    }
    rt::Juggler::shared().clear();
    app->stage().removeChildren(true);
}
BENCHMARK(loopingClip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rt::log().set_level(spdlog::level::off);  // the application's start lines would bury the figures
    benchmark::Initialize(&argc, argv);
    gArgc = argc;
    gArgv = argv;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
