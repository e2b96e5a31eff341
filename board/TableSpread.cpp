/*
 * Makes fire and lightning grow by one step per call and reports how much of each is on the board.
 * Fire either moves into a neighbouring cell or turns one burning cell blue; lightning either
 * strikes a cell holding a bomb or strengthens a cell already at level 1. Candidates are gathered
 * first and one is then drawn at random. Cells are taken from the whole board, without regard to
 * the focus window.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "board/BombType.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

// Fire turns blue instead of spreading on a draw above this.
constexpr double blueFireChance = 0.5;
// Colour and recolour bombs, and the codes above them, are never struck.
constexpr int firstUnstruckBombCode = bombTypeCode(BombType::BombOneColour);

// One of `n` entries: the only one without a draw, else the whole part of r x n.
std::size_t chooseIndex(std::size_t n) {
    if (n <= 1) return 0;
    // The cap keeps the index in range even if a draw of exactly 1 came up.
    return std::min(n - 1, static_cast<std::size_t>(rt::Random::shared().next() * static_cast<double>(n)));
}

// The list must not be empty. Removing the chosen entry is what lets the loops that call this run
// out.
std::shared_ptr<Tile> takeChosen(Table::TileList& tiles) {
    const auto index = chooseIndex(tiles.size());
    auto chosen = tiles[index];
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(index));
    return chosen;
}

}  // namespace

// True only when fire was set to a neighbouring cell; turning a cell blue returns false, as does
// finding nothing to do.
bool Table::increaseFire() {
    // Holds a share in the table so that it outlives the calls on its tiles below.
    auto keep = weak_from_this().lock();
    TileList burning;
    TileList notBlue;
    for (const auto& tile : _tiles) {
        if (!tile->isOnFire()) continue;
        burning.push_back(tile);
        if (!tile->isOnBlueFire()) notBlue.push_back(tile);
    }
    const bool mayTurnBlue = _canHaveBlueFire && !notBlue.empty();
    // The number is drawn only if a cell can turn blue. A draw of 0.7 turns one blue at once; 0.3
    // tries to spread first.
    if (mayTurnBlue && rt::Random::shared().next() > blueFireChance) {
        growBlueFireTile(notBlue);
        return false;
    }
    while (!burning.empty()) {
        const auto source = takeChosen(burning);
        const int row = source->getRow();
        const int column = source->getColumn();
        TileList neighbours;
        for (auto place : {std::pair{row + 1, column}, std::pair{row, column + 1}, std::pair{row - 1, column},
                           std::pair{row, column - 1}}) {
            if (auto tile = getTileAtRowColumn(place.first, place.second))
                neighbours.push_back(std::move(tile));
        }
        // Neighbours are tried in random order until one can take fire; if all four fail, the next
        // burning cell is tried.
        while (!neighbours.empty()) {
            const auto neighbour = takeChosen(neighbours);
            if (neighbour->hasAnyBlocker() || neighbour->isWarpNode() || neighbour->containCoal()) continue;
            neighbour->beOnFire();
            return true;
        }
    }
    // Reached when no burning cell could spread: a cell turns blue after all, despite the low
    // draw.
    if (mayTurnBlue) growBlueFireTile(notBlue);
    return false;
}

void Table::growBlueFireTile(const TileList& tiles) {
    // Choosing from an empty list would give index 0, which does not exist there.
    if (tiles.empty()) {
        rt::log().error("growBlueFireTile: no burning cell to turn blue");
        return;
    }
    tiles[chooseIndex(tiles.size())]->beOnBlueFire();
}

bool Table::increaseLightning() {
    auto keep = weak_from_this().lock();
    TileList candidates;
    for (const auto& tile : _tiles) {
        // A cell that once reached level 2 and was hit back to 1 never grows again.
        if (tile->getLightningLevel() == 1 && tile->getHighestLightningLevel() < 2)
            candidates.push_back(tile);
    }
    // A cell that qualifies both by its level and by its bomb is listed twice, which doubles its
    // chance.
    for (const auto& bomb : getAllBombs()) {
        if (bombTypeCode(bomb->getBombType()) >= firstUnstruckBombCode || bomb->wasShocked() ||
            bomb->isNewBomb())
            continue;
        auto tile = bomb->getOwnerTile();
        if (tile && tile->canBeSelected()) candidates.push_back(std::move(tile));
    }
    if (candidates.empty()) return false;
    const auto chosen = candidates[chooseIndex(candidates.size())];
    // Level 0 can only come from the bomb list, as the first loop takes cells at level 1.
    if (chosen->getLightningLevel() == 0)
        chosen->addLightning(1, true);
    else
        chosen->increaseLightningLevel();
    return true;
}

bool Table::anyFireLeft() const {
    return std::any_of(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->isOnFire(); });
}

bool Table::anyLightningLeft() const {
    return std::any_of(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->isOnLightning(); });
}

// Walks all the tiles, whereas anyFireLeft stops at the first burning one.
int Table::getNumberOfFires() const {
    return static_cast<int>(
        std::count_if(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->isOnFire(); }));
}

int Table::getNumberOfLightnings() const {
    return static_cast<int>(
        std::count_if(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->isOnLightning(); }));
}

}  // namespace bm
