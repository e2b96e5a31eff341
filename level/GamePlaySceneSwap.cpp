/*
 * Carries one swap of two pieces from the first slide to its outcome. swapBetweenTiles moves only
 * the pictures, and checkTheSwap waits until both slides have ended before it exchanges the pieces
 * in their cells and picks a bomb action, a combo or plainSwap. A swap that matches nothing is put
 * back by swappedButNotMatch, and checkFailSwap ends that way back. The steps share
 * _swapStepCount, _swappedTiles and _swappedTileObjects, so a second swap must not begin while one
 * is under way; _swappable keeps input off meanwhile.
 */
#include <algorithm>

#include "board/BombObstruction.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "level/GamePlayScene.h"
#include "level/SwapAction.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"

namespace bm {

namespace {

// Gives -1 for a null piece as well as for one that is not an Ore, because the cast yields null in
// both cases.
int bombTypeOf(const std::shared_ptr<TileObject>& piece) {
    auto ore = std::dynamic_pointer_cast<Ore>(piece);
    return ore ? bombTypeCode(ore->getBombType()) : -1;
}

int bombTypeIn(const Tile& tile) {
    return bombTypeOf(tile.getTileObject());
}

bool shareRow(const Tile& first, const Tile& second) {
    return first.getRow() == second.getRow();
}

}  // namespace

// Moves one coordinate and leaves the other alone, so the two cells have to share a row or a
// column. onEnd runs once per tween, so a pair of slides calls it twice and the callee has to
// count.
std::shared_ptr<rt::Tween> GamePlayScene::slideTo(const std::shared_ptr<TileObject>& piece, const Tile& cell,
                                                  bool alongX, void (GamePlayScene::*onEnd)()) {
    auto tween = tweenTo(piece, swapSeconds, rt::Transitions::easeOut);
    if (alongX)
        tween->animate(rt::Property::of(piece, &rt::DisplayObject::x, &rt::DisplayObject::setX), cell.x());
    else
        tween->animate(rt::Property::of(piece, &rt::DisplayObject::y, &rt::DisplayObject::setY), cell.y());
    tween->setOnComplete(guarded([onEnd](GamePlayScene& s) { (s.*onEnd)(); }));
    return tween;
}

// The cells keep their old pieces during the slide; checkTheSwap exchanges them at the end. If the
// table, a cell or a piece is missing, it returns before any state has changed.
void GamePlayScene::swapBetweenTiles(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to) {
    if (!_table || !from || !to) return;
    auto a = from->getTileObject();
    auto b = to->getTileObject();
    if (!a || !b) return;
    // The touch handlers test this flag, so no new drag can overwrite the stored pair or the step
    // count during the slide.
    _swappable = false;
    softClearHint();
    const bool alongX = shareRow(*from, *to);
    _swapFromTileObjectTween = slideTo(a, *to, alongX, &GamePlayScene::checkTheSwap);
    _swapToTileObjectTween = slideTo(b, *from, alongX, &GamePlayScene::checkTheSwap);
    _table->swapZOrderBetweenTileObjects(*b, *a);
    // Index 0 is the cell and the piece that started on it, and index 1 likewise; plainSwap relies
    // on this pairing to put the pieces back.
    _swappedTiles = {from, to};
    _swappedTileObjects = {a, b};
    _swapStepCount = 0;
}

// Stops the hint on the pieces of the suggested move and restarts the countdown in full, but keeps
// _biggestMove. Null cells and cells without a piece are skipped.
void GamePlayScene::softClearHint() {
    if (!_biggestMove) return;
    for (const auto& cell : _biggestMove->highlight)
        if (auto piece = cell ? cell->getTileObject() : nullptr) piece->stopHinting();
    _smallHintCountdown = hintCountdownMs;
}

// Runs at the end of each slide. The first call brings the count to 1 and returns; the second
// brings it to 2 and settles the swap. The fire flag may be set twice without harm, but the
// lightning counter stands behind the test so that one swap adds just one.
void GamePlayScene::checkTheSwap() {
    if (_levelType == 4) _gonnaSpreadFire = true;
    if (++_swapStepCount < 2) return;
    if (_levelType == 7) ++_gonnaSpreadLightning;
    // These are copies: plainSwap still works with the cells after swappedButNotMatch has emptied
    // the fields.
    const auto [from, to] = _swappedTiles;
    const auto [a, b] = _swappedTileObjects;
    if (!from || !to || !a || !b) return;
    // From here the cells agree with the screen: to holds a, and from holds b.
    from->setTileObjectInstantly(b);
    to->setTileObjectInstantly(a);
    const int typeA = bombTypeOf(a);
    const int typeB = bombTypeOf(b);
    // The first moves of level 5 teach the recolour bomb on the green jewels.
    const int forced = level() == 5 && _usedMoves <= 2 ? Ore::GREEN : -1;
    const SwapAction action = swapActionFor(typeA, typeB);
    if (action != SwapAction::Plain) {
        spreadAuraForBigBomb(to, from);
        _animatingFalling = true;
    }
    Table& table = *_table;
    switch (action) {
        case SwapAction::OneColourAtTo:
            table.triggerOneColourBomb(to, from);
            break;
        case SwapAction::OneColourAtFrom:
            table.triggerOneColourBomb(from, to);
            break;
        // On level 5 forced is Ore::GREEN while _usedMoves is 0, 1 or 2, and -1 otherwise. The
        // current move is counted only further down, so it is not yet in that number.
        case SwapAction::OneRecolourAtTo:
            table.triggerOneRecolourBomb(to, from, forced);
            break;
        case SwapAction::OneRecolourAtFrom:
            table.triggerOneRecolourBomb(from, to, forced);
            break;
        case SwapAction::TwoColour:
            table.triggerTwoColourBomb(to, from);
            break;
        case SwapAction::ThreeColour:
            table.triggerThreeColourBomb(to, from);
            break;
        case SwapAction::TwoRecolour:
            table.triggerTwoRecolourBomb(to, from);
            break;
        // startCombo gets to first, so its t1 holds the piece that was moved from from.
        case SwapAction::Combo:
            startCombo(to, from);
            break;
        case SwapAction::Plain:
            plainSwap(from, to);
            break;
    }
    // Bomb actions set the flag above, while plainSwap sets it only after a match, so a swap that
    // slides back does not set it. With a limit of 20 and 4 moves used, this move makes 5 and the
    // display gets 15.
    if (_animatingFalling) {
        ++_usedMoves;
        _ingameUI->updateRemainingMove(_limitMoves - _usedMoves);
    }
}

void GamePlayScene::plainSwap(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to) {
    Table& table = *_table;
    // Matches at A's new cell first: they decide where a new bomb is made.
    table.retrieveAndMarkAnyMatchAtTile(to);
    table.retrieveAndMarkAnyMatchAtTile(from);
    // Only the marks are dropped here; the matches just found stay pending and are asked for next.
    table.clearAllMatchedMark();
    if (!table.hasAnyPendingMatches()) {
        // Each piece returns to the cell it started on. This has to precede swappedButNotMatch,
        // which clears the array read here.
        from->setTileObject(_swappedTileObjects[0]);
        to->setTileObject(_swappedTileObjects[1]);
        swappedButNotMatch();
        // Takes back what checkTheSwap set in advance for this swap.
        if (_levelType == 4) _gonnaSpreadFire = false;
        if (_levelType == 7) --_gonnaSpreadLightning;
        return;
    }
    if (_levelType == 3) {
        from->checkTotemArrival();
        to->checkTotemArrival();
    } else if (_levelType == 9) {
        from->checkMedalArrival();
        to->checkMedalArrival();
    }
    table.performAllPendingMatches();
    table.startResolvingNullTileObjects();
    table.performAllBombs();
    _animatingFalling = true;
}

// One lit cell is enough to light both; if neither has an aura, nothing happens.
void GamePlayScene::spreadAuraForBigBomb(const std::shared_ptr<Tile>& t1, const std::shared_ptr<Tile>& t2) {
    if (!t1->hasAura() && !t2->hasAura()) return;
    t1->litAuraNeedAnimation(true);
    t2->litAuraNeedAnimation(true);
}

// Types, colours and the position are read before takeBothOut empties the cells. If comboActionFor
// has no action for the pair, both pieces stay where they are.
void GamePlayScene::startCombo(const std::shared_ptr<Tile>& t1, const std::shared_ptr<Tile>& t2) {
    const int x = bombTypeIn(*t1);
    const int y = bombTypeIn(*t2);
    const auto action = comboActionFor(x, y);
    if (!action) return;
    Table& table = *_table;
    const auto pieceA = t1->getTileObject();
    const auto pieceB = t2->getTileObject();
    const int c1 = pieceA->matchIndex();
    const int c2 = pieceB->matchIndex();
    const double lastX = pieceA->x(), lastY = pieceA->y();
    auto takeBothOut = [&] {
        t1->removeTileObjectForBombCombo();
        t2->removeTileObjectForBombCombo();
    };
    auto refill = [&] {
        table.startResolvingNullTileObjects();
        _animatingFalling = true;
    };
    // The result is null when triggerBomb gives no BombObstruction, so a caller that goes on to
    // use it must test it.
    auto flyingBomb = [&](const std::shared_ptr<Tile>& cell, int colour) {
        auto flying = std::dynamic_pointer_cast<BombObstruction>(
            table.triggerBomb(BombType::BombObstruction, cell, colour));
        if (flying) flying->setOreColour(colour);
        return flying;
    };
    switch (*action) {
        case ComboAction::RowAndColumn:
            takeBothOut();
            table.performBomb(table.triggerBomb(BombType::BombOneRowOneColumn, t1, c1));
            break;
        case ComboAction::OneFlyingBomb: {
            takeBothOut();
            refill();
            auto flying = flyingBomb(t1, c1);
            if (!flying) break;
            // Carries the partner's type: x = 3 with y = 1 gives 1, and so does x = 1 with y = 3.
            flying->setCarryingBombType(static_cast<BombType>(y == 3 ? x : y));
            table.performBomb(flying);
            break;
        }
        // Two bombs start at t1 in its colour and one at t2 in its own; performAllBombs then runs
        // them together instead of one performBomb call for each.
        case ComboAction::ThreeFlyingBombs:
            takeBothOut();
            refill();
            flyingBomb(t1, c1);
            flyingBomb(t2, c2);
            flyingBomb(t1, c1);
            table.performAllBombs();
            break;
        case ComboAction::TwentyFiveTiles:
            takeBothOut();
            table.performBomb(table.triggerBomb(BombType::BombTwentyFiveTiles, t1, c1));
            t1->addThreeRadiusTimeBomb(c1, lastX, lastY);
            break;
        // The cell of type 5 goes first and the other's type is passed along: x = 5, y = 2 gives
        // (t1, t2, 2), and x = 2, y = 5 gives (t2, t1, 2). Both pieces are still in their cells
        // here.
        case ComboAction::ColourBombCombo:
            if (x == 5)
                table.triggerOneColourBombCombo(t1, t2, static_cast<BombType>(y));
            else
                table.triggerOneColourBombCombo(t2, t1, static_cast<BombType>(x));
            break;
        case ComboAction::ThreeRowsThreeColumns:
            takeBothOut();
            table.performBomb(table.triggerBomb(BombType::BombThreeRowThreeColumn, t1, c1));
            break;
        case ComboAction::RecolourAtSecond:
            table.triggerOneRecolourBomb(t2, t1, -1);
            break;
        case ComboAction::RecolourAtFirst:
            table.triggerOneRecolourBomb(t1, t2, -1);
            break;
    }
    _animatingFalling = true;
}

// Expects the pieces to be back in their cells already and only slides the pictures home. The
// count restarts at 0 because checkFailSwap uses it for this second pair of slides.
void GamePlayScene::swappedButNotMatch() {
    _swapStepCount = 0;
    const auto [from, to] = _swappedTiles;
    const auto [a, b] = _swappedTileObjects;
    a->showUnmatchEffect();
    b->showUnmatchEffect();
    const bool alongX = shareRow(*from, *to);
    _swapFromTileObjectTween = slideTo(a, *from, alongX, &GamePlayScene::checkFailSwap);
    _swapToTileObjectTween = slideTo(b, *to, alongX, &GamePlayScene::checkFailSwap);
    _swappedTiles = {};
    _swappedTileObjects = {};
}

// Waits for both slides, since the first to end leaves the other piece still moving.
void GamePlayScene::checkFailSwap() {
    if (++_swapStepCount < 2) return;
    // A quit while the pieces slid back keeps input off.
    _swappable = !_ending;
}

}  // namespace bm
