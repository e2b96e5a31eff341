#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/display/Sprite.h"

namespace bm::test {

// Cells at the size of the loaded art, as a level lays them out.
void useArtCellSize();

// A board built from a text picture, one string per row, the top line being the highest row:
//   '.' a cell, '#' a hole, 'W' a warp node. Shorter lines leave holes at their right.
// Cells are added row by row from the bottom, each row from the left, the way a level file lists them;
// then the masks, the row-and-column lookup and (unless asked not to) the eight links of every cell to
// its grid neighbours, holes left unlinked. A character the picture does not know throws
// std::invalid_argument: a broken picture is a broken test.
//
// A second picture, of the same rows, puts pieces and blockers into the cells: one token per place,
// separated by spaces ('#' for a hole). A token is a piece, then the cell's layers:
//   piece   '-' none; a colour '1'..'8' for a jewel, optionally followed by a bomb 'r' row, 'c' column,
//           'f' flying, 'n' nine-cell, 'o' colour, 'x' recolour, or 'w' for a water ore;
//           'C' coal; 'D' a medal; 'B' a totem and 'M' a magitek totem (both registered with the board);
//           'T' + colour a time bomb, '^' after it for radius 3
//   layers  the blocker stack bottom first, a letter per level: 'K' lock, 'S' shell, 'F' fire,
//           'Z' lightning, 'G' magitek ("SS" a shell of level 2); then 'Y' a single crystal, "YY" a double
// pieces() writes the board back in the same form, so a test can state a whole board after a hit.
class BoardPicture {
  public:
    // The board order: rows from the bottom or from the top, each row from the left.
    enum class Order { BottomRowFirst, TopRowFirst };
    struct Options {
        bool linkGridNeighbours = true;
        Order order = Order::BottomRowFirst;
    };

    explicit BoardPicture(const std::vector<std::string>& rows);
    BoardPicture(const std::vector<std::string>& rows, Options options);
    BoardPicture(const std::vector<std::string>& rows, const std::vector<std::string>& pieces);
    BoardPicture(const std::vector<std::string>& rows, const std::vector<std::string>& pieces,
                 Options options);

    // The pieces and layers now on the board, in the second picture's form, top row first.
    std::vector<std::string> pieces() const;
    // One cell's token.
    static std::string token(const Tile& tile);

    const std::shared_ptr<Table>& table() const { return _table; }
    // The cell at that place, or null for a hole (or outside the board).
    std::shared_ptr<Tile> at(int row, int column) const;
    // The two layers the level would own.
    const std::shared_ptr<rt::Sprite>& nonMaskLayer() const { return _nonMaskLayer; }
    const std::shared_ptr<rt::Sprite>& highlightLayer() const { return _highlightLayer; }

  private:
    void place(Tile& tile, const std::string& token);

    std::shared_ptr<rt::Sprite> _nonMaskLayer;
    std::shared_ptr<rt::Sprite> _highlightLayer;
    std::shared_ptr<Table> _table;
};

}  // namespace bm::test
