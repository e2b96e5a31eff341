/*
 * Runs a full-window explosion in three stages: a dance of the two swapped jewels, a main clip
 * whose frames trigger waves of hits and booms, and a finish that unlocks the board. Victims must
 * be added before goOff, which deals them into random groups; the main clip's frame actions then
 * take one group at a time. Each dance step starts the next, and the fifth part starts the clip.
 * Teardown waits for two events that may come in either order, the end of the main clip and the
 * end of the last boom, and the second of them disposes the effect.
 */
#include "board/BombTwoColour.h"

#include <algorithm>
#include <array>

#include "board/BoardArt.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "shell/AnimationWithSound.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// One dance step: with `startToCouple` the start jewel goes to C - a u and the couple jewel to S + a u,
// else the start jewel to S + a u and the couple jewel to C - a u.
struct DanceStep {
    bool startToCouple;
    double a;
    double scale;
    rt::Transition transition;
};

// The jewels swap sides at each step while closing in. With the start at 0 and the couple one cell
// away at 1, the start jewel goes to 0.75, 0.375, 0.5625 and 0.5, the couple jewel to 0.25, 0.625,
// 0.4375 and 0.5, so the gap shrinks from 0.5 to 0.25, 0.125 and 0.
const std::array<DanceStep, 4> kDance{{
    {true, 0.25, 0.8, rt::Transitions::easeOut},
    {false, 0.375, 0.4, rt::Transitions::easeInOut},
    {true, 0.4375, 0.2, rt::Transitions::easeInOut},
    {false, 0.5, 0.1, rt::Transitions::easeInOut},
}};

// The first ten frames use up the ten victim groups; frame 22 finds none left and only finishes.
// Keep the list ascending, since registration stops at the first frame the clip lacks.
constexpr std::array<int, 11> kActionFrames{6, 8, 10, 11, 12, 13, 14, 16, 18, 20, 22};

// Each of these must also be in kActionFrames, or onMainFrame isn't called for it. The last must
// equal lastBoomFrame, whose final boom reports the end.
bool isBoomFrame(int frame) {
    return frame == 8 || frame == 12 || frame == 14 || frame == 16;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

BombTwoColour::BombTwoColour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                             const std::shared_ptr<Tile>& coupleTile, int damage)
    : BombEffect(table, startTile),
      _damage(damage),
      _coupleTile(coupleTile),
      _startTileObject(startTile ? startTile->getTileObject() : nullptr),
      _coupleTileObject(coupleTile ? coupleTile->getTileObject() : nullptr),
      _victimGroups(groupCount) {}

// The two vectors share an index: a victim's unpaid hits sit at its own position. A cell added
// after goOff would be in no wave.
void BombTwoColour::addVictimTile(const std::shared_ptr<Tile>& tile) {
    if (!tile) return;
    _victims.push_back(tile);
    _pendingDamages.push_back(_damage);
}

void BombTwoColour::goOff() {
    // A second call once the dance has begun does nothing, so the victims are dealt out once.
    if (_danceStep != 0 || !getStartTile()) return;
    auto& random = rt::Random::shared();
    for (const auto& victim : _victims) {
        // A draw of 0.37 gives group 3; the min keeps a draw of 1 inside the last group. Groups
        // can be uneven or empty.
        const auto group = std::min(groupCount - 1, static_cast<int>(groupCount * random.next()));
        _victimGroups[group].push_back(victim);
    }
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-full-screen-begin");
    dance(1);
}

void BombTwoColour::goOffPart2() {
    dance(2);
}

void BombTwoColour::goOffPart3() {
    dance(3);
}

void BombTwoColour::goOffPart4() {
    dance(4);
}

void BombTwoColour::dance(int step) {
    auto start = getStartTile();
    if (!start) return;
    _danceStep = step;
    const auto& move = kDance[step - 1];
    const double sx = start->x();
    const double sy = start->y();
    const double cx = _coupleTile ? _coupleTile->x() : sx;
    const double cy = _coupleTile ? _coupleTile->y() : sy;
    const int coupleRow = _coupleTile ? _coupleTile->getRow() : start->getRow();
    const int coupleColumn = _coupleTile ? _coupleTile->getColumn() : start->getColumn();
    // u is one cell towards the couple, however far away it is. Its y part is negated because rows
    // count upwards while y grows downwards. Without a couple u is zero, and the start jewel
    // shrinks in place.
    const double ux = sign(coupleColumn - start->getColumn()) * Tile::tileWidth;
    const double uy = -sign(coupleRow - start->getRow()) * Tile::tileHeight;
    const double a = move.a;
    const double startX = move.startToCouple ? cx - a * ux : sx + a * ux;
    const double startY = move.startToCouple ? cy - a * uy : sy + a * uy;
    const double coupleX = move.startToCouple ? sx + a * ux : cx - a * ux;
    const double coupleY = move.startToCouple ? sy + a * uy : cy - a * uy;

    auto& juggler = rt::Juggler::shared();
    auto tweenTo = [&](const std::shared_ptr<TileObject>& jewel, double toX, double toY) {
        auto tween = juggler.tween(jewel, stepSeconds, move.transition);
        tween->animate(rt::prop::x(jewel), toX)
            .animate(rt::prop::y(jewel), toY)
            .animate(rt::prop::scaleX(jewel), move.scale)
            .animate(rt::prop::scaleY(jewel), move.scale);
        return tween;
    };
    if (_startTileObject) tweenTo(_startTileObject, startX, startY);
    // The callbacks hold a weak reference, so a pending step doesn't keep the effect alive and
    // ends quietly if it is gone.
    auto weak = weakSelf<BombTwoColour>();
    auto next = [weak, step] {
        auto self = weak.lock();
        if (!self) return;
        if (step < 4)
            self->dance(step + 1);
        else
            self->goOffPart5();
    };
    // Only one of the two tweens carries the chain, or the next step would run twice. Without a
    // couple jewel a delay of the same length replaces it, so the four steps take 1.6 seconds
    // either way.
    if (_coupleTileObject)
        tweenTo(_coupleTileObject, coupleX, coupleY)->setOnComplete(next);
    else
        juggler.delayCall(rt::TargetRef(std::static_pointer_cast<BombTwoColour>(shared_from_this())),
                          stepSeconds, next);
}

void BombTwoColour::goOffPart5() {
    auto start = getStartTile();
    if (!start || _main) return;
    // Holds the effect through the calls below, which could otherwise release its last owner.
    auto keep = weakSelf<BombTwoColour>().lock();
    _danceStep = 5;
    for (const auto& [cell, jewel] :
         {std::pair{start, _startTileObject}, std::pair{_coupleTile, _coupleTileObject}}) {
        // A jewel is removed only if its cell still holds the one seen at construction; one that
        // has since taken its place is left alone.
        if (cell && jewel && cell->getTileObject() == jewel) cell->removeBombOneColourDone();
    }
    _startTileObject.reset();
    _coupleTileObject.reset();

    _main = SH::newAnimation(BoardArt::atlas("fsb"), "full-screen-bomb");
    _main->setScale(mainScale);
    if (_coupleTile) {
        // Centres the explosion half a cell towards the couple, which is the midpoint of two
        // neighbouring cells.
        _main->setX(0.5 * sign(_coupleTile->getColumn() - start->getColumn()) * Tile::tileWidth);
        _main->setY(-0.5 * sign(_coupleTile->getRow() - start->getRow()) * Tile::tileHeight);
    }
    auto weak = weakSelf<BombTwoColour>();
    if (_main->numFrames() <= finishFrame)
        rt::log().error(
            "BombTwoColour: its animation has {} frames, fewer than the {} it needs; done at its end",
            _main->numFrames(), finishFrame + 1);
    for (int frame : kActionFrames) {
        if (frame >= _main->numFrames()) break;
        _main->addFrameAction(frame, [weak, frame] {
            if (auto self = weak.lock()) self->onMainFrame(frame);
        });
    }
    _main->addEventListener(rt::MovieClip::COMPLETE, [weak](rt::Event&) {
        if (auto self = weak.lock()) self->onMainComplete();
    });
    addChild(_main);
    SH::startAnimation(_main, true);
}

void BombTwoColour::onMainFrame(int frame) {
    if (_finished) return;
    auto keep = weakSelf<BombTwoColour>().lock();
    if (isBoomFrame(frame)) {
        // Over the four boom frames this makes 8 booms for a damage of 1 and 16 for 2.
        const int booms = 2 * _damage;
        auto weak = weakSelf<BombTwoColour>();
        for (int i = 0; i < booms; ++i) {
            const bool last = frame == lastBoomFrame && i == booms - 1;
            auto boom = last ? createRandomBoom([weak] {
                if (auto self = weak.lock()) self->onLastBoomEnd();
            })
                             : createRandomBoom();
            // Without a boom to wait for, the display goes with the explosion.
            if (last && !boom) _boomEnded = true;
        }
    }
    if (!_victimGroups.empty()) {
        // The group is moved out before its cells are hit, so the loop stays valid if a hit leads
        // to bombTargets, which clears the groups.
        auto group = std::move(_victimGroups.back());
        _victimGroups.pop_back();
        for (const auto& tile : group)
            bombTarget(tile);
    }
    if (frame == finishFrame) bombTargets();
}

void BombTwoColour::onMainComplete() {
    auto keep = weakSelf<BombTwoColour>().lock();
    if (!_finished) {
        // Too short an animation: the waves it did not reach still fall, then the finish.
        while (!_victimGroups.empty()) {
            auto group = std::move(_victimGroups.back());
            _victimGroups.pop_back();
            for (const auto& tile : group)
                bombTarget(tile);
        }
        bombTargets();
        _boomEnded = true;
    }
    _mainDone = true;
    // Off the effect first: the clip's own removal disposes it after this handler.
    if (_main) _main->removeFromParent(false);
    _main.reset();
    disposeWhenBothDone();
}

// The effect leaves the display here, but is disposed only if the main clip has ended too.
void BombTwoColour::onLastBoomEnd() {
    _boomEnded = true;
    auto keep = weakSelf<BombTwoColour>().lock();
    removeFromParent(false);
    disposeWhenBothDone();
}

// Taking the effect off its parent may already dispose it, hence the second test before the direct
// call.
void BombTwoColour::disposeWhenBothDone() {
    if (!_mainDone || !_boomEnded || isDisposed()) return;
    removeFromParent(true);
    if (!isDisposed()) dispose();
}

void BombTwoColour::listBoomCells() {
    // Set before the board test, so the list is built once and stays empty if there was no board.
    _boomCellsListed = true;
    auto board = table();
    if (!board) return;
    const double row0 = board->getFocusingRow();
    const double column0 = board->getFocusingColumn();
    auto start = getStartTile();
    for (const auto& tile : board->tiles()) {
        if (tile == start || tile == _coupleTile) continue;
        const int row = tile->getRow();
        const int column = tile->getColumn();
        // These bounds match the random draw. With a focusing row of 2.5, rows 2 to 11 pass, and
        // the draw, cut to a whole number, also gives 2 to 11.
        if (row >= static_cast<int>(row0) && row < row0 + 9 && column >= static_cast<int>(column0) &&
            column < column0 + 9)
            _boomCells.push_back(tile);
    }
}

std::shared_ptr<AnimationWithSound> BombTwoColour::createRandomBoom(const std::function<void()>& onEnd) {
    auto board = table();
    if (!board) return nullptr;
    if (!_boomCellsListed) listBoomCells();
    // With at least one cell listed, the fallback to the front of the list below is valid.
    if (_boomCells.empty()) return nullptr;
    auto start = getStartTile();
    auto& random = rt::Random::shared();
    std::shared_ptr<Tile> cell;
    for (int attempt = 0; attempt < maxBoomDraws && !cell; ++attempt) {
        const double r1 = random.next();
        const double r2 = random.next();
        auto drawn = board->getTileAtRowColumn(static_cast<int>(board->getFocusingRow() + 9 * r1),
                                               static_cast<int>(board->getFocusingColumn() + 9 * r2));
        if (drawn && drawn != start && drawn != _coupleTile) cell = drawn;
    }
    if (!cell) cell = _boomCells.front();
    auto boom = SH::newAnimation(BoardArt::atlas("fsb"), "full-screen-bomb-");
    boom->setScale(boomScale);
    // The boom is a child of the effect, so the cell's position is made relative to it.
    boom->setX(cell->x() - x());
    boom->setY(cell->y() - y());
    boom->setSoundAtFrame("bomb-full-screen-bomb", boomSoundFrame);
    if (onEnd) boom->addEventListener(rt::MovieClip::COMPLETE, [onEnd](rt::Event&) { onEnd(); });
    addChild(boom);
    SH::startAnimation(boom, true);
    return boom;
}

void BombTwoColour::bombTarget(const std::shared_ptr<Tile>& tile) {
    auto found = std::find(_victims.begin(), _victims.end(), tile);
    if (found == _victims.end()) return;
    const auto index = static_cast<std::size_t>(found - _victims.begin());
    int hits = _pendingDamages[index];
    auto ore = std::dynamic_pointer_cast<Ore>(tile->getTileObject());
    // A selectable bomb jewel takes a single hit whatever is pending, and the board then performs
    // its bombs at once.
    if (ore && ore->isBomb() && tile->canBeSelected()) {
        hits = 0;
        tile->damagedByBombWithAura(containAura());
        if (auto board = table()) board->performAllBombs();
    }
    for (int i = 0; i < hits; ++i)
        tile->damagedByBombWithAura(containAura());
    // Clearing the count stops a second visit from paying the same hits again.
    _pendingDamages[index] = 0;
}

void BombTwoColour::bombTargets() {
    if (_finished) return;
    // Set first, so a nested call returns at once and later frame actions do nothing. The board is
    // unlocked before bombDone reports the end.
    _finished = true;
    auto keep = weakSelf<BombTwoColour>().lock();
    _victims.clear();
    _pendingDamages.clear();
    _victimGroups.clear();
    if (auto board = table()) board->unlockByBombTwoColour();
    bombDone();
}

}  // namespace bm
