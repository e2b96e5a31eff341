#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "runtime/anim/Tween.h"
#include "runtime/display/Image.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"
#include "shell/GameConfig.h"

namespace bm {

class AnimationWithSound;
class Tile;

// Base of every piece that sits in a board cell. A display container: its children are the piece's
// pictures. The board reads three capability flags, the match index and the holding cell.
// dispose() is rt::Disposable's: idempotent, and a disposed piece stays a valid object for whoever still
// holds it (its flags, index and owner can still be read).
//
// The piece's own work is its motion from cell to cell (animateFalling, once per frame, on elapsed
// milliseconds), the no-match flash and the possible-move hint. Positions are the board's coordinates.
class TileObject : public rt::Sprite {
  public:
    // Motion tuning, shared by every piece and never changed at run time. Distances are full-size pixels
    // (times the resolution ratio), times are milliseconds. Five come from the configuration, the rest are
    // the piece's own.
    static constexpr double accerelation = GameConfig::tileObjectValues.accerelation;  // per axis, px/ms^2
    static constexpr double starterBounce = 8;         // start bounce, pixels per frame time
    static constexpr double scaleDistortBegin = 0.08;  // stretch while travelling, per 6 frame times
    // Depth of the landing squash.
    static constexpr double scaleDistortForward = GameConfig::tileObjectValues.scaleDistortForward;
    // Squash rate, per 3 frame times.
    static constexpr double scaleDistortForwardAcceleration =
        GameConfig::tileObjectValues.scaleDistortForwardAcceleration;
    // Rebound rate, per 3 frame times.
    static constexpr double scaleDistortBack = GameConfig::tileObjectValues.scaleDistortBack;
    static constexpr double endingBounce = 16;  // rebound distance, pixels per 3 frame times
    // Settle rate, per 3 frame times.
    static constexpr double endingBounceBack = GameConfig::tileObjectValues.endingBounceBack;
    // Read by nobody: travel never overshoots.
    static constexpr bool needBounce = GameConfig::tileObjectValues.needBounce;

    // The piece's on-screen heading, for the bounces, the squash and the hint's nudge. Not a cell's
    // Direction, whose codes use the same digits for other ways (there 2 is right and 6 left).
    enum class Heading : std::uint8_t { Up = 0, Left = 2, Down = 4, Right = 6 };

    // Motion states; 1 and 2 are not used.
    static constexpr int stateStart = 0;
    static constexpr int stateTravel = 3;
    static constexpr int stateSquash = 4;
    static constexpr int stateRebound = 5;
    static constexpr int stateSettle = 6;
    static constexpr int stateRest = 7;

    TileObject() = default;

    // Each flag is an integer; above 0 means yes.
    void setMovable(int flag) { _movable = flag; }
    void setSwappable(int flag) { _swappable = flag; }
    void setMatchable(int flag) { _matchable = flag; }
    bool isMovable() const { return _movable > 0; }
    bool isSwappable() const { return _swappable > 0; }
    bool isMatchable() const { return _matchable > 0; }

    // Two matchable pieces match when their indices are equal; 0 for kinds that never match.
    int matchIndex() const { return _matchIndex; }
    void setMatchIndex(int value) { _matchIndex = value; }

    // The cell that holds the piece, or null while it is detached (or once the cell is gone).
    void setOwnerTile(const std::shared_ptr<Tile>& tile);
    std::shared_ptr<Tile> getOwnerTile() const;

    // True while the piece is on its way to a destination cell.
    bool isTravelling() const { return _isTravelling; }

    // Motion. Queues a cell and restarts the motion from rest, heading towards the newest cell.
    void addDestinationTile(const std::shared_ptr<Tile>& tile);
    // The queue itself; the first cell is the current target. Cells are held weakly: the board owns them.
    const std::deque<std::weak_ptr<Tile>>& getDestinationTiles() const { return _destinationTiles; }
    // Advances the motion by `ms` milliseconds; true while the piece travels or plays its landing.
    // The cells' reports run inside it and may queue further cells on this very piece.
    bool animateFalling(double ms);

    int animateFallingState() const { return _animateFallingState; }
    double animateFallingTime() const { return _animateFallingTime; }
    Heading forecastDirection() const { return _forecastDirection; }
    rt::Point speed() const { return _speed; }
    double speedMagnitude() const { return _speedMagnitude; }

    // The red flash of a swap that made no match, a child of the piece.
    void showUnmatchEffect();

    // The possible-move hint: a heading nudges the piece that way, none rocks it. Runs on the shared
    // animation clock until stopHinting.
    void startHinting(std::optional<Heading> direction);
    void stopHinting();
    // Always false: a running hint is known only by its step.
    bool isHinting() const { return false; }
    void continueHinting1();
    void continueHinting2();
    void continueSideHinting1();
    void continueSideHinting2();
    void continueSideHinting3();
    void continueSideHinting4();
    std::optional<Heading> hintDirection() const { return _hintDirection; }
    const std::shared_ptr<rt::Tween>& hintTween() const { return _hintTween; }
    const std::optional<rt::Point>& positionBeforeHint() const { return _positionBeforeHint; }

  protected:
    void setTravelling(bool value) { _isTravelling = value; }
    // A centred picture of the "jewels" atlas added as a child; null (logged) when there is none.
    std::shared_ptr<rt::Image> addPicture(const std::string& textureName);
    // Takes the piece's tweens, hint and flash off the animation clock with it.
    void onDispose() override;

  private:
    // The axis and sign of the heading's start bounce and rebound.
    struct Push {
        bool horizontal;
        double sign;
    };
    static Push pushOf(Heading heading);
    bool horizontalHeading() const { return pushOf(_forecastDirection).horizontal; }
    double primaryScale() const { return horizontalHeading() ? scaleY() : scaleX(); }
    void setScales(double primary, double secondary);
    double secondaryScale() const { return horizontalHeading() ? scaleX() : scaleY(); }
    void push(double distance);

    bool startBounce(double ms);
    void stretch(double ms);
    void travel(const Tile& target, double ms);
    void updateDisplay(const Tile& target);
    // Arrival at the first queued cell; the reports may change the queue.
    void arrive(const std::shared_ptr<Tile>& target);
    void leaveTowards(const Tile& passed);
    void land(const std::shared_ptr<Tile>& lastCell);
    bool playLanding(double ms);
    void dropGoneCells();

    // Null for a piece made outside shared ownership: it then gets no hint, flash or layer.
    std::shared_ptr<TileObject> self();
    std::shared_ptr<rt::Tween> hintStep(double duration);
    void nudgeBack();

    int _movable = 0;
    int _swappable = 0;
    int _matchable = 0;
    int _matchIndex = 0;
    // Weak: the cell owns its piece, not the other way round.
    std::weak_ptr<Tile> _ownerTile;
    bool _isTravelling = false;

    std::deque<std::weak_ptr<Tile>> _destinationTiles;
    rt::Point _speed{0, 0};
    double _speedMagnitude = 0;
    int _animateFallingState = stateStart;
    double _animateFallingTime = 0;
    Heading _forecastDirection = Heading::Up;
    bool _checkedVisibility = false;

    std::optional<Heading> _hintDirection = Heading::Up;
    std::shared_ptr<rt::Tween> _hintTween;
    std::optional<rt::Point> _positionBeforeHint;
    std::weak_ptr<AnimationWithSound> _unmatchEffect;
};

}  // namespace bm
