#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "board/Direction.h"
#include "board/LevelCellReader.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"

namespace {

using json = nlohmann::json;

constexpr int kSide = 12;

// The cell entries of a 12 x 12 level that uses every key kind somewhere: generators along the top row
// with their queues and ratios, warp nodes, lines, fire, lightning, crystals, shells, magitek, wards,
// water, aura, every kind of first object, and the eight links of every cell.
json levelCells() {
    json cells = json::array();
    const char* objects[] = {"ore", "ore", "ore", "c", "md", "mtt", "ore", "ore"};
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int n = row * kSide + column;
            json cell{{"r", row},   {"c", column},     {"io", {0, 1, 7}},
                      {"iow", {0}}, {"oo", {4, 3, 5}}, {"oow", {4}}};
            if (row == kSide - 1) {
                cell.update({{"gt", 1},
                             {"gd", 0},
                             {"gw", 5},
                             {"gc", 2},
                             {"gil", {8}},
                             {"gcl", {1, 2, 3, 4, 5}},
                             {"gb", 3},
                             {"gbt", 1 + column % 6},
                             {"gm", 1}});
                cell["gl"] =
                    json::array({{{"tob", "ore"}, {"oc", 3}, {"wo", 1}}, {{"tob", "c"}}, {{"tob", "md"}}});
            } else if (n % 29 == 7) {
                cell["wp"] = 1;
            }
            if (n % 17 == 3) cell["ft"] = 1 + n % 2;
            if (row == 0) cell.update({{"fl", 1}, {"fld", column == 0 ? 2 : 4}});
            if (row == 1 && column % 3 == 0) cell.update({{"fll", 1}, {"flld", 6}});
            if (!cell.contains("wp")) {
                cell["tob"] = objects[n % 8];
                if (cell["tob"] == "ore") cell.update({{"oc", 1 + n % 9}, {"wo", n % 5 == 0}, {"bt", n % 7}});
            }
            if (n % 11 == 0) cell["tl"] = 1;
            if (n % 4 == 0) cell["cl"] = 1 + n % 2;
            if (n % 13 == 5) cell["sl"] = 1 + n % 5;
            if (n % 8 == 5) cell["mt"] = 1 + n % 3;
            if (row < 3) cell["wl"] = 1;
            if (n % 23 == 1) cell.update({{"wt", 1 + n % 3}, {"wd", 2 * (n % 4)}});
            if (n % 6 == 2) cell["ar"] = 1;
            if (n % 19 == 4) cell["ln"] = 1 + n % 2;
            json links = json::array();
            for (int code = 0; code < bm::kDirectionCount; ++code) {
                const bm::GridStep step = bm::gridStepOf(static_cast<bm::Direction>(code));
                links.push_back({{"r", row + step.rows}, {"c", column + step.columns}, {"d", code}});
            }
            cell["ajc"] = links;
            cells.push_back(cell);
        }
    }
    return cells;
}

void readCellsOf12x12EveryKey(benchmark::State& state) {
    // Without the art every picture reports its missing atlas; that is not what is measured.
    rt::log().set_level(spdlog::level::off);
    bm::Tile::tileWidth = 115;
    bm::Tile::tileHeight = 115;
    bm::Tile::borderWidth = 22;
    rt::Random::shared().seed(20261227);
    const json cells = levelCells();
    for (auto _ : state) {
        auto table =
            std::make_shared<bm::Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
        bm::LevelCellReader reader(table);
        reader.readCells(cells);
        benchmark::DoNotOptimize(table->getNumberOfTiles());
        state.PauseTiming();
        table->dispose();
        table.reset();
        rt::Juggler::shared().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(readCellsOf12x12EveryKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
