#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "board/Direction.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "level/LevelFile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"

namespace {

using json = nlohmann::json;

constexpr int kSide = 9;

// A 9 x 9 treasure hunt whose cells use every cell key kind somewhere, with every top-level and board key:
// focus points, focus order, totems, water increment and three alternative box sets.
json levelObject() {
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
            } else if (n == 40) {
                cell["wp"] = 1;
            }
            if (n % 17 == 3) cell["ft"] = 1 + n % 2;
            if (row == 0) cell.update({{"fl", 1}, {"fld", column == 0 ? 2 : 4}});
            if (row == 1 && column % 3 == 0) cell.update({{"fll", 1}, {"flld", 6}});
            if (!cell.contains("wp") && !(row == 5 && column == 2)) {
                cell["tob"] = objects[n % 8];
                if (cell["tob"] == "ore") cell.update({{"oc", 1 + n % 9}, {"wo", n % 5 == 0}, {"bt", n % 7}});
            }
            if (n % 11 == 0) cell["tl"] = 1;
            if (n % 4 == 0) cell["cl"] = 1 + n % 2;
            if (n % 13 == 5) cell["sl"] = 1 + n % 5;
            if (n % 8 == 5) cell["mt"] = 1 + n % 3;
            if (row < 2) cell["wl"] = 1;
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
    // Without the art every picture reports its missing atlas; that is not what is measured.
    rt::log().set_level(spdlog::level::off);
    bm::Tile::tileWidth = 115;
    bm::Tile::tileHeight = 115;
    bm::Tile::borderWidth = 22;
    rt::Random::shared().seed(20261227);
    const json object = levelObject();
    for (auto _ : state) {
        std::string error;
        auto file = bm::LevelFile::parse(object, error);
        if (!file) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto table =
            std::make_shared<bm::Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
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
        state.PauseTiming();
        table->dispose();
        table.reset();
        rt::Juggler::shared().clear();
        state.ResumeTiming();
    }
}
// The whole load of a level must stay well under 5 ms.
BENCHMARK(parseValidateAndBuild9x9EveryKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
