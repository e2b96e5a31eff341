/*
 * Turns a level's JSON into checked values and then applies them to a board. parse comes first and
 * stops at the first fault, so its result has its places within the board's bounds and at least
 * one box set. fillBoard creates the tiles that totems and boxes need, placeBoxes puts boxes over
 * them, and objective counts what the two have placed, so they run in that order. Both set-up
 * steps return a reason on failure and leave the board as far as it had got.
 */
#include "level/LevelFile.h"

#include <cmath>
#include <utility>

#include "board/LevelCellReader.h"
#include "board/Ore.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "runtime/app/Random.h"

namespace bm {

using nlohmann::json;

namespace {

// Parsing stops at the first fault: each reader throws this with the key's path.
struct Rejected {
    std::string why;
};

[[noreturn]] void reject(std::string why) {
    throw Rejected{std::move(why)};
}

// The returned reference points into object, so it is valid only as long as that json lives and is
// not changed.
const json& required(const json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end()) reject(where + ": required key \"" + key + "\" is missing");
    return *found;
}

// Numbers in the file are cut to whole numbers.
int integer(const json& value, const std::string& what) {
    if (!value.is_number()) reject(what + " is not a number");
    const double number = value.get<double>();
    // The bound keeps the cast to int within range. NaN has to be caught by isfinite, since a
    // comparison with it is false and would let it through. After the cut 3.9 is 3 and -0.5 is 0.
    if (!std::isfinite(number) || std::abs(number) > 1e9) reject(what + " is out of range");
    return static_cast<int>(number);
}

int integerAt(const json& object, const char* key, const std::string& where) {
    return integer(required(object, key, where), where + "." + key);
}

const json& list(const json& value, const std::string& what) {
    if (!value.is_array()) reject(what + " is not a list");
    return value;
}

// Only the key "r" is held against the row limit; another key counts as a column. Indices start at
// 0, so the limit itself is already off the board. The cut comes before the check, so -0.5 passes
// as 0.
int place(const json& object, const char* key, const std::string& where) {
    const int value = integerAt(object, key, where);
    const int limit = std::string(key) == "r" ? Table::maxRows : Table::maxColumns;
    if (value < 0 || value >= limit)
        reject(where + "." + key + " " + std::to_string(value) + " is off the board");
    return value;
}

std::vector<Table::FocusPoint> points(const json& value, const std::string& what) {
    std::vector<Table::FocusPoint> result;
    // The loop condition calls list, so a value of the wrong shape is rejected before value[i] is
    // reached. An empty list gives an empty result.
    for (std::size_t i = 0; i < list(value, what).size(); ++i) {
        const std::string where = what + "[" + std::to_string(i) + "]";
        const json& point = value[i];
        if (!point.is_object()) reject(where + " is not an object");
        result.push_back({place(point, "r", where), place(point, "c", where)});
    }
    return result;
}

std::vector<LevelFile::BoxEntry> boxes(const json& value, const std::string& what) {
    std::vector<LevelFile::BoxEntry> result;
    for (std::size_t i = 0; i < list(value, what).size(); ++i) {
        const std::string where = what + "[" + std::to_string(i) + "]";
        const json& box = value[i];
        if (!box.is_object()) reject(where + " is not an object");
        // A braced list is evaluated left to right, so with several faults the reported one is the
        // first of sz, r, c and rt. A missing rt means 0.
        LevelFile::BoxEntry entry{integerAt(box, "sz", where), place(box, "r", where), place(box, "c", where),
                                  box.contains("rt") ? integerAt(box, "rt", where) : 0};
        if (entry.size < 1 || entry.size > 3)
            reject(where + ".sz " + std::to_string(entry.size) + " is not 1..3");
        result.push_back(entry);
    }
    return result;
}

// Cell entries: the places are checked here, everything else is the cell reader's.
void checkCells(const json& tiles) {
    // fillBoard hands these entries on to the cell reader as they are, so a place off the board
    // has to be stopped here.
    for (std::size_t i = 0; i < list(tiles, "tiles").size(); ++i) {
        const std::string where = "tiles[" + std::to_string(i) + "]";
        if (!tiles[i].is_object()) reject(where + " is not an object");
        place(tiles[i], "r", where);
        place(tiles[i], "c", where);
    }
}

}  // namespace

// error is written only on failure. Both the helpers' Rejected and the json library's own
// exceptions end here as a message, and the half-filled file is dropped.
std::optional<LevelFile> LevelFile::parse(const json& object, std::string& error) {
    try {
        if (!object.is_object()) reject("the level is not an object");
        LevelFile file;
        file.levelType = integerAt(object, "lt", "level");
        // A goal is required only for the type that uses it: njc and nja for 8, nra for 6, nrm for
        // 9. For other types the fields keep their -1 even when the keys are present.
        if (file.levelType == 8) {
            file.subLevelType = integerAt(object, "njc", "level");
            file.neededJewelsAmount = integerAt(object, "nja", "level");
        }
        file.limitMoves = integerAt(object, "lm", "level");
        if (file.levelType == 6) file.numOfNeededAura = integerAt(object, "nra", "level");
        if (file.levelType == 9) file.numOfNeededMedal = integerAt(object, "nrm", "level");
        const json& tables = list(required(object, "tables", "level"), "tables");
        if (tables.empty()) reject("tables is empty");
        // Presence alone counts, as with bf below: the key's value is not read, so even false
        // switches it on.
        file.startsWithRefill = object.contains("nsg");

        // Only the first table is read; further entries are ignored.
        const json& board = tables[0];
        if (!board.is_object()) reject("tables[0] is not an object");
        file.tiles = list(required(board, "tiles", "tables[0]"), "tiles");
        checkCells(file.tiles);
        if (board.contains("focuses")) file.focuses = points(board["focuses"], "focuses");
        file.blueFire = board.contains("bf");
        if (board.contains("focus_order")) file.focusOrder = points(board["focus_order"], "focus_order");
        const json& excluded = list(required(board, "eoc", "tables[0]"), "eoc");
        for (std::size_t i = 0; i < excluded.size(); ++i)
            file.excludedColours.push_back(integer(excluded[i], "eoc[" + std::to_string(i) + "]"));
        if (board.contains("totems")) file.totems = points(board["totems"], "totems");
        if (board.contains("wi")) file.waterIncrement = integerAt(board, "wi", "tables[0]");
        const int sets = board.contains("ntboxes") ? integerAt(board, "ntboxes", "tables[0]") : 0;
        // Checked before the resize, which would otherwise take a negative or huge size. An
        // ntboxes of 3 gives four entries, 0 to 3.
        if (sets < 0 || sets > 100) reject("ntboxes " + std::to_string(sets) + " is out of range");
        file.boxSets.resize(static_cast<std::size_t>(sets) + 1);
        for (int k = 0; k <= sets; ++k) {
            const std::string key = k == 0 ? "tboxes" : "tboxes" + std::to_string(k);
            // For type 2 the sets that can be drawn must exist: with ntboxes 0 that is "tboxes",
            // with 2 it is "tboxes1" and "tboxes2", while "tboxes" becomes optional.
            const bool needed = file.levelType == 2 && (sets == 0) == (k == 0);
            if (needed) required(board, key.c_str(), "tables[0]");
            if (board.contains(key)) file.boxSets[static_cast<std::size_t>(k)] = boxes(board[key], key);
        }
        return file;
    } catch (const Rejected& rejected) {
        error = rejected.why;
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

// shared must own the same board as table: the cells are read through shared, and the totems then
// look up their tiles through table.
std::optional<std::string> LevelFile::fillBoard(Table& table, const std::shared_ptr<Table>& shared,
                                                const Callbacks& callbacks) const {
    if (levelType == 6) table.setAuraMode(true);
    table.setIncreaseScoreFunction(callbacks.increaseScore);
    table.setGotWaterAtTileCallback(callbacks.gotWaterAtTile);
    table.setGotTileTreasureBoxCallback(callbacks.gotTileTreasureBox);
    table.setGotBubbleTotemCallback(callbacks.gotBubbleTotem);
    if (levelType == 8) {
        table.setGotJewelColourFunction(callbacks.gotJewelColour);
        table.setNeededOreColour(subLevelType);
    }
    table.setDestroyedFireCallback(callbacks.destroyedFire);
    table.setPlayMatchSFXFunction(callbacks.playMatchSFX);
    table.setGotMagitekTotemCallback(callbacks.gotMagitekTotem);
    table.setDestroyedLightningCallback(callbacks.destroyedLightning);
    table.setGotMedalCallback(callbacks.gotMedal);

    if (blueFire) table.allowBlueFire();
    if (focusOrder) table.setFocusOrder(*focusOrder);
    // A copy: the win's removal of an excluded colour leaves the held file as it was.
    Ore::setExcludeOreColours(excludedColours);

    LevelCellReader reader(shared, levelType == 6, callbacks.gotAura);
    reader.readCells(tiles);
    // Stops before the totems, which need the tiles that the cells create. The drop-cycle search
    // likewise waits until the whole board is in place.
    if (reader.hasRefusedCells()) return "a cell entry was refused";
    for (std::size_t i = 0; i < totems.size(); ++i) {
        auto tile = table.getTileAtRowColumn(totems[i].r, totems[i].c);
        if (!tile) return "totems[" + std::to_string(i) + "] lies over a hole";
        auto totem = std::make_shared<Totem>();
        tile->initTileObject(totem);
        table.addTotem(totem);
    }
    if (auto cycle = LevelCellReader::findDropCycle(table)) return *cycle;
    table.updateWaterTiles();
    if (waterIncrement) table.setWaterIncrement(*waterIncrement);
    return std::nullopt;
}

std::optional<std::string> LevelFile::placeBoxes(Table& table) const {
    // Relies on entry 0 existing, which parse ensures by sizing boxSets to the set count plus one.
    const int sets = static_cast<int>(boxSets.size()) - 1;
    std::size_t chosen = 0;
    if (sets > 0) {
        // With alternatives present set 0 is not drawn. For 3 sets a draw of 0.5 gives floor(2.5),
        // so set 2; the clamp below turns a result of 4, from a draw of 1, into 3.
        chosen = static_cast<std::size_t>(std::floor(rt::Random::shared().next() * sets + 1));
        if (chosen > static_cast<std::size_t>(sets)) chosen = static_cast<std::size_t>(sets);
    }
    for (const BoxEntry& box : boxSets[chosen]) {
        table.addTBox(box.size, box.r, box.c, box.turned);
        // The box just added is the last in the list. Its cells carry the column in x and the row
        // in y, hence the swapped arguments. The box is already on the table when a hole is found.
        for (const rt::Point& cell : table.tboxes().back()->getOccupiedIndices()) {
            if (!table.getTileAtRowColumn(static_cast<int>(cell.y), static_cast<int>(cell.x)))
                return "a treasure box at (" + std::to_string(box.r) + ", " + std::to_string(box.c) +
                       ") lies over a hole";
        }
    }
    return std::nullopt;
}

// Types 4 and 7 count down what is on the board; the rest count up. An unlisted type gets a goal
// of 0.
std::pair<int, bool> LevelFile::objective(const Table& table) const {
    switch (levelType) {
        case 1:
            // With 9 rows and a water level of 3 the goal is 6.
            return {table.getNumberOfRows() - table.getWaterLevel(), true};
        case 2:
            return {table.getNumberOfRemainingTBoxes(), true};
        case 3:
            return {table.getNumberOfTotems(), true};
        case 4:
            return {table.getNumberOfFires(), false};
        case 5:
            return {table.getNumberOfMagitekTotems(), true};
        case 6:
            return {numOfNeededAura, true};
        case 7:
            return {table.getNumberOfLightnings(), false};
        case 8:
            return {neededJewelsAmount, true};
        case 9:
            return {numOfNeededMedal, true};
        default:
            return {0, true};
    }
}

}  // namespace bm
