#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "board/Table.h"
#include "level/LevelFile.h"

namespace {

using json = nlohmann::json;

constexpr int kSide = 9;

// A 9 x 9 treasure hunt whose cells use every cell key kind somewhere, with every top-level and board key:
// focus points, focus order, totems, water increment and three alternative box sets.
json levelObject() {
    // A totem stands on (5, 2).
    const json cells =
        bm::bench::EveryKeyCells{
            .side = kSide, .waterRows = 2, .warp = [](int n) { return n == 40; }, .emptyCell = 5 * kSide + 2}
            .make();
    json board{{"tiles", cells}, {"focuses", json::array({{{"r", 0}, {"c", 0}}, {{"r", 0}, {"c", 0}}})},
               {"bf", 1},        {"focus_order", json::array({{{"r", 0}, {"c", 0}}})},
               {"eoc", {7, 8}},  {"totems", json::array({{{"r", 5}, {"c", 2}}})},
               {"wi", 2},        {"ntboxes", 3}};
    for (int k = 0; k <= 3; ++k)
        board[k == 0 ? "tboxes" : "tboxes" + std::to_string(k)] =
            json::array({{{"sz", 1}, {"r", 8}, {"c", k}}, {{"sz", 2}, {"r", 5}, {"c", 5}, {"rt", 0}}});
    return {{"lt", 2}, {"lm", 30}, {"nsg", 1}, {"tables", json::array({board})}};
}

void parseValidateAndBuild9x9EveryKey(benchmark::State& state) {
    bm::bench::quietArtlessBoard();
    const json object = levelObject();
    for (auto _ : state) {
        std::string error;
        auto file = bm::LevelFile::parse(object, error);
        if (!file) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto table = bm::bench::newTable();
        if (auto invalid = file->fillBoard(*table, table, {})) {
            state.SkipWithError(invalid->c_str());
            break;
        }
        table->eliminateAllPreMatches();
        if (auto invalid = file->placeBoxes(*table)) {
            state.SkipWithError(invalid->c_str());
            break;
        }
        benchmark::DoNotOptimize(file->objective(*table));
        table->updateCrystalTiles();
        table->startResolvingNullTileObjects();
        bm::bench::disposeUntimed(state, table);
    }
}
// The whole load of a level must stay well under 5 ms.
BENCHMARK(parseValidateAndBuild9x9EveryKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
