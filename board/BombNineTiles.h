#pragma once

#include <memory>

#include "board/BombArea.h"

namespace bm {

// A nine-cell bomb: its cell at frame 3 (with the counted sound), the eight neighbours at frame 6, done at 9.
// Made by a time bomb, it shows the time bomb's jewel until frame 6.
class BombNineTiles : public BombArea {
  public:
    BombNineTiles(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile, int colour);

    BombType bombType() const override { return BombType::BombNineTiles; }
    void goOff() override;

    static constexpr int soundFrameId = 3;
    static constexpr int bombFrameId = 6;
    static constexpr int doneFrameId = 9;
    static constexpr double scale = 2;

    // Consulted at frame 3; one sound per batch of bombs.
    static void resetNumOfNeededStartSFX() { numOfNeededStartSFX = 1; }
    static void decreaseNumOfNeededStartSFX() { --numOfNeededStartSFX; }
    static int numOfNeededStartSFX;

  private:
    void playStartSound() override;
};

}  // namespace bm
