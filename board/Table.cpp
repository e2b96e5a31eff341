/*
 * Runs the playing board: it places cells on a grid, finds groups of same-coloured pieces, hits
 * them, sets off bombs and refills the gaps. A landing enters at doneFallingAtTile, which collects
 * shapes into _pendingMatches, performs them, starts the refill and then empties the queue of
 * triggered bombs; a finished bomb returns through doneBomb for another round. Match finding turns
 * a cell's surroundings into a bit mask over 28 neighbour slots and compares it with shape masks
 * prepared by the constructor. Lookups by row and column use a separate grid, so
 * buildFastAccessTiles has to run after the last addTile.
 */
#include "board/Table.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "board/Aura.h"
#include "board/BombEffect.h"
#include "board/BombNineTiles.h"
#include "board/BombObstruction.h"
#include "board/BombOneColour.h"
#include "board/BombOneColumn.h"
#include "board/BombOneRecolour.h"
#include "board/BombOneRow.h"
#include "board/BombOneRowOneColumn.h"
#include "board/BombThreeRowThreeColumn.h"
#include "board/BombTwentyFiveTiles.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// A board of at most nine cells on a side is centred in the nine-wide window.
constexpr int kFocusSpan = 9;

// The shapes by match type, each formula's slots in member order; tried in this order.
// Type 3 is each square of type 2 with one of the eight cells touching it, clockwise from the lower cell
// of its left side; type 4 is type 5 turned upright (slot + 8).
const std::array<std::vector<std::vector<int>>, Table::matchTypeCount> kFormulaSlots{{
    {{0, 1}, {0, 4}, {4, 5}, {9, 8}, {8, 12}, {12, 13}},
    {{0, 8, 16}, {4, 8, 19}, {4, 12, 25}, {0, 12, 22}},
    {{0, 8, 16, 1},   {0, 8, 16, 18},  {0, 8, 16, 17},  {0, 8, 16, 9},   {0, 8, 16, 19},  {0, 8, 16, 4},
     {0, 8, 16, 12},  {0, 8, 16, 22},  {4, 8, 19, 0},   {4, 8, 19, 16},  {4, 8, 19, 9},   {4, 8, 19, 20},
     {4, 8, 19, 21},  {4, 8, 19, 5},   {4, 8, 19, 25},  {4, 8, 19, 12},  {4, 12, 25, 22}, {4, 12, 25, 0},
     {4, 12, 25, 8},  {4, 12, 25, 19}, {4, 12, 25, 5},  {4, 12, 25, 26}, {4, 12, 25, 27}, {4, 12, 25, 13},
     {0, 12, 22, 23}, {0, 12, 22, 1},  {0, 12, 22, 16}, {0, 12, 22, 8},  {0, 12, 22, 4},  {0, 12, 22, 25},
     {0, 12, 22, 13}, {0, 12, 22, 24}},
    {{8, 9, 10}, {8, 9, 12}, {8, 12, 13}, {12, 13, 14}},
    {{0, 1, 2}, {0, 1, 4}, {0, 4, 5}, {4, 5, 6}},
    {{1, 0, 8, 9}, {4, 5, 9, 8}, {4, 5, 12, 13}, {0, 1, 12, 13}},
    {{1, 0, 8, 12}, {0, 4, 8, 9}, {4, 5, 8, 12}, {0, 4, 12, 13}, {0, 4, 8, 12}},
    {{0, 1, 2, 3},
     {2, 1, 0, 4},
     {0, 1, 4, 5},
     {0, 4, 5, 6},
     {4, 5, 6, 7},
     {8, 9, 10, 11},
     {8, 9, 10, 12},
     {8, 9, 12, 13},
     {8, 12, 13, 14},
     {12, 13, 14, 15}},
    {{0, 1, 4, 5, 8}, {8, 9, 12, 13, 4}, {0, 1, 4, 5, 12}, {8, 9, 12, 13, 0}},
    {{0, 1, 4, 5, 8, 9}, {8, 9, 12, 13, 4, 5}, {0, 1, 4, 5, 12, 13}, {8, 9, 12, 13, 0, 1}},
}};

// The bomb each match type leaves, by type 1 to 10.
constexpr std::array<BombType, Table::matchTypeCount> kBombOfMatchType{
    BombType::None,           BombType::BombObstruction, BombType::BombObstruction,
    BombType::BombOneRow,     BombType::BombOneColumn,   BombType::BombNineTiles,
    BombType::BombNineTiles,  BombType::BombOneColour,   BombType::BombOneRecolour,
    BombType::BombOneRecolour};

// Record slots: the four arms (first slot, row step, column step), then the diagonal groups (first slot,
// then the three cells as row and column offsets: the diagonal neighbour, then its two outer cells).
struct Arm {
    int firstSlot, rowStep, columnStep;
};
// A step along an arm lands in slot firstSlot + step - 1, so slot 9 is the cell two rows further
// on (row + 2) and slot 4 the next column. The formulas above are written in these numbers:
// changing an arm's order or direction changes every shape.
constexpr std::array<Arm, 4> kArms{{{0, 0, -1}, {4, 0, 1}, {8, 1, 0}, {12, -1, 0}}};
constexpr int kArmLength = 4;
struct Offset {
    int rows, columns;
};
struct DiagonalGroup {
    int firstSlot;
    std::array<Offset, 3> cells;
};
// Slots 16 to 27. In group 16 the cells are (+1, -1), (+2, -1) and (+1, -2), so slot 18 lies one
// row on and two columns back. The first cell of each group closes a two-by-two square with the
// arms' first cells; the outer two serve the squares of match type 3.
constexpr std::array<DiagonalGroup, 4> kDiagonalGroups{{
    {16, {{{1, -1}, {2, -1}, {1, -2}}}},
    {19, {{{1, 1}, {2, 1}, {1, 2}}}},
    {22, {{{-1, -1}, {-1, -2}, {-2, -1}}}},
    {25, {{{-1, 1}, {-1, 2}, {-2, 1}}}},
}};
// Counts the anchor itself. The smallest shape, three in a line, has the anchor and two members,
// so a record with less can't satisfy any formula.
constexpr int kMinimumRecordCount = 3;
constexpr int kPointsPerMember = 60;

// A null piece gives false, because the cast of a null pointer is null. A water ore passes, since
// just the bomb type is looked at.
bool isPlainOre(const std::shared_ptr<TileObject>& object) {
    auto* ore = dynamic_cast<const Ore*>(object.get());
    return ore && !ore->isBomb();
}

}  // namespace

Table::Table(std::shared_ptr<rt::DisplayObjectContainer> nonMaskLayer,
             std::shared_ptr<rt::DisplayObjectContainer> highlightLayer)
    : _nonMaskLayer(std::move(nonMaskLayer)), _highlightLayer(std::move(highlightLayer)) {
    // An aura animation cut off by the last level must not silence this one's auras.
    Aura::releaseSfxCount();
    // The layer is used without a null check below and again in onDispose, so a stand-by sprite is
    // put in its place here.
    if (!_highlightLayer) {
        rt::log().error("board made without a highlight layer; it uses an empty one");
        _highlightLayer = std::make_shared<rt::Sprite>();
    }
    auto make = [] { return std::make_shared<rt::Sprite>(); };
    _tileBgLayerBottom = make();
    _tileBgLayerTop = make();
    _tileLayer = make();
    _treasureBoxLayer = make();
    _crystalLayer = make();
    _tileWaterLayer = make();
    _tileBubbleLayer = make();
    _fallingLineLayer = make();
    _behindOreLayer = make();
    _oreLayer = make();
    _tileObjectMaskLayer = make();
    _blockerLayer = make();
    _finishLineLayer = make();
    _wardLayer = make();
    _shuffleLayer = make();
    _bombEffectLayer = make();
    _blockerEffectLayer = make();

    // The order of this list becomes the child order of the board, with the highlight layer after
    // the wards and the shuffle layer last. The two effect layers are left out on purpose: they
    // hang under the unmasked layer below.
    for (const auto& layer :
         {_tileBgLayerBottom, _tileBgLayerTop, _tileLayer, _treasureBoxLayer, _crystalLayer, _tileWaterLayer,
          _tileBubbleLayer, _fallingLineLayer, _behindOreLayer, _oreLayer, _tileObjectMaskLayer,
          _blockerLayer, _finishLineLayer, _wardLayer})
        addChild(layer);
    addChild(_highlightLayer);
    addChild(_shuffleLayer);

    // The effect layers exist either way, so triggerBomb can add to them without asking whether
    // they are attached.
    if (_nonMaskLayer) {
        _nonMaskLayer->addChild(_bombEffectLayer);
        _nonMaskLayer->addChild(_blockerEffectLayer);
    } else {
        rt::log().error("board made without an unmasked layer; its effects are not shown");
    }
    // The mask layer has no rectangles yet; buildMaskOfTile adds one per cell.
    _oreLayer->setMask(_tileObjectMaskLayer);
    fillMatchFormulas();
}

// Turns each slot list into a bit mask while keeping the list itself, whose order later decides
// which member may hold a bomb. Slots {0, 8, 16} give 1 + 256 + 65536 = 65793. It appends, so a
// second call would enter every shape twice.
void Table::fillMatchFormulas() {
    for (std::size_t type = 0; type < kFormulaSlots.size(); ++type) {
        for (const auto& slots : kFormulaSlots[type]) {
            MatchFormula formula{0, slots};
            for (int slot : slots)
                formula.mask |= 1u << slot;
            _matchFormulaseses[type].push_back(std::move(formula));
        }
    }
}

// Refuses a missing cell, a place outside the limits and a cell that already has a board.
// Otherwise it positions the cell, hands it the shared layers and grows the board's size. The
// board must already be owned by a shared_ptr, since the cell gets its link to it through
// weak_from_this.
void Table::addTile(const std::shared_ptr<Tile>& tile, int row, int column) {
    if (!tile) {
        rt::log().error("addTile without a cell at ({}, {}), ignored", row, column);
        return;
    }
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns) {
        rt::log().warn("cell at ({}, {}) lies outside 0..{} x 0..{}, ignored", row, column, maxRows - 1,
                       maxColumns - 1);
        return;
    }
    if (tile->getTable()) {
        rt::log().error("cell at ({}, {}) already belongs to a board, ignored", row, column);
        return;
    }
    _tiles.push_back(tile);
    // A cell's position is its centre, hence the half width and half height. Rows count against y:
    // row 0 lies nearest to zero and higher rows have smaller, more negative y values.
    tile->setX(column * Tile::tileWidth + Tile::tileWidth / 2 + Tile::borderWidth);
    tile->setY(-row * Tile::tileHeight - Tile::tileHeight / 2 - Tile::borderWidth);
    tile->setColumn(column);
    tile->setRow(row);
    tile->setTileBgLayerBottom(_tileBgLayerBottom);
    tile->setTileBgLayerTop(_tileBgLayerTop);
    tile->updateTileCore();
    tile->setTable(std::static_pointer_cast<Table>(weak_from_this().lock()));
    tile->setOreLayer(_oreLayer);
    tile->setBlockerLayer(_blockerLayer);
    tile->setBlockerEffectLayer(_blockerEffectLayer);
    tile->setFinishLineLayer(_finishLineLayer);
    tile->setFallingLineLayer(_fallingLineLayer);
    tile->setTileWaterLayer(_tileWaterLayer);
    tile->setTileBubbleLayer(_tileBubbleLayer);
    tile->setCrystalLayer(_crystalLayer);
    tile->setWardLayer(_wardLayer);
    _tileLayer->addChild(tile);

    _numberOfRows = std::max(_numberOfRows, row + 1);
    _numberOfColumns = std::max(_numberOfColumns, column + 1);
    // Seven rows give (7 - 9) * 0.5 = -1, which leaves one blank row before row 0 and one after
    // row 6. Nine rows give 0, and beyond nine the start stays as it was.
    if (_numberOfRows <= kFocusSpan) _focusingRow = (_numberOfRows - kFocusSpan) * 0.5;
    if (_numberOfColumns <= kFocusSpan) _focusingColumn = (_numberOfColumns - kFocusSpan) * 0.5;
}

// The cell's coordinates are its centre while the rectangle is placed by its corner, so half a
// cell is taken off both ways. The cell must have been positioned by addTile first.
void Table::buildMaskOfTile(const Tile& tile) {
    auto rectangle = std::make_shared<rt::Quad>(Tile::tileWidth, Tile::tileHeight, 0x000000);
    rectangle->setX(tile.x() - Tile::tileWidth / 2);
    rectangle->setY(tile.y() - Tile::tileHeight / 2);
    _tileObjectMaskLayer->addChild(rectangle);
}

// Stores the cells row by row: with nine columns, row 2 column 3 sits at 2 * 9 + 3 = 21. The width
// of a row is the column count at this moment, so the grid must be rebuilt when a later addTile
// widens the board. Places without a cell stay null, and of two cells at one place the later added
// is found.
void Table::buildFastAccessTiles() {
    _fastAccessTiles.assign(static_cast<std::size_t>(_numberOfRows) * _numberOfColumns, nullptr);
    for (const auto& tile : _tiles)
        _fastAccessTiles[static_cast<std::size_t>(tile->getRow()) * _numberOfColumns + tile->getColumn()] =
            tile;
}

// The index follows the order in which cells were added, not their place on the grid.
std::shared_ptr<Tile> Table::getTileAtIndex(int index) const {
    if (index < 0 || index >= getNumberOfTiles()) return nullptr;
    return _tiles[static_cast<std::size_t>(index)];
}

std::shared_ptr<Tile> Table::getTileAtRowColumn(int row, int column) const {
    // The column needs its own check: with nine columns, column 9 of row 0 would otherwise yield
    // the cell at row 1 column 0.
    if (row < 0 || row >= _numberOfRows || column < 0 || column >= _numberOfColumns) return nullptr;
    auto index = static_cast<std::size_t>(row) * _numberOfColumns + column;
    // Covers a grid that has not been built yet or was built while the board was smaller; the
    // answer is then null, as for a gap.
    if (index >= _fastAccessTiles.size()) return nullptr;
    return _fastAccessTiles[index];
}

bool Table::isTileInFocus(const Tile& tile) const {
    // Both ends are inclusive, so a window starting on a whole number spans _focusingSize + 1 rows
    // and as many columns.
    return _focusingRow <= tile.getRow() && tile.getRow() <= _focusingRow + _focusingSize &&
           _focusingColumn <= tile.getColumn() && tile.getColumn() <= _focusingColumn + _focusingSize;
}

// Brings `second` to a higher child index than `first`, whichever way round they stood before. It
// is not an exchange of places: calling it again with the same arguments keeps `second` in front.
void Table::swapZOrderBetweenTileObjects(const TileObject& first, const TileObject& second) {
    int firstIndex = _oreLayer->getChildIndex(first);
    if (firstIndex < 0 || _oreLayer->getChildIndex(second) < 0 || &first == &second) {
        rt::log().error("swapZOrderBetweenTileObjects: both pieces must be distinct pieces of the board");
        return;
    }
    // With `first` at the end there is no index above it. Of five children, `first` moves from 4
    // to 3, which leaves 4 for `second`. Two distinct children are guaranteed by the check above,
    // so the lower index exists.
    if (firstIndex == _oreLayer->numChildren() - 1) {
        _oreLayer->setChildIndex(first, firstIndex - 1);
        firstIndex -= 1;
    }
    // The place is counted before the second piece is lifted out.
    _oreLayer->setChildIndex(second, firstIndex + 1);
}

// Calls a callback if one is set. It runs a copy because the callback may replace or clear the
// stored function, which would otherwise be destroyed in the middle of its own call.
template <typename Function, typename... Args>
void Table::report(const Function& function, Args&&... args) {
    if (!function) return;
    auto copy = function;
    copy(std::forward<Args>(args)...);
}

void Table::increaseScore(int points) const {
    report(_increaseScoreFunction, points);
}
void Table::gotJewelColour(int colour, double x, double y) const {
    report(_gotJewelColourCallback, colour, x, y);
}
void Table::playMatchSFX(int largestMatchSize) const {
    report(_playMatchSFX, largestMatchSize);
}
void Table::gotWaterAtTile(const std::shared_ptr<Ore>& ore) const {
    report(_gotWaterAtTileCallback, ore);
}
void Table::gotTileTreasureBox(const std::shared_ptr<TileTreasureBox>& box) const {
    report(_gotTileTreasureBoxCallback, box);
}
void Table::gotBubbleTotem(const std::shared_ptr<Totem>& totem) const {
    report(_gotBubbleTotemCallback, totem);
}
void Table::gotMedal(const std::shared_ptr<Medal>& medal) const {
    report(_gotMedalCallback, medal);
}
void Table::gotMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) const {
    report(_gotMagitekTotemCallback, totem);
}
void Table::destroyedFireAt(const std::shared_ptr<Tile>& tile) const {
    report(_destroyedFireCallback, tile);
}
void Table::destroyedLightningAt(const std::shared_ptr<Tile>& tile) const {
    report(_destroyedLightningCallback, tile);
}

// Box cells are kept as points with x for the column and y for the row. Comparing doubles for
// equality works for the cell's side because its values come straight from whole numbers.
bool Table::areThereAnyTboxesAtTile(const Tile& tile) const {
    const rt::Point place{static_cast<double>(tile.getColumn()), static_cast<double>(tile.getRow())};
    return std::any_of(_tboxes.begin(), _tboxes.end(), [&](const std::shared_ptr<TileTreasureBox>& box) {
        const auto& cells = box->getOccupiedIndices();
        return std::any_of(cells.begin(), cells.end(),
                           [&](const rt::Point& cell) { return cell.x == place.x && cell.y == place.y; });
    });
}

void Table::addMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) {
    if (totem) _magitekTotems.push_back(totem);
}

// The totem leaves the list before the callback runs, so the callback sees the list without it.
// The report is made even when the totem was not listed.
void Table::popMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) {
    std::erase(_magitekTotems, totem);
    gotMagitekTotem(totem);
}

// Releases each treasure box that has no crystal blocker left on any of its cells. A place without
// a cell doesn't count as covered.
void Table::checkTBoxes() {
    // Walks from the back, so erasing box i leaves the indices still to be visited unchanged.
    for (std::size_t i = _tboxes.size(); i-- > 0;) {
        // A copy of the pointer, not a reference: the box must outlive its erasure from the list,
        // as it is still taken off its layer and handed to the callback.
        auto box = _tboxes[i];
        const auto& cells = box->getOccupiedIndices();
        const bool covered = std::any_of(cells.begin(), cells.end(), [&](const rt::Point& cell) {
            auto tile = getTileAtRowColumn(static_cast<int>(cell.y), static_cast<int>(cell.x));
            return tile && tile->hasAnyCrystalBlockers();
        });
        if (covered) continue;
        _tboxes.erase(_tboxes.begin() + static_cast<std::ptrdiff_t>(i));
        box->removeFromParent(false);
        gotTileTreasureBox(box);
    }
}

// ---- Match finding ----

std::shared_ptr<Tile> Table::tileInFocusAt(int row, int column) const {
    auto tile = getTileAtRowColumn(row, column);
    return tile && isTileInFocus(*tile) ? tile : nullptr;
}

// Describes the surroundings of one anchor: a bit and a cell for each slot that shows the anchor's
// colour. It gives nothing when the anchor is out of the window, is empty, holds a piece that
// doesn't match or has too few neighbours. The record is a snapshot, so it goes stale once pieces
// move.
std::optional<Table::ConsideredTiles> Table::createConsideredTiles(
    const std::shared_ptr<Tile>& anchor) const {
    if (!anchor || !isTileInFocus(*anchor)) return std::nullopt;
    auto piece = anchor->getTileObject();
    if (!piece || !piece->isMatchable()) return std::nullopt;
    const int colour = piece->matchIndex();
    const int row = anchor->getRow();
    const int column = anchor->getColumn();
    ConsideredTiles record;
    int count = 1;
    // The cell at that offset when it is in the window and shows a matchable piece of the anchor's colour.
    auto sameColour = [&](int rows, int columns) -> std::shared_ptr<Tile> {
        auto tile = tileInFocusAt(row + rows, column + columns);
        if (!tile) return nullptr;
        auto object = tile->getTileObject();
        return object && object->isMatchable() && object->matchIndex() == colour ? tile : nullptr;
    };
    auto take = [&](int slot, std::shared_ptr<Tile> tile) {
        record.tiles[static_cast<std::size_t>(slot)] = std::move(tile);
        record.mask |= 1u << slot;
    };
    for (const Arm& arm : kArms) {
        for (int step = 1; step <= kArmLength; ++step) {
            auto tile = sameColour(arm.rowStep * step, arm.columnStep * step);
            // An arm ends at its first gap, so its bits form an unbroken run: slot 2 is never set
            // without slots 0 and 1.
            if (!tile) break;
            take(arm.firstSlot + step - 1, std::move(tile));
            ++count;
        }
    }
    for (const DiagonalGroup& group : kDiagonalGroups) {
        auto first = sameColour(group.cells[0].rows, group.cells[0].columns);
        // Without the diagonal neighbour no square can form in this corner, so its outer cells are
        // not looked at.
        if (!first) continue;
        take(group.firstSlot, std::move(first));
        // The outer cells shape squares but do not count towards the three.
        ++count;
        for (int outer = 1; outer < 3; ++outer) {
            const Offset& offset = group.cells[static_cast<std::size_t>(outer)];
            if (auto tile = sameColour(offset.rows, offset.columns))
                take(group.firstSlot + outer, std::move(tile));
        }
    }
    // The anchor is stored without a mask bit, because the formulas name just the other members.
    record.tiles[anchorSlot] = anchor;
    // Reaching three is needed but not enough: one neighbour to the left and one in the next row
    // pass here, yet no formula fits that corner.
    if (count < kMinimumRecordCount) return std::nullopt;
    return record;
}

// Returns the members of the first formula of this type that has all its bits in the record and no
// member already claimed, in formula order. The anchor's own mark is not consulted, so a claimed
// cell can still anchor a shape made of unclaimed members.
std::optional<std::vector<std::shared_ptr<Tile>>> Table::hasMatchTypeAtConsideredTiles(
    const ConsideredTiles& record, int matchType) const {
    if (matchType < 1 || matchType > matchTypeCount) return std::nullopt;
    for (const MatchFormula& formula : _matchFormulaseses[static_cast<std::size_t>(matchType - 1)]) {
        // This test also guarantees that the slots read below hold a cell, since a bit is set
        // together with its pointer.
        if ((record.mask & formula.mask) != formula.mask) continue;
        std::vector<std::shared_ptr<Tile>> members;
        members.reserve(formula.slots.size());
        bool taken = false;
        for (int slot : formula.slots) {
            const auto& tile = record.tiles[static_cast<std::size_t>(slot)];
            if (tile->wasMatched()) {
                taken = true;
                break;
            }
            members.push_back(tile);
        }
        if (!taken) return members;
    }
    return std::nullopt;
}

void Table::markMatchedTiles(Tile& anchor, const std::vector<std::shared_ptr<Tile>>& members) {
    anchor.setMatched(true);
    for (const auto& member : members)
        member->setMatched(true);
}

void Table::retrieveAndMarkAnyMatchAtTile(const std::shared_ptr<Tile>& tile) {
    auto record = createConsideredTiles(tile);
    if (!record) return;
    // The loop goes on after a hit, so one cell can queue several matches. Marking the members at
    // once keeps smaller types from using the same ones again.
    for (int type = matchTypeCount; type >= 1; --type) {
        auto members = hasMatchTypeAtConsideredTiles(*record, type);
        if (!members) continue;
        markMatchedTiles(*tile, *members);
        _pendingMatches.push_back({tile, std::move(*members), type});
    }
}

void Table::retrieveAndMarkAllMatches() {
    // Every record is built before any mark is set; then the larger shapes claim their cells first.
    std::vector<ConsideredTiles> records;
    for (const auto& tile : _tiles) {
        if (auto record = createConsideredTiles(tile)) records.push_back(std::move(*record));
    }
    // The type is the outer loop, so a larger shape anywhere on the board comes before a smaller
    // one. In a straight row of five, type 8 claims all the cells, and the four-in-a-row of type 5
    // then finds its members taken.
    for (int type = matchTypeCount; type >= 1; --type) {
        for (const auto& record : records) {
            auto members = hasMatchTypeAtConsideredTiles(record, type);
            if (!members) continue;
            const auto& anchor = record.tiles[anchorSlot];
            markMatchedTiles(*anchor, *members);
            _pendingMatches.push_back({anchor, std::move(*members), type});
        }
    }
}

void Table::clearAllMatchedMark() {
    for (const auto& tile : _tiles)
        tile->setMatched(false);
}

// ---- Performing matches ----

BombType Table::bombTypeOfMatchType(int matchType) {
    if (matchType < 1 || matchType > matchTypeCount) return BombType::None;
    // Types count from 1 and the array from 0: type 4, four in a column, reads entry 3 and leaves
    // a row bomb.
    return kBombOfMatchType[static_cast<std::size_t>(matchType - 1)];
}

bool Table::performAllPendingMatches() {
    // Hits may reach the level, which may collect again: the batch is the list as it stands now.
    auto batch = std::move(_pendingMatches);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
    // matches can be added.
    _pendingMatches.clear();
    bool performed = false;
    int largest = 0;
    for (const auto& match : batch) {
        // A match with a cell that isn't ready is dropped: it brings no score and is not put back
        // in the list.
        if (!performMatchingTiles(match.tile, match.tiles, match.matchType)) continue;
        const int members = static_cast<int>(match.tiles.size());
        // Members exclude the anchor, so the size is one more than their number. Three in a line
        // has two members and scores 60 * (2 - 1) = 60; five in a line has four and scores 180.
        largest = std::max(largest, members + 1);
        increaseScore(kPointsPerMember * (members - 1));
        performed = true;
    }
    if (performed) playMatchSFX(largest);
    return performed;
}

// Hits the cells of one match and, when the type leaves a bomb, gathers the other pieces into the
// cell that holds it. Readiness of all cells is checked before the first hit, so a refused match
// changes nothing.
bool Table::performMatchingTiles(const std::shared_ptr<Tile>& anchor,
                                 const std::vector<std::shared_ptr<Tile>>& members, int matchType) {
    if (!anchor || !anchor->isTileObjectReady()) return false;
    if (!std::all_of(members.begin(), members.end(), [](const std::shared_ptr<Tile>& member) {
            return member && member->isTileObjectReady();
        }))
        return false;

    // One cell with an aura is enough to light it on the whole match. This is read before the
    // hits, which may change the cells.
    const bool aura = anchor->hasAura() || std::any_of(members.begin(), members.end(),
                                                       [](const auto& member) { return member->hasAura(); });
    if (aura) {
        anchor->litAuraNeedAnimation(true);
        for (const auto& member : members)
            member->litAuraNeedAnimation(true);
    }

    // The bomb needs a jewel without a bomb to sit on. The anchor is preferred, then the first
    // suitable member in formula order; if there is none, no bomb is made and the pieces break in
    // the ordinary way.
    const BombType bombType = bombTypeOfMatchType(matchType);
    std::shared_ptr<Tile> holder;
    if (bombType == BombType::None) {
        matchDirectlyAtTile(*anchor, BombType::None);
    } else if (auto piece = anchor->getTileObject(); isPlainOre(piece)) {
        // Colour and position are read before the hit, as the hit may take the piece away.
        gotJewelColour(piece->matchIndex(), piece->x(), piece->y());
        matchDirectlyAtTileNeedBreakAnimation(*anchor, bombType, false);
        holder = anchor;
    } else {
        matchDirectlyAtTile(*anchor, BombType::None);
    }
    if (bombType != BombType::None && !holder) {
        for (const auto& member : members) {
            if (!isPlainOre(member->getTileObject())) continue;
            matchDirectlyAtTileNeedBreakAnimation(*member, bombType, false);
            holder = member;
            break;
        }
    }

    for (const auto& member : members) {
        if (member == holder) continue;
        if (!holder) {
            matchDirectlyAtTile(*member, BombType::None);
            continue;
        }
        // The hit may remove the real piece, so a lookalike is made first and flies to the holder
        // in its place. It takes oreColour rather than the match index, because a colour bomb's
        // match index is not a colour.
        auto piece = member->getTileObject();
        std::shared_ptr<Ore> copy;
        if (auto ore = std::dynamic_pointer_cast<Ore>(piece)) {
            copy = std::make_shared<Ore>();
            copy->setOreColour(ore->oreColour());
            if (ore->isBomb()) copy->setBombType(ore->getBombType());
            copy->setX(ore->x());
            copy->setY(ore->y());
            if (!ore->isBomb()) gotJewelColour(ore->matchIndex(), ore->x(), ore->y());
        }
        // No break animation here: the flying copy is what shows the piece leaving.
        matchDirectlyAtTileNeedBreakAnimation(*member, BombType::None, false);
        if (!copy) continue;
        // The cell's state after the hit decides: a lock or lightning kept the piece, a nine-cell bomb left
        // its time bomb.
        if (member->getTileObject()) {
            copy->dispose();
            continue;
        }
        _behindOreLayer->addChild(copy);
        auto tween = rt::Juggler::shared().tween(copy, combineFlySeconds, rt::Transitions::easeIn);
        // The callback is stored in the tween itself, so a strong pointer to the tween would keep
        // it alive in a circle, and one to the board would prolong the board's life. If either is
        // gone, the callback does nothing.
        std::weak_ptr<Table> weak = std::static_pointer_cast<Table>(weak_from_this().lock());
        std::weak_ptr<rt::Tween> weakTween = tween;
        tween->animate(rt::Property::of(copy, &Ore::x, &Ore::setX), holder->x())
            .animate(rt::Property::of(copy, &Ore::y, &Ore::setY), holder->y())
            .setOnComplete([weak, weakTween] {
                auto self = weak.lock();
                auto done = weakTween.lock();
                if (self && done) self->removeCombineTileObject(*done);
            });
    }
    return true;
}

void Table::matchDirectlyAtTile(Tile& tile, BombType bombType) {
    matchDirectlyAtTileNeedBreakAnimation(tile, bombType, true);
}

void Table::matchDirectlyAtTileNeedBreakAnimation(Tile& tile, BombType bombType, bool withBreakAnimation) {
    tile.matchDirectlyNeedBreakAnimation(bombType, withBreakAnimation);
}

// The copy was made just for its flight, so it is disposed of as it leaves the layer.
void Table::removeCombineTileObject(const rt::Tween& tween) {
    if (auto target = std::dynamic_pointer_cast<rt::DisplayObject>(tween.target()))
        target->removeFromParent(true);
}

namespace {

using BombFactory = std::shared_ptr<BombEffect> (*)(const std::shared_ptr<Table>&,
                                                    const std::shared_ptr<Tile>&, int);

// Gives all bomb classes one signature so that they fit in a table. A class whose constructor
// takes a colour receives it; for the others the colour is dropped. The choice is made at compile
// time, and the branch not taken is never instantiated, which is what lets both kinds compile.
template <typename Effect>
std::shared_ptr<BombEffect> makeBomb(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& tile,
                                     int colour) {
    if constexpr (std::is_constructible_v<Effect, const std::shared_ptr<Table>&, const std::shared_ptr<Tile>&,
                                          int>)
        return std::make_shared<Effect>(table, tile, colour);
    else
        return std::make_shared<Effect>(table, tile);
}

// One row of the table below, found by bomb code, so the order of the rows must follow
// bombTypeCode.
struct BombKind {
    BombFactory make = nullptr;
    int score = 0;
};

// By bomb code 0 to 9; a kind without a factory creates nothing.
const std::array<BombKind, 10> kBombKinds{{
    {},
    {makeBomb<BombOneRow>, 540},
    {makeBomb<BombOneColumn>, 540},
    {makeBomb<BombObstruction>, 540},
    {makeBomb<BombNineTiles>, 540},
    {makeBomb<BombOneColour>, 2400},
    {makeBomb<BombOneRecolour>, 2400},
    {makeBomb<BombOneRowOneColumn>, 800},
    {makeBomb<BombThreeRowThreeColumn>, 1200},
    {makeBomb<BombTwentyFiveTiles>, 1200},
}};

}  // namespace

// Creates the effect, shows it and queues it, but does not set it off; performAllBombs does that
// later. It returns null without a cell or for a code that has no factory. The board must be owned
// by a shared_ptr, or shared_from_this throws.
std::shared_ptr<BombEffect> Table::triggerBomb(BombType type, const std::shared_ptr<Tile>& tile, int colour) {
    const int code = bombTypeCode(type);
    if (!tile || code < 0 || code >= static_cast<int>(kBombKinds.size()) || !kBombKinds[code].make)
        return nullptr;
    auto effect = kBombKinds[code].make(std::static_pointer_cast<Table>(shared_from_this()), tile, colour);
    // A colour bomb has its victims picked now, from the board as it stands at triggering.
    if (auto colourBomb = std::dynamic_pointer_cast<BombOneColour>(effect))
        chooseOneColourBombVictims(*colourBomb, *tile);
    if (auto recolour = std::dynamic_pointer_cast<BombOneRecolour>(effect))
        setUpQueuedRecolourBomb(*recolour, *tile);
    _bombEffectLayer->addChild(effect);
    _triggeredBombs.push_back(effect);
    return effect;
}

void Table::performBomb(const std::shared_ptr<BombEffect>& effect) {
    if (!effect) return;
    auto queued = std::find(_triggeredBombs.begin(), _triggeredBombs.end(), effect);
    // Just a queued effect may start, so a repeated call for the same effect has no result.
    if (queued == _triggeredBombs.end()) return;
    _triggeredBombs.erase(queued);
    // The recolour bomb draws its victims as it starts, and scores itself.
    if (auto recolour = std::dynamic_pointer_cast<BombOneRecolour>(effect)) {
        chainOneRecolourBomb(recolour);
        return;
    }
    _processingBombs.push_back(effect);
    if (auto flying = std::dynamic_pointer_cast<BombObstruction>(effect))
        flying->goOffAtTile(getUnmarkedObstructionTileExcludeTile(flying->getStartTile()));
    else
        effect->goOff();
    increaseScore(kBombKinds[bombTypeCode(effect->bombType())].score);
}

bool Table::performAllBombs() {
    // Bombs can reach code outside the board that lets go of it; this pointer keeps the board
    // alive until the method returns.
    auto keep = weak_from_this().lock();
    bool started = false;
    // Takes the newest bomb first and tests the queue anew each time, so bombs triggered while
    // others go off are started in the same call.
    while (!_triggeredBombs.empty()) {
        performBomb(_triggeredBombs.back());
        started = true;
    }
    BombEffect::resetStartSoundCounters();
    return started;
}

// Called when an effect has finished. Bombs it triggered start before the refill, so they act on
// the board with its gaps still open. While _lockedByBombTwoColour is set, the refill is left out.
void Table::doneBomb(BombEffect& effect) {
    auto keep = weak_from_this().lock();
    std::erase_if(_processingBombs, [&effect](const auto& running) { return running.get() == &effect; });
    performAllBombs();
    if (!_lockedByBombTwoColour) startResolvingNullTileObjects();
}

void Table::onDispose() {
    // The highlight layer belongs to the level: it is only taken off.
    _highlightLayer->removeFromParent(false);
    _triggeredBombs.clear();
    _processingBombs.clear();
    // These two layers hang under the unmasked layer, not under the board, so disposing of the
    // board's own children would not reach them.
    _bombEffectLayer->removeFromParent(true);
    _blockerEffectLayer->removeFromParent(true);
    for (const auto& tile : _tiles)
        tile->dispose();
    rt::Sprite::onDispose();
}

// ---- Refill ----

Table::RefillStep Table::refillStep(Tile& tile, bool straight, int& steps) const {
    // One cell's turn: generate if empty, drop, and generate again if the drop left it empty.
    // `steps` counts each action, while `dropped` stays false for a mere generation, as the refill
    // loop repeats for drops alone.
    RefillStep result;
    bool generated = false;
    if (!tile.getTileObject() && tile.canGenerateTileObject()) {
        tile.generateTileObject();
        ++steps;
        generated = true;
        result.acted = true;
    }
    // The drop's own answer counts: a receiver that passes the test may still be a full warp node.
    const bool canDrop = straight ? tile.canDropDirectly() : tile.canDropIndirectly();
    if (canDrop && (straight ? tile.dropTileObjectDirectly() : tile.dropTileObjectIndirectly())) {
        ++steps;
        result.dropped = true;
        result.acted = true;
    }
    // At most one piece is generated per turn. A full source cell drops its piece and makes a new
    // one, two steps; an empty one makes a piece and drops it, also two steps, and stays empty
    // until its next turn.
    if (!generated && !tile.getTileObject() && tile.canGenerateTileObject()) {
        tile.generateTileObject();
        ++steps;
        result.acted = true;
    }
    return result;
}

// A ceiling that grows with the square of the board: 81 cells allow 81 * 81 + 81 = 6642 passes.
int Table::maxRefillPasses() const {
    const int cells = getNumberOfTiles();
    return cells * cells + cells;
}

// Moves and generates pieces until no cell can drop any more, and tells whether anything happened.
// Straight drops go first over the whole board; a diagonal drop is tried when a pass had none, and
// a single one sends the loop back to straight drops, so columns close up before pieces slide
// sideways.
bool Table::startResolvingNullTileObjects() {
    auto keep = weak_from_this().lock();
    int steps = 0;
    int passes = 0;
    const int maxPasses = maxRefillPasses();
    std::vector<std::shared_ptr<Tile>> changed;
    bool fallback = false;
    do {
        fallback = false;
        bool again = false;
        do {
            // The count runs on through all rounds of the outer loop, so the ceiling holds for the
            // whole call. The message is logged once per board.
            if (++passes > maxPasses) {
                if (!_loggedRefillBound) {
                    _loggedRefillBound = true;
                    rt::log().error("refill stopped after {} passes: the cells' out-orders form a cycle",
                                    maxPasses);
                }
                return steps > 0;
            }
            bool straightDrop = false;
            bool diagonalDrop = false;
            bool passChanged = false;
            for (const auto& tile : _tiles) {
                const auto step = refillStep(*tile, true, steps);
                straightDrop = straightDrop || step.dropped;
                if (!step.acted) continue;
                // The old list is dropped at the first action of a pass, not at its start. After a
                // pass in which nothing acted, `changed` therefore still names the cells of the
                // last active pass, which are the ones tried diagonally below.
                if (!passChanged) changed.clear();
                passChanged = true;
                if (std::find(changed.begin(), changed.end(), tile) == changed.end()) changed.push_back(tile);
            }
            if (!straightDrop) {
                for (const auto& tile : changed) {
                    if (refillStep(*tile, false, steps).dropped) {
                        diagonalDrop = true;
                        break;
                    }
                }
                changed.clear();
            }
            again = straightDrop || diagonalDrop;
        } while (again);
        // The list of changed cells can miss a possible diagonal drop; it is empty, for instance,
        // when the first pass finds nothing to do. This scan covers the whole board, and one drop
        // restarts the full cycle.
        for (const auto& tile : _tiles) {
            if (refillStep(*tile, false, steps).dropped) {
                fallback = true;
                break;
            }
        }
    } while (fallback);
    return steps > 0;
}

// Looks for matches after a piece has landed and carries them out. It returns true when this
// landing led to no match and no bomb.
bool Table::doneFallingAtTile(const std::shared_ptr<Tile>& /*tile*/) {
    auto keep = weak_from_this().lock();
    // The flag is cleared at the first landing, so pieces landing together make one sound until
    // the flag is set again.
    if (_needOreDropSFX) {
        _needOreDropSFX = false;
        if (auto* sound = SoundManager::singleton()) sound->playSFX("ore-drop");
    }
    retrieveAndMarkAllMatches();
    // The marks serve to share out cells between shapes during the search. The result is already
    // in _pendingMatches, and marks left behind would block the next search.
    clearAllMatchedMark();
    if (!hasAnyPendingMatches()) return true;
    const bool performed = performAllPendingMatches();
    // The refill comes before the queued bombs, so these go off on a board whose pieces have
    // already begun to move.
    startResolvingNullTileObjects();
    const bool started = performAllBombs();
    return !performed && !started;
}

// The list and the focus index are updated before the callback, which therefore sees the state
// without this totem. The index moves on by one per call, whether or not the totem was listed.
void Table::popTotem(const std::shared_ptr<Totem>& totem) {
    std::erase(_totems, totem);
    ++_currentFocusOrderIndex;
    gotBubbleTotem(totem);
}

}  // namespace bm
