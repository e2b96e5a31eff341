// The possible-move search on a full, settled 9 x 9 board: it runs at every settle and once for every deal of
// a shuffle. Read it against 20 us a search.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "support/game/BoardPicture.h"

namespace {

using bm::test::BoardPicture;

constexpr int kSide = 9;

void paint(const BoardPicture& board, int row, int column, int colour) {
    std::static_pointer_cast<bm::Ore>(board.at(row, column)->getTileObject())->setOreColour(colour);
}

// The level's case: a settled board with one move, swapping (4, 3) and (5, 3).
void biggestMoveOnAFullBoard(benchmark::State& state) {
    BoardPicture board{std::vector<std::string>(kSide, std::string(kSide, '.')),
                       bm::bench::stuckColours(kSide)};
    paint(board, 4, 2, 3);
    paint(board, 5, 3, 3);
    auto& table = *board.table();
    if (!table.getBiggestMoves()) state.SkipWithError("the board offers no move");
    for (auto _ : state)
        benchmark::DoNotOptimize(table.getBiggestMoves());
    table.dispose();
}
BENCHMARK(biggestMoveOnAFullBoard)->Unit(benchmark::kMicrosecond);

// A shuffle's deal that leaves no move: the whole window is searched for nothing.
void anyMoveOnAStuckBoard(benchmark::State& state) {
    BoardPicture board{std::vector<std::string>(kSide, std::string(kSide, '.')),
                       bm::bench::stuckColours(kSide)};
    auto& table = *board.table();
    if (table.areThereAnyPossibleMoves()) state.SkipWithError("the board offers a move");
    for (auto _ : state)
        benchmark::DoNotOptimize(table.areThereAnyPossibleMoves());
    table.dispose();
}
BENCHMARK(anyMoveOnAStuckBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
