#include <benchmark/benchmark.h>

#include <memory>

#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/display/Sprite.h"

namespace {

using bm::Ore;
using bm::Table;
using bm::Tile;

constexpr int kSide = 9;
constexpr int kSwapRow = 4;
constexpr int kSwapColumn = 4;
constexpr int kLineColour = Ore::PURPLE;

// A full 9 x 9 board without a match: neighbours in a row differ by one colour step, in a column by three
// of five. A swap then brings the middle jewel of row 4 into a line of 5 of the eighth colour.
class SwappedBoard {
  public:
    SwappedBoard() {
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                _table->addTile(std::make_shared<Tile>(), row, column);
        _table->buildFastAccessTiles();
        refill();
    }
    ~SwappedBoard() { _table->dispose(); }

    // Fresh jewels everywhere, the line of 5 waiting for its middle cell, and no flying copy left over.
    void refill() {
        rt::Juggler::shared().clear();
        _table->behindOreLayer()->removeChildren(true);
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                auto tile = _table->getTileAtRowColumn(row, column);
                if (tile->getTileObject()) tile->getTileObject()->dispose();
                auto ore = std::make_shared<Ore>();
                const bool inLine = row == kSwapRow && column >= kSwapColumn - 2 && column <= kSwapColumn + 2;
                ore->setOreColour(inLine ? kLineColour : 1 + (column + 3 * row) % 5);
                tile->initTileObject(ore);
            }
        }
    }

    // What one swap costs the board: collecting at both cells, clearing the marks, performing.
    bool swap() {
        _table->retrieveAndMarkAnyMatchAtTile(_table->getTileAtRowColumn(kSwapRow, kSwapColumn));
        _table->retrieveAndMarkAnyMatchAtTile(_table->getTileAtRowColumn(kSwapRow + 1, kSwapColumn));
        _table->clearAllMatchedMark();
        return _table->performAllPendingMatches();
    }

  private:
    std::shared_ptr<Table> _table =
        std::make_shared<Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
};

void swapMatchAndPerformOnAFullBoard(benchmark::State& state) {
    SwappedBoard board;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.swap());
        state.PauseTiming();
        board.refill();
        state.ResumeTiming();
    }
}
BENCHMARK(swapMatchAndPerformOnAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
