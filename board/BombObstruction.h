#pragma once

#include <memory>

#include "board/BombEffect.h"

namespace rt {
class FrameCall;
class Image;
}  // namespace rt

namespace bm {

// The flying bomb: its jewel's picture flies with homing acceleration from its cell to a target the board
// chooses, swells and shrinks there behind a cloud, then hits the target once or sets off the bomb it
// carries there. It is done and removed at that strike.
class BombObstruction : public BombEffect {
  public:
    BombObstruction(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile);

    BombType bombType() const override { return BombType::BombObstruction; }
    // Asks the board for a target and flies there.
    void goOff() override;

    void setOreColour(int colour);
    // Uses the colour set before.
    void setCarryingBombType(BombType type);
    // The target may be null: the bomb then asks the board again on every frame. Starts the flight once.
    void goOffAtTile(const std::shared_ptr<Tile>& target);
    // One frame of the flight; `seconds` since the previous frame.
    void update(double seconds);
    void bombTargetAnimation();
    void playBreakCloudAnimation();
    void bombTarget();

    int oreColour() const { return _oreColour; }
    BombType carryingBombType() const { return _carryingBombType; }
    const std::shared_ptr<Tile>& targetTile() const { return _targetTile; }
    double acceleration() const { return _acceleration; }
    double velocityX() const { return _velocityX; }
    double velocityY() const { return _velocityY; }
    double scaleXDirectional() const { return _scaleXDirectional; }
    double scaleYDirectional() const { return _scaleYDirectional; }
    bool isFlying() const { return _flight != nullptr; }
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    const std::shared_ptr<rt::Image>& auraPicture() const { return _aura; }

    static constexpr double speedFactor = 25;
    static constexpr double wobbleStep = 0.034;
    static constexpr double minScaleX = 0.9;
    static constexpr double maxScaleX = 1.06;
    static constexpr double minScaleY = 0.88;
    static constexpr double maxScaleY = 1.05;
    static constexpr double swellScale = 1.3;
    static constexpr double swellSeconds = 0.33333;
    static constexpr double cloudDelaySeconds = 0.12;
    static constexpr double shrinkScale = 0.5477;
    static constexpr double shrinkSeconds = 0.13333;
    // A board that never offers a target would keep the move from settling: after this much game time
    // without one the bomb lands where it is, with nothing to strike.
    static constexpr double maxSecondsWithoutTarget = 5;
    static constexpr double bombEffectScale = 1;
    static constexpr int bombEffectFrame = 1;

    // Consulted at start; one sound per batch of bombs.
    static void resetNumOfNeededStartSFX() { numOfNeededStartSFX = 1; }
    static int numOfNeededStartSFX;

  private:
    void setBody(const std::string& name);
    void steer(double aim, double k, double& position, double& velocity) const;
    void wobble(double k);
    void strikeWhenReady();

    std::shared_ptr<Tile> _targetTile;
    double _acceleration;
    double _velocityX = 0;
    double _velocityY = 0;
    BombType _carryingBombType = BombType::None;
    int _oreColour = 0;
    std::shared_ptr<rt::Image> _body;
    std::shared_ptr<rt::Image> _aura;
    double _scaleXDirectional = -1;
    double _scaleYDirectional = 1.0625;
    bool _playedBreakCloudAnimation = false;
    bool _finishedScale = false;
    bool _started = false;
    bool _arrived = false;
    bool _struck = false;
    double _secondsWithoutTarget = 0;
    std::shared_ptr<rt::FrameCall> _flight;
};

}  // namespace bm
