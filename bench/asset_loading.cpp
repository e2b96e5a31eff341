// Loading a synthetic tree (16 atlases of 2048 x 2048 with their XML, 100 small pictures and JSON files)
// through the asset manager: worker threads decoding against one decoding thread. Reports the ratio of the
// two load times after the run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "runtime/assets/AssetManager.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/display/SurfacePtr.h"
#include "support/runtime/PumpUntil.h"

namespace {

namespace fs = std::filesystem;

// With an XML file beside each atlas this makes 2 * 16 + 50 + 50 = 132 files per load.
constexpr int atlasCount = 16;
constexpr int atlasSide = 2048;
constexpr int smallPictures = 50;
constexpr int smallJson = 50;

// Art-like pixels: smooth shapes with a little grain, transparent between sprites, so the PNGs compress
// about as well as painted atlases do.
void paintAtlas(SDL_Surface* s, int seed) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Each 128-pixel square has its own number, which sets its base colour: x = 300, y =
            // 130 with seed 0 gives 2 * 31 + 1 * 17 = 79.
            unsigned cell = unsigned((x / 128) * 31 + (y / 128) * 17 + seed);
            int cx = x % 128 - 64, cy = y % 128 - 64;
            bool inside = cx * cx + cy * cy < 56 * 56;
            // Hashes the position and seed, so a pixel gets the same grain in every run. The
            // arithmetic is unsigned because the products are meant to wrap.
            unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(seed);
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            unsigned grain = h & 0x07;
            // `cx` can be negative, but the sum is unsigned and wraps, and the mask keeps its low
            // byte: cell 0, cx = -64 and no grain give 192.
            row[4 * x + 0] = Uint8((cell * 53 + cx + grain) & 0xff);
            row[4 * x + 1] = Uint8((cell * 97 + cy + grain) & 0xff);
            row[4 * x + 2] = Uint8((cell * 29 + grain * 3) & 0xff);
            row[4 * x + 3] = inside ? 255 : 0;
        }
    }
}

// Writes the files when constructed and deletes them when destroyed. `files` holds paths relative
// to `root`, in the order they are queued for loading.
struct Tree {
    fs::path root;
    std::vector<std::string> files;

    Tree() {
        // The process id keeps two runs at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("bm-bench-assets-" + std::to_string(::getpid()));
        fs::create_directories(root / "textures");
        fs::create_directories(root / "json");
        std::vector<std::thread> painters;
        for (int i = 0; i < atlasCount; ++i) {
            std::string stem = "textures/atlas-" + std::to_string(i) + "-v0001";
            files.push_back(stem + ".png");
            files.push_back(stem + ".xml");
            // `i` and `stem` are copied because the loop moves on while the thread runs. Threads
            // only read `root` and write their own two files; `files` is changed by the
            // constructing thread alone.
            painters.emplace_back([this, i, stem] {
                rt::SurfacePtr page(
                    SDL_CreateRGBSurfaceWithFormat(0, atlasSide, atlasSide, 32, SDL_PIXELFORMAT_RGBA32));
                paintAtlas(page.get(), i);
                IMG_SavePNG(page.get(), (root / (stem + ".png")).c_str());
                std::ofstream xml(root / (stem + ".xml"));
                xml << "<TextureAtlas imagePath=\"atlas-" << i << "-v0001.png\">\n";
                // 16 x 16 sprites of 128 pixels cover the 2048-pixel page exactly; k = 17 lies at
                // x = 128, y = 128.
                for (int k = 0; k < 256; ++k)
                    xml << "  <SubTexture name=\"sprite-" << i << "-" << k << "\" x=\"" << (k % 16) * 128
                        << "\" y=\"" << (k / 16) * 128 << "\" width=\"128\" height=\"128\"/>\n";
                xml << "</TextureAtlas>\n";
            });
        }
        // The tree is complete only after this, and destroying a thread that was not joined would
        // end the program.
        for (auto& t : painters)
            t.join();
        for (int i = 0; i < smallPictures; ++i) {
            std::string file = "textures/icon-" + std::to_string(i) + ".png";
            rt::SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32));
            // Seeds from 100 up keep the icons apart from the atlases, which use 0 to 15.
            paintAtlas(icon.get(), 100 + i);
            IMG_SavePNG(icon.get(), (root / file).c_str());
            files.push_back(file);
        }
        for (int i = 0; i < smallJson; ++i) {
            std::string file = "json/table-" + std::to_string(i) + ".json";
            std::ofstream json(root / file);
            json << "{\"values\": [";
            for (int k = 0; k < 400; ++k)
                json << (k ? "," : "") << (k * 37 + i) % 1000;
            json << "]}";
            files.push_back(file);
        }
    }
    std::uintmax_t bytes() const {
        std::uintmax_t sum = 0;
        for (const auto& f : files)
            sum += fs::file_size(root / f);
        return sum;
    }
    ~Tree() {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Built on the first call, outside the timed part, then shared by all runs and deleted at program
// exit.
const Tree& tree() {
    static Tree t;
    return t;
}

// Mean load time by worker count, filled by `loadTree` and read by `main` after the run.
std::map<int, double>& secondsPerLoad() {
    static std::map<int, double> seconds;
    return seconds;
}

void loadTree(benchmark::State& state) {
    const Tree& t = tree();
    rt::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
    // The renderer draws into `target`, so it is destroyed by hand at the end, before the surface
    // goes.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    rt::CompletionQueue queue;
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            rt::AssetManagerOptions options;
            options.root = t.root;
            options.renderer = renderer;
            options.workerThreads = unsigned(state.range(0));
            options.queue = &queue;
            options.registerFonts = false;
            rt::AssetManager assets(options);
            for (const auto& file : t.files)
                assets.enqueue(file);
            bool done = false;
            // Only a ratio of exactly 1.0 counts as finished. `done` is captured by reference and
            // must stay alive while the queue is pumped below.
            assets.loadQueue([&](double ratio) { done = ratio == 1.0; });
            if (!bm::test::pumpUntil([&] { return done; }, std::chrono::minutes(2), queue))
                state.SkipWithError("the load never finished");
            benchmark::DoNotOptimize(assets.textureAtlas("atlas-0-v0001"));
        }
        // Read after the block closes, so making and destroying the manager count towards the load
        // as well.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the entry, so the last one stands.
    secondsPerLoad()[int(state.range(0))] = total / double(state.iterations());
    state.counters["files"] = double(t.files.size());
    state.counters["MB"] = double(t.bytes()) / 1e6;
    SDL_DestroyRenderer(renderer);
}
// Manual time makes the library use the seconds handed to `SetIterationTime`. The run with one
// worker is the baseline for the ratios.
BENCHMARK(loadTree)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& seconds = secondsPerLoad();
    // A filter on the command line can leave out the baseline, and then no ratio is printed. With
    // 2.0 s for one worker and 0.8 s for four, the line shows 2.50x.
    if (seconds.contains(1))
        for (const auto& [workers, s] : seconds)
            if (workers > 1)
                std::printf("one decoding thread / %d workers: %.2fx\n", workers, seconds.at(1) / s);
    return 0;
}
