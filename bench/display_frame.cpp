// CPU time of one frame of a busy level scene: 2,000 images in 200 containers, updated (per-frame event and
// property changes) and submitted to the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/display/EnterFrameEvent.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"

namespace {

constexpr int containers = 200;
constexpr int imagesPerContainer = 10;

struct Scene {
    Scene(bool masked, int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 200, 120, 40, 255));
        atlas = std::make_shared<rt::TextureAtlas>(rt::Texture::fromSurface(renderer, sheet));
        SDL_FreeSurface(sheet);
        for (int i = 0; i < 8; ++i)
            atlas->addRegion("piece-" + std::to_string(i), {i * 32.0, 0, 32, 32});

        stage = std::make_shared<rt::Stage>(1920, 1080);
        auto board = std::make_shared<rt::Sprite>();
        stage->addChild(board);
        if (masked) {
            // The piece layers shown only over a 9 x 9 board of cells, some of them holes.
            auto cells = std::make_shared<rt::Sprite>();
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c) {
                    if ((r * 9 + c) % 7 == 3) continue;
                    auto cell = std::make_shared<rt::Quad>(115, 115);
                    cell->setX(100 + c * 115);
                    cell->setY(20 + r * 115);
                    cells->addChild(cell);
                }
            board->addChild(cells);
            board->setMask(cells);
        }
        for (int g = 0; g < containers; ++g) {
            auto group = std::make_shared<rt::Sprite>();
            group->setX(100 + (g % 20) * 50);
            group->setY(20 + (g / 20) * 100);
            for (int i = 0; i < imagesPerContainer; ++i) {
                auto image =
                    std::make_shared<rt::Image>(atlas->getTexture("piece-" + std::to_string((g + i) % 8)));
                image->setX(i * 9);
                image->setY((i % 3) * 20);
                image->alignPivot();
                image->setRotation(0.1 * i);
                images.push_back(image);
                group->addChild(image);
            }
            // Some groups run a per-frame handler, as pieces and effects do.
            if (g % 4 == 0)
                group->addEventListener(rt::Event::ENTER_FRAME, [g = group.get()](rt::Event& e) {
                    g->setAlpha(0.5 + 0.5 * std::sin(e.as<rt::EnterFrameEvent>()->passedTime()));
                });
            board->addChild(group);
        }
    }
    ~Scene() {
        stage->dispose();
        rt::Texture::disposeAllOf(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void update(int frame) {
        stage->advanceFrame(1.0 / 30);
        for (size_t i = frame % 7; i < images.size(); i += 7)
            images[i]->setY(images[i]->y() + 0.01);
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::shared_ptr<rt::Stage> stage;
    std::vector<std::shared_ptr<rt::Image>> images;
};

// Update and submit: the work of the display tree itself. The software renderer draws as it is handed the
// geometry, so it gets a 16 x 16 target here: the same calls, with next to no pixels to fill.
void BM_UpdateAndSubmit(benchmark::State& state) {
    Scene scene(state.range(0) != 0, 16, 16);
    int frame = 0;
    for (auto _ : state) {
        scene.update(frame++);
        scene.stage->render(scene.renderer);
        SDL_RenderFlush(scene.renderer);
    }
    state.counters["drawCalls"] = scene.stage->lastDrawCallCount();
}
BENCHMARK(BM_UpdateAndSubmit)->ArgName("masked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with the software renderer filling a 1920 x 1080 target (what a headless test run pays).
void BM_UpdateSubmitAndRasterise(benchmark::State& state) {
    Scene scene(state.range(0) != 0, 1920, 1080);
    int frame = 0;
    for (auto _ : state) {
        scene.update(frame++);
        scene.stage->render(scene.renderer);
        SDL_RenderFlush(scene.renderer);
    }
}
BENCHMARK(BM_UpdateSubmitAndRasterise)->ArgName("masked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
