#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board/Direction.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// A bubble shows on about one call of randomBubble in ten.
constexpr double bubbleThreshold = 0.9;

bool isListed(const Table::TileList& list, const Tile* tile) {
    return std::any_of(list.begin(), list.end(), [tile](const auto& listed) { return listed.get() == tile; });
}

}  // namespace

int Table::getWaterLevel() const {
    int level = 0;
    for (const auto& tile : _tiles)
        if (tile->isFlooded()) level = std::max(level, tile->getRow() + 1);
    return level;
}

void Table::increaseWaterLevelByTile(const std::shared_ptr<Ore>& ore) {
    auto keep = weak_from_this().lock();
    bool listed = false;
    for (int step = 0; step < _waterIncrement; ++step) {
        // A step that lists nothing changes nothing, so the ones after it would list nothing either.
        if (!incraseWaterLevelLoop()) break;
        listed = true;
    }
    if (listed) {
        if (auto* sound = SoundManager::singleton()) sound->playSFX("water-increase");
        bool filled = false;
        while (!verifyWaterLevelLoop())
            filled = true;
        if (filled) updateWaterTiles();
        animateWaterUp();
    }
    gotWaterAtTile(ore);
}

bool Table::incraseWaterLevelLoop() {
    bool listedAny = false;
    // Each repetition floods at least one dry warp node, so a row of them never uses up a step and the
    // loop ends.
    for (;;) {
        const int level = getWaterLevel();
        TileList list;
        TileSet visited;
        for (const auto& tile : _tiles) {
            if (!isTileInFocus(*tile)) continue;
            if (level == 0) {
                if (tile->getRow() == 0) list.push_back(tile);
            } else if (tile->isFlooded()) {
                retrieveGonnaBeWaterTiles(tile, list, visited);
            }
        }
        for (const auto& tile : list)
            tile->setWater(1);
        updateWaterTiles();
        if (list.empty()) return listedAny;
        listedAny = true;
        if (!std::all_of(list.begin(), list.end(), [](const auto& tile) { return tile->isWarpNode(); }))
            return true;
    }
}

void Table::retrieveGonnaBeWaterTiles(const std::shared_ptr<Tile>& tile, TileList& list,
                                      TileSet& visited) const {
    // The walk spans the whole flooded body, so it keeps its own stack instead of recursing. A frame is a
    // cell and the next of its eight neighbours to look at: the three above, the two beside, the three
    // below, which is the order of the recursive form.
    struct Frame {
        const Tile* tile;
        int next;
    };
    static constexpr int neighbours[8][2] = {{1, -1}, {1, 0},   {1, 1},  {0, -1},
                                             {0, 1},  {-1, -1}, {-1, 0}, {-1, 1}};
    constexpr int aboveCount = 3;

    std::vector<Frame> stack;
    auto enter = [&](const Tile* cell) {
        if (!visited.insert(cell).second) return;
        if (cell->isFlooded()) stack.push_back({cell, 0});
    };
    enter(tile.get());
    while (!stack.empty()) {
        auto& frame = stack.back();
        if (frame.next == static_cast<int>(std::size(neighbours))) {
            stack.pop_back();
            continue;
        }
        const int index = frame.next++;
        const auto [dr, dc] = neighbours[index];
        auto neighbour = getTileAtRowColumn(frame.tile->getRow() + dr, frame.tile->getColumn() + dc);
        if (!neighbour) continue;
        if (index < aboveCount && !neighbour->isFlooded()) {
            if (!isListed(list, neighbour.get())) {
                list.push_back(neighbour);
                retrieveGonnaBeWaterInSameRow(neighbour, list);
            }
            continue;
        }
        // Growing the stack may move `frame`, which is not read again in this turn.
        enter(neighbour.get());
    }
}

void Table::retrieveGonnaBeWaterInSameRow(const std::shared_ptr<Tile>& tile, TileList& list) const {
    for (int step : {-1, 1}) {
        for (int column = tile->getColumn() + step;; column += step) {
            auto next = getTileAtRowColumn(tile->getRow(), column);
            if (!next || next->isWarpNode() || isListed(list, next.get())) break;
            list.push_back(std::move(next));
        }
    }
}

bool Table::verifyWaterLevelLoop() {
    bool flooded = false;
    for (const auto& tile : _tiles) {
        if (!tile->isFlooded() || tile->isWarpNode() || !isTileInFocus(*tile)) continue;
        auto below = tile->getAdjacentTileAtDirection(Direction::Down);
        if (!below || below->isFlooded() || below->isWarpNode() || below->getRow() != tile->getRow() - 1)
            continue;
        below->setWater(1);
        flooded = true;
    }
    return !flooded;
}

void Table::updateWaterTiles() {
    for (const auto& tile : _tiles) {
        if (!tile->isFlooded()) continue;
        auto above = getTileAtRowColumn(tile->getRow() + 1, tile->getColumn());
        if (!above || above->isFlooded())
            tile->beFullFlooded();
        else
            tile->beHalfFlooded();
    }
}

void Table::animateWaterUp() {
    const int top = getWaterLevel() - 1;
    for (const auto& tile : _tiles) {
        if (tile->isFlooded() && tile->getRow() == top && !tile->isWarpNode() && isTileInFocus(*tile))
            tile->animateWaterUp();
    }
}

void Table::randomBubble() {
    auto& random = rt::Random::shared();
    if (random.next() < bubbleThreshold) return;
    TileList flooded;
    for (const auto& tile : _tiles)
        if (tile->isFlooded() && isTileInFocus(*tile)) flooded.push_back(tile);
    if (flooded.empty()) return;
    const auto index = std::min(flooded.size() - 1, static_cast<std::size_t>(random.next() * flooded.size()));
    flooded[index]->playBubble();
}

}  // namespace bm
