#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/display/Sprite.h"

namespace {

using bm::Table;
using bm::Tile;
using bm::TileObject;

constexpr int kSide = 9;
constexpr double kFrameMs = 1000.0 / 30;

// A full 9 x 9 board refilled at once: every piece starts nine rows above its cell and falls through the
// cells above it in its column, so every frame has bounces, travel, passes and landings.
class Refill {
  public:
    Refill() {
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                _table->addTile(std::make_shared<Tile>(), row, column);
        _table->buildFastAccessTiles();
        for (int i = 0; i < kSide * kSide; ++i)
            _pieces.push_back(std::make_shared<TileObject>());
        restart();
    }
    ~Refill() { _table->dispose(); }

    void restart() {
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const auto& piece = _pieces[row * kSide + column];
                auto cell = _table->getTileAtRowColumn(row, column);
                piece->setX(cell->x());
                piece->setY(cell->y() - kSide * Tile::tileHeight);
                for (int through = kSide - 1; through >= row; --through)
                    piece->addDestinationTile(_table->getTileAtRowColumn(through, column));
                cell->setTileObject(piece);
            }
        }
    }

    // One frame of every piece; false once all are at rest.
    bool frame() {
        bool moving = false;
        for (const auto& piece : _pieces)
            moving = piece->animateFalling(kFrameMs) || moving;
        return moving;
    }

  private:
    std::shared_ptr<Table> _table =
        std::make_shared<Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
    std::vector<std::shared_ptr<TileObject>> _pieces;
};

void animateFallingOf81Pieces(benchmark::State& state) {
    Refill refill;
    for (auto _ : state) {
        if (!refill.frame()) {
            state.PauseTiming();
            refill.restart();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(animateFallingOf81Pieces);

}  // namespace

BENCHMARK_MAIN();
