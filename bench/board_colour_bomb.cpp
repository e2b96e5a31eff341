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

#include "board/BombOneColour.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::BombType;
using bm::Tile;
using bm::test::BoardPicture;

constexpr int side = 9;
// The beams go out at frame 1 and the first explosion comes 30 frames later at the earliest.
constexpr int lastBeamOnlyFrame = 30;

class ColourBombBoard {
  public:
    ColourBombBoard(bm::test::Startup& startup, bool drawn) : _startup(startup), _drawn(drawn) {}
    ~ColourBombBoard() { dispose(); }

    void start() {
        dispose();
        std::vector<std::string> pieces(side, "2 2 2 2 2 2 2 2 2");
        pieces[side / 2] = "2 2 2 2 2o 2 2 2 2";
        _board =
            std::make_unique<BoardPicture>(std::vector<std::string>(side, std::string(side, '.')), pieces);
        auto& table = *_board->table();
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(_board->table()), _board->nonMaskLayer()}) {
            layer->setX(100);
            layer->setY(side * Tile::tileHeight + 100);
            _startup.director()->stageRoot()->addChild(layer);
        }
        // Colour 2.
        rt::Random::shared().script({0.2});
        table.triggerBomb(BombType::BombOneColour, _board->at(side / 2, side / 2), 9);
        table.performAllBombs();
        _board->table()->setVisible(_drawn);
        _board->nonMaskLayer()->setVisible(_drawn);
        _frame = 0;
        // Past the sending of the beams.
        step();
        step();
    }
    void step() {
        _startup.app.step();
        ++_frame;
    }
    bool beamsOnly() const { return _frame < lastBeamOnlyFrame; }

  private:
    void dispose() {
        if (!_board) return;
        _board->table()->removeFromParent(false);
        _board->nonMaskLayer()->removeFromParent(false);
        _board->table()->dispose();
        _board.reset();
        rt::Juggler::shared().clear();
    }

    bm::test::Startup& _startup;
    std::unique_ptr<BoardPicture> _board;
    bool _drawn;
    int _frame = 0;
};

void colourBombWith80BeamsFrameOn9x9(benchmark::State& state) {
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
        ColourBombBoard board(startup, state.range(0) != 0);
        board.start();
        for (auto _ : state) {
            board.step();
            if (!board.beamsOnly()) {
                state.PauseTiming();
                board.start();
                state.ResumeTiming();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(colourBombWith80BeamsFrameOn9x9)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
