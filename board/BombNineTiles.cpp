/*
 * Supplies the nine-cell bomb's frames and neighbour offsets to the shared area code, which calls
 * back for the start sound.
 */
#include "board/BombNineTiles.h"

#include <array>
#include <utility>

namespace bm {
namespace {

// Row and column offsets of the neighbours in direction order 0 to 7.
constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

}  // namespace

int BombNineTiles::numOfNeededStartSFX = 1;

BombNineTiles::BombNineTiles(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile,
                             int colour)
    : BombArea(table, startTile, colour) {}

void BombNineTiles::goOff() {
    // Static, because the frame actions read the offsets long after this call has returned.
    static constexpr std::array<Ring, 1> rings{{{bombFrameId, kNeighbours}}};
    goOffWith({"bombs-1", "bomb-nine-tiles-", scale, soundFrameId, doneFrameId, "BombNineTiles"}, rings);
}

void BombNineTiles::playStartSound() {
    // The first bomb to reach its sound frame uses up the batch's single sound.
    playCountedStartSound(numOfNeededStartSFX, "bomb-nine-tile");
}

}  // namespace bm
