#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"

namespace {

using bm::Tile;
using bm::test::BoardPicture;
using bm::test::CascadeDriver;

constexpr int kSide = 9;

// A seeded 9 x 9 board whose top row generates, filled and settled, then played one matching swap at a
// time; the measured unit is one frame of the level's loop while a move cascades.
class CascadingBoard {
  public:
    // On a water level every other generator makes water ores and the rest nine-cell bombs, which leave
    // time bombs: each cascade then also raises the water and sets off time bombs.
    enum class Level { Plain, WaterWithTimeBombs };

    explicit CascadingBoard(Level level = Level::Plain) : _level(level) {
        bm::bench::quietArtlessBoard();
        reset();
    }
    ~CascadingBoard() { dispose(); }

    // The next move: false when the board has none left (a fresh board is made instead).
    void startMove() {
        if (swapOnce()) return;
        reset();
        if (!swapOnce()) reset();
    }
    bool frame() { return _driver->frame(); }

  private:
    void dispose() {
        _driver.reset();
        if (_board) _board->table()->dispose();
        _board.reset();
        rt::Juggler::shared().clear();
    }

    void reset() {
        dispose();
        _board = std::make_unique<BoardPicture>(std::vector<std::string>(kSide, std::string(kSide, '.')));
        for (const auto& tile : _board->table()->tiles()) {
            tile->setOutorder({4, 3, 5});
            tile->setInorder({0, 1, 7});
            if (tile->getRow() == kSide - 1) {
                tile->setGenType(1);
                tile->setGenDirection(0);
                if (_level == Level::WaterWithTimeBombs) makeWaterGenerator(*tile);
            }
        }
        _driver = std::make_unique<CascadeDriver>(_board->table());
        _board->table()->startResolvingNullTileObjects();
        _driver->runToRest();
    }

    bool swapOnce() {
        for (const auto& tile : _board->table()->tiles()) {
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                auto other = _board->at(tile->getRow() + dr, tile->getColumn() + dc);
                if (other && tile->getTileObject() && other->getTileObject() && _driver->swap(tile, other))
                    return true;
            }
        }
        return false;
    }

    static void makeWaterGenerator(Tile& tile) {
        if (tile.getColumn() % 2 == 0) {
            tile.setGenWaterRatio(30);
        } else {
            tile.setGenBombRatio(10);
            tile.setGenBombType(bm::BombType::BombNineTiles);
        }
    }

    Level _level;
    std::unique_ptr<BoardPicture> _board;
    std::unique_ptr<CascadeDriver> _driver;
};

// Frames of moves cascading on the level; a new move starts (untimed) when one comes to rest.
void cascadeFrames(benchmark::State& state, CascadingBoard::Level level) {
    CascadingBoard board(level);
    board.startMove();
    for (auto _ : state) {
        if (!board.frame()) {
            state.PauseTiming();
            rt::Juggler::shared().clear();
            board.startMove();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void cascadeFrameOn9x9WithGenerators(benchmark::State& state) {
    cascadeFrames(state, CascadingBoard::Level::Plain);
}
BENCHMARK(cascadeFrameOn9x9WithGenerators)->Unit(benchmark::kMicrosecond);

// The same target, under 1 ms per cascade frame, with the water rising and time bombs going off.
void cascadeFrameOn9x9WaterLevelWithTimeBombs(benchmark::State& state) {
    cascadeFrames(state, CascadingBoard::Level::WaterWithTimeBombs);
}
BENCHMARK(cascadeFrameOn9x9WaterLevelWithTimeBombs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
