#pragma once

#include <memory>
#include <vector>

#include "board/BombEffect.h"

namespace rt {
class FrameCall;
}

namespace bm {

class AnimationWithSound;
class BombOneColourLine;
class Ore;
class TileObject;

// The colour bomb: an orb at its cell sends one beam to each victim jewel, fixed when the effect was made;
// each victim is matched directly (or turned into a bomb and set off) when its beam ends, and the effect
// is done when the last beam has returned and the orb has shrunk away.
class BombOneColour : public BombEffect {
  public:
    BombOneColour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile);

    BombType bombType() const override { return BombType::BombOneColour; }
    // 0 destroys the victims; 1 to 4 turns each into that bomb (1 and 2: a row or a column at random).
    void setToBombType(BombType type) { _toBombType = type; }
    BombType toBombType() const { return _toBombType; }
    void addVictim(const std::shared_ptr<Ore>& victim);
    void goOff() override;

    // At the orb's frame 1, once.
    void startSpreadingLines();
    // One frame: beams follow moving victims.
    void update();
    void bombTarget(BombOneColourLine& line);
    // `line` is null for an effect without victims.
    void bombReturn(BombOneColourLine* line);
    void bombTargets();

    const std::vector<std::shared_ptr<Ore>>& victims() const { return _victims; }
    const std::vector<std::shared_ptr<AnimationWithSound>>& nodes() const { return _nodes; }
    const std::vector<std::shared_ptr<BombOneColourLine>>& lines() const { return _lines; }
    const std::shared_ptr<AnimationWithSound>& ballEffect() const { return _ballEffect; }
    const std::shared_ptr<TileObject>& startTileObject() const { return _startTileObject; }
    int returnedCount() const { return _returnedCount; }
    bool alreadySpreadLines() const { return _alreadySpreadLines; }

    static constexpr bool hideOriginalBomb = true;
    static constexpr int startSpreadingLinesFrameId = 1;
    static constexpr double effectScale = 1;
    static constexpr std::uint32_t lineColour = 0xffffff;
    static constexpr int closingSoundFrameId = 2;
    static constexpr double orbShrinkSeconds = 2.0 / 30;

  private:
    int slotOf(const BombOneColourLine& line) const;
    void pointLine(BombOneColourLine& line, double toX, double toY) const;

    BombType _toBombType = BombType::None;
    std::shared_ptr<TileObject> _startTileObject;
    std::vector<std::shared_ptr<Ore>> _victims;
    std::vector<std::shared_ptr<AnimationWithSound>> _nodes;
    std::vector<std::shared_ptr<BombOneColourLine>> _lines;
    std::shared_ptr<AnimationWithSound> _ballEffect;
    std::shared_ptr<rt::FrameCall> _update;
    int _returnedCount = 0;
    bool _alreadySpreadLines = false;
    bool _finishing = false;
    bool _finished = false;
};

}  // namespace bm
