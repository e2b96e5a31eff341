#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/display/Sprite.h"

namespace bm::test {

// A board built from a text picture, one string per row, the top line being the highest row:
//   '.' a cell, '#' a hole, 'W' a warp node. Shorter lines leave holes at their right.
// Cells are added row by row from the bottom, each row from the left, the way a level file lists them;
// then the masks, the row-and-column lookup and (unless asked not to) the eight links of every cell to
// its grid neighbours, holes left unlinked. A character the picture does not know throws
// std::invalid_argument: a broken picture is a broken test.
class BoardPicture {
  public:
    struct Options {
        bool linkGridNeighbours = true;
    };

    explicit BoardPicture(const std::vector<std::string>& rows);
    BoardPicture(const std::vector<std::string>& rows, Options options);

    const std::shared_ptr<Table>& table() const { return _table; }
    // The cell at that place, or null for a hole (or outside the board).
    std::shared_ptr<Tile> at(int row, int column) const;
    // The two layers the level would own.
    const std::shared_ptr<rt::Sprite>& nonMaskLayer() const { return _nonMaskLayer; }
    const std::shared_ptr<rt::Sprite>& highlightLayer() const { return _highlightLayer; }

  private:
    std::shared_ptr<rt::Sprite> _nonMaskLayer;
    std::shared_ptr<rt::Sprite> _highlightLayer;
    std::shared_ptr<Table> _table;
};

}  // namespace bm::test
