/*
 * Finds matches and possible swaps on the board. One half recolours plain jewels until no line of
 * three or square is left, widening the focus window to the whole board while it runs. The other
 * half tries each swap of neighbouring cells in the window and keeps the best one by class. It
 * swaps colours in a small grid first, and only if a shape shows there does it swap the real
 * pieces, collect their matches and put everything back. Both halves depend on the focus window
 * and on the matched marks, which must be clear again after each trial.
 */
#include <algorithm>
#include <array>

#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

constexpr int kLineMatchType = 1;
constexpr int kSquareMatchType = 2;
constexpr int kSquareWithOneMatchType = 3;
// The distance from the first to the last cell, not a count: both ends are included, so a window
// starting at row 3 covers rows 3 to 11, nine in all.
constexpr double kWindowSize = 8;

// Both ends are inclusive, so {-1, 1, 0, 0} is the row below the anchor, the anchor itself and the
// row above.
struct Window {
    int firstRow, lastRow, firstColumn, lastColumn;
};

// The six lines of three through the anchor, as offsets from it: upwards, then across.
constexpr std::array<Window, 6> kLineWindows{{
    {0, 2, 0, 0},
    {-1, 1, 0, 0},
    {-2, 0, 0, 0},
    {0, 0, 0, 2},
    {0, 0, -1, 1},
    {0, 0, -2, 0},
}};

struct Offset {
    int rows, columns;
};
// Bottom-left corners of the four squares holding the anchor.
constexpr std::array<Offset, 4> kSquareCorners{{{0, 0}, {0, -1}, {-1, 0}, {-1, -1}}};
// The cells touching a square, from its bottom-left corner.
constexpr std::array<Offset, 8> kSquareTouching{
    {{-1, 0}, {-1, 1}, {2, 0}, {2, 1}, {0, 2}, {0, -1}, {1, 2}, {1, -1}}};

// An empty cell may be passed as null: the cast then gives null and the answer is false.
bool isPlainJewel(const TileObject* piece) {
    auto* ore = dynamic_cast<const Ore*>(piece);
    return ore && !ore->isWaterOre() && !ore->isBomb();
}

bool isBombOre(const TileObject& piece) {
    auto* ore = dynamic_cast<const Ore*>(&piece);
    return ore && ore->isBomb();
}

bool isWaterOre(const TileObject& piece) {
    auto* ore = dynamic_cast<const Ore*>(&piece);
    return ore && ore->isWaterOre();
}

// Move classes, best first; 0 is none.
enum MoveClass : int {
    // Lower numbers win, so this 0 would beat every real class in a plain comparison; the search
    // has to rule it out before comparing.
    kNoClass = 0,
    kTwoColourBombs = 1,
    kColourBombWithOre,
    kTwoBombs,
    kBombInMatch,
    kBigMatch,
    kWaterMatch,
    kLineOfThree
};

}  // namespace

// ---- Pre-match clean-up ----

std::vector<std::shared_ptr<Tile>> Table::getUnmatchTileFromRowToRowFromColumnToColumnExclude(
    int firstRow, int lastRow, int firstColumn, int lastColumn, const std::shared_ptr<Tile>& exclude) const {
    // Cells outside the window, missing, excluded or already matched are left out without notice,
    // so callers compare the size of the result with the size they need. The window's start can be
    // fractional: on a board of 8 rows it is -0.5, and the range -0.5 to 7.5 still takes in rows 0
    // to 7.
    std::vector<std::shared_ptr<Tile>> cells;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (row < _focusingRow || row > _focusingRow + _focusingSize) continue;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column < _focusingColumn || column > _focusingColumn + _focusingSize) continue;
            auto tile = getTileAtRowColumn(row, column);
            if (!tile || tile == exclude || tile->wasMatched()) continue;
            cells.push_back(std::move(tile));
        }
    }
    return cells;
}

// True for an empty list, so callers check the number of cells first. Only the other cells are
// asked whether they are matchable; the anchor just needs a piece.
bool Table::doesMatchWithTiles(const Tile& anchor, const std::vector<std::shared_ptr<Tile>>& tiles) {
    auto piece = anchor.getTileObject();
    if (!piece) return false;
    return std::all_of(tiles.begin(), tiles.end(), [&](const std::shared_ptr<Tile>& tile) {
        auto other = tile->getTileObject();
        return other && other->isMatchable() && other->matchIndex() == piece->matchIndex();
    });
}

std::optional<std::vector<std::shared_ptr<Tile>>> Table::hasThreeMatchAtTile(
    const std::shared_ptr<Tile>& anchor) const {
    if (!anchor) return std::nullopt;
    const int row = anchor->getRow();
    const int column = anchor->getColumn();
    for (const Window& window : kLineWindows) {
        auto cells = getUnmatchTileFromRowToRowFromColumnToColumnExclude(
            row + window.firstRow, row + window.lastRow, column + window.firstColumn,
            column + window.lastColumn, anchor);
        // The anchor is excluded, so a full line gives two cells. Fewer means that part of the
        // line lies off the window or is already matched.
        if (cells.size() == 2 && doesMatchWithTiles(*anchor, cells)) return cells;
    }
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Tile>>> Table::has2x2MatchAtTile(
    const std::shared_ptr<Tile>& anchor) const {
    if (!anchor) return std::nullopt;
    for (const Offset& corner : kSquareCorners) {
        const int r0 = anchor->getRow() + corner.rows;
        const int c0 = anchor->getColumn() + corner.columns;
        const auto square =
            getUnmatchTileFromRowToRowFromColumnToColumnExclude(r0, r0 + 1, c0, c0 + 1, anchor);
        // Larger shapes come first: each touching cell is tried with the square, and the bare
        // square counts only when none of the eight fits. With the anchor excluded, a square gives
        // three cells and a square with one more gives four. A touching cell that is unavailable
        // leaves three, which fails the size test here.
        for (const Offset& touching : kSquareTouching) {
            auto cells = square;
            auto extra = getUnmatchTileFromRowToRowFromColumnToColumnExclude(
                r0 + touching.rows, r0 + touching.rows, c0 + touching.columns, c0 + touching.columns, anchor);
            cells.insert(cells.end(), extra.begin(), extra.end());
            if (cells.size() == 4 && doesMatchWithTiles(*anchor, cells)) return cells;
        }
        if (square.size() == 3 && doesMatchWithTiles(*anchor, square)) return square;
    }
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Tile>>> Table::hasMatchTypeAtTile(
    const std::shared_ptr<Tile>& anchor, int matchType) const {
    if (matchType == kLineMatchType) return hasThreeMatchAtTile(anchor);
    // Both square types share one finder, which itself decides whether a fifth cell joins in.
    if (matchType == kSquareMatchType || matchType == kSquareWithOneMatchType)
        return has2x2MatchAtTile(anchor);
    return std::nullopt;
}

// Returns whether any jewel changed colour, not whether shapes remain. A new colour is checked
// only at this cell and for this match type, so it may complete the other type of shape; that is
// why the caller sweeps again.
bool Table::recolourPreMatchesOfPass(int matchType) {
    bool recoloured = false;
    for (const auto& tile : _tiles) {
        auto piece = tile->getTileObject();
        if (!isPlainJewel(piece.get())) continue;
        // The cast relies on the plain-jewel test just above, which lets only an Ore through.
        auto& ore = static_cast<Ore&>(*piece);
        // A jewel with no safe colour gives up after its draws; the sweep cap then ends the clean-up.
        for (int draws = 0; draws < maxPreMatchDrawsPerCell && hasMatchTypeAtTile(tile, matchType); ++draws) {
            ore.setOreColour(Ore::getRandomOreColoursWithoutExcludeColours());
            recoloured = true;
        }
    }
    return recoloured;
}

int Table::countPreMatchShapes() const {
    return static_cast<int>(
        std::count_if(_tiles.begin(), _tiles.end(), [&](const std::shared_ptr<Tile>& tile) {
            return isPlainJewel(tile->getTileObject().get()) &&
                   (hasMatchTypeAtTile(tile, kSquareMatchType) || hasMatchTypeAtTile(tile, kLineMatchType));
        }));
}

// The finders see only cells inside the focus window, so the window is moved to 0, 0 and made as
// long as the board's longer side. On return the position is the earlier one and the size is
// kWindowSize.
void Table::eliminateAllPreMatches() {
    const double row = _focusingRow;
    const double column = _focusingColumn;
    _focusingRow = 0;
    _focusingColumn = 0;
    _focusingSize = std::max(_numberOfRows, _numberOfColumns);
    int sweeps = 0;
    bool recoloured = true;
    while (recoloured && sweeps < maxPreMatchSweeps) {
        ++sweeps;
        recoloured = recolourPreMatchesOfPass(kSquareMatchType);
        // The call stands left of the || on purpose: the other way round, a recolouring in the
        // square pass would skip the line pass.
        recoloured = recolourPreMatchesOfPass(kLineMatchType) || recoloured;
    }
    // Still true only when the cap ended the loop. The last sweep may nevertheless have cleared
    // the final shape, so the count in the message can be 0.
    if (recoloured) {
        rt::log().warn("pre-match clean-up stopped after {} sweeps; jewels still in a shape: {}", sweeps,
                       countPreMatchShapes());
    }
    _focusingRow = row;
    _focusingColumn = column;
    _focusingSize = kWindowSize;
}

// ---- Possible-move search ----

// What the search reads of each place of the window, taken once: a swap then costs two exchanges in this
// grid, and only a swap whose grid shows a line of three or a square reaches the model's own collection.
struct Table::MoveSearch {
    struct Place {
        int colour = -1;  // the match index of a matchable piece in the window, else -1
        int bombType = 0;
        bool ore = false;
        bool selectable = false;
    };
    bool anyWillDo = false;
    int bestClass = kNoClass;
    std::optional<PossibleMove> best;
    int rows = 0;
    int columns = 0;
    std::vector<Place> places;

    // No bounds check here: the tile must lie on the board for which `places` was sized. colourAt
    // is the one that accepts places beyond the edge.
    Place& at(const Tile& tile) {
        return places[static_cast<std::size_t>(tile.getRow()) * columns + tile.getColumn()];
    }
    int colourAt(int row, int column) const {
        if (row < 0 || row >= rows || column < 0 || column >= columns) return -1;
        return places[static_cast<std::size_t>(row) * columns + column].colour;
    }
    // Every match needs a line of three or a 2x2 square of the anchor's colour through the anchor.
    bool mayMatchAt(const Tile& tile) const {
        const int row = tile.getRow();
        const int column = tile.getColumn();
        const int colour = colourAt(row, column);
        // Needed because -1 also stands for places off the board or without a matchable piece; two
        // of them would otherwise compare as the same colour.
        if (colour < 0) return false;
        auto same = [&](int rows, int columns) { return colourAt(row + rows, column + columns) == colour; };
        const bool left = same(0, -1), right = same(0, 1), up = same(1, 0), down = same(-1, 0);
        // Covers the anchor in the middle or at either end of a line. With colours 2 2 2 in
        // columns 4 to 6 and the anchor at 6, `left` and same(0, -2) hold.
        if ((left && (right || same(0, -2))) || (right && same(0, 2))) return true;
        if ((down && (up || same(-2, 0))) || (up && same(2, 0))) return true;
        return (left && up && same(1, -1)) || (right && up && same(1, 1)) || (left && down && same(-1, -1)) ||
               (right && down && same(-1, 1));
    }
};

// Places outside the window keep their defaults, so they neither match nor can be swapped. A piece
// that cannot be selected still records its colour, since it can complete a match for a neighbour.
void Table::fillMoveSearchPlaces(MoveSearch& search) const {
    search.rows = _numberOfRows;
    search.columns = _numberOfColumns;
    search.places.assign(static_cast<std::size_t>(_numberOfRows) * _numberOfColumns, {});
    for (const auto& tile : _tiles) {
        if (!isTileInFocus(*tile)) continue;
        auto piece = tile->getTileObject();
        if (!piece) continue;
        auto& place = search.at(*tile);
        if (piece->isMatchable()) place.colour = piece->matchIndex();
        if (auto* ore = dynamic_cast<const Ore*>(piece.get())) {
            place.ore = true;
            place.bombType = static_cast<int>(ore->getBombType());
        }
        place.selectable = tile->canBeSelected() && piece->isSwappable();
    }
}

// Expects the swap to be already made on the board, with `moved` being the piece now on `tile`. It
// collects the real matches there, adds their cells to `highlight` without duplicates, then
// removes the matches and their marks. Marks left behind would hide those cells from the next
// trial.
int Table::classifyMatchesAtTile(const std::shared_ptr<Tile>& tile, const TileObject& moved,
                                 std::vector<std::shared_ptr<Tile>>& highlight) {
    // Only what this collection adds is read and taken back.
    const auto before = static_cast<std::ptrdiff_t>(_pendingMatches.size());
    retrieveAndMarkAnyMatchAtTile(tile);
    // Taken from the stored count, because an iterator kept from before the collection could be
    // invalidated when the list grows.
    const auto found = _pendingMatches.begin() + before;
    if (found == _pendingMatches.end()) return kNoClass;
    std::size_t largest = 0;
    bool bomb = isBombOre(moved);
    bool water = isWaterOre(moved);
    for (auto match = found; match != _pendingMatches.end(); ++match) {
        largest = std::max(largest, match->tiles.size());
        match->tile->setMatched(false);
        for (const auto& member : match->tiles) {
            member->setMatched(false);
            if (std::find(highlight.begin(), highlight.end(), member) == highlight.end())
                highlight.push_back(member);
            if (auto piece = member->getTileObject()) {
                bomb = bomb || isBombOre(*piece);
                water = water || isWaterOre(*piece);
            }
        }
    }
    _pendingMatches.erase(found, _pendingMatches.end());
    // Tested from best to worst: a match of four cells that includes a bomb is classed as a bomb
    // match, not as a big one.
    if (bomb) return kBombInMatch;
    if (largest >= 3) return kBigMatch;
    if (water) return kWaterMatch;
    return kLineOfThree;
}

// Leaves the board as it found it and puts the result in `search`. The grid is filled once, which
// holds because each trial undoes its swap.
void Table::searchMoves(MoveSearch& search) {
    fillMoveSearchPlaces(search);
    for (const auto& a : _tiles) {
        if (!search.at(*a).selectable) continue;
        for (const auto& b : a->getPhysicalAdjacentTiles()) {
            auto& placeA = search.at(*a);
            auto& placeB = search.at(*b);
            if (!placeB.selectable) continue;
            std::array<int, 2> classes{kNoClass, kNoClass};
            std::vector<std::shared_ptr<Tile>> highlight;
            const int typeA = placeA.bombType;
            const int typeB = placeB.bombType;
            // The order of these tests matters. Types 5 and 2 on two ores are a colour bomb with
            // an ore, although both are above 0 and would also pass as two bombs.
            if (typeA >= 5 && typeB >= 5) {
                classes[0] = kTwoColourBombs;
            } else if ((typeA >= 5 && placeB.ore) || (typeB >= 5 && placeA.ore)) {
                classes[0] = kColourBombWithOre;
            } else if (typeA > 0 && typeB > 0) {
                classes[0] = kTwoBombs;
            } else {
                std::swap(placeA.colour, placeB.colour);
                const bool atA = search.mayMatchAt(*a);
                const bool atB = search.mayMatchAt(*b);
                // Undone before the early exit below, or a rejected swap would spoil the grid for
                // the pairs that follow.
                std::swap(placeA.colour, placeB.colour);
                if (!atA && !atB) continue;
                const auto fromA = a->getTileObject();
                const auto fromB = b->getTileObject();
                a->setTileObject(fromB);
                b->setTileObject(fromA);
                // Starts with the swapped pair, so a cell that also belongs to a match is not
                // listed twice.
                highlight = {a, b};
                if (atA) classes[0] = classifyMatchesAtTile(a, *fromB, highlight);
                if (atB) classes[1] = classifyMatchesAtTile(b, *fromA, highlight);
                // Both pieces go back before the result is weighed, since the search may return
                // right after that.
                a->setTileObject(fromA);
                b->setTileObject(fromB);
            }
            for (int found : classes) {
                // Only a strictly better class replaces the best, so the first of equals stays:
                // after a class 5, another 5 is ignored and a 4 is taken.
                if (found == kNoClass || (search.best && found >= search.bestClass)) continue;
                search.bestClass = found;
                search.best = PossibleMove{{a, b}, highlight.empty() ? std::vector{a, b} : highlight};
            }
            // Two colour bombs are class 1, which nothing can beat, so searching on would be
            // wasted.
            if (search.best && (search.anyWillDo || search.bestClass == kTwoColourBombs)) return;
        }
    }
}

std::optional<Table::PossibleMove> Table::getBiggestMoves() {
    MoveSearch search;
    searchMoves(search);
    return std::move(search.best);
}

bool Table::areThereAnyPossibleMoves() {
    MoveSearch search;
    search.anyWillDo = true;
    searchMoves(search);
    return search.best.has_value();
}

}  // namespace bm
