/*
 * Fires two beams along one row and hits that row's cells as they play. goOff reads the start cell
 * once, and the hit callbacks carry its row and column by value. The last beam added is the
 * driving clip: it holds the hits, which come back through bombCore and bombTarget, and its done
 * frame ends the effect.
 */
#include "board/BombOneRow.h"

#include "board/BombOneColumn.h"
#include "board/LineBombArt.h"
#include "board/Tile.h"
#include "shell/SoundManager.h"

namespace bm {

int BombOneRow::numOfNeededStartSFX = 3;

BombOneRow::BombOneRow(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                       int /*colour*/)
    : BombEffect(table, startTile) {}

void BombOneRow::goOff() {
    using Heading = LineBombArt::Heading;
    auto start = getStartTile();
    if (!start) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    auto clips =
        LineBombArt::addBeams(*this, "bombs-1", "bomb-one-row-line-", {Heading::Right, Heading::Left});
    auto& driving = clips.back();
    LineBombArt::registerHits(
        *driving, std::static_pointer_cast<BombEffect>(shared_from_this()),
        [r, c](BombEffect& effect) { static_cast<BombOneRow&>(effect).bombCore(r, c); },
        [r, c](BombEffect& effect, int d) { static_cast<BombOneRow&>(effect).bombTarget(r, c, d); });
    driveBy(driving, LineBombArt::doneFrame, "BombOneRow");
    LineBombArt::start(clips);
    // After a reset to 1, the first row bomb takes the counter to 0 and later ones stay silent.
    // The count is spent even when there is no sound manager.
    if (numOfNeededStartSFX > 0) {
        decreaseNumOfNeededStartSFX();
        BombOneColumn::decreaseNumOfNeededStartSFX();
        if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-one-line");
    }
}

void BombOneRow::bombCore(int r, int c) const {
    bombAt(r, c);
}

void BombOneRow::bombTarget(int r, int c, int d) const {
    bombAt(r, c + d);
    bombAt(r, c - d);
}

}  // namespace bm
