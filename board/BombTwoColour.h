#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/BombEffect.h"

namespace bm {

class AnimationWithSound;
class TileObject;

// The full-board bomb: the two swapped bomb jewels dance toward each other and vanish, a board-sized
// explosion plays between them with random booms over the board, and every other cell of the window is hit
// in ten waves drawn at the start. It holds the board's refills until its finish at frame 22.
class BombTwoColour : public BombEffect {
  public:
    static constexpr int groupCount = 10;
    static constexpr double stepSeconds = 0.4;
    static constexpr double mainScale = 2;
    static constexpr double boomScale = 2;
    static constexpr int boomSoundFrame = 4;
    static constexpr int finishFrame = 22;
    static constexpr int lastBoomFrame = 16;
    // Tries of the boom's two-draw cell pick before it takes the first cell that would do.
    static constexpr int maxBoomDraws = 1000;

    // `damage`: bomb hits per victim cell, 1 for two colour bombs, 2 for a colour and a recolour bomb.
    BombTwoColour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                  const std::shared_ptr<Tile>& coupleTile, int damage);

    // No bomb code of its own.
    BombType bombType() const override { return BombType::None; }
    void addVictimTile(const std::shared_ptr<Tile>& tile);
    void goOff() override;
    void goOffPart2();
    void goOffPart3();
    void goOffPart4();
    void goOffPart5();
    // A boom at a random cell of the window area other than the two bomb cells; null when there is none.
    std::shared_ptr<AnimationWithSound> createRandomBoom(const std::function<void()>& onEnd = {});
    void bombTarget(const std::shared_ptr<Tile>& tile);
    void bombTargets();

    int damage() const { return _damage; }
    const std::shared_ptr<Tile>& coupleTile() const { return _coupleTile; }
    const std::vector<std::shared_ptr<Tile>>& victims() const { return _victims; }
    const std::vector<int>& pendingDamages() const { return _pendingDamages; }
    const std::vector<std::vector<std::shared_ptr<Tile>>>& victimGroups() const { return _victimGroups; }
    const std::shared_ptr<AnimationWithSound>& mainAnimation() const { return _main; }
    // The dance step running (1 to 4), 5 once the explosion has begun.
    int danceStep() const { return _danceStep; }

  private:
    void dance(int step);
    void onMainFrame(int frame);
    void onMainComplete();
    void onLastBoomEnd();
    void listBoomCells();
    void disposeWhenBothDone();

    int _damage = 1;
    std::shared_ptr<Tile> _coupleTile;
    std::shared_ptr<TileObject> _startTileObject;
    std::shared_ptr<TileObject> _coupleTileObject;
    std::vector<std::shared_ptr<Tile>> _victims;
    std::vector<int> _pendingDamages;
    std::vector<std::vector<std::shared_ptr<Tile>>> _victimGroups;
    std::vector<std::shared_ptr<Tile>> _boomCells;
    bool _boomCellsListed = false;
    std::shared_ptr<AnimationWithSound> _main;
    int _danceStep = 0;
    bool _finished = false;
    bool _mainDone = false;
    bool _displayOff = false;
    bool _boomEnded = false;
};

}  // namespace bm
