#pragma once

#include <memory>

#include "board/BombType.h"
#include "runtime/display/Sprite.h"

namespace bm {

class AnimationWithSound;
class Table;
class Tile;

// The animated object that carries out one bomb: it stands at its start cell on the board's bomb-effect
// layer, hits cells at fixed frames of its animation and reports done to the board exactly once. The board
// holds it while queued and running; after that the effect layer keeps it until its animation ends.
class BombEffect : public rt::Sprite {
  public:
    BombEffect(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile);

    virtual BombType bombType() const = 0;
    // Builds and starts the animations; hits come on later frames, never during this call.
    virtual void goOff() = 0;

    void setContainAura(bool flag) { _containAura = flag; }
    bool containAura() const { return _containAura; }
    // Null once the effect has reported done.
    std::shared_ptr<Tile> getStartTile() const { return _startTile; }
    // Reports done to the board once; later calls do nothing.
    void bombDone();
    bool hasReportedDone() const { return _reportedDone; }

    // The start-sound counters of the classes that count theirs; every batch of bombs resets them to one.
    static void resetStartSoundCounters();
    // Back to the values the program starts with.
    static void resetStartSoundCountersForTests();

  protected:
    // One bomb hit on the cell at that place, if there is one there.
    void bombAt(int row, int column) const;
    // Makes `clip` drive the effect: done at `doneFrame`, and the effect's display removed when the clip
    // completes. A clip too short to reach that frame is logged and reports done when it completes.
    void driveBy(const std::shared_ptr<AnimationWithSound>& clip, int doneFrame, const char* className);
    std::shared_ptr<Table> table() const { return _table.lock(); }
    // The board to report done to, the first time only: the references are cleared and later calls answer
    // null. For the effects that report through other operations of the board than doneBomb.
    std::shared_ptr<Table> takeReport();
    // The board's bomb-effect layer while the board is there, else null.
    std::shared_ptr<rt::Sprite> effectLayer() const;
    // Whether the effect still stands on the board's bomb-effect layer.
    bool isOnEffectLayer() const;
    // A weak reference of the effect's own class, for the callbacks that may outlive it.
    template <typename Effect>
    std::weak_ptr<Effect> weakSelf() {
        return std::static_pointer_cast<Effect>(shared_from_this());
    }
    // Plays a start sound counted per batch while its counter is above 0, and uses one up.
    static void playCountedStartSound(int& counter, const char* sound);

  private:
    std::weak_ptr<Table> _table;
    std::shared_ptr<Tile> _startTile;
    bool _containAura = false;
    bool _reportedDone = false;
};

}  // namespace bm
