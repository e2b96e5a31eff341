/*
 * Sends one tinted node from the bomb to each victim and changes the victim's colour, or turns it
 * into a bomb. update() drives it all: fly() moves the nodes and puts arrived ones on the waiting
 * lists, and finishNode() changes a victim once its node's clip has played far enough. When all
 * have arrived and the waiting lists are empty, bombTargets() sets off the new bombs, clears the
 * bomb's own cells and reports to the board. Colour and victims have to be set before goOff(),
 * which builds the nodes from them.
 */
#include "board/BombOneRecolour.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "board/BoardArt.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/FrameCall.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// By colour 1 to 8; brown stays white.
constexpr std::array<std::uint32_t, 9> kNodeTints{
    0xffffff, 0x78e7ea, 0xffffff, 0xb3eb8c, 0xffcc00, 0xe892be, 0xff315a, 0xfff933, 0x86c4f3,
};

// Clamps at the goal, so a node lands on it exactly: from 3 to 10 in steps of 4 gives 7, then 10.
// The plain comparison of coordinates in fly() depends on this.
double stepToward(double from, double to, double step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

}  // namespace

BombOneRecolour::BombOneRecolour(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                                 const std::shared_ptr<Tile>& coupleTile)
    : BombEffect(table, startTile),
      _coupleTile(coupleTile),
      _startTileObject(startTile ? startTile->getTileObject() : nullptr),
      _coupleTileObject(coupleTile ? coupleTile->getTileObject() : nullptr) {}

// Colours outside the table get white instead of reading past its end.
std::uint32_t BombOneRecolour::tintOf(int colour) {
    if (colour < 0 || colour >= static_cast<int>(kNodeTints.size())) return 0xffffff;
    return kNodeTints[colour];
}

void BombOneRecolour::setToOreColour(int colour) {
    _toOreColour = colour;
    _toTargetColour = tintOf(colour);
}

// Leaving null out lets the later loops use each victim without a check.
void BombOneRecolour::addVictim(const std::shared_ptr<Ore>& victim) {
    if (victim) _victims.push_back(victim);
}

void BombOneRecolour::goOff() {
    auto layer = effectLayer();
    // The frame call marks a running effect and _finished a completed one; either makes another
    // call do nothing.
    if (!layer || _update || _finished) return;
    const auto atlas = BoardArt::atlas("bombs-4");
    auto& random = rt::Random::shared();
    auto& juggler = rt::Juggler::shared();
    // Nodes are created in victim order, since fly() pairs the two lists by index.
    for (std::size_t i = 0; i < _victims.size(); ++i) {
        auto node = SH::newAnimation(atlas, "bomb-recolour-node-");
        node->setColor(_toTargetColour);
        node->setX(x());
        node->setY(y());
        layer->addChild(node);
        juggler.tween(node, 0.25 + 0.5 * random.next(), rt::Transitions::easeOutBounce)
            ->animate(rt::prop::rotation(node), 2 * std::numbers::pi);
        _nodes.push_back(node);
    }
    auto core = SH::newAnimation(atlas, "bomb-recolour-core-");
    core->setX(x());
    core->setY(y());
    core->setScale(coreScale);
    core->setSoundAtFrame("bomb-recolour-spread", coreSoundFrame);
    layer->addChild(core);
    SH::startAnimation(core, true);
    if (_startTileObject && _startTileObject->parent()) _startTileObject->setVisible(false);
    auto weak = weakSelf<BombOneRecolour>();
    _update = std::make_shared<rt::FrameCall>(
        [weak](double) {
            if (auto self = weak.lock()) self->update();
        },
        rt::TargetRef(std::static_pointer_cast<BombOneRecolour>(shared_from_this())));
    juggler.add(_update);
}

// A jewel may be moved or replaced while nodes are in flight; it counts as present only if its
// owner tile still points back to it.
bool BombOneRecolour::isInItsCell(const Ore& ore) {
    auto cell = ore.getOwnerTile();
    return cell && cell->getTileObject().get() == &ore;
}

void BombOneRecolour::update() {
    if (_finished) return;
    auto keep = weakSelf<BombOneRecolour>().lock();
    // Runs backwards because finishNode() erases the entry at i, which would shift the ones not
    // yet looked at.
    for (std::size_t i = _waitingEffects.size(); i-- > 0;)
        if (_waitingEffects[i]->currentFrame() >= victimChangeFrame) finishNode(i);
    // With no victims, the first frame's fly() sets this flag and the second frame goes straight
    // to bombTargets().
    if (_allWaiting) {
        if (_waitingVictims.empty()) {
            if (_update) _update->stop();
            _update.reset();
            bombTargets();
        }
        return;
    }
    fly();
}

void BombOneRecolour::finishNode(std::size_t waitingIndex) {
    // Copies, not references, because the entries are erased at the end of this method.
    auto node = _waitingEffects[waitingIndex];
    auto victim = _waitingVictims[waitingIndex];
    auto& juggler = rt::Juggler::shared();
    // Stops the growth begun on arrival, which would work against the shrinking fade.
    juggler.removeTweens(node);
    auto fade = juggler.tween(node, 16 * GlobalState::secondPerFrame, rt::Transitions::easeIn);
    fade->animate(rt::prop::alpha(node), 0).animate(rt::prop::scale(node), 0);
    std::weak_ptr<AnimationWithSound> weakNode = node;
    // The node removes itself after its fade. The last nodes are still fading when bombTargets()
    // clears the lists, so nothing else would take them off the layer.
    fade->setOnComplete([weakNode] {
        auto faded = weakNode.lock();
        if (!faded) return;
        SH::stopAndRemoveFromClock(faded);
        faded->removeFromParent(true);
    });
    // Reported before the change below, so the board receives the jewel's old match index.
    if (auto board = table()) board->gotJewelColour(victim->matchIndex(), victim->x(), victim->y());
    if (_toBombType != BombType::None) {
        if (isInItsCell(*victim)) {
            BombType type = _toBombType;
            if (type == BombType::BombOneRow || type == BombType::BombOneColumn)
                type = rt::Random::shared().next() > 0.5 ? BombType::BombOneRow : BombType::BombOneColumn;
            // Only jewels that became bombs here are listed for bombTargets() to set off; those
            // that were bombs before are left out.
            const bool wasBomb = victim->isBomb();
            victim->getOwnerTile()->recolourToBombType(type);
            if (isInItsCell(*victim) && victim->isBomb() && !wasBomb) _targetBombs.push_back(victim);
        }
    } else if (isInItsCell(*victim)) {
        victim->setOreColour(_toOreColour);
    }
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-recolour-bomb");
    _waitingVictims.erase(_waitingVictims.begin() + static_cast<std::ptrdiff_t>(waitingIndex));
    _waitingEffects.erase(_waitingEffects.begin() + static_cast<std::ptrdiff_t>(waitingIndex));
}

void BombOneRecolour::fly() {
    bool everyArrived = true;
    auto& juggler = rt::Juggler::shared();
    for (std::size_t i = 0; i < _victims.size(); ++i) {
        const auto& victim = _victims[i];
        const auto& node = _nodes[i];
        // Both axes move by the same step, so a node travels diagonally until one coordinate
        // matches and then straight. A node that lands in this step counts as arrived on the next
        // frame.
        if (node->x() != victim->x() || node->y() != victim->y()) {
            node->setX(stepToward(node->x(), victim->x(), _acceleration));
            node->setY(stepToward(node->y(), victim->y(), _acceleration));
            everyArrived = false;
            continue;
        }
        // A victim is queued once, even if it moves on and its node has to catch up again.
        if (std::find(_arrivedTargets.begin(), _arrivedTargets.end(), victim) != _arrivedTargets.end())
            continue;
        _arrivedTargets.push_back(victim);
        _waitingVictims.push_back(victim);
        _waitingEffects.push_back(node);
        // The growth lasts as many frames as the clip needs to reach the change frame that
        // update() waits for.
        juggler.tween(node, victimChangeFrame * GlobalState::secondPerFrame, rt::Transitions::easeOut)
            ->animate(rt::prop::scale(node), arrivedScale);
        SH::startAnimation(node, false);
    }
    // The step grows by 1 each frame, so even a distant or moving victim is caught up with.
    _acceleration += 1;
    if (everyArrived) _allWaiting = true;
}

void BombOneRecolour::bombTargets() {
    if (_finished) return;
    _finished = true;
    auto keep = weakSelf<BombOneRecolour>().lock();
    // New bombs are set off only now, after every victim has been changed, so no explosion
    // disturbs the recolouring. Other victims just have their cell's aura lit, if the bomb carries
    // one.
    for (const auto& victim : _victims) {
        if (!isInItsCell(*victim)) continue;
        auto cell = victim->getOwnerTile();
        const bool made = std::find(_targetBombs.begin(), _targetBombs.end(), victim) != _targetBombs.end();
        if (_toBombType != BombType::None && made)
            cell->damagedByBombWithAura(containAura());
        else if (containAura())
            cell->litAuraNeedAnimation(true);
    }
    _victims.clear();
    _nodes.clear();
    _arrivedTargets.clear();
    _waitingVictims.clear();
    _waitingEffects.clear();
    _targetBombs.clear();
    // Both swapped jewels are used up, each only if it still sits in its cell.
    for (auto* jewel : {&_startTileObject, &_coupleTileObject}) {
        if (!*jewel || !(*jewel)->parent()) continue;
        auto cell = (*jewel)->getOwnerTile();
        if (cell && cell->getTileObject() == *jewel) cell->removeBombOneColourDone();
    }
    _startTileObject.reset();
    _coupleTileObject.reset();
    const BombType type = _toBombType;
    // The report comes after both cells are cleared and before the effect leaves its parent, so
    // the board is handed a live effect whose work is done.
    if (auto board = takeReport()) {
        if (type != BombType::None)
            board->doneRecolourBombBombType(*this);
        else
            board->doneRecolourBomb(*this);
    }
    removeFromParent(true);
}

}  // namespace bm
