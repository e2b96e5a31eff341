#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/RefillBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"

namespace bm::test {

// A seeded 9 x 9 board filled by its top-row generators and played through CascadeDriver, one move at a
// time: each move is the first swap in board order that matches, played to rest.
class PlayedBoard {
  public:
    static constexpr int side = 9;

    explicit PlayedBoard(std::uint64_t seed) {
        rt::Random::shared().seed(seed);
        fallDown(*board.table());
        for (int column = 0; column < side; ++column)
            makeGenerator(*board.at(side - 1, column));
    }

    // The first filling, to rest: frames run, 0 when it did not settle.
    int fill() {
        board.table()->startResolvingNullTileObjects();
        return driver.runToRest();
    }
    // One move to rest: frames run, or 0 when it did not settle or no swap matched.
    int move() {
        for (const auto& tile : board.table()->tiles()) {
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                auto other = board.at(tile->getRow() + dr, tile->getColumn() + dc);
                if (!other || !tile->getTileObject() || !other->getTileObject()) continue;
                if (!tile->canBeSelected() || !other->canBeSelected()) continue;
                if (!tile->getTileObject()->isSwappable() || !other->getTileObject()->isSwappable()) continue;
                if (driver.swap(tile, other)) {
                    swapsMade.push_back(BoardEvents::placeOf(*tile) + BoardEvents::placeOf(*other));
                    return driver.runToRest();
                }
            }
        }
        return 0;
    }

    BoardPicture board{std::vector<std::string>(side, std::string(side, '.'))};
    CascadeDriver driver{board.table()};
    std::vector<std::string> swapsMade;
};

}  // namespace bm::test
