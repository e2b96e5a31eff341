#include "board/TileObject.h"

#include "board/Tile.h"

namespace bm {

void TileObject::setOwnerTile(const std::shared_ptr<Tile>& tile) {
    _ownerTile = tile;
}

std::shared_ptr<Tile> TileObject::getOwnerTile() const {
    return _ownerTile.lock();
}

}  // namespace bm
