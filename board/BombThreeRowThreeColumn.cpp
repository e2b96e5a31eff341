/*
 * Plays a centre clip and four beams from one cell, and hits bands three cells wide along its row
 * and its column. The beam added last is the driving clip, so both the hits and the end of the
 * effect hang on it and the centre is only display. Each hit distance comes to bombTarget, which
 * spreads it over the bands.
 */
#include "board/BombThreeRowThreeColumn.h"

#include "board/BoardArt.h"
#include "board/LineBombArt.h"
#include "board/Tile.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

BombThreeRowThreeColumn::BombThreeRowThreeColumn(const std::shared_ptr<Table>& table,
                                                 const std::shared_ptr<Tile>& startTile, int /*colour*/)
    : BombEffect(table, startTile) {}

void BombThreeRowThreeColumn::goOff() {
    using Heading = LineBombArt::Heading;
    auto start = getStartTile();
    if (!start) return;
    const int r = start->getRow();
    const int c = start->getColumn();
    auto centre = SH::newAnimation(BoardArt::atlas("bombs-2"), "bomb-three-rows-center-");
    centre->setScale(scaleUp);
    addChild(centre);
    auto clips = LineBombArt::addBeams(*this, "bombs-2", "bomb-three-rows-line-",
                                       {Heading::Right, Heading::Left, Heading::Down, Heading::Up});
    auto& driving = clips.back();
    // The empty core callback leaves the start cell without a hit of its own.
    LineBombArt::registerHits(*driving, std::static_pointer_cast<BombEffect>(shared_from_this()), {},
                              [r, c](BombEffect& effect, int d) {
                                  static_cast<BombThreeRowThreeColumn&>(effect).bombTarget(r, c, d);
                              });
    driveBy(driving, LineBombArt::doneFrame, "BombThreeRowThreeColumn");
    // The centre goes with the effect when the driving beam ends, not on its own.
    SH::startAnimation(centre, false);
    LineBombArt::start(clips);
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-three-line");
}

void BombThreeRowThreeColumn::bombTarget(int r, int c, int d) const {
    // The column band goes first, then the row band. At d = 1 they overlap in the four corners:
    // for r = 4 and c = 4, cell (5, 5) is hit by both loops. From d = 2 on they share no cell.
    for (int band = -1; band <= 1; ++band) {
        bombAt(r + d, c + band);
        bombAt(r - d, c + band);
    }
    for (int band = -1; band <= 1; ++band) {
        bombAt(r + band, c + d);
        bombAt(r + band, c - d);
    }
}

}  // namespace bm
