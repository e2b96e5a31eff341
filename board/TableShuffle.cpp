/*
 * Shuffles the plain jewels in the focus window in three stages. They fly to a gathering point;
 * once the last has arrived they are dealt at random until the board has no ready match but does
 * have a possible move; then they fly to their new cells and the callback learns whether a move
 * was found. If the deals run out, pieces and colours return to where they were. Both flights
 * share one landing counter, and a non-empty list of tiles marks a shuffle as running.
 */
#include <algorithm>
#include <cmath>

#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

constexpr double kFlightSeconds = 0.5;
// Unscaled: the point sits this many pixels off the middle cell's frame corner whatever the resolution.
constexpr double kGatherOffset = 2;
// Cells from the window's start to its middle: in a window over columns 3 to 11 the middle is 3 +
// 4 = 7.
constexpr int kHalfWindow = 4;

// Accepts only cells whose piece is an Ore, which the unchecked casts to Ore further down rely on.
bool takesPartInShuffle(const Table& table, const Tile& tile) {
    if (!table.isTileInFocus(tile) || !tile.canBeSelected()) return false;
    auto* ore = dynamic_cast<const Ore*>(tile.getTileObject().get());
    return ore && !ore->isWaterOre() && !ore->isBomb();
}

// Each flight draws its own length, from half a second up to a whole one for draws between 0 and
// 1, so pieces land at different moments.
double flightSeconds() {
    return kFlightSeconds + kFlightSeconds * rt::Random::shared().next();
}

// The integer part of r x count; no draw when only one is left.
std::size_t drawIndex(std::size_t count) {
    if (count <= 1) return 0;
    auto index = static_cast<std::size_t>(rt::Random::shared().next() * static_cast<double>(count));
    return std::min(index, count - 1);
}

}  // namespace

// Truncation settles a fractional start: on 8 columns the window starts at -0.5, and 3.5 becomes
// column 3. Y is negated because rows count upwards while y falls.
rt::Point Table::shufflingPoint() const {
    const int column = static_cast<int>(std::trunc(_focusingColumn + kHalfWindow));
    const int row = static_cast<int>(std::trunc(_focusingRow + kHalfWindow));
    return {column * Tile::tileWidth + 0.5 * Tile::tileWidth + kGatherOffset,
            -(row * Tile::tileHeight + 0.5 * Tile::tileHeight + kGatherOffset)};
}

void Table::startShuffleFlight(const std::shared_ptr<TileObject>& piece, rt::Point to,
                               std::function<void()> done) {
    auto tween = rt::Juggler::shared().tween(piece, flightSeconds(), rt::Transitions::easeInOut);
    tween->animate(rt::Property::of(piece, &TileObject::x, &TileObject::setX), to.x)
        .animate(rt::Property::of(piece, &TileObject::y, &TileObject::setY), to.y)
        .setOnComplete(std::move(done));
}

// A call made while a shuffle runs is dropped together with its callback, which is then not
// called.
void Table::gatherTileObjectsForShufflingWithCallback(DoneShufflingCallback callback) {
    if (!_shufflingTiles.empty()) {
        rt::log().error("shuffle asked for while one runs; ignored");
        return;
    }
    _doneShufflingCallback = std::move(callback);
    _shufflingTweenCount = 0;
    std::weak_ptr<Table> weak = std::static_pointer_cast<Table>(weak_from_this().lock());
    const auto point = shufflingPoint();
    for (const auto& tile : _tiles) {
        if (!takesPartInShuffle(*this, *tile)) continue;
        auto piece = tile->getTileObject();
        startShuffleFlight(piece, point, [weak] {
            if (auto self = weak.lock()) self->doneTweenShuffle();
        });
        // The three lists grow in step: index i holds a home tile, its piece and that piece's
        // colour before any dealing. Restoring depends on this alignment.
        _shufflingTiles.push_back(tile);
        _shufflingTileObjects.push_back(piece);
        _shufflingColours.push_back(static_cast<const Ore&>(*piece).oreColour());
        _shuffleLayer->addChild(piece);
    }
    if (!_shufflingTiles.empty()) return;
    // Nothing to deal: the answer still comes, a frame later, so a level that shuffles again from its
    // callback does not recurse.
    rt::Juggler::shared().delayCall(std::static_pointer_cast<Table>(weak_from_this().lock()), 0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Moved out and cleared before the call, so that a shuffle begun inside the callback can
        // store its own without losing it.
        auto done = std::move(self->_doneShufflingCallback);
        self->_doneShufflingCallback = nullptr;
        if (done) done(false);
    });
}

void Table::doneTweenShuffle() {
    ++_shufflingTweenCount;
    if (_shufflingTweenCount != static_cast<int>(_shufflingTiles.size())) return;
    // Reset before dealing because the flights home count with the same variable.
    _shufflingTweenCount = 0;
    shuffle();
}

// Leaves no trace of the test: marks and pending matches are both cleared. This empties the whole
// pending list, not just what was collected here.
bool Table::hasReadyMatch() {
    retrieveAndMarkAllMatches();
    clearAllMatchedMark();
    const bool any = hasAnyPendingMatches();
    clearAllPendingMatches();
    return any;
}

void Table::restoreShufflingPieces() {
    for (std::size_t i = 0; i < _shufflingTiles.size(); ++i) {
        _shufflingTiles[i]->setTileObjectInstantly(_shufflingTileObjects[i]);
        // Colours are put back as well, since failed deals may have recoloured some pieces.
        static_cast<Ore&>(*_shufflingTileObjects[i]).setOreColour(_shufflingColours[i]);
    }
}

void Table::shuffle() {
    int failedDeals = 0;
    int readyMatchDeals = 0;
    int untilRecolour = dealsPerRecolour;
    _shuffleFoundMove = false;
    while (!_shufflingTiles.empty()) {
        // Copies are used up by the deal, while the originals keep their pairing for another deal
        // or for restoring.
        auto cells = _shufflingTiles;
        auto pieces = _shufflingTileObjects;
        while (!cells.empty()) {
            // Cell and piece are drawn separately, and the last pair needs no draw: three
            // participants use 2 + 2 + 0 = 4 draws.
            const auto cell = drawIndex(cells.size());
            const auto piece = drawIndex(pieces.size());
            cells[cell]->setTileObjectInstantly(pieces[piece]);
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(cell));
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(piece));
        }
        if (hasReadyMatch()) {
            // Dealing again from here skips the failed-deal count, so such deals have their own
            // cap to end the loop.
            if (++readyMatchDeals < maxReadyMatchDeals) continue;
            rt::log().warn("shuffle: every one of {} deals had a ready match; the pieces go back",
                           readyMatchDeals);
            break;
        }
        if (areThereAnyPossibleMoves()) {
            _shuffleFoundMove = true;
            break;
        }
        ++failedDeals;
        // After every dealsPerRecolour deals without a move one piece changes colour, because the
        // present colours may allow no move in any order. The change lasts into later deals.
        if (--untilRecolour == 0) {
            untilRecolour = dealsPerRecolour;
            // Drawn even for a single participant, unlike a deal's last entry.
            const auto count = _shufflingTileObjects.size();
            // The loop runs only with participants, so count - 1 cannot wrap below zero.
            const auto chosen =
                std::min(static_cast<std::size_t>(rt::Random::shared().next() * static_cast<double>(count)),
                         count - 1);
            auto& ore = static_cast<Ore&>(*_shufflingTileObjects[chosen]);
            ore.setOreColour(Ore::getRandomOreColoursWithoutExcludeColours());
        }
        if (failedDeals >= maxFailedDeals) {
            rt::log().warn("shuffle: no deal of {} gave a move; the pieces go back", failedDeals);
            break;
        }
    }
    if (!_shuffleFoundMove) restoreShufflingPieces();

    std::weak_ptr<Table> weak = std::static_pointer_cast<Table>(weak_from_this().lock());
    const auto point = shufflingPoint();
    for (const auto& piece : _shufflingTileObjects) {
        // Read before the jump to the gathering point, which overwrites the position the deal gave
        // the piece.
        const rt::Point home{piece->x(), piece->y()};
        piece->setX(point.x);
        piece->setY(point.y);
        std::weak_ptr<TileObject> weakPiece = piece;
        startShuffleFlight(piece, home, [weak, weakPiece] {
            auto self = weak.lock();
            auto landed = weakPiece.lock();
            if (self && landed) self->doneTweenAfterShuffle(landed);
        });
    }
}

void Table::doneTweenAfterShuffle(const std::shared_ptr<TileObject>& piece) {
    ++_shufflingTweenCount;
    _oreLayer->addChild(piece);
    if (_shufflingTweenCount != static_cast<int>(_shufflingTiles.size())) return;
    _shufflingTweenCount = 0;
    // The lists are emptied before the answer: a level that shuffles again from it starts afresh.
    _shufflingTiles.clear();
    _shufflingTileObjects.clear();
    _shufflingColours.clear();
    auto done = std::move(_doneShufflingCallback);
    _doneShufflingCallback = nullptr;
    if (done) done(_shuffleFoundMove);
}

}  // namespace bm
