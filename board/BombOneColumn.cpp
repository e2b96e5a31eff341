/*
 * Sets off a column bomb: two beams run down and up from the start cell, and one of the two clips
 * drives the hits on the centre and then on pairs of cells at growing distance.
 */
#include "board/BombOneColumn.h"

#include "board/BombOneRow.h"
#include "board/LineBombArt.h"
#include "board/Tile.h"
#include "shell/SoundManager.h"

namespace bm {

int BombOneColumn::numOfNeededStartSFX = 3;

BombOneColumn::BombOneColumn(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                             int /*colour*/)
    : BombEffect(table, startTile) {}

void BombOneColumn::goOff() {
    using Heading = LineBombArt::Heading;
    auto start = getStartTile();
    if (!start) return;
    // Row and column are copied into the callbacks, so later hits do not depend on the start tile.
    const int r = start->getRow();
    const int c = start->getColumn();
    auto clips = LineBombArt::addBeams(*this, "bombs-1", "bomb-one-row-line-", {Heading::Down, Heading::Up});
    auto& driving = clips.back();
    LineBombArt::registerHits(
        *driving, std::static_pointer_cast<BombEffect>(shared_from_this()),
        [r, c](BombEffect& effect) { static_cast<BombOneColumn&>(effect).bombCore(r, c); },
        [r, c](BombEffect& effect, int d) { static_cast<BombOneColumn&>(effect).bombTarget(r, c, d); });
    driveBy(driving, LineBombArt::doneFrame, "BombOneColumn");
    LineBombArt::start(clips);
    // Row and column bombs lower both counters together, so a mixed batch shares one allowance of
    // start sounds.
    if (numOfNeededStartSFX > 0) {
        decreaseNumOfNeededStartSFX();
        BombOneRow::decreaseNumOfNeededStartSFX();
        if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-one-line");
    }
}

void BombOneColumn::bombCore(int r, int c) const {
    bombAt(r, c);
}

// With r = 4 and d = 2 this strikes rows 6 and 2; rows are passed to bombAt() without a range
// check.
void BombOneColumn::bombTarget(int r, int c, int d) const {
    bombAt(r + d, c);
    bombAt(r - d, c);
}

}  // namespace bm
