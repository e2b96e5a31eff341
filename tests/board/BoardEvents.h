#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "board/BombEffect.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "shell/GameConfig.h"

namespace bm::test {

// The board's reports as text lines, in the order they came: "colour 3 (1, 2)" (a private colour-bomb
// index is "colour private"), "water (r, c)", "fire (r, c)", "lightning (r, c)", "totem", "score 60",
// "sound 5". The queued bomb effects are read from the board afterwards: "bomb 4 (r, c)".
class BoardEvents {
  public:
    explicit BoardEvents(Table& table) : _table(table) {
        table.setGotJewelColourFunction([this](int colour, double x, double y) {
            const bool jewel = colour >= 1 && colour <= GameConfig::numOfColours;
            add((jewel ? "colour " + std::to_string(colour) : std::string("colour private")) + " " +
                placeOf(x, y));
        });
        table.setGotWaterAtTileCallback(
            [this](const std::shared_ptr<Ore>& ore) { add("water " + placeOf(ore->x(), ore->y())); });
        table.setDestroyedFireCallback(
            [this](const std::shared_ptr<Tile>& tile) { add("fire " + placeOf(*tile)); });
        table.setDestroyedLightningCallback(
            [this](const std::shared_ptr<Tile>& tile) { add("lightning " + placeOf(*tile)); });
        table.setGotMagitekTotemCallback([this](const std::shared_ptr<MagitekTotem>&) { add("totem"); });
        table.setIncreaseScoreFunction([this](int points) { add("score " + std::to_string(points)); });
        table.setPlayMatchSFXFunction([this](int size) { add("sound " + std::to_string(size)); });
    }

    const std::vector<std::string>& lines() const { return _lines; }

    std::vector<std::string> bombs() const {
        std::vector<std::string> result;
        for (const auto& effect : _table.triggeredBombs()) {
            auto tile = effect->getStartTile();
            result.push_back("bomb " + std::to_string(bombTypeCode(effect->bombType())) + " " +
                             (tile ? placeOf(*tile) : std::string("gone")));
        }
        return result;
    }

    static std::string placeOf(const Tile& tile) {
        return "(" + std::to_string(tile.getRow()) + ", " + std::to_string(tile.getColumn()) + ")";
    }
    // The cell whose centre is nearest to a point of the board.
    static std::string placeOf(double x, double y) {
        const long column = std::lround((x - Tile::borderWidth - Tile::tileWidth / 2) / Tile::tileWidth);
        const long row = std::lround((-y - Tile::borderWidth - Tile::tileHeight / 2) / Tile::tileHeight);
        return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
    }

  private:
    void add(std::string line) { _lines.push_back(std::move(line)); }

    Table& _table;
    std::vector<std::string> _lines;
};

}  // namespace bm::test
