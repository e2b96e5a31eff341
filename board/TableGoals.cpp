#include <algorithm>
#include <numbers>
#include <utility>
#include <vector>

#include "board/MagitekTotem.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileMagitek.h"
#include "board/TileTreasureBox.h"
#include "shell/GameConfig.h"

namespace bm {

namespace {

struct RowColumn {
    int row;
    int column;
};

// The covered cells in their stored order: the long side runs down from the anchor; turned, the columns
// run left instead of right and the rows are the short side.
std::vector<RowColumn> coveredCells(int size, int row, int column, bool turned) {
    const int shortSide = size == 2 || size == 3 ? size : 1;
    const int longSide = 2 * shortSide;
    std::vector<RowColumn> cells;
    cells.reserve(static_cast<std::size_t>(shortSide * longSide));
    for (int outer = 0; outer < shortSide; ++outer) {
        for (int inner = 0; inner < longSide; ++inner) {
            if (turned)
                cells.push_back({row - outer, column - inner});
            else
                cells.push_back({row - inner, column + outer});
        }
    }
    return cells;
}

bool hasMagitek(const Tile& tile) {
    const auto& blockers = tile.blockers();
    return std::any_of(blockers.begin(), blockers.end(), [](const auto& blocker) {
        return std::dynamic_pointer_cast<TileMagitek>(blocker) != nullptr;
    });
}

}  // namespace

void Table::addTBox(int size, int row, int column, int turned) {
    auto box = std::make_shared<TileTreasureBox>(size);
    for (const RowColumn& cell : coveredCells(size, row, column, turned == 1))
        box->addOccupiedRowColumn(cell.row, cell.column);
    // From the anchor's place rather than its cell: a box over a hole is still drawn where it lies.
    const double cellX = column * Tile::tileWidth + Tile::tileWidth / 2 + Tile::borderWidth;
    const double cellY = -(row * Tile::tileHeight + Tile::tileHeight / 2 + Tile::borderWidth);
    box->setX(cellX - Tile::tileWidth / 2);
    box->setY(cellY - Tile::tileHeight / 2);
    if (turned == 1) {
        box->setRotation(std::numbers::pi / 2);
        box->setX(box->x() + Tile::tileWidth);
    }
    box->setAlpha(GameConfig::tboxAlpha);
    _treasureBoxLayer->addChild(box);
    _tboxes.push_back(std::move(box));
}

void Table::updateCrystalTiles() {
    for (const auto& tile : _tiles)
        tile->updateCrystalTile();
}

int Table::getNumberOfMagitekTotemsInFocus() const {
    return static_cast<int>(
        std::count_if(_magitekTotems.begin(), _magitekTotems.end(), [this](const auto& totem) {
            auto owner = totem->getOwnerTile();
            return owner && isTileInFocus(*owner);
        }));
}

bool Table::clearEmptyMagitekToMoveOn() {
    if (getNumberOfMagitekTotemsInFocus() > 0) return false;
    return destroyEveryFocusedMagitek();
}

bool Table::destroyEveryFocusedMagitek() {
    bool any = false;
    // A copy: breaking a cover may report to the level, which may change the board.
    const auto tiles = _tiles;
    for (const auto& tile : tiles) {
        if (!isTileInFocus(*tile) || !hasMagitek(*tile)) continue;
        tile->destroyMagitek();
        any = true;
    }
    return any;
}

int Table::getNumberOfAuraInFocus() const {
    return static_cast<int>(std::count_if(_tiles.begin(), _tiles.end(), [this](const auto& tile) {
        return tile->hasAura() && isTileInFocus(*tile);
    }));
}

}  // namespace bm
