#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BombEffect.h"

namespace rt {
class FrameCall;
}

namespace bm {

class AnimationWithSound;
class Ore;
class TileObject;

// The recolour bomb: tinted nodes fly from its cell to each victim jewel with a step that grows every
// display frame; when a node has arrived and played to its frame 18 its victim takes the bomb's colour (or
// becomes a bomb). Once every node has been at its victim in one frame and every victim is done, the new
// bombs are hit and the board is told through doneRecolourBomb or doneRecolourBombBombType.
class BombOneRecolour : public BombEffect {
  public:
    // `coupleTile`: the second bomb's cell when two recolour bombs were swapped together, else null.
    BombOneRecolour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                    const std::shared_ptr<Tile>& coupleTile = nullptr);

    BombType bombType() const override { return BombType::BombOneRecolour; }
    void setToOreColour(int colour);
    int getToOreColour() const { return _toOreColour; }
    // 0 recolours the victims; 1 to 4 turns them into that bomb (1 and 2: a row or a column at random).
    void setToBombType(BombType type) { _toBombType = type; }
    BombType toBombType() const { return _toBombType; }
    void addVictim(const std::shared_ptr<Ore>& victim);
    void goOff() override;

    // One display frame: finished nodes, the all-arrived test, then the flight.
    void update();
    void bombTargets();

    std::uint32_t toTargetColour() const { return _toTargetColour; }
    const std::shared_ptr<Tile>& coupleTile() const { return _coupleTile; }
    const std::vector<std::shared_ptr<Ore>>& victims() const { return _victims; }
    const std::vector<std::shared_ptr<AnimationWithSound>>& nodes() const { return _nodes; }
    const std::vector<std::shared_ptr<Ore>>& arrivedTargets() const { return _arrivedTargets; }
    const std::vector<std::shared_ptr<Ore>>& waitingVictims() const { return _waitingVictims; }
    const std::vector<std::shared_ptr<Ore>>& targetBombs() const { return _targetBombs; }
    bool allWaiting() const { return _allWaiting; }
    double acceleration() const { return _acceleration; }

    // The node tint of a colour; brown and anything else is white.
    static std::uint32_t tintOf(int colour);
    static constexpr int victimChangeFrame = 18;
    static constexpr double coreScale = 1.75;
    static constexpr int coreSoundFrame = 2;
    static constexpr double arrivedScale = 2;

  private:
    void finishNode(std::size_t waitingIndex);
    void fly();
    static bool isInItsCell(const Ore& ore);

    int _toOreColour = 0;
    BombType _toBombType = BombType::None;
    std::uint32_t _toTargetColour = 0xffffff;
    std::shared_ptr<Tile> _coupleTile;
    std::shared_ptr<TileObject> _startTileObject;
    std::shared_ptr<TileObject> _coupleTileObject;
    std::vector<std::shared_ptr<Ore>> _victims;
    std::vector<std::shared_ptr<AnimationWithSound>> _nodes;
    std::vector<std::shared_ptr<Ore>> _arrivedTargets;
    std::vector<std::shared_ptr<Ore>> _waitingVictims;
    std::vector<std::shared_ptr<AnimationWithSound>> _waitingEffects;
    std::vector<std::shared_ptr<Ore>> _targetBombs;
    std::shared_ptr<rt::FrameCall> _update;
    bool _allWaiting = false;
    bool _finished = false;
    double _acceleration = 1;
};

}  // namespace bm
