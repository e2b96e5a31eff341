// One frame of the whole loop (animation clock, hits, draw submission) while a three-rows-and-columns and a
// 25-cell effect run at once on a full 9 x 9 board of jewels, over the generated art. Read it against the
// 2 ms a frame may spend on the board's bomb effects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace {

using bm::BombType;
using bm::Tile;
using bm::test::BoardPicture;

constexpr int kSide = 9;

std::vector<std::string> fullBoard() {
    // Colours 1 to 5 in a pattern with no line of three.
    std::vector<std::string> rows;
    for (int row = kSide - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < kSide; ++column) {
            if (!line.empty()) line += ' ';
            line += std::to_string(1 + (row + 2 * column) % 5);
        }
        rows.push_back(line);
    }
    return rows;
}

class BombingBoard {
  public:
    explicit BombingBoard(bm::test::Startup& startup) : _startup(startup) {}
    ~BombingBoard() { dispose(); }

    void start() {
        dispose();
        _board = std::make_unique<BoardPicture>(std::vector<std::string>(kSide, std::string(kSide, '.')),
                                                fullBoard());
        auto& table = *_board->table();
        // The effects draw on the level's unmasked layer, which stands where the board does.
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(_board->table()), _board->nonMaskLayer()}) {
            layer->setX(100);
            layer->setY(kSide * Tile::tileHeight + 100);
            _startup.director()->stageRoot()->addChild(layer);
        }
        table.triggerBomb(BombType::BombThreeRowThreeColumn, _board->at(4, 4), 1);
        table.triggerBomb(BombType::BombTwentyFiveTiles, _board->at(4, 4), 1);
        table.performAllBombs();
    }
    // False once both effects are done and gone from the layer.
    bool running() const {
        const auto& table = *_board->table();
        return table.isProcessingBomb() || table.bombEffectLayer()->numChildren() > 0;
    }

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
};

void threeRowsAndTwentyFiveCellsFrameOn9x9(benchmark::State& state) {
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
        BombingBoard board(startup);
        board.start();
        for (auto _ : state) {
            startup.app.step();
            if (!board.running()) {
                state.PauseTiming();
                board.start();
                state.ResumeTiming();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(threeRowsAndTwentyFiveCellsFrameOn9x9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
