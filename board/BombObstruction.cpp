/*
 * Flies a bomb to an obstruction tile, then strikes it. The flight's frame call steers towards a
 * marked target, or drifts at random while none is found. On arrival the flight stops, the bomb
 * swells, and then a shrink and a break cloud run side by side. The strike waits for both,
 * whichever ends last. It damages the target or triggers the carried bomb there, clears the mark,
 * reports done and removes the effect.
 */
#include "board/BombObstruction.h"

#include <cmath>
#include <string>

#include "board/BoardArt.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/FrameCall.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/display/Image.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {
namespace {

// The body's picture suffix for a carried bomb type.
std::string carriedSuffix(BombType type) {
    // Types other than these three, None included, get the plain flying picture.
    switch (type) {
        case BombType::BombOneRow:
            return "-f-r";
        case BombType::BombOneColumn:
            return "-f-c";
        case BombType::BombNineTiles:
            return "-f-n";
        default:
            return "-f";
    }
}

// Scale in [low, high] moved by `step`; at a bound the direction turns to `turn` times its size.
void bounce(double& scale, double& direction, double step, double low, double high) {
    scale += step;
    // Only the sign of the direction turns, its size stays. With bounds 0.9 and 1.1, scale 1.08
    // and step 0.05 give 1.13, which is cut to 1.1, and a direction of 2 becomes -2.
    const double size = std::abs(direction);
    if (scale <= low) {
        scale = low;
        direction = size;
    } else if (scale >= high) {
        scale = high;
        direction = -size;
    }
}

}  // namespace

int BombObstruction::numOfNeededStartSFX = 1;

BombObstruction::BombObstruction(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile)
    : BombEffect(table, startTile), _acceleration(3 * GlobalState::resolutionRatio) {
    if (!containAura()) return;
    // At index 0 the aura lies beneath the body, which is added on top later.
    _aura = BoardArt::centredImage("jewels", "aura-f");
    if (_aura) addChildAt(_aura, 0);
}

void BombObstruction::goOff() {
    auto board = table();
    // A null target is allowed: the flight starts anyway and looks for one on each step.
    goOffAtTile(board ? board->getUnmarkedObstructionTileExcludeTile(getStartTile()) : nullptr);
}

void BombObstruction::setBody(const std::string& name) {
    if (_body) _body->removeFromParent(true);
    _body = BoardArt::centredImage("jewels", name);
    if (_body) addChild(_body);
}

void BombObstruction::setOreColour(int colour) {
    _oreColour = colour;
    // Draws the plain picture, so a carried type must be set after the colour or its picture is
    // lost.
    setBody("jewel-" + std::to_string(colour) + "-f");
}

void BombObstruction::setCarryingBombType(BombType type) {
    _carryingBombType = type;
    setBody("jewel-" + std::to_string(_oreColour) + carriedSuffix(type));
}

void BombObstruction::goOffAtTile(const std::shared_ptr<Tile>& target) {
    _targetTile = target;
    // The mark keeps the board's search for unmarked tiles from giving this one to another flying
    // bomb.
    if (_targetTile) _targetTile->setMarkedByOneObstructionBomb(true);
    // A repeated call only changes the target; a second frame call would move the bomb twice per
    // frame.
    if (!_started) {
        _started = true;
        auto weak = weakSelf<BombObstruction>();
        _flight = std::make_shared<rt::FrameCall>(
            [weak](double seconds) {
                if (auto self = weak.lock()) self->update(seconds);
            },
            rt::TargetRef(std::static_pointer_cast<BombObstruction>(shared_from_this())));
        rt::Juggler::shared().add(_flight);
    }
    playCountedStartSound(numOfNeededStartSFX, "bomb-flying-start");
}

// Moves one axis. Landing on or passing the aim snaps to it exactly: from 100 towards 90 with
// velocity -40, acceleration 3 and k 1, the velocity becomes -43, the position 57, and the result
// is 90. The velocity is kept, so an axis that arrives early can swing off again while the other
// still travels.
void BombObstruction::steer(double aim, double k, double& position, double& velocity) const {
    if (position > aim) {
        velocity -= _acceleration * k;
        position += velocity * k;
        if (position <= aim) position = aim;
    } else {
        velocity += _acceleration * k;
        position += velocity * k;
        if (position >= aim) position = aim;
    }
}

void BombObstruction::wobble(double k) {
    double sx = scaleX();
    double sy = scaleY();
    bounce(sx, _scaleXDirectional, _scaleXDirectional * k * wobbleStep, minScaleX, maxScaleX);
    bounce(sy, _scaleYDirectional, _scaleYDirectional * k * wobbleStep, minScaleY, maxScaleY);
    setScaleX(sx);
    setScaleY(sy);
}

void BombObstruction::update(double seconds) {
    if (_arrived) return;
    auto keep = weakSelf<BombObstruction>().lock();
    const double k = speedFactor * seconds;
    auto board = table();
    // Asked again on every step, since a tile may become available during the drift.
    if (!_targetTile && board) {
        _targetTile = board->getUnmarkedObstructionTileExcludeTile(getStartTile());
    }
    if (!_targetTile) {
        auto& random = rt::Random::shared();
        _velocityX += random.next() >= 0.5 ? _acceleration * k : -_acceleration * k;
        _velocityY += random.next() >= 0.5 ? _acceleration * k : -_acceleration * k;
        setX(x() + _velocityX * k);
        setY(y() + _velocityY * k);
        _secondsWithoutTarget += seconds;
        // The tolerance stops rounding in the summed frame times from costing an extra frame. The
        // bomb then goes through its ending where it is, without a target.
        if (_secondsWithoutTarget + rt::Animatable::timeTolerance >= maxSecondsWithoutTarget)
            bombTargetAnimation();
        return;
    }
    // Repeated each step, which marks a target found just above and restores a mark cleared
    // meanwhile.
    _targetTile->setMarkedByOneObstructionBomb(true);
    double aimX = _targetTile->x();
    double aimY = _targetTile->y();
    // The piece can stand away from its cell, so the bomb follows the piece when there is one.
    if (auto piece = _targetTile->getTileObject()) {
        aimX = piece->x();
        aimY = piece->y();
    }
    double px = x();
    double py = y();
    const double reachX = GlobalState::screenWidth;
    const double reachY = GlobalState::screenHeight;
    // Keeps the bomb within one screen of its aim. With a width of 1280, an aim of 100 and x at
    // 2000, the distance 1900 is too far, so x becomes 100 + 1279 = 1379 and the speed restarts
    // from 0.
    if (std::abs(px - aimX) > reachX) {
        _velocityX = 0;
        px = aimX + (px > aimX ? reachX - 1 : -(reachX - 1));
    }
    if (std::abs(py - aimY) > reachY) {
        _velocityY = 0;
        py = aimY + (py > aimY ? reachY - 1 : -(reachY - 1));
    }
    if (px != aimX || py != aimY) {
        steer(aimX, k, px, _velocityX);
        steer(aimY, k, py, _velocityY);
        wobble(k);
    }
    setX(px);
    setY(py);
    // Exact comparison works because steer assigns the aim itself on arrival. Both axes must match
    // in the same step.
    if (px == aimX && py == aimY) bombTargetAnimation();
}

void BombObstruction::bombTargetAnimation() {
    if (_arrived) return;
    // Set first, so that no later step moves the bomb or wobbles the scale that the tweens now
    // drive.
    _arrived = true;
    if (_flight) _flight->stop();
    _flight.reset();
    auto self = std::static_pointer_cast<BombObstruction>(shared_from_this());
    auto weak = weakSelf<BombObstruction>();
    auto& juggler = rt::Juggler::shared();
    auto swell = juggler.tween(self, swellSeconds, rt::Transitions::easeIn);
    swell->animate(rt::prop::scaleX(self), swellScale).animate(rt::prop::scaleY(self), swellScale);
    swell->setOnComplete([weak] {
        auto effect = weak.lock();
        if (!effect) return;
        auto& clock = rt::Juggler::shared();
        // The delay and the shrink start together, so either may finish first; each reports to
        // strikeWhenReady.
        clock.delayCall(effect, cloudDelaySeconds, [weak] {
            if (auto later = weak.lock()) later->playBreakCloudAnimation();
        });
        auto shrink = clock.tween(effect, shrinkSeconds, rt::Transitions::easeOut);
        shrink->animate(rt::prop::scaleX(effect), shrinkScale).animate(rt::prop::scaleY(effect), shrinkScale);
        shrink->setOnComplete([weak] {
            auto later = weak.lock();
            if (!later) return;
            later->_finishedScale = true;
            later->strikeWhenReady();
        });
    });
}

void BombObstruction::playBreakCloudAnimation() {
    auto layer = effectLayer();
    if (!layer || parent() != layer.get()) {
        // Off the effect layer there is no place for a cloud, so that half counts as finished and
        // the strike is not held up.
        _playedBreakCloudAnimation = true;
        strikeWhenReady();
        return;
    }
    auto cloud = SH::newAnimation(BoardArt::atlas("bombs-1"), "flying-bomb-bomb-");
    cloud->setX(x());
    cloud->setY(y());
    cloud->setScale(bombEffectScale);
    // The cloud goes on the layer, not under the bomb, so it neither shrinks with it nor vanishes
    // when the bomb is removed.
    layer->addChild(cloud);
    auto weak = weakSelf<BombObstruction>();
    auto markPlayed = [weak] {
        auto effect = weak.lock();
        // Both the action frame and the clip's end call this; the second call stops here.
        if (!effect || effect->_playedBreakCloudAnimation) return;
        effect->_playedBreakCloudAnimation = true;
        effect->strikeWhenReady();
    };
    // A cloud without its action frame still lets the bomb strike when it ends.
    if (cloud->numFrames() > bombEffectFrame) cloud->addFrameAction(bombEffectFrame, markPlayed);
    cloud->addEventListener(rt::MovieClip::COMPLETE, [markPlayed](rt::Event&) { markPlayed(); });
    SH::startAnimation(cloud, true);
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-flying-bomb");
}

void BombObstruction::strikeWhenReady() {
    // Called from both branches; only the call that finds both finished goes on, and only once.
    if (_struck || !_finishedScale || !_playedBreakCloudAnimation) return;
    _struck = true;
    if (_body) _body->removeFromParent(true);
    _body.reset();
    bombTarget();
}

void BombObstruction::bombTarget() {
    // Reporting done and leaving the layer can each drop an owner, so this reference lasts to the
    // end of the method.
    auto keep = weakSelf<BombObstruction>().lock();
    auto board = table();
    auto target = _targetTile;
    if (target && board) {
        if (_carryingBombType != BombType::None) {
            if (containAura()) target->litAuraNeedAnimation(true);
            auto carried = board->triggerBomb(_carryingBombType, target, _oreColour);
            // The trigger may return null. Otherwise the aura is passed on explicitly to the
            // carried bomb.
            if (carried && containAura()) carried->setContainAura(true);
        } else {
            target->damagedByBombWithAura(containAura());
        }
    }
    // Cleared even when the board is gone, so the tile does not stay reserved.
    if (target) target->setMarkedByOneObstructionBomb(false);
    _targetTile.reset();
    // Comes after the trigger, so the board has been given the carried bomb before it hears that
    // this one is done.
    bombDone();
    removeFromParent(true);
}

}  // namespace bm
