// One frame of the whole loop (animation clock, the beams following their victims, draw submission) while a
// colour bomb's 80 beams are out on a 9 x 9 board whose other 80 cells all hold jewels of its colour. Its
// busiest stretch is from the sending of the beams until the first explosion (1.0 s at the earliest): every
// strip piece animates and is drawn through its beam's mask. Read it against a budget of 2 ms. The second
// run hides the board and its effect layer: what is left is the frame without the drawing, which tells the
// effect's own work apart from the renderer's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/BombOneColour.h"
#include "board/Table.h"
#include "runtime/app/Random.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::BombType;
using bm::bench::StagedBoard;

constexpr int side = 9;
// The beams go out at frame 1 and the first explosion comes 30 frames later at the earliest.
constexpr int lastBeamOnlyFrame = 30;

class ColourBombBoard {
  public:
    ColourBombBoard(bm::test::Startup& startup, bool drawn) : _startup(startup), _drawn(drawn) {}

    void start() {
        _board.reset();
        std::vector<std::string> pieces(side, "2 2 2 2 2 2 2 2 2");
        pieces[side / 2] = "2 2 2 2 2o 2 2 2 2";
        _board = std::make_unique<StagedBoard>(_startup, pieces, _drawn);
        // Colour 2.
        rt::Random::shared().script({0.2});
        _board->table().triggerBomb(BombType::BombOneColour, _board->at(side / 2, side / 2), 9);
        _board->table().performAllBombs();
        _frame = 0;
        // Past the sending of the beams.
        step();
        step();
    }
    void step() {
        _startup.app.step();
        ++_frame;
    }
    bool busy() const { return _frame < lastBeamOnlyFrame; }

  private:
    bm::test::Startup& _startup;
    std::unique_ptr<StagedBoard> _board;
    bool _drawn;
    int _frame = 0;
};

void colourBombWith80BeamsFrameOn9x9(benchmark::State& state) {
    bm::test::Startup startup(1280, 720, bm::test::generatedTreeParent());
    if (!bm::bench::startForBoardFrames(state, startup)) return;
    ColourBombBoard board(startup, state.range(0) != 0);
    bm::bench::runFrames(state, board);
}
BENCHMARK(colourBombWith80BeamsFrameOn9x9)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
