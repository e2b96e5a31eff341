#pragma once

#include <memory>

#include "board/BombArea.h"

namespace bm {

// A 5 x 5 bomb: its cell at frame 3, the first ring at 6, the second at 9, done at 12.
// Made by a time bomb, it shows the time bomb's jewel until frame 6.
class BombTwentyFiveTiles : public BombArea {
  public:
    BombTwentyFiveTiles(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                        int colour);

    BombType bombType() const override { return BombType::BombTwentyFiveTiles; }
    void goOff() override;

    static constexpr int soundFrameId = 3;
    static constexpr int bomb1FrameId = 6;
    static constexpr int bomb2FrameId = 9;
    static constexpr int doneFrameId = 12;
    static constexpr double scale = 2.5;

  private:
    void playStartSound() override;
};

}  // namespace bm
