/*
 * Moves a piece along a queue of cells and runs its no-match flash and move hint. Queuing a cell
 * restarts the motion: a short start bounce, accelerated travel through the queued cells, then
 * squash, rebound and settle once the queue is empty. Cells are told of passing and arriving, and
 * those reports may queue more cells or dispose the piece, so the queue and state are updated
 * before each report. The hints are chains of tweens on the shared juggler, each step starting the
 * next, with _hintTween marking a running hint.
 */
#include "board/TileObject.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "board/Direction.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/core/Log.h"
#include "shell/AnimationWithSound.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"

namespace bm {

namespace {

// Milliseconds of one frame at 30 frames per second.
double frameTime() {
    return GlobalState::secondPerFrame * 1000;
}

double ratio() {
    return GlobalState::resolutionRatio;
}

constexpr double stretchLimit = 0.92;
constexpr double reboundLimit = 0.98;

constexpr double rockAngle = 15 * std::numbers::pi / 180;
constexpr double rockStepSeconds = 0.625;
constexpr double nudgeStepSeconds = 1.25;
constexpr double nudgeShare = 0.1;

// Out of a warp's exit node, away from its entry node (`entry`, as the exit links it) at the same speed;
// rows count up, the screen's y down. None or a diagonal link: the piece stops.
rt::Point jumpSpeed(std::optional<Direction> entry, double magnitude) {
    if (!entry) return {0, 0};
    switch (*entry) {
        case Direction::Up:
            return {0, magnitude};
        case Direction::Right:
            return {-magnitude, 0};
        case Direction::Down:
            return {0, -magnitude};
        case Direction::Left:
            return {magnitude, 0};
        default:
            return {0, 0};
    }
}

}  // namespace

void TileObject::setOwnerTile(const std::shared_ptr<Tile>& tile) {
    _ownerTile = tile;
}

std::shared_ptr<Tile> TileObject::getOwnerTile() const {
    return _ownerTile.lock();
}

// Only vertical motion bounces backwards; a sideways piece is pushed the way it is heading. The
// sign is in screen terms, with y growing downwards.
TileObject::Push TileObject::pushOf(Heading heading) {
    switch (heading) {
        case Heading::Up:
            return {false, 1};  // against an upward motion: down the screen
        case Heading::Down:
            return {false, -1};  // against a downward motion: up the screen
        case Heading::Left:
            return {true, -1};  // along the motion
        case Heading::Right:
            break;
    }
    return {true, 1};
}

// The primary scale is the one across the motion: scaleY for a sideways heading, scaleX for a
// vertical one. This lets the landing stages be written once for all headings.
void TileObject::setScales(double primary, double secondary) {
    if (horizontalHeading()) {
        setScaleY(primary);
        setScaleX(secondary);
    } else {
        setScaleX(primary);
        setScaleY(secondary);
    }
}

void TileObject::push(double distance) {
    Push way = pushOf(_forecastDirection);
    if (way.horizontal) {
        setX(x() + way.sign * distance);
    } else {
        setY(y() + way.sign * distance);
    }
}

void TileObject::addDestinationTile(const std::shared_ptr<Tile>& tile) {
    if (!tile) {
        rt::log().error("addDestinationTile without a cell, ignored");
        return;
    }
    _destinationTiles.push_back(tile);
    // Speed, stretch and start bounce begin again even in mid-flight, but the position stays and
    // cells queued earlier are still visited first.
    _animateFallingState = stateStart;
    _animateFallingTime = 0;
    setScaleX(1);
    setScaleY(1);
    _speed = {0, 0};
    _isTravelling = true;
    _checkedVisibility = false;
    double dx = x() - tile->x();
    double dy = y() - tile->y();
    // The longer distance picks the heading and a tie counts as vertical. A piece at (100, 40)
    // with its new cell at (30, 60) has dx 70 and dy -20, so it heads Left.
    if (std::abs(dx) > std::abs(dy)) {
        _forecastDirection = dx > 0 ? Heading::Left : Heading::Right;
    } else {
        _forecastDirection = dy > 0 ? Heading::Up : Heading::Down;
    }
}

void TileObject::dropGoneCells() {
    // An already empty queue is the normal case while landing, so it must not force the piece to
    // rest.
    bool hadCells = !_destinationTiles.empty();
    // Only the front is cleared; an expired cell further back waits until it gets there.
    // Afterwards the front cell, if any, can be locked.
    while (!_destinationTiles.empty() && _destinationTiles.front().expired())
        _destinationTiles.pop_front();
    // Only a board being torn down takes cells away; such a piece has nowhere left to go.
    if (hadCells && _destinationTiles.empty()) {
        _isTravelling = false;
        _animateFallingState = stateRest;
    }
}

bool TileObject::animateFalling(double ms) {
    // A piece taken off the board is never advanced again, whoever still holds it: it rests where it is.
    if (isDisposed()) {
        _destinationTiles.clear();
        _isTravelling = false;
        _animateFallingState = stateRest;
        return false;
    }
    // The reports may take the piece out of its cell and drop every other owner.
    auto keepAlive = self();
    dropGoneCells();
    if (_destinationTiles.empty()) return playLanding(ms);

    auto target = _destinationTiles.front().lock();
    _animateFallingTime += ms;
    if (_animateFallingState == stateStart) {
        if (startBounce(ms)) return true;
        _animateFallingState = stateTravel;
    }
    stretch(ms);
    travel(*target, ms);
    updateDisplay(*target);
    // Exact comparison works because travel sets a coordinate to the goal itself once it is
    // reached or passed.
    if (x() == target->x() && y() == target->y()) arrive(target);
    return true;
}

bool TileObject::startBounce(double ms) {
    // The caller has already added ms. With ticks of one frame time, the first two push 8 pixels
    // each at ratio 1, and the third reaches 3 frame times and starts the travel.
    if (_animateFallingTime >= 3 * frameTime()) return false;
    push(starterBounce * (ms / frameTime()) * ratio());
    return true;
}

void TileObject::stretch(double ms) {
    double step = scaleDistortBegin * ms / (6 * frameTime());
    // The test comes first, so the narrow scale ends one step below the limit.
    if (primaryScale() >= stretchLimit) setScales(primaryScale() - step, secondaryScale() + step);
}

void TileObject::travel(const Tile& target, double ms) {
    auto axis = [this, ms](double position, double goal, double& speed) {
        // An axis already at its goal loses its speed here, one step after reaching it, so
        // leaveTowards can still read the speed the piece came in with.
        if (position == goal) {
            speed = 0;
            return position;
        }
        double toward = goal < position ? -1.0 : 1.0;
        speed += toward * accerelation * ratio() * ms;
        // The magnitude left by a diagonal turn is handed out once, half to each axis that still
        // has to move: 0.5 adds 0.25 per axis.
        if (_speedMagnitude > 0) speed += toward * _speedMagnitude / 2;
        position += speed * ms;
        if ((speed > 0 && position >= goal) || (speed < 0 && position <= goal)) position = goal;
        return position;
    };
    setX(axis(x(), target.x(), _speed.x));
    setY(axis(y(), target.y(), _speed.y));
    _speedMagnitude = 0;
}

void TileObject::updateDisplay(const Tile& target) {
    // Tried once per target cell; arrive and addDestinationTile clear the flag. A piece without a
    // parent joins the ore layer when its target is in focus.
    if (!_checkedVisibility) {
        _checkedVisibility = true;
        auto table = target.getTable();
        auto me = self();
        if (me && !hasParent() && table && table->isTileInFocus(target)) {
            if (auto layer = target.getOreLayer()) layer->addChild(me);
        }
    }
    // A warp node has no background: the piece stays hidden until a cell that has one.
    const auto& background = target.tileBgQuad();
    if (!visible() && background && bounds().intersects(background->bounds())) setVisible(true);
}

void TileObject::arrive(const std::shared_ptr<Tile>& target) {
    _destinationTiles.pop_front();
    _checkedVisibility = false;
    if (_destinationTiles.empty()) {
        land(target);
        return;
    }
    target->tileObjectPassedCallback(self());
    // The cell may have collected the piece; a collected piece goes no further.
    if (isDisposed()) return;
    dropGoneCells();
    if (!_destinationTiles.empty()) leaveTowards(*target);
}

void TileObject::leaveTowards(const Tile& passed) {
    auto next = _destinationTiles.front().lock();
    double magnitude = std::hypot(_speed.x, _speed.y);
    // The piece is put on the exit node at once, without a passed report; that node gets a report
    // only as the last cell, through land.
    if (passed.isWarpNode() && next->isWarpNode()) {
        setX(next->x());
        setY(next->y());
        _speed = jumpSpeed(directionFromCode(next->getAdjacentInDirection(passed)), magnitude);
        _destinationTiles.pop_front();
        // A jump whose exit node is the last cell would leave the piece travelling for ever.
        if (_destinationTiles.empty()) land(next);
        return;
    }
    bool otherRow = next->getRow() != passed.getRow();
    bool otherColumn = next->getColumn() != passed.getColumn();
    // A diagonal step starts both axes from zero and leaves the stored magnitude for the next
    // travel call.
    if (otherRow && otherColumn) {
        _speedMagnitude = magnitude;
        _speed = {0, 0};
    } else if (otherRow && _speed.y == 0 && _speed.x != 0) {
        // Rounding a corner keeps the pace: 0.5 sideways becomes 0.5 vertical, negative (up the
        // screen) towards a higher row. The old axis stops in the next travel call, and a straight
        // run keeps its speed untouched.
        _speed.y = next->getRow() > passed.getRow() ? -std::abs(_speed.x) : std::abs(_speed.x);
    } else if (otherColumn && _speed.x == 0 && _speed.y != 0) {
        _speed.x = next->getColumn() < passed.getColumn() ? -std::abs(_speed.y) : std::abs(_speed.y);
    }
}

void TileObject::land(const std::shared_ptr<Tile>& lastCell) {
    _speed = {0, 0};
    _isTravelling = false;
    // The state is set before the report, because the cell may queue another cell at once and that
    // restart must not be overwritten.
    _animateFallingState = stateSquash;
    lastCell->tileObjectArrivedCallback();
}

bool TileObject::playLanding(double ms) {
    // The rates are per 3 frame times, so a tick of one frame time has a share of 1/3 and the
    // rebound moves 16 / 3, about 5.3 pixels, at ratio 1.
    double share = ms / (3 * frameTime());
    double depth = scaleDistortForward;
    switch (_animateFallingState) {
        case stateSquash:
            if (primaryScale() <= 1 + depth) {
                double step = scaleDistortForwardAcceleration * share;
                setScales(primaryScale() + step, secondaryScale() - step);
            }
            if (primaryScale() >= 1 + depth) {
                setScales(1 + depth, 1 - depth);
                _animateFallingState = stateRebound;
            }
            return true;
        case stateRebound:
            if (primaryScale() >= reboundLimit) {
                setScales(primaryScale() - scaleDistortBack * share, secondaryScale());
                push(endingBounce * share * ratio());
            }
            if (primaryScale() <= reboundLimit) {
                setScales(reboundLimit, secondaryScale());
                _animateFallingState = stateSettle;
            }
            return true;
        case stateSettle:
            if (primaryScale() <= 1) {
                setScales(primaryScale() + endingBounceBack * share, secondaryScale());
                push(-endingBounce * share * ratio());
            }
            if (primaryScale() >= 1) {
                setScales(1, 1);
                _animateFallingState = stateRest;
                if (auto owner = getOwnerTile()) {
                    // Rebound and settle may last different times, so their pushes need not cancel
                    // out; the snap to the owner restores the one axis they moved.
                    if (horizontalHeading()) {
                        setX(owner->x());
                    } else {
                        setY(owner->y());
                    }
                    // A second arrived report, after the one from land. The state is already
                    // stateRest, so a cell queued by this report can restart the motion.
                    owner->tileObjectArrivedCallback();
                }
            }
            return true;
        default:
            _speed = {0, 0};
            return false;
    }
}

void TileObject::showUnmatchEffect() {
    if (isDisposed()) return;
    auto effect = SH::newAnimation(GameAssets::shared().getTextureAtlas("ingame"), "unmatch-effect-");
    effect->setColor(0xff0000);
    effect->setScale(2);
    addChild(effect);
    effect->setSoundAtFrame("match-0", 2);
    SH::startAnimation(effect, true);
    _unmatchEffect = effect;
}

std::shared_ptr<TileObject> TileObject::self() {
    return std::static_pointer_cast<TileObject>(weak_from_this().lock());
}

std::shared_ptr<rt::Tween> TileObject::hintStep(double duration) {
    // Each step replaces _hintTween, so stopHinting and onDispose remove the step that is running.
    _hintTween = rt::Juggler::shared().tween(self(), duration, rt::Transitions::easeOut);
    return _hintTween;
}

void TileObject::startHinting(std::optional<Heading> direction) {
    // A second start during a hint is ignored; otherwise a half-nudged position would be recorded
    // as home.
    if (_hintTween || isDisposed() || !self()) return;
    _positionBeforeHint = rt::Point{x(), y()};
    _hintDirection = direction;
    if (direction) {
        continueHinting1();
    } else {
        continueSideHinting1();
    }
}

void TileObject::stopHinting() {
    if (!_hintTween) return;
    // Removed before the position is restored, so the tween cannot move the piece again.
    rt::Juggler::shared().remove(_hintTween);
    _hintTween.reset();
    if (_positionBeforeHint) {
        setX(_positionBeforeHint->x);
        setY(_positionBeforeHint->y);
    }
    setRotation(0);
}

namespace {

// Runs `step` on the piece when it still exists.
template <typename Step>
std::function<void()> then(const std::shared_ptr<TileObject>& piece, Step step) {
    std::weak_ptr<TileObject> weak = piece;
    return [weak, step] {
        if (auto live = weak.lock()) (live.get()->*step)();
    };
}

}  // namespace

void TileObject::continueHinting1() {
    auto me = self();
    if (!me) return;
    // The goal is a tenth of a cell from the current position, 8 pixels for a cell 80 high.
    // nudgeBack ends at the recorded home, so repeated cycles do not drift.
    auto& tween = *hintStep(nudgeStepSeconds);
    switch (_hintDirection.value_or(Heading::Right)) {
        case Heading::Up:
            tween.animate(rt::Property::of(me, &TileObject::y, &TileObject::setY),
                          y() - Tile::tileHeight * nudgeShare);
            break;
        case Heading::Down:
            tween.animate(rt::Property::of(me, &TileObject::y, &TileObject::setY),
                          y() + Tile::tileHeight * nudgeShare);
            break;
        case Heading::Left:
            tween.animate(rt::Property::of(me, &TileObject::x, &TileObject::setX),
                          x() - Tile::tileWidth * nudgeShare);
            break;
        case Heading::Right:
            tween.animate(rt::Property::of(me, &TileObject::x, &TileObject::setX),
                          x() + Tile::tileWidth * nudgeShare);
            break;
    }
    tween.setOnComplete(then(me, &TileObject::continueHinting2));
}

void TileObject::continueHinting2() {
    // A piece off the display list ends its hint here, and the cleared tween lets startHinting run
    // again later.
    if (!_hintTween || !hasParent()) {
        if (_hintTween) rt::Juggler::shared().remove(_hintTween);
        _hintTween.reset();
        return;
    }
    nudgeBack();
}

void TileObject::nudgeBack() {
    auto me = self();
    if (!me) return;
    rt::Point home = _positionBeforeHint.value_or(rt::Point{x(), y()});
    auto& tween = *hintStep(nudgeStepSeconds);
    if (_hintDirection == Heading::Up || _hintDirection == Heading::Down) {
        tween.animate(rt::Property::of(me, &TileObject::y, &TileObject::setY), home.y);
    } else {
        tween.animate(rt::Property::of(me, &TileObject::x, &TileObject::setX), home.x);
    }
    tween.setOnComplete(then(me, &TileObject::continueHinting1));
}

void TileObject::continueSideHinting1() {
    auto me = self();
    if (!me) return;
    // Rocking goes from 0 to 15 degrees, back to 0, to -15 and to 0 again, 2.5 seconds in all,
    // then the fourth step calls this one.
    hintStep(rockStepSeconds)
        ->animate(rt::Property::of(me, &TileObject::rotation, &TileObject::setRotation), rockAngle)
        .setOnComplete(then(me, &TileObject::continueSideHinting2));
}

void TileObject::continueSideHinting2() {
    auto me = self();
    if (!me) return;
    hintStep(rockStepSeconds)
        ->animate(rt::Property::of(me, &TileObject::rotation, &TileObject::setRotation), 0)
        .setOnComplete(then(me, &TileObject::continueSideHinting3));
}

void TileObject::continueSideHinting3() {
    auto me = self();
    if (!me) return;
    hintStep(rockStepSeconds)
        ->animate(rt::Property::of(me, &TileObject::rotation, &TileObject::setRotation), -rockAngle)
        .setOnComplete(then(me, &TileObject::continueSideHinting4));
}

void TileObject::continueSideHinting4() {
    auto me = self();
    if (!me) return;
    hintStep(rockStepSeconds)
        ->animate(rt::Property::of(me, &TileObject::rotation, &TileObject::setRotation), 0)
        .setOnComplete(then(me, &TileObject::continueSideHinting1));
}

std::shared_ptr<rt::Image> TileObject::addPicture(const std::string& textureName) {
    // Without loaded art (tests of the board rules) pieces simply have no pictures.
    const GameAssets& assets = GameAssets::shared();
    // Both misses return null, so callers must check; only a picture missing from loaded art is
    // logged.
    if (!assets.assets()) return nullptr;
    auto picture = assets.newImageFromTextureAtlas("jewels", textureName);
    if (!picture) {
        rt::log().warn("no picture \"{}\" in atlas \"jewels\"", textureName);
        return nullptr;
    }
    picture->alignPivot();
    addChild(picture);
    return picture;
}

void TileObject::onDispose() {
    // Clock entries go before the base disposal, so no tween is left to move a disposed piece.
    // removeTweens gets the Disposable base pointer, whose address may differ from the piece's
    // own.
    if (_hintTween) rt::Juggler::shared().remove(_hintTween);
    _hintTween.reset();
    rt::Juggler::shared().removeTweens(static_cast<const rt::Disposable*>(this));
    if (auto effect = _unmatchEffect.lock()) SH::stopAndRemoveFromClock(effect);
    rt::Sprite::onDispose();
}

}  // namespace bm
