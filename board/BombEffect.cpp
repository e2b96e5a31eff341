/*
 * Gives bombs their shared life cycle: hits go through the board to a tile, and done is reported
 * once. The board is held weakly, so hits and reports do nothing after it is gone. Clip callbacks
 * hold the effect weakly too, and the first report drops both board and start tile, after which no
 * further hit lands.
 */
#include "board/BombEffect.h"

#include "board/BombNineTiles.h"
#include "board/BombObstruction.h"
#include "board/BombOneColumn.h"
#include "board/BombOneRow.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/core/Log.h"
#include "shell/AnimationWithSound.h"
#include "shell/SoundManager.h"

namespace bm {

BombEffect::BombEffect(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile)
    : _table(table), _startTile(startTile), _containAura(startTile && startTile->hasAura()) {
    if (!startTile) return;
    setX(startTile->x());
    setY(startTile->y());
}

void BombEffect::bombDone() {
    // The board may let go of the effect while handling the report, so this reference keeps it
    // alive until the call returns.
    auto keep = std::static_pointer_cast<BombEffect>(shared_from_this());
    if (auto table = takeReport()) table->doneBomb(*this);
}

std::shared_ptr<Table> BombEffect::takeReport() {
    if (_reportedDone) return nullptr;
    // Set before the board is told, so a nested call during the report gets null.
    _reportedDone = true;
    auto table = _table.lock();
    _table.reset();
    _startTile.reset();
    return table;
}

void BombEffect::resetStartSoundCounters() {
    BombOneRow::resetNumOfNeededStartSFX();
    BombOneColumn::resetNumOfNeededStartSFX();
    BombNineTiles::resetNumOfNeededStartSFX();
    BombObstruction::resetNumOfNeededStartSFX();
}

void BombEffect::resetStartSoundCountersForTests() {
    BombOneRow::numOfNeededStartSFX = 3;
    BombOneColumn::numOfNeededStartSFX = 3;
    BombNineTiles::numOfNeededStartSFX = 1;
    BombObstruction::numOfNeededStartSFX = 1;
}

void BombEffect::bombAt(int row, int column) const {
    auto board = _table.lock();
    if (!board) return;
    if (auto tile = board->getTileAtRowColumn(row, column)) tile->damagedByBombWithAura(_containAura);
}

std::shared_ptr<rt::Sprite> BombEffect::effectLayer() const {
    auto board = _table.lock();
    return board ? board->bombEffectLayer() : nullptr;
}

bool BombEffect::isOnEffectLayer() const {
    auto layer = effectLayer();
    return layer && parent() == layer.get();
}

void BombEffect::playCountedStartSound(int& counter, const char* sound) {
    if (counter <= 0) return;
    --counter;
    if (auto* manager = SoundManager::singleton()) manager->playSFX(sound);
}

void BombEffect::driveBy(const std::shared_ptr<AnimationWithSound>& clip, int doneFrame,
                         const char* className) {
    // shared_from_this needs an owning shared_ptr, so this cannot be called from a constructor.
    std::weak_ptr<BombEffect> weak = std::static_pointer_cast<BombEffect>(shared_from_this());
    // Frames count from 0: a done frame of 9 needs at least 10 frames.
    if (clip->numFrames() > doneFrame) {
        clip->addFrameAction(doneFrame, [weak] {
            if (auto effect = weak.lock()) effect->bombDone();
        });
    } else {
        rt::log().error("{}: its animation has {} frames, fewer than the {} it needs; done at its end",
                        className, clip->numFrames(), doneFrame + 1);
    }
    clip->addEventListener(rt::MovieClip::COMPLETE, [weak](rt::Event&) {
        auto effect = weak.lock();
        if (!effect) return;
        // Does nothing if the done frame already reported; for a clip that is too short this is
        // the report.
        effect->bombDone();
        effect->removeFromParent(true);
    });
}

}  // namespace bm
