#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"

namespace bm::test {

// Hides what stands on the stage while it lives, so that a board added on top is all a screenshot shows.
class HiddenStage {
  public:
    HiddenStage() {
        auto& root = *AppDirector::singleton()->stageRoot();
        for (int i = 0; i < root.numChildren(); ++i)
            if (root.getChildAt(i)->visible()) _hidden.push_back(root.getChildAt(i));
        for (const auto& child : _hidden)
            child->setVisible(false);
    }
    ~HiddenStage() {
        for (const auto& child : _hidden)
            child->setVisible(true);
    }
    HiddenStage(const HiddenStage&) = delete;
    HiddenStage& operator=(const HiddenStage&) = delete;

  private:
    std::vector<std::shared_ptr<rt::DisplayObject>> _hidden;
};

// A 9 x 9 board of mixed jewels centred on the stage, with everything else on it hidden, for screenshots a
// person looks at; the stage is put back as it was at the end.
class ShownBoard {
  public:
    explicit ShownBoard(std::vector<std::string> pieces = mixedJewels())
        : _board(std::vector<std::string>(9, "........."), pieces) {
        auto& root = *AppDirector::singleton()->stageRoot();
        const double side = 9 * Tile::tileWidth + 2 * Tile::borderWidth;
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(_board.table()), _board.nonMaskLayer()}) {
            layer->setX((GlobalState::screenWidth - side) / 2);
            layer->setY((GlobalState::screenHeight + side) / 2);
            root.addChild(layer);
        }
    }
    ~ShownBoard() {
        _board.table()->removeFromParent(false);
        _board.nonMaskLayer()->removeFromParent(false);
    }
    ShownBoard(const ShownBoard&) = delete;
    ShownBoard& operator=(const ShownBoard&) = delete;

    const BoardPicture& board() const { return _board; }

    // Five colours in diagonal stripes, top row first.
    static std::vector<std::string> mixedJewels() {
        std::vector<std::string> pieces;
        for (int r = 8; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < 9; ++c)
                line += (line.empty() ? "" : " ") + std::to_string(1 + (r + 2 * c) % 5);
            pieces.push_back(line);
        }
        return pieces;
    }

  private:
    HiddenStage _stage;
    BoardPicture _board;
};

}  // namespace bm::test
