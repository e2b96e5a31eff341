// One frame of the whole loop (animation clock, hits, draw submission) while a three-rows-and-columns and a
// 25-cell effect run at once on a full 9 x 9 board of jewels, over the generated art. Read it against the
// 2 ms a frame may spend on the board's bomb effects.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "board/Table.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::BombType;
using bm::bench::StagedBoard;

constexpr int kSide = 9;

class BombingBoard {
  public:
    explicit BombingBoard(bm::test::Startup& startup) : _startup(startup) {}

    void start() {
        _board.reset();
        _board = std::make_unique<StagedBoard>(_startup, bm::bench::stuckColours(kSide));
        auto& table = _board->table();
        table.triggerBomb(BombType::BombThreeRowThreeColumn, _board->at(4, 4), 1);
        table.triggerBomb(BombType::BombTwentyFiveTiles, _board->at(4, 4), 1);
        table.performAllBombs();
    }
    void step() { _startup.app.step(); }
    // False once both effects are done and gone from the layer.
    bool busy() const {
        const auto& table = _board->table();
        return table.isProcessingBomb() || table.bombEffectLayer()->numChildren() > 0;
    }

  private:
    bm::test::Startup& _startup;
    std::unique_ptr<StagedBoard> _board;
};

void threeRowsAndTwentyFiveCellsFrameOn9x9(benchmark::State& state) {
    bm::test::Startup startup(1280, 720, bm::test::generatedTreeParent());
    if (!bm::bench::startForBoardFrames(state, startup)) return;
    BombingBoard board(startup);
    bm::bench::runFrames(state, board);
}
BENCHMARK(threeRowsAndTwentyFiveCellsFrameOn9x9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
