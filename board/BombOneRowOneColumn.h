#pragma once

#include "board/BombEffect.h"

namespace bm {

// Two line bombs swapped together: its cell twice at frame 1, then its row and its column.
class BombOneRowOneColumn : public BombEffect {
  public:
    BombOneRowOneColumn(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                        int colour);

    BombType bombType() const override { return BombType::BombOneRowOneColumn; }
    void goOff() override;
    void bombCore(int r, int c) const;
    void bombTarget(int r, int c, int d) const;
};

}  // namespace bm
