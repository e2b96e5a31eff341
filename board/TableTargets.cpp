/*
 * Chooses the cells that bombs strike. A flying bomb sorts the eligible cells of the board into
 * six ranked buckets and draws from the first one that holds any; when all are empty, it samples
 * the board at random instead. Both ways share one eligibility test, so a rule added there binds
 * both. The victims of a colour bomb are gathered separately, by one colour drawn for the whole
 * sweep.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "board/BombOneColour.h"
#include "board/Coal.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"

namespace bm {
namespace {

constexpr int bucketCount = 6;

// A jewel a flying bomb may aim at for the goal: not itself a flying, colour or recolour bomb.
std::shared_ptr<Ore> usableJewel(const Tile& tile) {
    auto ore = std::dynamic_pointer_cast<Ore>(tile.getTileObject());
    if (!ore) return nullptr;
    switch (ore->getBombType()) {
        case BombType::None:
        case BombType::BombOneRow:
        case BombType::BombOneColumn:
        case BombType::BombNineTiles:
            return ore;
        default:
            return nullptr;
    }
}

// Needs a count of at least 1, since count - 1 wraps round at 0. A draw of 0.5 among 7 gives
// floor(3.5) = 3; the clamp keeps a product rounded up to the count inside the list.
int indexOfDraw(std::size_t count) {
    const auto index = static_cast<std::size_t>(std::floor(rt::Random::shared().next() * count));
    return static_cast<int>(std::min(index, count - 1));
}

}  // namespace

// With a null start cell, no cell is left out as the start.
bool Table::isFlyingBombTarget(const Tile& tile, const Tile* startTile) const {
    return &tile != startTile && isTileInFocus(tile) && !tile.isWarpNode() &&
           !tile.wasMarkedByOneObstructionBomb() && !tile.wasMatched();
}

std::shared_ptr<Tile> Table::getUnmarkedObstructionTileExcludeTile(
    const std::shared_ptr<Tile>& startTile) const {
    const bool startHasAura = startTile && startTile->hasAura();
    std::array<std::vector<std::shared_ptr<Tile>>, bucketCount> buckets;
    for (const auto& tile : _tiles) {
        if (!isFlyingBombTarget(*tile, startTile.get())) continue;
        const auto piece = tile->getTileObject();
        const auto jewel = usableJewel(*tile);
        const bool goal = (_auraMode && startHasAura && !tile->hasAura()) ||
                          (tile->isFinishLine() && piece) ||
                          (jewel && _neededOreColour >= 1 && jewel->matchIndex() == _neededOreColour) ||
                          (jewel && jewel->isBomb());
        // The position in this array is the rank of the bucket. A cell may land in several
        // buckets, but the best filled one decides.
        const std::array<bool, bucketCount> fits{jewel && jewel->isWaterOre(),
                                                 tile->isTargetForMagitek() || tile->isOnLightning(),
                                                 tile->hasAnyBlocker(),
                                                 tile->hasAnyCrystalBlockers(),
                                                 std::dynamic_pointer_cast<Coal>(piece) != nullptr,
                                                 goal};
        for (int i = 0; i < bucketCount; ++i)
            if (fits[i]) buckets[i].push_back(tile);
    }
    for (const auto& bucket : buckets) {
        // A single candidate is returned without using up a random draw.
        if (bucket.size() == 1) return bucket.front();
        if (!bucket.empty()) return bucket[indexOfDraw(bucket.size())];
    }
    return getRandomlyUnmarkedTileExcludeTile(startTile);
}

// Draws with replacement and a fixed limit, so the result can be null even on a filled board;
// callers must expect that.
std::shared_ptr<Tile> Table::getRandomlyUnmarkedTileExcludeTile(
    const std::shared_ptr<Tile>& startTile) const {
    if (_tiles.empty()) return nullptr;
    const long draws = static_cast<long>(_tiles.size()) * randomTargetDrawsPerTile;
    for (long i = 0; i < draws; ++i) {
        const auto& tile = _tiles[indexOfDraw(_tiles.size())];
        const auto piece = tile->getTileObject();
        auto ore = std::dynamic_pointer_cast<Ore>(piece);
        if (ore && ore->getBombType() == BombType::BombOneColour) continue;
        if (!isFlyingBombTarget(*tile, startTile.get())) continue;
        // A piece hidden under magitek reads as null here, yet the cell still counts through its
        // blocker.
        if (piece || tile->hasAnyBlocker() || tile->hasAnyCrystalBlockers()) return tile;
    }
    return nullptr;
}

void Table::chooseOneColourBombVictims(BombOneColour& effect, const Tile& startTile) const {
    // Drawn once, before the loop, so that all victims share one colour.
    const int colour = Ore::getRandomOreColoursWithoutExcludeColours();
    for (const auto& tile : _tiles) {
        if (tile.get() == &startTile || !isTileInFocus(*tile)) continue;
        auto ore = std::dynamic_pointer_cast<Ore>(tile->getTileObject());
        if (ore && ore->matchIndex() == colour) effect.addVictim(ore);
    }
}

}  // namespace bm
