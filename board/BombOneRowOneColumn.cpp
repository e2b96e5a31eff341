/*
 * Sends four beams out from one cell and hits its row and its column together. One beam, the last
 * added, drives the whole effect: goOff registers the hits on it, ties the end to it, and then
 * starts all the clips. The callbacks keep the row and column read at the start, so later hits
 * don't look the cell up again.
 */
#include "board/BombOneRowOneColumn.h"

#include "board/LineBombArt.h"
#include "board/Tile.h"
#include "shell/SoundManager.h"

namespace bm {

BombOneRowOneColumn::BombOneRowOneColumn(const std::shared_ptr<Table>& table,
                                         const std::shared_ptr<Tile>& startTile, int /*colour*/)
    : BombEffect(table, startTile) {}

void BombOneRowOneColumn::goOff() {
    using Heading = LineBombArt::Heading;
    auto start = getStartTile();
    if (!start) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    auto clips = LineBombArt::addBeams(*this, "bombs-1", "bomb-one-row-line-",
                                       {Heading::Right, Heading::Left, Heading::Down, Heading::Up});
    auto& driving = clips.back();
    LineBombArt::registerHits(
        *driving, std::static_pointer_cast<BombEffect>(shared_from_this()),
        [r, c](BombEffect& effect) { static_cast<BombOneRowOneColumn&>(effect).bombCore(r, c); },
        [r, c](BombEffect& effect, int d) { static_cast<BombOneRowOneColumn&>(effect).bombTarget(r, c, d); });
    driveBy(driving, LineBombArt::doneFrame, "BombOneRowOneColumn");
    LineBombArt::start(clips);
    if (auto* sound = SoundManager::singleton()) {
        sound->playSFX("bomb-one-line");
        sound->playSFX("bomb-one-line");
    }
}

void BombOneRowOneColumn::bombCore(int r, int c) const {
    // The two calls are two separate hits on the same cell.
    bombAt(r, c);
    bombAt(r, c);
}

void BombOneRowOneColumn::bombTarget(int r, int c, int d) const {
    // With r = 4, c = 4 and d = 1 the order is (5, 4), (3, 4), (4, 5), (4, 3): the column's pair
    // before the row's.
    bombAt(r + d, c);
    bombAt(r - d, c);
    bombAt(r, c + d);
    bombAt(r, c - d);
}

}  // namespace bm
