/*
 * Times filling a new table from the cell entries of a 12 x 12 level. The JSON is made once
 * beforehand and each table is disposed of untimed.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "BenchSupport.h"
#include "board/LevelCellReader.h"
#include "board/Table.h"

namespace {

using json = nlohmann::json;

constexpr int kSide = 12;

void readCellsOf12x12EveryKey(benchmark::State& state) {
    bm::bench::quietArtlessBoard();
    const json cells = bm::bench::EveryKeyCells{
        .side = kSide, .waterRows = 3, .warp = [](int n) {
            // Picks cells 7, 36, 65, 94 and 123, all below the generator row, which starts at 132.
            return n % 29 == 7;
        }}.make();
    for (auto _ : state) {
        auto table = bm::bench::newTable();
        bm::LevelCellReader reader(table);
        reader.readCells(cells);
        benchmark::DoNotOptimize(table->getNumberOfTiles());
        bm::bench::disposeUntimed(state, table);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(readCellsOf12x12EveryKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
