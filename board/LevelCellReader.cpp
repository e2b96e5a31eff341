/*
 * Builds board cells from JSON entries in two passes. `readCells` runs `readCell` over the list,
 * has the table build its lookup, then calls `linkCells`, which needs both that lookup and the
 * `_cells` slots filled by entry index in the first pass. The free functions at the top turn raw
 * JSON values into optionals and log the ones they refuse; the member readers hand the accepted
 * values to the tile. `findDropCycle` uses none of the reader's state and searches the links of a
 * table that is already built.
 */
#include "board/LevelCellReader.h"

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "board/BombType.h"
#include "board/Coal.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

using json = nlohmann::json;
using Allowed = std::function<bool(int)>;

// Tests the key alone, so a flag such as "wp" is on even when its value is false, 0 or null. An
// entry that is not an object has no keys and answers false.
bool present(const json& entry, const char* key) {
    return entry.contains(key);
}

// Whole numbers pass in either JSON form: 3 and 3.0 both give 3, while 3.5, "3" and true give
// none.
std::optional<int> integerOf(const json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        // Compared while still a long long, so 3000000000 is refused instead of being narrowed to
        // some other int.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The 1e9 limit lies inside int's range, which keeps the cast below defined. It is tighter
        // than the integer branch: 2000000000 passes there, 2000000000.0 does not.
        if (!std::isfinite(number) || number != std::floor(number) || std::abs(number) > 1e9)
            return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

void warnBad(int index, std::string_view key, const json& value, std::string_view expected,
             std::string_view outcome) {
    rt::log().warn("cell entry {}: \"{}\" {} is not {}; {}", index, key, value.dump(), expected, outcome);
}

// The key's integer when it is present and allowed; a bad one is logged and answers none.
std::optional<int> checkedInteger(const json& entry, const char* key, int index, const Allowed& allowed,
                                  std::string_view expected, std::string_view outcome) {
    // An absent key answers none without a log line, so a caller that must tell absent from bad
    // has to test `present` itself, as `linkCells` does. The test also has to come before
    // `entry[key]`, which must not be used on a const object that lacks the key.
    if (!present(entry, key)) return std::nullopt;
    const json& value = entry[key];
    auto number = integerOf(value);
    if (number && allowed(*number)) return number;
    warnBad(index, key, value, expected, outcome);
    return std::nullopt;
}

std::optional<double> checkedNumber(const json& entry, const char* key, int index) {
    if (!present(entry, key)) return std::nullopt;
    const json& value = entry[key];
    // Being finite is the only limit on the ratios read through here; a negative one or one above
    // 1 is passed on as it is.
    if (value.is_number() && std::isfinite(value.get<double>())) return value.get<double>();
    warnBad(index, key, value, "a number", "ignored");
    return std::nullopt;
}

// The allowed integers of a list; an absent list is empty, a bad element is left out.
std::vector<int> checkedList(const json& entry, const char* key, int index, const Allowed& allowed,
                             std::string_view expected) {
    std::vector<int> list;
    if (!present(entry, key)) return list;
    const json& value = entry[key];
    if (!value.is_array()) {
        warnBad(index, key, value, "a list", "taken as empty");
        return list;
    }
    // Order and duplicates survive: for directions, [2, 9, 0, 2] gives 2, 0, 2 and one warning
    // about the 9.
    for (const json& element : value) {
        auto number = integerOf(element);
        if (number && allowed(*number))
            list.push_back(*number);
        else
            warnBad(index, key, element, expected, "left out");
    }
    return list;
}

bool anyInteger(int) {
    return true;
}
bool directionCode(int code) {
    return directionFromCode(code).has_value();
}
// The even codes 0, 2, 4 and 6 are the sides; the odd ones are refused.
bool straightDirection(int code) {
    return code >= 0 && code <= 6 && code % 2 == 0;
}
bool oreColour(int colour) {
    return colour >= 1 && colour <= Ore::numOfColours;
}
// Starts at 0, so an explicit "no bomb" is accepted without a warning. The upper bound is the same
// one `Ore::setBombTypeNeedAnimation` applies, so a code passed here is not turned down there for
// being too high.
bool jewelBomb(int code) {
    return code >= 0 && code <= bombTypeCode(BombType::BombOneRecolour);
}
Allowed between(int low, int high) {
    // Both ends are included, and the bounds are captured by copy because the returned predicate
    // outlives this call.
    return [low, high](int value) { return value >= low && value <= high; };
}

constexpr std::string_view directionText = "a direction 0 to 7";
constexpr std::string_view sideText = "0, 2, 4 or 6";

}  // namespace

LevelCellReader::LevelCellReader(std::shared_ptr<Table> table, bool auraLevel, Tile::GotAuraCallback gotAura)
    : _table(std::move(table)), _auraLevel(auraLevel), _gotAura(std::move(gotAura)) {}

std::shared_ptr<Tile> LevelCellReader::readCell(const json& entry, int index) {
    // The slot is made before anything can be refused, so a refused entry leaves a null at its own
    // index and later entries keep lining up with the list. A negative index gets no slot.
    if (index >= 0 && static_cast<std::size_t>(index) >= _cells.size())
        _cells.resize(static_cast<std::size_t>(index) + 1);
    // Refusals before and after the tile is created both go through here, which keeps the count
    // behind `hasRefusedCells` complete.
    auto refuse = [this](std::string_view why, int at) -> std::shared_ptr<Tile> {
        rt::log().warn("cell entry {}: {}, cell refused", at, why);
        ++_refusedCells;
        return nullptr;
    };
    if (!_table) return refuse("no board to read into", index);
    if (!entry.is_object()) return refuse("not an object", index);
    // A place is required; without one the cell counts as 0. Beyond the bounds no cell can be made.
    int place[2] = {0, 0};
    const char* placeKeys[2] = {"r", "c"};
    // Row first, then column. A missing key keeps 0, but a key that is present with a bad value
    // refuses the cell instead of falling back to 0.
    for (int i = 0; i < 2; ++i) {
        if (!present(entry, placeKeys[i])) continue;
        auto number = integerOf(entry[placeKeys[i]]);
        const int bound = i == 0 ? Table::maxRows : Table::maxColumns;
        if (!number || *number < 0 || *number >= bound)
            return refuse(
                fmt::format("\"{}\" {} is not 0 to {}", placeKeys[i], entry[placeKeys[i]].dump(), bound - 1),
                index);
        place[i] = *number;
    }

    auto tile = std::make_shared<Tile>();
    if (_auraLevel) tile->setGotAuraCallback(_gotAura);
    _table->addTile(tile, place[0], place[1]);
    // Whether the table accepted the tile is read back from the tile's own table pointer. The slot
    // in `_cells` is filled only after this test, so the link pass never touches a tile that is
    // not on the board.
    if (tile->getTable() != _table) return refuse("the board did not take it", index);
    if (index >= 0) _cells[static_cast<std::size_t>(index)] = tile;

    // A warp node gets no mask; the other cells have theirs built from the tile, which by now has
    // its place on the board.
    if (present(entry, "wp"))
        tile->beWarpNode();
    else
        _table->buildMaskOfTile(*tile);
    readDirections(*tile, entry, index);
    readGenerator(*tile, entry, index);
    if (auto fire = checkedInteger(entry, "ft", index, between(1, 2), "1 or 2", "no fire"))
        tile->addFireWithType(*fire, false);
    readLines(*tile, entry, index);
    readFirstObject(*tile, entry, index);
    readLayers(*tile, entry, index);
    return tile;
}

void LevelCellReader::readDirections(Tile& tile, const json& entry, int index) const {
    // These four setters run even when the key is absent, so a missing list sets an empty order.
    // The generator's colour lists differ: there a missing key leaves the tile's list untouched.
    tile.setInorder(checkedList(entry, "io", index, directionCode, directionText));
    tile.setInorderWater(checkedList(entry, "iow", index, directionCode, directionText));
    tile.setOutorder(checkedList(entry, "oo", index, directionCode, directionText));
    tile.setOutorderWater(checkedList(entry, "oow", index, directionCode, directionText));
}

void LevelCellReader::readGenerator(Tile& tile, const json& entry, int index) const {
    auto type = checkedInteger(entry, "gt", index, anyInteger, "an integer", "not a generator");
    // Without a usable "gt" the remaining generator keys are neither read nor checked, so mistakes
    // in them go unlogged.
    if (!type) return;
    tile.setGenType(*type);
    // A missing "gd" and a bad one both end as 0; only the bad one is logged.
    tile.setGenDirection(
        checkedInteger(entry, "gd", index, straightDirection, sideText, "0 taken").value_or(0));
    if (present(entry, "gl")) {
        // With a value that is not a list the setter is not called, so the tile keeps the queue it
        // already had.
        if (entry["gl"].is_array())
            tile.setGeneratorValueList(readQueue(entry["gl"], index));
        else
            warnBad(index, "gl", entry["gl"], "a list", "an empty queue");
    }
    if (auto ratio = checkedNumber(entry, "gw", index)) tile.setGenWaterRatio(*ratio);
    if (auto ratio = checkedNumber(entry, "gc", index)) tile.setGenCoalRatio(*ratio);
    // Presence is tested here because `checkedList` returns an empty list both for an absent key
    // and for one whose elements were all refused. Only the second should reach the setter.
    if (present(entry, "gil"))
        tile.setIncludeOreColourList(checkedList(entry, "gil", index, oreColour, "a colour 1 to 8"));
    if (present(entry, "gcl"))
        tile.setGenOreColourList(checkedList(entry, "gcl", index, oreColour, "a colour 1 to 8"));
    if (auto ratio = checkedNumber(entry, "gb", index)) tile.setGenBombRatio(*ratio);
    // Starts at 1, unlike the "bt" of a queue entry or a first object, where 0 is allowed and
    // means no bomb.
    if (auto bomb = checkedInteger(entry, "gbt", index, between(1, 6), "a bomb type 1 to 6", "ignored"))
        tile.setGenBombType(static_cast<BombType>(*bomb));
    if (auto ratio = checkedNumber(entry, "gm", index)) tile.setGenMedalRatio(*ratio);
}

std::vector<Tile::GeneratorEntry> LevelCellReader::readQueue(const json& list, int index) const {
    std::vector<Tile::GeneratorEntry> queue;
    // Only an item that is not an object is dropped. One with bad fields is still queued with
    // those fields left unset, so the order and number of the pieces around it hold.
    for (const json& item : list) {
        if (!item.is_object()) {
            warnBad(index, "gl", item, "a queue entry", "left out");
            continue;
        }
        Tile::GeneratorEntry queued;
        if (present(item, "tob")) {
            if (item["tob"].is_string())
                queued.tob = item["tob"].get<std::string>();
            else
                warnBad(index, "gl tob", item["tob"], "a text", "no object");
        }
        // A colour outside the range, 0 included, is logged here, whereas `readFirstObject` takes
        // the same number silently as a request for a random colour.
        queued.oc = checkedInteger(item, "oc", index, oreColour, "a colour 1 to 8", "a random colour");
        // A value that is not a whole number leaves `wo` unset without a warning, the same as if
        // the key were missing.
        if (present(item, "wo")) queued.wo = integerOf(item["wo"]);
        queued.bt = checkedInteger(item, "bt", index, jewelBomb, "a bomb type 0 to 6", "no bomb");
        queue.push_back(std::move(queued));
    }
    return queue;
}

void LevelCellReader::readLines(Tile& tile, const json& entry, int index) const {
    // The two line kinds are independent, so one cell can carry both. A side is read only together
    // with its own flag; "fld" without "fl" has no effect.
    if (present(entry, "fl")) {
        tile.beFinishLine();
        if (auto side = checkedInteger(entry, "fld", index, directionCode, directionText, "bottom edge"))
            tile.setFinishLineDirection(*side);
    }
    if (present(entry, "fll")) {
        tile.beFallingLine();
        if (auto side = checkedInteger(entry, "flld", index, directionCode, directionText, "bottom edge"))
            tile.setFallingLineDirection(*side);
    }
}

void LevelCellReader::readFirstObject(Tile& tile, const json& entry, int index) const {
    if (!present(entry, "tob")) return;
    const json& value = entry["tob"];
    // A value that is not a string matches none of the kinds below and ends in the warning branch,
    // printed with its original JSON.
    const std::string kind = value.is_string() ? value.get<std::string>() : std::string{};
    if (kind == "ore") {
        auto ore = std::make_shared<Ore>();
        // Any integer outside 1 to 8 asks for a random colour; only other kinds of value are faults.
        std::optional<int> colour;
        if (present(entry, "oc")) {
            colour = integerOf(entry["oc"]);
            if (!colour) warnBad(index, "oc", entry["oc"], "an integer", "a random colour");
        }
        // 5 gives colour 5 even if it is excluded at present; 0 gives a random colour that
        // respects the exclusions. The colour has to be set before the bomb, because
        // `setBombTypeNeedAnimation` copies it into the match index.
        ore->setOreColour(colour && oreColour(*colour) ? *colour
                                                       : Ore::getRandomOreColoursWithoutExcludeColours());
        if (present(entry, "wo")) ore->beWaterOre();
        if (present(entry, "bt")) {
            // The mere presence of "bt" ends the water state, before its value is checked: "wo"
            // with a "bt" of 9 gives a dry jewel without a bomb.
            if (ore->isWaterOre()) ore->quitBeingWaterOre();
            if (auto bomb = checkedInteger(entry, "bt", index, jewelBomb, "a bomb type 0 to 6", "no bomb"))
                ore->setBombTypeNeedAnimation(static_cast<BombType>(*bomb), false);
        }
        tile.initTileObject(ore);
    } else if (kind == "mtt") {
        auto totem = std::make_shared<MagitekTotem>();
        tile.initTileObject(totem);
        // The totem is shared by the tile and the table's own record of totems; adding it to the
        // tile alone would leave that record without it.
        _table->addMagitekTotem(totem);
    } else if (kind == "c") {
        tile.initTileObject(std::make_shared<Coal>());
    } else if (kind == "md") {
        tile.initTileObject(std::make_shared<Medal>());
    } else {
        warnBad(index, "tob", value, "\"ore\", \"mtt\", \"c\" or \"md\"", "the cell stays empty");
    }
}

void LevelCellReader::readLayers(Tile& tile, const json& entry, int index) const {
    if (present(entry, "tl")) tile.addTileLock();
    // Crystals and wards take any integer, whereas shells, magitek covers and lightning are held
    // to fixed levels and left out beyond them.
    if (auto crystal = checkedInteger(entry, "cl", index, anyInteger, "an integer", "no crystal"))
        tile.addCrystalTile(*crystal);
    if (auto shell =
            checkedInteger(entry, "sl", index, between(1, maxShellLevel), "a shell level 1 to 5", "no shell"))
        tile.addShell(*shell);
    if (auto magitek = checkedInteger(entry, "mt", index, between(1, maxMagitekLevel),
                                      "a magitek level 1 to 5", "no magitek"))
        tile.addTileMagitek(*magitek);
    if (present(entry, "wl")) tile.setWater(1);
    // "wd" is read only once the ward itself is accepted, so a direction without a ward is neither
    // used nor logged.
    if (auto ward = checkedInteger(entry, "wt", index, anyInteger, "an integer", "no ward"))
        tile.addWard(*ward,
                     checkedInteger(entry, "wd", index, straightDirection, sideText, "0 taken").value_or(0));
    if (present(entry, "ar")) tile.litAuraNeedAnimation(false);
    if (auto lightning = checkedInteger(entry, "ln", index, between(1, 2), "1 or 2", "no lightning"))
        tile.addLightning(*lightning, false);
}

void LevelCellReader::linkCells(const json& entries) {
    if (!_table || !entries.is_array()) return;
    // `entries` should be the list the cells were read from, as the match is by position alone;
    // the smaller count keeps both lookups in range if the lengths differ.
    const std::size_t count = std::min(entries.size(), _cells.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& tile = _cells[i];
        const json& entry = entries[i];
        const int index = static_cast<int>(i);
        if (!tile || !present(entry, "ajc")) continue;
        const json& links = entry["ajc"];
        if (!links.is_array()) {
            warnBad(index, "ajc", links, "a list", "no links");
            continue;
        }
        for (const json& link : links) {
            if (!link.is_object()) {
                warnBad(index, "ajc", link, "a link entry", "left out");
                continue;
            }
            auto direction = checkedInteger(link, "d", index, directionCode, directionText, "link left out");
            if (!direction) {
                // `checkedInteger` has already logged a bad direction but stays silent on a
                // missing one, so only the missing case is logged here and each dropped link gets
                // one warning.
                if (!present(link, "d")) warnBad(index, "ajc", link, "a link with a direction d", "left out");
                continue;
            }
            // A missing row or column means 0, as it does for a cell's own place: a link holding
            // only "d" points at cell (0, 0).
            auto row = present(link, "r") ? integerOf(link["r"]) : std::optional<int>(0);
            auto column = present(link, "c") ? integerOf(link["c"]) : std::optional<int>(0);
            if (!row || !column) {
                warnBad(index, "ajc", link, "a link with integer r and c", "left out");
                continue;
            }
            // Row and column are not checked against the bounds here; what the table's lookup
            // returns goes to the tile as it is.
            tile->setAdjacentTile(_table->getTileAtRowColumn(*row, *column),
                                  static_cast<Direction>(*direction));
        }
    }
}

void LevelCellReader::readCells(const json& entries) {
    if (!entries.is_array()) {
        rt::log().warn("cell entries: {} is not a list, no cells read", entries.type_name());
        return;
    }
    // A refused entry does not stop the loop, so one run logs the problems of the whole list. The
    // caller has to ask `hasRefusedCells` afterwards.
    for (std::size_t i = 0; i < entries.size(); ++i)
        readCell(entries[i], static_cast<int>(i));
    if (_table) _table->buildFastAccessTiles();
    linkCells(entries);
}

namespace {

// A directed graph over the board's cells, searched depth first; the first cycle found is described.
std::optional<std::string> findCycle(const Table& table, bool warpOnly, bool flooded) {
    const auto& tiles = table.tiles();
    std::unordered_map<const Tile*, std::size_t> indexOf;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        indexOf.emplace(tiles[i].get(), i);
    auto next = [&](const Tile& tile) {
        std::vector<std::size_t> targets;
        // The flooded search follows the water order and the dry one the normal order; they can
        // differ, so one may hold a cycle that the other lacks.
        for (Direction direction : flooded ? tile.outorderWater() : tile.outorder()) {
            if (warpOnly && !isStraight(direction)) continue;
            auto target = tile.getAdjacentTileAtDirection(direction);
            // In the warp search both ends must be warp nodes: the starts are filtered below, the
            // targets here.
            if (!target || (warpOnly && !target->isWarpNode())) continue;
            if (auto found = indexOf.find(target.get()); found != indexOf.end())
                targets.push_back(found->second);
        }
        return targets;
    };
    // `OnPath` cells are on the route being followed, so meeting one again closes a cycle. `Done`
    // cells have had their targets searched without finding one, so they are skipped, and no cell
    // is expanded twice.
    enum class Mark : std::uint8_t { Unseen, OnPath, Done };
    std::vector<Mark> marks(tiles.size(), Mark::Unseen);
    struct Frame {
        std::size_t cell;
        std::vector<std::size_t> targets;
        std::size_t nextTarget = 0;
    };
    // Starting from each unseen cell reaches parts of the board that no link connects to the
    // earlier ones.
    for (std::size_t start = 0; start < tiles.size(); ++start) {
        if (marks[start] != Mark::Unseen || (warpOnly && !tiles[start]->isWarpNode())) continue;
        // The path is an explicit stack, so a long chain of cells does not deepen the call stack.
        // With links A to B and B to A, A and B are pushed, then B's target A is found `OnPath`
        // and reported.
        std::vector<Frame> path{{start, next(*tiles[start])}};
        marks[start] = Mark::OnPath;
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.nextTarget == top.targets.size()) {
                marks[top.cell] = Mark::Done;
                path.pop_back();
                continue;
            }
            // Copied out and counted before the push below, which can reallocate `path` and leave
            // `top` dangling.
            const std::size_t target = top.targets[top.nextTarget++];
            if (marks[target] == Mark::OnPath) {
                const Tile& cell = *tiles[target];
                return fmt::format(
                    "{} cycle through cell ({}, {})",
                    warpOnly ? "a warp-node" : (flooded ? "a flooded out-order" : "an out-order"),
                    cell.getRow(), cell.getColumn());
            }
            if (marks[target] == Mark::Unseen) {
                marks[target] = Mark::OnPath;
                path.push_back({target, next(*tiles[target])});
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LevelCellReader::findDropCycle(const Table& table) {
    // Warp links are a subset of the links searched below, so this round changes no verdict; it
    // lets a pure warp cycle be reported under its more specific name.
    for (bool flooded : {false, true}) {
        if (auto cycle = findCycle(table, true, flooded)) return cycle;
    }
    for (bool flooded : {false, true}) {
        if (auto cycle = findCycle(table, false, flooded)) return cycle;
    }
    return std::nullopt;
}

}  // namespace bm
