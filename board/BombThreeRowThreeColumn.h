#pragma once

#include "board/BombEffect.h"

namespace bm {

// A line bomb swapped with a nine-cell bomb: the three rows and three columns through its cell, which
// itself is never hit.
class BombThreeRowThreeColumn : public BombEffect {
  public:
    BombThreeRowThreeColumn(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                            int colour);

    BombType bombType() const override { return BombType::BombThreeRowThreeColumn; }
    void goOff() override;
    void bombTarget(int r, int c, int d) const;

    static constexpr double scaleUp = 2;
};

}  // namespace bm
