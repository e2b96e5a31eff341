#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"

namespace bm {

// A level file read into typed values and checked before anything is built. The cells' own values stay
// the cell reader's (logged and defaulted one by one); what would leave the board unbuildable or unsafe
// (a wrong shape, a missing required key, a place outside the board's bounds, a totem or box over a hole,
// a drop cycle) rejects the whole file.
class LevelFile {
  public:
    struct BoxEntry {
        int size = 1;
        int r = 0;
        int c = 0;
        int turned = 0;
    };

    // What the board's report functions reach in the scene.
    struct Callbacks {
        Table::ScoreFunction increaseScore;
        Table::OreCallback gotWaterAtTile;
        Table::TreasureBoxCallback gotTileTreasureBox;
        Table::TotemCallback gotBubbleTotem;
        Table::JewelColourFunction gotJewelColour;
        Table::TileCallback destroyedFire;
        Table::MatchSFXFunction playMatchSFX;
        Table::MagitekTotemCallback gotMagitekTotem;
        Table::TileCallback destroyedLightning;
        Table::MedalCallback gotMedal;
        Tile::GotAuraCallback gotAura;
    };

    // The file as typed values, or the reason it cannot be played.
    static std::optional<LevelFile> parse(const nlohmann::json& object, std::string& error);

    // Steps of the board set-up that need only the board: the type flags and callbacks, every cell, the
    // lookup and links, the totems and the water; the reason when the built board is unplayable.
    std::optional<std::string> fillBoard(Table& table, const std::shared_ptr<Table>& shared,
                                         const Callbacks& callbacks) const;
    // Draws one treasure-box set and places it; the reason when a box lies over a hole.
    std::optional<std::string> placeBoxes(Table& table) const;
    // The objective's goal and whether it counts up, for the built board.
    std::pair<int, bool> objective(const Table& table) const;

    int levelType = 0;
    int subLevelType = -1;
    int neededJewelsAmount = -1;
    int limitMoves = 1;
    int numOfNeededAura = -1;
    int numOfNeededMedal = -1;
    bool startsWithRefill = false;

    nlohmann::json tiles;
    std::vector<Table::FocusPoint> focuses;
    bool blueFire = false;
    std::optional<std::vector<Table::FocusPoint>> focusOrder;
    std::vector<int> excludedColours;
    std::vector<Table::FocusPoint> totems;
    std::optional<int> waterIncrement;
    // Entry 0 is "tboxes" (empty when absent), entry k the alternative set k.
    std::vector<std::vector<BoxEntry>> boxSets;
};

}  // namespace bm
