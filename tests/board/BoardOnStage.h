#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"

namespace bm::test {

// Puts a board, with the level's unmasked layer over it, alone and centred on the stage for screenshots;
// what the stage showed before comes back when this goes.
class BoardOnStage {
  public:
    BoardOnStage(rt::DisplayObjectContainer& root, const BoardPicture& board) : _board(board) {
        for (int i = 0; i < root.numChildren(); ++i) {
            if (root.getChildAt(i)->visible()) _hidden.push_back(root.getChildAt(i));
        }
        for (const auto& child : _hidden)
            child->setVisible(false);
        const auto& table = *board.table();
        const double width = table.getNumberOfColumns() * Tile::tileWidth + 2 * Tile::borderWidth;
        const double height = table.getNumberOfRows() * Tile::tileHeight + 2 * Tile::borderWidth;
        for (const auto& layer :
             {std::static_pointer_cast<rt::Sprite>(board.table()), board.nonMaskLayer()}) {
            layer->setX((GlobalState::screenWidth - width) / 2);
            layer->setY((GlobalState::screenHeight + height) / 2);
            root.addChild(layer);
        }
    }
    ~BoardOnStage() {
        _board.table()->removeFromParent(false);
        _board.nonMaskLayer()->removeFromParent(false);
        for (const auto& child : _hidden)
            child->setVisible(true);
    }
    BoardOnStage(const BoardOnStage&) = delete;
    BoardOnStage& operator=(const BoardOnStage&) = delete;

  private:
    const BoardPicture& _board;
    std::vector<std::shared_ptr<rt::DisplayObject>> _hidden;
};

// Rows of jewels in a pattern without a match, top row first.
inline std::vector<std::string> jewelRows(int rows = 9, int columns = 9) {
    std::vector<std::string> pieces;
    for (int r = rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < columns; ++c)
            line += (line.empty() ? "" : " ") + std::to_string(1 + (r + 2 * c) % 5);
        pieces.push_back(line);
    }
    return pieces;
}

}  // namespace bm::test
