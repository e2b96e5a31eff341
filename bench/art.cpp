// The art tool's hot paths: drawing a frame, packing an atlas, baking a font.
#include "tools/art/AtlasPacker.h"
#include "tools/art/Catalog.h"
#include "tools/art/Draw.h"
#include "tools/art/FontBaker.h"
#include "tools/art/Raster.h"

#include <benchmark/benchmark.h>

namespace {

// Searches by exact name. A missing entry throws, so a renamed picture stops the run instead of
// timing something else.
const art::SpriteEntry& entry(const std::string& name) {
    for (const art::SpriteEntry& s : art::Catalog::sprites())
        if (s.name == name) return s;
    throw std::runtime_error("no entry " + name);
}

void drawFrame(benchmark::State& state, const std::string& name) {
    art::draw::setFontFolder(BM_ART_FONT_DIR);
    const art::SpriteEntry& s = entry(name);
    for (auto _ : state) {
        // The middle frame stands for the whole animation: of 20 frames it draws index 10, of a
        // single one index 0.
        art::Frame frame{double(s.width), double(s.height), s.frames / 2, s.frames, s.variant};
        art::Raster r = art::Raster::render(s.paint, frame, s.width, s.height);
        benchmark::DoNotOptimize(r.surface());
    }
}
BENCHMARK_CAPTURE(drawFrame, jewel, std::string("jewel-7"));
BENCHMARK_CAPTURE(drawFrame, fullBoardBlast, std::string("full-screen-bomb"));
BENCHMARK_CAPTURE(drawFrame, hud, std::string("wheel"));

void packJewelAtlas(benchmark::State& state) {
    std::vector<art::Raster> rasters;
    for (const art::SpriteEntry* s : art::Catalog::spritesOf("jewels"))
        rasters.push_back(art::Raster::render(
            s->paint, {double(s->width), double(s->height), 0, 1, s->variant}, s->width, s->height));
    std::vector<art::AtlasPacker::Input> inputs;
    // A separate loop, because the inputs keep pointers into `rasters`: adding to that vector
    // after taking an address could move its elements and leave the pointer dangling.
    for (size_t i = 0; i < rasters.size(); ++i)
        inputs.push_back({std::to_string(i), &rasters[i]});
    // The pictures are already rendered, so only packing is timed. `placed` is new on each pass
    // and gathers nothing from earlier ones.
    for (auto _ : state) {
        std::vector<art::PackedSprite> placed;
        art::Raster page = art::AtlasPacker::pack(inputs, placed);
        benchmark::DoNotOptimize(page.surface());
    }
}
BENCHMARK(packJewelAtlas);

void bakeFont(benchmark::State& state) {
    // The catalogue has to list at least one bitmap font, as the first is the one measured.
    const art::BitmapFontEntry& font = art::Catalog::bitmapFonts()[0];
    for (auto _ : state) {
        art::FontBaker::Result r = art::FontBaker::bake(font, BM_ART_FONT_DIR, 0.25, "f.png");
        benchmark::DoNotOptimize(r.fnt.data());
    }
}
BENCHMARK(bakeFont);

}  // namespace

BENCHMARK_MAIN();
