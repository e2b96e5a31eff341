// Set-up shared by the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Direction.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/AppDirectories.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace bm::bench {

// Runs the benchmarks named on the command line with the game's log off (a failure is reported by the
// benchmark instead) and the generated tree as the program's folder, where the game finds its music and
// outline fonts.
inline void runOverGeneratedTree(int& argc, char** argv) {
    rt::log().set_level(spdlog::level::off);
    rt::setApplicationDirectoryForTests(test::generatedTreeParent());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Boards without the art: every picture reports its missing atlas, which is not what is measured. Cells at
// the game's size and a seeded draw.
inline void quietArtlessBoard() {
    rt::log().set_level(spdlog::level::off);
    Tile::tileWidth = 115;
    Tile::tileHeight = 115;
    Tile::borderWidth = 22;
    rt::Random::shared().seed(20261227);
}

// Colours 1 to 5 with no line of three, no square and no move, as board-picture rows.
inline std::vector<std::string> stuckColours(int side) {
    std::vector<std::string> rows;
    for (int row = side - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < side; ++column) {
            if (!line.empty()) line += ' ';
            line += std::to_string(1 + (row + 2 * column) % 5);
        }
        rows.push_back(line);
    }
    return rows;
}

// The cell entries of a side x side level that uses every cell key kind somewhere: generators along the top
// row with their queues and ratios, warp nodes, lines, fire, lightning, crystals, shells, magitek, wards,
// water, aura, every kind of first object, and the eight links of every cell. Cells are numbered
// row * side + column.
struct EveryKeyCells {
    int side;
    int waterRows;
    std::function<bool(int cell)> warp;
    // A cell left without a first object (for a totem), or -1.
    int emptyCell = -1;

    nlohmann::json make() const {
        using nlohmann::json;
        json cells = json::array();
        const char* objects[] = {"ore", "ore", "ore", "c", "md", "mtt", "ore", "ore"};
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                const int n = row * side + column;
                json cell{{"r", row},   {"c", column},     {"io", {0, 1, 7}},
                          {"iow", {0}}, {"oo", {4, 3, 5}}, {"oow", {4}}};
                if (row == side - 1) {
                    cell.update({{"gt", 1},
                                 {"gd", 0},
                                 {"gw", 5},
                                 {"gc", 2},
                                 {"gil", {8}},
                                 {"gcl", {1, 2, 3, 4, 5}},
                                 {"gb", 3},
                                 {"gbt", 1 + column % 6},
                                 {"gm", 1}});
                    cell["gl"] = json::array(
                        {{{"tob", "ore"}, {"oc", 3}, {"wo", 1}}, {{"tob", "c"}}, {{"tob", "md"}}});
                } else if (warp(n)) {
                    cell["wp"] = 1;
                }
                if (n % 17 == 3) cell["ft"] = 1 + n % 2;
                if (row == 0) cell.update({{"fl", 1}, {"fld", column == 0 ? 2 : 4}});
                if (row == 1 && column % 3 == 0) cell.update({{"fll", 1}, {"flld", 6}});
                if (!cell.contains("wp") && n != emptyCell) {
                    cell["tob"] = objects[n % 8];
                    if (cell["tob"] == "ore")
                        cell.update({{"oc", 1 + n % 9}, {"wo", n % 5 == 0}, {"bt", n % 7}});
                }
                if (n % 11 == 0) cell["tl"] = 1;
                if (n % 4 == 0) cell["cl"] = 1 + n % 2;
                if (n % 13 == 5) cell["sl"] = 1 + n % 5;
                if (n % 8 == 5) cell["mt"] = 1 + n % 3;
                if (row < waterRows) cell["wl"] = 1;
                if (n % 23 == 1) cell.update({{"wt", 1 + n % 3}, {"wd", 2 * (n % 4)}});
                if (n % 6 == 2) cell["ar"] = 1;
                if (n % 19 == 4) cell["ln"] = 1 + n % 2;
                json links = json::array();
                for (int code = 0; code < kDirectionCount; ++code) {
                    const GridStep step = gridStepOf(static_cast<Direction>(code));
                    links.push_back({{"r", row + step.rows}, {"c", column + step.columns}, {"d", code}});
                }
                cell["ajc"] = links;
                cells.push_back(cell);
            }
        }
        return cells;
    }
};

// A bare table on its own layers.
inline std::shared_ptr<Table> newTable() {
    return std::make_shared<Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
}

// Disposes of a measured table outside the timing.
inline void disposeUntimed(benchmark::State& state, std::shared_ptr<Table>& table) {
    state.PauseTiming();
    table->dispose();
    table.reset();
    rt::Juggler::shared().clear();
    state.ResumeTiming();
}

// The game up on its start menu over the generated art, cells at its size and logging off, the menu hidden:
// only the board is drawn. False (and the state skipped) when the art did not load.
inline bool startForBoardFrames(benchmark::State& state, test::Startup& startup) {
    startup.entry.launch();
    if (!startup.runUntilLoaded()) {
        state.SkipWithError("the game did not load its art");
        return false;
    }
    rt::log().set_level(spdlog::level::off);
    test::useArtCellSize();
    auto& root = *startup.director()->stageRoot();
    for (int i = 0; i < root.numChildren(); ++i)
        root.getChildAt(i)->setVisible(false);
    return true;
}

// A board of jewels drawn from a picture (no cell layers) on the stage; the effects draw on the level's
// unmasked layer, which stands where the board does.
class StagedBoard {
  public:
    StagedBoard(test::Startup& startup, const std::vector<std::string>& pieces, bool drawn = true)
        : _board(std::vector<std::string>(pieces.size(), std::string(pieces.size(), '.')), pieces) {
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(_board.table()), _board.nonMaskLayer()}) {
            layer->setX(100);
            layer->setY(static_cast<double>(pieces.size()) * Tile::tileHeight + 100);
            layer->setVisible(drawn);
            startup.director()->stageRoot()->addChild(layer);
        }
    }
    ~StagedBoard() {
        _board.table()->removeFromParent(false);
        _board.nonMaskLayer()->removeFromParent(false);
        _board.table()->dispose();
        rt::Juggler::shared().clear();
    }
    StagedBoard(const StagedBoard&) = delete;
    StagedBoard& operator=(const StagedBoard&) = delete;

    Table& table() const { return *_board.table(); }
    std::shared_ptr<Tile> at(int row, int column) const { return _board.at(row, column); }

  private:
    test::BoardPicture _board;
};

// Steps `board` a frame a time; whenever its effect is over it is started again outside the timing.
template <class Board>
void runFrames(benchmark::State& state, Board& board) {
    board.start();
    for (auto _ : state) {
        board.step();
        if (!board.busy()) {
            state.PauseTiming();
            board.start();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace bm::bench
