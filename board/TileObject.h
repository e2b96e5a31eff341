#pragma once

#include <memory>

#include "runtime/display/Sprite.h"

namespace bm {

class Tile;

// Base of every piece that sits in a board cell. A display container: its children are the piece's
// pictures. The board reads three capability flags, the match index and the holding cell.
// dispose() is rt::Disposable's: idempotent, and a disposed piece stays a valid object for whoever still
// holds it (its flags, index and owner can still be read).
class TileObject : public rt::Sprite {
  public:
    TileObject() = default;

    // Each flag is an integer; above 0 means yes.
    void setMovable(int flag) { _movable = flag; }
    void setSwappable(int flag) { _swappable = flag; }
    void setMatchable(int flag) { _matchable = flag; }
    bool isMovable() const { return _movable > 0; }
    bool isSwappable() const { return _swappable > 0; }
    bool isMatchable() const { return _matchable > 0; }

    // Two matchable pieces match when their indices are equal; 0 for kinds that never match.
    int matchIndex() const { return _matchIndex; }
    void setMatchIndex(int value) { _matchIndex = value; }

    // The cell that holds the piece, or null while it is detached (or once the cell is gone).
    void setOwnerTile(const std::shared_ptr<Tile>& tile);
    std::shared_ptr<Tile> getOwnerTile() const;

    // True while the piece is on its way to a destination cell.
    bool isTravelling() const { return _isTravelling; }

  protected:
    void setTravelling(bool value) { _isTravelling = value; }

  private:
    int _movable = 0;
    int _swappable = 0;
    int _matchable = 0;
    int _matchIndex = 0;
    // Weak: the cell owns its piece, not the other way round.
    std::weak_ptr<Tile> _ownerTile;
    bool _isTravelling = false;
};

}  // namespace bm
