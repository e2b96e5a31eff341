/*
 * Runs the colour bomb from orb to clean-up. goOff() plays the orb, and a frame action on it
 * builds one node and one beam per victim; from then on _victims, _nodes and _lines share one
 * index. A per-frame call keeps the beams on moving victims, while each beam calls back for its
 * hit through bombTarget() and for its end through bombReturn(), which shrinks the orb. The last
 * return leads to bombTargets(), which releases the pieces and reports the end. Victims have to be
 * added before the beams are built.
 */
#include "board/BombOneColour.h"

#include <cmath>

#include "board/BoardArt.h"
#include "board/BombOneColourLine.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/FrameCall.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/AnimationWithSound.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

// The jewel is remembered at construction, so that bombTargets() can later tell whether the cell
// still holds the same one.
BombOneColour::BombOneColour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile)
    : BombEffect(table, startTile), _startTileObject(startTile ? startTile->getTileObject() : nullptr) {}

// Null is dropped here, so a null entry later on means one thing: that slot has been hit.
void BombOneColour::addVictim(const std::shared_ptr<Ore>& victim) {
    if (victim) _victims.push_back(victim);
}

void BombOneColour::goOff() {
    auto layer = effectLayer();
    // The orb doubles as the started flag, so a second call while it exists does nothing.
    if (!layer || _ballEffect) return;
    _ballEffect = SH::newAnimation(BoardArt::atlas("bombs-3"), "bomb-one-colour-orb-", true);
    _ballEffect->setX(x());
    _ballEffect->setY(y());
    _ballEffect->setScale(effectScale);
    // The callbacks hold the effect weakly: one that fires late finds nothing to lock and does
    // nothing.
    auto weak = weakSelf<BombOneColour>();
    _ballEffect->addFrameAction(startSpreadingLinesFrameId, [weak] {
        if (auto self = weak.lock()) self->startSpreadingLines();
    });
    layer->addChild(_ballEffect);
    SH::startAnimation(_ballEffect, false);
    if (hideOriginalBomb && _startTileObject && _startTileObject->parent())
        _startTileObject->setVisible(false);
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-one-colour-spread");
}

// Rotation 0 points up, hence the negated y difference. A victim straight above gives atan2(0, 10)
// = 0, one to the right atan2(10, 0) = a quarter turn.
void BombOneColour::pointLine(BombOneColourLine& line, double toX, double toY) const {
    line.setRotation(std::atan2(toX - x(), -(toY - y())));
}

void BombOneColour::startSpreadingLines() {
    auto layer = effectLayer();
    if (_alreadySpreadLines || !layer) return;
    _alreadySpreadLines = true;
    auto weak = weakSelf<BombOneColour>();
    auto& random = rt::Random::shared();
    const auto atlas = BoardArt::atlas("bombs-3");
    for (const auto& victim : _victims) {
        auto node = SH::newAnimation(atlas, "bomb-one-colour-node-");
        node->setVisible(false);
        node->setX(victim->x());
        node->setY(victim->y());
        node->setScale(effectScale);
        layer->addChild(node);
        _nodes.push_back(node);

        auto line =
            std::make_shared<BombOneColourLine>(std::hypot(victim->x() - x(), victim->y() - y()), lineColour);
        line->setX(x());
        line->setY(y());
        pointLine(*line, victim->x(), victim->y());
        layer->addChild(line);
        _lines.push_back(line);
        // Random times keep the beams from striking together. If every draw were 0.5, the delay
        // would be 0.15, the start 0.175 and the wait 1.3, so the explosion would begin after
        // 1.625 seconds.
        const double delay = 0.3 * random.next();
        const double start = 0.1 + 0.15 * random.next();
        const double wait = 0.9 + 0.8 * random.next();
        const double end = 0.1 + 0.15 * random.next();
        line->startAnimation(
            delay, start, wait, end,
            [weak](BombOneColourLine& beam) {
                if (auto self = weak.lock()) self->bombTarget(beam);
            },
            [weak](BombOneColourLine& beam) {
                if (auto self = weak.lock()) self->bombReturn(&beam);
            });
    }
    // The beams were added after the orb and start at its centre, so the orb is moved back to the
    // top of the layer.
    layer->setChildIndex(*_ballEffect, layer->numChildren() - 1);
    _update = std::make_shared<rt::FrameCall>(
        [weak](double) {
            if (auto self = weak.lock()) self->update();
        },
        rt::TargetRef(std::static_pointer_cast<BombOneColour>(shared_from_this())));
    rt::Juggler::shared().add(_update);
}

void BombOneColour::update() {
    // Without victims no beam will ever call back, so the closing is started from here instead.
    if (_lines.empty()) {
        if (_update) _update->stop();
        _update.reset();
        bombReturn(nullptr);
        return;
    }
    for (std::size_t i = 0; i < _victims.size(); ++i) {
        const auto& victim = _victims[i];
        // The slot was emptied by bombTarget(); the beam stays where it struck.
        if (!victim) continue;
        auto& line = *_lines[i];
        auto& node = *_nodes[i];
        line.setVisible(victim->parent() != nullptr);
        // The node's position records where the victim was last seen, so a resting victim costs no
        // new geometry.
        if (victim->x() == node.x() && victim->y() == node.y()) continue;
        line.setRotation(0);
        line.updateDistance(std::hypot(victim->x() - x(), victim->y() - y()));
        pointLine(line, victim->x(), victim->y());
        node.setX(victim->x());
        node.setY(victim->y());
    }
}

int BombOneColour::slotOf(const BombOneColourLine& line) const {
    for (std::size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i].get() == &line) return static_cast<int>(i);
    return -1;
}

void BombOneColour::bombTarget(BombOneColourLine& line) {
    const int slot = slotOf(line);
    if (slot < 0 || !_victims[slot]) return;
    auto keep = weakSelf<BombOneColour>().lock();
    auto victim = _victims[slot];
    // The slot is emptied before the board is touched: a repeated hit returns above, and update()
    // stops following this victim.
    _victims[slot] = nullptr;
    _nodes[slot]->setVisible(true);
    SH::startAnimation(_nodes[slot], true);
    auto cell = victim->getOwnerTile();
    // A jewel that has left its cell meanwhile is not matched, but its beam still returns and is
    // counted.
    if (!cell || cell->getTileObject() != victim) return;
    if (containAura()) cell->litAuraNeedAnimation(true);
    BombType type = _toBombType;
    if (type == BombType::BombOneRow || type == BombType::BombOneColumn)
        type = rt::Random::shared().next() > 0.5 ? BombType::BombOneRow : BombType::BombOneColumn;
    // Only a jewel that this very match turned into a bomb is set off below; one that already was
    // a bomb is not triggered a second time.
    const bool wasBomb = victim->isBomb();
    cell->matchDirectly(type);
    if (_toBombType != BombType::None && cell->getTileObject() == victim && !wasBomb && victim->isBomb())
        cell->triggerBomb();
}

void BombOneColour::bombReturn(BombOneColourLine* /*line*/) {
    if (_finishing || !_ballEffect) return;
    ++_returnedCount;
    // With four beams the scale goes 0.75, 0.5, 0.25, 0. The last division is exactly 1, so the
    // test for the end can rely on reaching 0.
    const double scale =
        _lines.empty() ? 0 : 1 - static_cast<double>(_returnedCount) / static_cast<double>(_lines.size());
    auto& juggler = rt::Juggler::shared();
    // An earlier shrink may still be running and would pull the orb toward its older, larger
    // scale.
    juggler.removeTweens(_ballEffect);
    auto shrink = juggler.tween(_ballEffect, orbShrinkSeconds);
    shrink->animate(rt::prop::scaleX(_ballEffect), scale).animate(rt::prop::scaleY(_ballEffect), scale);
    if (scale > 0) return;
    _finishing = true;
    if (auto layer = effectLayer(); layer && isOnEffectLayer()) {
        auto boom = SH::newAnimation(BoardArt::atlas("bombs-3"), "bomb-one-colour-bomb-");
        boom->setX(x());
        boom->setY(y());
        boom->setScale(effectScale);
        boom->setSoundAtFrame("bomb-one-colour-bomb", closingSoundFrameId);
        layer->addChild(boom);
        SH::startAnimation(boom, true);
    }
    auto weak = weakSelf<BombOneColour>();
    shrink->setOnComplete([weak] {
        if (auto self = weak.lock()) self->bombTargets();
    });
}

void BombOneColour::bombTargets() {
    if (_finished) return;
    _finished = true;
    // Holds the effect until this method returns, since removing it from its parent may drop the
    // last other reference.
    auto keep = weakSelf<BombOneColour>().lock();
    if (_update) _update->stop();
    _update.reset();
    // Faded beams and unplayed nodes would otherwise stay on the layer and the clock for the level's life.
    for (const auto& line : _lines)
        line->release();
    for (const auto& node : _nodes) {
        SH::stopAndRemoveFromClock(node);
        node->removeFromParent(true);
    }
    _lines.clear();
    _nodes.clear();
    _victims.clear();
    if (_startTileObject && _startTileObject->parent()) {
        auto cell = _startTileObject->getOwnerTile();
        // The cell is cleared only while it still holds the bomb's own jewel, so one that has
        // taken its place is left alone.
        if (cell && cell->getTileObject() == _startTileObject) cell->removeBombOneColourDone();
    }
    _startTileObject.reset();
    if (_ballEffect) _ballEffect->removeFromParent(true);
    _ballEffect.reset();
    bombDone();
    removeFromParent(true);
}

}  // namespace bm
