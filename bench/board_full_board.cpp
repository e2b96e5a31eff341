// One frame of the whole loop (animation clock, effect updates, draw submission) on a 9 x 9 board, against a
// budget of 2 ms:
// - the full-board bomb from the start of its explosion to its finish (frames 6 to 22 of the explosion: the
//   waves, and the booms of frames 8 to 16 piling up over the board), restarted after each finish;
// - a recolour bomb whose 80 nodes are all still in flight (the first 15 frames: none has arrived yet).
// The runs with drawn:0 hide the board and its effect layer: what is left is the frame without the drawing,
// which tells the effects' own work apart from the renderer's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/BombTwoColour.h"
#include "board/Table.h"
#include "shell/AnimationWithSound.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::bench::StagedBoard;

constexpr int side = 9;
constexpr int centre = side / 2;
// Frames of flight before the nearest node (one cell away) arrives.
constexpr int flightFrames = 15;

enum class Kind { FullBoard, Recolour };

class BombBoard {
  public:
    BombBoard(bm::test::Startup& startup, Kind kind, bool drawn)
        : _startup(startup), _kind(kind), _drawn(drawn) {}
    ~BombBoard() { dispose(); }
    BombBoard(const BombBoard&) = delete;
    BombBoard& operator=(const BombBoard&) = delete;

    void start() {
        dispose();
        std::vector<std::string> pieces;
        for (int row = 0; row < side; ++row) {
            std::string line;
            for (int column = 0; column < side; ++column) {
                // Full board: colours that make no line; recolour: every jewel green.
                const int colour = _kind == Kind::FullBoard ? (column + 2 * row) % 8 + 1 : 3;
                if (!line.empty()) line += ' ';
                line += std::to_string(colour);
                if (row == centre && column == centre) line += _kind == Kind::FullBoard ? "o" : "x";
                if (row == centre && column == centre + 1 && _kind == Kind::FullBoard) line += "o";
            }
            pieces.push_back(line);
        }
        // The recolour bomb is blue, so every other jewel is its victim.
        if (_kind == Kind::Recolour) pieces[centre].replace(2 * centre, 2, "1x");
        _board = std::make_unique<StagedBoard>(_startup, pieces, _drawn);
        auto& table = _board->table();
        const auto bombCell = _board->at(centre, centre);
        if (_kind == Kind::FullBoard) {
            table.triggerTwoColourBomb(bombCell, _board->at(centre, centre + 1));
            _fullBoard = std::dynamic_pointer_cast<bm::BombTwoColour>(table.processingBombs().front());
            // Through the dance, then to the explosion's frame 6.
            while (!_fullBoard->mainAnimation())
                step();
            while (_fullBoard->mainAnimation()->currentFrame() < 6)
                step();
        } else {
            table.triggerOneRecolourBomb(bombCell, _board->at(centre, centre + 1), -1);
        }
        _frame = 0;
    }
    void step() {
        _startup.app.step();
        ++_frame;
    }
    bool busy() const {
        if (_kind == Kind::Recolour) return _frame < flightFrames;
        return !_fullBoard->hasReportedDone();
    }

  private:
    void dispose() {
        _fullBoard.reset();
        _board.reset();
    }

    bm::test::Startup& _startup;
    Kind _kind;
    bool _drawn;
    std::unique_ptr<StagedBoard> _board;
    std::shared_ptr<bm::BombTwoColour> _fullBoard;
    int _frame = 0;
};

void bombFrameOn9x9(benchmark::State& state, Kind kind) {
    bm::test::Startup startup(1280, 720, bm::test::generatedTreeParent());
    if (!bm::bench::startForBoardFrames(state, startup)) return;
    BombBoard board(startup, kind, state.range(0) != 0);
    bm::bench::runFrames(state, board);
}

void fullBoardBombExplosionFrameOn9x9(benchmark::State& state) {
    bombFrameOn9x9(state, Kind::FullBoard);
}
void recolourBombWith80NodesInFlightFrameOn9x9(benchmark::State& state) {
    bombFrameOn9x9(state, Kind::Recolour);
}
BENCHMARK(fullBoardBombExplosionFrameOn9x9)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(recolourBombWith80NodesInFlightFrameOn9x9)
    ->ArgName("drawn")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
