/*
 * Sets off the bombs on the board and answers which jewels are bombs. Time bombs are turned into
 * pending effects cell by cell and then performed in one batch, while ordinary bombs are handed to
 * their own cell to trigger. Apart from the clearing of new-bomb flags, each sweep skips cells out
 * of focus.
 */
#include <memory>
#include <vector>

#include "board/BombNineTiles.h"
#include "board/BombTwentyFiveTiles.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TimeBomb.h"

namespace bm {

namespace {

constexpr int nineTilesRadius = 2;
constexpr int nineTilesScore = 540;
constexpr int twentyFiveTilesScore = 1200;

std::shared_ptr<Ore> oreOf(const Tile& tile) {
    return std::dynamic_pointer_cast<Ore>(tile.getTileObject());
}

}  // namespace

bool Table::performAllTimeBombs() {
    // Holds the board for the length of the call, in case something called from here drops the
    // last other reference.
    auto keep = weak_from_this().lock();
    bool setOff = false;
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        auto timeBomb = std::dynamic_pointer_cast<TimeBomb>(tile->getTileObject());
        if (!timeBomb) continue;
        const int colour = timeBomb->getOreColour();
        gotJewelColour(colour, timeBomb->x(), timeBomb->y());
        // A radius of 2 takes the nine-tile effect, a radius of 3 the larger one with the higher
        // score.
        if (timeBomb->getRadius() <= nineTilesRadius) {
            auto effect = triggerBomb(BombType::BombNineTiles, tile, colour);
            if (auto nine = std::dynamic_pointer_cast<BombNineTiles>(effect)) nine->createdByTimeBomb();
            increaseScore(nineTilesScore);
        } else {
            auto effect = triggerBomb(BombType::BombTwentyFiveTiles, tile, colour);
            if (auto big = std::dynamic_pointer_cast<BombTwentyFiveTiles>(effect)) big->createdByTimeBomb();
            increaseScore(twentyFiveTilesScore);
        }
        // The cell lets go of the time bomb before the effects run, so they meet an empty slot and
        // cannot find the spent bomb again.
        tile->setTileObject(nullptr);
        timeBomb->setOwnerTile(nullptr);
        timeBomb->removeFromParent(true);
        timeBomb->dispose();
        setOff = true;
    }
    // Runs once after the loop, when every time bomb found has already left its cell.
    if (setOff) performAllBombs();
    return setOff;
}

bool Table::triggerAllBombs() {
    auto keep = weak_from_this().lock();
    bool setOff = false;
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        auto ore = oreOf(*tile);
        if (!ore || !ore->isBomb()) continue;
        // The cell replaces or clears its own jewel; this loop visits each cell once, so a piece
        // left behind there is not triggered again.
        tile->triggerBomb();
        setOff = true;
    }
    return setOff;
}

// Has no focus test: cells out of focus lose the flag too.
void Table::clearNewBombFlags() {
    for (const auto& tile : _tiles) {
        if (auto ore = oreOf(*tile)) ore->clearNewBombFlag();
    }
}

std::vector<std::shared_ptr<Ore>> Table::getAllBombs() const {
    std::vector<std::shared_ptr<Ore>> bombs;
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        if (auto ore = oreOf(*tile); ore && ore->isBomb()) bombs.push_back(std::move(ore));
    }
    return bombs;
}

std::vector<std::shared_ptr<Ore>> Table::getAllNonBombs() const {
    std::vector<std::shared_ptr<Ore>> jewels;
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        if (auto ore = oreOf(*tile); ore && !ore->isBomb()) jewels.push_back(std::move(ore));
    }
    return jewels;
}

bool Table::hasAnyBombs() const {
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        if (auto ore = oreOf(*tile); ore && ore->isBomb()) return true;
    }
    return false;
}

}  // namespace bm
