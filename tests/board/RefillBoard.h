#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"

namespace bm::test {

// Every cell lets its piece fall straight down, else down-right, else down-left, and takes pieces from
// above; warp nodes pass theirs straight down.
inline void fallDown(const Table& table) {
    for (const auto& tile : table.tiles()) {
        tile->setOutorder({4, 3, 5});
        tile->setInorder({0, 1, 7});
    }
}

// A generator of type 1 whose pieces enter from above.
inline void makeGenerator(Tile& tile) {
    tile.setGenType(1);
    tile.setGenDirection(0);
}

// The cells a piece is still to travel through, as "(r, c)" joined by spaces.
inline std::string destinationsOf(const TileObject& piece) {
    std::string text;
    for (const auto& weak : piece.getDestinationTiles()) {
        auto tile = weak.lock();
        if (!text.empty()) text += ' ';
        text += tile ? "(" + std::to_string(tile->getRow()) + ", " + std::to_string(tile->getColumn()) + ")"
                     : std::string("gone");
    }
    return text;
}

}  // namespace bm::test
