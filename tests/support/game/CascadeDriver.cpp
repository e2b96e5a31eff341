/*
 * Drives a Table through swaps and frames without a level around it, and logs what the table
 * reports as text lines. swap() exchanges two pieces and starts either a bomb combination or
 * ordinary matches; frame() then advances the clock, lets pieces fall, and resolves time bombs and
 * new matches one stage at a time. When nothing is left to resolve, a due spread is applied and
 * settle() looks for a next move or starts a shuffle. The flags for spread, shuffle and stuck
 * carry the state from one frame to the next.
 */
#include "support/game/CascadeDriver.h"

#include <algorithm>
#include <cmath>

#include "board/BombObstruction.h"
#include "board/Ore.h"
#include "board/TileObject.h"
#include "runtime/anim/Juggler.h"
#include "shell/GameConfig.h"

namespace bm::test {

// The callbacks hold a plain pointer to this driver while the table is shared, so the driver must
// stay alive, and at the same address, for as long as the table can report.
CascadeDriver::CascadeDriver(std::shared_ptr<Table> table) : _table(std::move(table)) {
    auto& t = *_table;
    t.setIncreaseScoreFunction([this](int points) { add("score " + std::to_string(points)); });
    t.setPlayMatchSFXFunction([this](int size) { add("sound " + std::to_string(size)); });
    t.setGotJewelColourFunction([this](int colour, double x, double y) {
        // Undoes the layout to get the cell from its centre: x = border + width * (column + 0.5),
        // and y is the same for rows but negated. With a width of 115 and a border of 10, x =
        // 297.5 gives (297.5 - 10 - 57.5) / 115 = column 2. Rounding absorbs small offsets.
        const long column = std::lround((x - Tile::borderWidth - Tile::tileWidth / 2) / Tile::tileWidth);
        const long row = std::lround((-y - Tile::borderWidth - Tile::tileHeight / 2) / Tile::tileHeight);
        add("colour " + std::to_string(colour) + " (" + std::to_string(row) + ", " + std::to_string(column) +
            ")");
    });
    t.setGotWaterAtTileCallback([this](const std::shared_ptr<Ore>&) { add("water"); });
    t.setGotTileTreasureBoxCallback([this](const std::shared_ptr<TileTreasureBox>&) { add("box"); });
    t.setGotBubbleTotemCallback([this](const std::shared_ptr<Totem>&) { add("totem"); });
    t.setGotMedalCallback([this](const std::shared_ptr<Medal>&) { add("medal"); });
    t.setGotMagitekTotemCallback([this](const std::shared_ptr<MagitekTotem>&) { add("magitek"); });
    t.setDestroyedFireCallback([this](const std::shared_ptr<Tile>& tile) {
        add("fire " + placeOf(*tile));
        if (_spread == Spread::Fire) _spreadDue = false;
    });
    t.setDestroyedLightningCallback([this](const std::shared_ptr<Tile>& tile) {
        add("lightning " + placeOf(*tile));
        if (_spread == Spread::Lightning) _spreadDue = false;
    });
}

std::string CascadeDriver::placeOf(const Tile& tile) {
    return "(" + std::to_string(tile.getRow()) + ", " + std::to_string(tile.getColumn()) + ")";
}

bool CascadeDriver::swap(const std::shared_ptr<Tile>& selected, const std::shared_ptr<Tile>& other) {
    auto selectedPiece = selected->getTileObject();
    auto otherPiece = other->getTileObject();
    selected->setTileObjectInstantly(otherPiece);
    other->setTileObjectInstantly(selectedPiece);
    // Tried before any match search, because a combination is a valid move even where no colours
    // line up. From here on `selected` holds the piece that came from `other`.
    if (startCombination(selected, other)) {
        _spreadDue = _spread != Spread::None;
        _oreDropCountdown = 0;
        return true;
    }
    // The search leaves its finds as pending matches; the marks are only needed while searching
    // and are cleared before the pending list is asked. Cells are searched in the order other,
    // then selected.
    _table->retrieveAndMarkAnyMatchAtTile(other);
    _table->retrieveAndMarkAnyMatchAtTile(selected);
    _table->clearAllMatchedMark();
    if (!_table->hasAnyPendingMatches()) {
        // The refused swap puts both pieces back and leaves the spread and the sound countdown
        // untouched, so it does not count as a move.
        selected->setTileObjectInstantly(selectedPiece);
        other->setTileObjectInstantly(otherPiece);
        return false;
    }
    _spreadDue = _spread != Spread::None;
    selected->checkTotemArrival();
    other->checkTotemArrival();
    selected->checkMedalArrival();
    other->checkMedalArrival();
    _table->performAllPendingMatches();
    _table->startResolvingNullTileObjects();
    _table->performAllBombs();
    // Zero makes the next frame arm the drop sound at once.
    _oreDropCountdown = 0;
    return true;
}

// Each stage that finds work returns true, so the later stages wait for a coming frame. Matches
// are searched only when no piece falls, no bomb effect runs and no shuffle is pending.
bool CascadeDriver::frame(double ms) {
    ++_framesRun;
    // The loop's animation clock first: bomb effects hit and report done on it.
    rt::Juggler::shared().advanceTime(ms / 1000);
    // Every frame, as the level does, so the random draws of a run stay the level's.
    _table->randomBubble();
    if (_oreDropCountdown <= 0) {
        _table->waitForOreDropSFX();
        _oreDropCountdown = 200;
    }
    // At the default frame length this takes off 17.5 a frame, so 200 falls below zero after 12
    // frames and the sound is armed again on the 13th. The lower bound matters only for very long
    // frames.
    _oreDropCountdown = std::max(-1000.0, _oreDropCountdown - 0.525 * ms);
    bool busy = false;
    // A copy: landings may refill, but the board's cells stay the same.
    const auto tiles = _table->tiles();
    for (const auto& tile : tiles)
        busy = tile->animateTileObjectFalling(ms) || busy;
    // A running bomb effect keeps the move going; its hits come from the animation clock.
    if (busy || _table->isProcessingBomb()) return true;
    if (_shuffling) return true;
    _table->performAllTimeBombs();
    // A time bomb may just have started an effect, and matching has to wait until it is done.
    if (_table->isProcessingBomb()) return true;
    _table->retrieveAndMarkAllMatches();
    _table->clearAllMatchedMark();
    if (!_table->hasAnyPendingMatches()) {
        // The spread comes before settle() so that the move search sees the board with the new
        // fire or lightning on it.
        spreadAtRest();
        return settle();
    }
    _table->performAllPendingMatches();
    _table->startResolvingNullTileObjects();
    _table->performAllBombs();
    return true;
}

namespace {

// Empty cells and pieces that are not ores answer None, the same as a plain jewel.
BombType bombTypeIn(const Tile& tile) {
    auto ore = std::dynamic_pointer_cast<Ore>(tile.getTileObject());
    return ore ? ore->getBombType() : BombType::None;
}

bool isColourKind(BombType type) {
    return type == BombType::BombOneColour || type == BombType::BombOneRecolour;
}

bool isLine(BombType type) {
    return type == BombType::BombOneRow || type == BombType::BombOneColumn;
}

}  // namespace

// Returns false when the swap must go on to the ordinary match search. Both cells must hold ores.
// Two bombs of whatever kind combine, but a single bomb combines with a plain jewel only if it is
// a colour or recolour bomb; a row bomb beside a jewel does not.
bool CascadeDriver::startCombination(const std::shared_ptr<Tile>& selected,
                                     const std::shared_ptr<Tile>& other) {
    if (!std::dynamic_pointer_cast<Ore>(selected->getTileObject()) ||
        !std::dynamic_pointer_cast<Ore>(other->getTileObject()))
        return false;
    const BombType a = bombTypeIn(*selected);
    const BombType b = bombTypeIn(*other);
    const bool bothBombs = a != BombType::None && b != BombType::None;
    if (!bothBombs && !isColourKind(a) && !isColourKind(b)) return false;
    // An aura on either cell is lit on both.
    if (selected->hasAura() || other->hasAura()) {
        selected->litAuraNeedAnimation(true);
        other->litAuraNeedAnimation(true);
    }
    auto& table = *_table;
    if (!bothBombs) {
        // Exactly one cell holds a bomb here, and the test above has made sure it is of a colour
        // kind.
        const auto& bombCell = a != BombType::None ? selected : other;
        const auto& jewelCell = a != BombType::None ? other : selected;
        if (bombTypeIn(*bombCell) == BombType::BombOneColour)
            table.triggerOneColourBomb(bombCell, jewelCell);
        else
            table.triggerOneRecolourBomb(bombCell, jewelCell, -1);
    } else if (a == BombType::BombOneColour && b == BombType::BombOneColour) {
        table.triggerTwoColourBomb(selected, other);
    } else if (isColourKind(a) && isColourKind(b) && a != b) {
        table.triggerThreeColourBomb(selected, other);
    } else if (a == BombType::BombOneRecolour && b == BombType::BombOneRecolour) {
        table.triggerTwoRecolourBomb(selected, other);
    } else {
        startCombo(selected, other);
    }
    return true;
}

// Pairs of two colour kinds have been dealt with by the caller, so at most one of the bombs is of
// a colour kind here. The other pairs remove both pieces and start their replacement effect at the
// first cell, in the colour of the piece now lying there.
void CascadeDriver::startCombo(const std::shared_ptr<Tile>& first, const std::shared_ptr<Tile>& second) {
    auto& table = *_table;
    const BombType a = bombTypeIn(*first);
    const BombType b = bombTypeIn(*second);
    if (isColourKind(a) || isColourKind(b)) {
        const auto& bombCell = isColourKind(a) ? first : second;
        const auto& otherCell = isColourKind(a) ? second : first;
        if (bombTypeIn(*bombCell) == BombType::BombOneColour)
            table.triggerOneColourBombCombo(bombCell, otherCell, bombTypeIn(*otherCell));
        else
            table.triggerOneRecolourBomb(bombCell, otherCell, -1);
        return;
    }
    // Colours and position are read before the pieces are removed, since the effects below still
    // need them.
    const auto firstJewel = first->getTileObject();
    const int colour = firstJewel->matchIndex();
    const double jewelX = firstJewel->x();
    const double jewelY = firstJewel->y();
    const int secondColour = second->getTileObject()->matchIndex();
    first->removeTileObjectForBombCombo();
    second->removeTileObjectForBombCombo();
    auto startOne = [&](BombType type) { table.performBomb(table.triggerBomb(type, first, colour)); };
    if (isLine(a) && isLine(b)) {
        startOne(BombType::BombOneRowOneColumn);
    } else if (a == BombType::BombObstruction && b == BombType::BombObstruction) {
        // Two flying bombs become three: one from the first cell, one from the second and another
        // from the first, each in its cell's own colour. They are all created before any is
        // performed.
        for (const auto& [cell, cellColour] :
             {std::pair{first, colour}, std::pair{second, secondColour}, std::pair{first, colour}}) {
            auto flying = std::dynamic_pointer_cast<BombObstruction>(
                table.triggerBomb(BombType::BombObstruction, cell, cellColour));
            if (flying) flying->setOreColour(cellColour);
        }
        table.performAllBombs();
    } else if (a == BombType::BombObstruction || b == BombType::BombObstruction) {
        auto flying = std::dynamic_pointer_cast<BombObstruction>(
            table.triggerBomb(BombType::BombObstruction, first, colour));
        if (!flying) return;
        flying->setOreColour(colour);
        // The single flying bomb carries the type of its partner: a row bomb swapped with a flying
        // one gives a flying bomb that carries BombOneRow.
        flying->setCarryingBombType(a == BombType::BombObstruction ? b : a);
        table.performBomb(flying);
    } else if (a == BombType::BombNineTiles && b == BombType::BombNineTiles) {
        startOne(BombType::BombTwentyFiveTiles);
        first->addThreeRadiusTimeBomb(colour, jewelX, jewelY);
    } else {
        // What remains is a line bomb paired with a nine-cell bomb, in either order.
        startOne(BombType::BombThreeRowThreeColumn);
    }
}

void CascadeDriver::spreadAtRest() {
    if (!_spreadDue) return;
    // Cleared before trying, so one move gets at most one spread, even if the board comes to rest
    // again later.
    _spreadDue = false;
    if (_spread == Spread::Fire && _table->anyFireLeft() && _table->increaseFire()) add("fire spread");
    if (_spread == Spread::Lightning && _table->anyLightningLeft() && _table->increaseLightning())
        add("lightning spread");
}

// False means rest, either with a move kept in _lastMove or with the play stuck. True means that a
// shuffle has begun, and frame() keeps answering true until its callback runs; after a successful
// one the board goes through matching and settling again.
bool CascadeDriver::settle() {
    if (_stuck) return false;
    _lastMove = _table->getBiggestMoves();
    if (_lastMove) return false;
    ++_shufflesRun;
    add("shuffle");
    // Set before the call, so that an answer given during the call itself is not overwritten.
    _shuffling = true;
    _table->gatherTileObjectsForShufflingWithCallback([this](bool found) {
        _shuffling = false;
        _stuck = !found;
    });
    return true;
}

// The frame that finds rest is counted and passed to onFrame too, so a board already at rest gives
// 1. That leaves 0 free to mean that the limit ran out.
int CascadeDriver::runToRest(int limit, const std::function<void(int frame)>& onFrame) {
    for (int i = 1; i <= limit; ++i) {
        const bool busy = frame();
        if (onFrame) onFrame(i);
        if (!busy) return i;
    }
    return 0;
}

}  // namespace bm::test
