#pragma once

#include <memory>

#include "board/BombEffect.h"

namespace rt {
class Image;
}

namespace bm {

// A 5 x 5 bomb: its cell at frame 3, the first ring at 6, the second at 9, done at 12.
// Made by a time bomb, it shows the time bomb's jewel until frame 6.
class BombTwentyFiveTiles : public BombEffect {
  public:
    BombTwentyFiveTiles(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                        int colour);

    BombType bombType() const override { return BombType::BombTwentyFiveTiles; }
    // Called by the board before the effect starts.
    void createdByTimeBomb() { _wasCreatedByTimeBomb = true; }
    bool wasCreatedByTimeBomb() const { return _wasCreatedByTimeBomb; }
    int bombMatchIndex() const { return _bombMatchIndex; }
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    const std::shared_ptr<AnimationWithSound>& bombBody() const { return _bombBody; }
    void goOff() override;

    static constexpr int soundFrameId = 3;
    static constexpr int bomb1FrameId = 6;
    static constexpr int bomb2FrameId = 9;
    static constexpr int doneFrameId = 12;
    static constexpr double scale = 2.5;

  private:
    void removeBody();

    int _bombMatchIndex = 0;
    bool _wasCreatedByTimeBomb = false;
    std::shared_ptr<rt::Image> _body;
    std::shared_ptr<AnimationWithSound> _bombBody;
};

}  // namespace bm
