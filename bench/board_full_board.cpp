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

#include "board/BombTwoColour.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"
#include "shell/AnimationWithSound.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::Tile;
using bm::test::BoardPicture;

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
        _board =
            std::make_unique<BoardPicture>(std::vector<std::string>(side, std::string(side, '.')), pieces);
        auto& table = *_board->table();
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(_board->table()), _board->nonMaskLayer()}) {
            layer->setX(100);
            layer->setY(side * Tile::tileHeight + 100);
            _startup.director()->stageRoot()->addChild(layer);
        }
        _board->table()->setVisible(_drawn);
        _board->nonMaskLayer()->setVisible(_drawn);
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
        if (!_board) return;
        _board->table()->removeFromParent(false);
        _board->nonMaskLayer()->removeFromParent(false);
        _board->table()->dispose();
        _board.reset();
        rt::Juggler::shared().clear();
    }

    bm::test::Startup& _startup;
    Kind _kind;
    bool _drawn;
    std::unique_ptr<BoardPicture> _board;
    std::shared_ptr<bm::BombTwoColour> _fullBoard;
    int _frame = 0;
};

void bombFrameOn9x9(benchmark::State& state, Kind kind) {
    bm::test::Startup startup(1280, 720, bm::test::generatedTreeParent());
    startup.entry.launch();
    if (!startup.runUntilLoaded()) {
        state.SkipWithError("the game did not load its art");
        return;
    }
    rt::log().set_level(spdlog::level::off);
    Tile::tileWidth = 115 * bm::GlobalState::resolutionRatio;
    Tile::tileHeight = 115 * bm::GlobalState::resolutionRatio;
    Tile::borderWidth = bm::GameConfig::borderWidth * bm::GlobalState::resolutionRatio;
    // Only the board is drawn: the start menu under it is not what is measured.
    auto& root = *startup.director()->stageRoot();
    for (int i = 0; i < root.numChildren(); ++i)
        root.getChildAt(i)->setVisible(false);
    {
        BombBoard board(startup, kind, state.range(0) != 0);
        board.start();
        for (auto _ : state) {
            board.step();
            if (!board.busy()) {
                state.PauseTiming();
                board.start();
                state.ResumeTiming();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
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
