#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Tile.h"

namespace bm {

class Table;

// Turns a level file's cell entries into configured cells of a board: each entry builds its cell in the
// fixed order the level data relies on (the cell is on the board before its keys, its directions and
// generator before its first object, the blockers after it), then, once the board's lookup exists, a
// second pass links the cells. Every value is checked where it is read: a bad one is logged with the
// entry's index and key and skipped, or takes the key's default. Only a place outside the board's bounds
// refuses a cell; the level reader rejects a file for that (`hasRefusedCells`).
class LevelCellReader {
  public:
    // Pictures the art holds for shells and magitek covers: levels 1 to this.
    static constexpr int maxShellLevel = 5;
    static constexpr int maxMagitekLevel = 5;

    // On aura levels every cell gets `gotAura` before it joins the board.
    LevelCellReader(std::shared_ptr<Table> table, bool auraLevel = false, Tile::GotAuraCallback gotAura = {});

    // One entry, `index` its place in the file's list; the new cell, or null when it was refused.
    std::shared_ptr<Tile> readCell(const nlohmann::json& entry, int index);
    // The second pass over the same entries, after `buildFastAccessTiles`: a later link for the same
    // direction replaces an earlier one; a link to a hole or off the board is none.
    void linkCells(const nlohmann::json& entries);
    // The whole list: every cell, the lookup, then the links.
    void readCells(const nlohmann::json& entries);

    bool hasRefusedCells() const { return _refusedCells > 0; }

    // Why the board's links would let a piece come back to a cell it left: a cycle of warp nodes along
    // their straight out-directions, or of cells along their out-orders (dry or flooded). Such data is
    // invalid; the refill's own bound only keeps a bad file from hanging the game.
    static std::optional<std::string> findDropCycle(const Table& table);

  private:
    void readDirections(Tile& tile, const nlohmann::json& entry, int index) const;
    void readGenerator(Tile& tile, const nlohmann::json& entry, int index) const;
    void readLines(Tile& tile, const nlohmann::json& entry, int index) const;
    void readFirstObject(Tile& tile, const nlohmann::json& entry, int index) const;
    void readLayers(Tile& tile, const nlohmann::json& entry, int index) const;
    std::vector<Tile::GeneratorEntry> readQueue(const nlohmann::json& list, int index) const;

    std::shared_ptr<Table> _table;
    bool _auraLevel;
    Tile::GotAuraCallback _gotAura;
    // By entry index: the cell each entry built (null where it was refused), for the link pass.
    std::vector<std::shared_ptr<Tile>> _cells;
    int _refusedCells = 0;
};

}  // namespace bm
