/*
 * Supplies the ring tables, frames and clip settings of a large area bomb and leaves the playing
 * and hitting to BombArea::goOffWith. The tables hold offsets from the start cell, and each is
 * paired with the frame at which it is due. The 8 cells of the first and the 16 of the second,
 * with the centre, make up the 25.
 */
#include "board/BombTwentyFiveTiles.h"

#include <array>
#include <utility>

#include "shell/SoundManager.h"

namespace bm {
namespace {

// Row and column offsets, in the order each ring is hit.
constexpr std::array<std::pair<int, int>, 8> kRing1{
    {{-1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
// The order is that of the hits and isn't a plain walk round the ring: {2, -2} comes before {1,
// -2}. Sorting the table would change which cell is hit first.
constexpr std::array<std::pair<int, int>, 16> kRing2{{{-2, -2},
                                                      {-1, -2},
                                                      {-2, -1},
                                                      {0, -2},
                                                      {2, -2},
                                                      {1, -2},
                                                      {2, -1},
                                                      {2, 0},
                                                      {2, 1},
                                                      {1, 2},
                                                      {2, 2},
                                                      {0, 2},
                                                      {-1, 2},
                                                      {-2, 1},
                                                      {-2, 2},
                                                      {-2, 0}}};

}  // namespace

BombTwentyFiveTiles::BombTwentyFiveTiles(const std::shared_ptr<Table>& table,
                                         const std::shared_ptr<Tile>& startTile, int colour)
    : BombArea(table, startTile, colour) {}

void BombTwentyFiveTiles::goOff() {
    // Rings are listed inner first, each with its own frame.
    static constexpr std::array<Ring, 2> rings{{{bomb1FrameId, kRing1}, {bomb2FrameId, kRing2}}};
    goOffWith({"bombs-2", "bomb-twenty-five-tiles-", scale, soundFrameId, doneFrameId, "BombTwentyFiveTiles"},
              rings);
}

void BombTwentyFiveTiles::playStartSound() {
    if (auto* sound = SoundManager::singleton()) sound->playSFX("bomb-twenty-five-tile");
}

}  // namespace bm
