#pragma once

#include "board/BombEffect.h"

namespace bm {

// A row bomb: its cell at frame 1, then its row out to 8 cells each way (right side first) at frame 4.
class BombOneRow : public BombEffect {
  public:
    BombOneRow(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile, int colour);

    BombType bombType() const override { return BombType::BombOneRow; }
    void goOff() override;
    void bombCore(int r, int c) const;
    void bombTarget(int r, int c, int d) const;

    // The start sound plays while the counter is above 0; a played one uses up the row and the column
    // counters alike. 3 when the program starts, so the first batch may play it up to three times.
    static void resetNumOfNeededStartSFX() { numOfNeededStartSFX = 1; }
    static void decreaseNumOfNeededStartSFX() { --numOfNeededStartSFX; }
    static int numOfNeededStartSFX;
};

}  // namespace bm
