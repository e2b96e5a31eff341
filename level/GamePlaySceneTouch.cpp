/*
 * Turns touches into selections, swaps and hammer blows. A touch down picks a cell, a drag out of
 * it swaps with the neighbour in that direction, and a touch up either swaps with a neighbour
 * selected earlier or moves the selection. _selectedTile links these phases and outlives a single
 * gesture, so two taps can make a swap too. Swaps need _swappable and no armed hammer.
 */
#include <cmath>

#include "board/Tile.h"
#include "board/TileObject.h"
#include "level/GamePlayScene.h"
#include "runtime/display/Image.h"
#include "runtime/display/TouchEvent.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// Strict both ways: a point on the border between two cells is in neither.
bool isInside(const rt::Point& local) {
    // The point is measured from the middle of the cell, so half the size is the limit on either
    // side.
    return std::abs(local.x) < Tile::tileWidth / 2 && std::abs(local.y) < Tile::tileHeight / 2;
}

bool isStraightDirection(int direction) {
    return direction == 0 || direction == 2 || direction == 4 || direction == 6;
}

void playSelectSound() {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("select-ore");
}

}  // namespace

// The hammer button has first claim on the event. After that at most one touch per phase is
// handled, so a second finger in the same phase is ignored. The cast is unchecked: the handler may
// be registered for touch events only.
void GamePlayScene::onTouch(rt::Event& event) {
    if (_ignoreTouchEvents) return;
    const auto& touchEvent = static_cast<const rt::TouchEvent&>(event);
    if (touchHammerButton(touchEvent)) return;
    const auto first = [&](rt::TouchPhase phase) -> const rt::Touch* {
        for (const auto& touch : touchEvent.touches())
            if (touch.phase() == phase) return &touch;
        return nullptr;
    };
    if (const rt::Touch* touch = first(rt::TouchPhase::Began)) onTouchDown(*touch);
    if (const rt::Touch* touch = first(rt::TouchPhase::Moved)) onTouchMove(*touch);
    if (const rt::Touch* touch = first(rt::TouchPhase::Ended)) onTouchUp(*touch);
    if (const rt::Touch* touch = first(rt::TouchPhase::Hover)) onTouchHover(*touch);
}

// With selectableOnly the cell must also be in focus and hold a swappable piece; otherwise blocked
// and empty cells are returned as well. A point in no cell gives null.
std::shared_ptr<Tile> GamePlayScene::tileUnder(const rt::Touch& touch, bool selectableOnly) const {
    if (!_table) return nullptr;
    for (const auto& tile : _table->tiles()) {
        if (!isInside(touch.location(*tile))) continue;
        if (!selectableOnly) return tile;
        auto piece = tile->getTileObject();
        if (_table->isTileInFocus(*tile) && piece && piece->isSwappable()) return tile;
    }
    return nullptr;
}

std::shared_ptr<Tile> GamePlayScene::getSelectTile(const rt::Touch& touch) const {
    return tileUnder(touch, true);
}

std::shared_ptr<Tile> GamePlayScene::getVictimTile(const rt::Touch& touch) const {
    return tileUnder(touch, false);
}

bool GamePlayScene::isSelectable(const std::shared_ptr<Tile>& tile) const {
    return tile && tile->canBeSelected();
}

void GamePlayScene::onTouchDown(const rt::Touch& touch) {
    // An armed hammer takes the whole gesture at its end: no drag may swap meanwhile.
    if (!_table || !_swappable || _hammer) return;
    auto tile = getSelectTile(touch);
    if (!isSelectable(tile)) return;
    // A straight neighbour of the selected cell does not replace it, so that onTouchUp still finds
    // the old selection and can swap the two. A touch elsewhere starts a new selection.
    if (!_selectedTile || !isStraightDirection(_selectedTile->getPhysicalAdjacentTileDirection(*tile)))
        _selectedTile = tile;
    _previousMousePosition = touch.location(*this);
}

void GamePlayScene::onTouchMove(const rt::Touch& touch) {
    if (!_table || !_selectedTile || !_swappable || _hammer) return;
    const rt::Point current = touch.location(*this);
    // The step since the last event is multiplied by 10 and compared with a tenth of the cell, so
    // 1% of the cell size is enough: for a width of 60, a step of 0.6 gives 6, the threshold. The
    // sign is reversed: moving towards larger x makes dx negative.
    const double dx = (_previousMousePosition.x - current.x) * 10;
    const double dy = (_previousMousePosition.y - current.y) * 10;
    _previousMousePosition = current;
    const rt::Point inSelected = touch.location(*_selectedTile);
    const bool outside =
        std::abs(inSelected.x) > Tile::tileWidth / 2 || std::abs(inSelected.y) > Tile::tileHeight / 2;
    if (outside && (std::abs(dx) >= Tile::tileWidth * 0.1 || std::abs(dy) >= Tile::tileHeight * 0.1)) {
        int row = _selectedTile->getRow(), column = _selectedTile->getColumn();
        // The longer axis decides, and a tie goes to the row. From row 3, column 4, a step from y
        // = 200 to 195 gives dy = 50 and so row 4, same column.
        if (std::abs(dy) >= std::abs(dx))
            row += dy > 0 ? 1 : -1;
        else
            column += dx > 0 ? -1 : 1;
        auto target = _table->getTileAtRowColumn(row, column);
        auto piece = target ? target->getTileObject() : nullptr;
        if (isSelectable(target) && piece && piece->isSwappable() && _table->isTileInFocus(*target)) {
            // clearSelection resets _selectedTile, so the cell is copied first.
            auto from = _selectedTile;
            clearSelection();
            swapBetweenTiles(from, target);
            return;
        }
    }
    // Reached when the drag was too short or its target could not be swapped; now the cell under
    // the finger decides.
    auto under = getSelectTile(touch);
    if (!isSelectable(under) || under == _selectedTile) return;
    auto from = _selectedTile;
    clearSelection();
    // Sliding onto a cell that is no neighbour cancels the selection.
    if (from->isPhysicalAdjacentTile(*under)) swapBetweenTiles(from, under);
}

// The order matters: a banner on hold uses up the touch, then an armed hammer takes it, even while
// _swappable is false. Only after both does the selection count.
void GamePlayScene::onTouchUp(const rt::Touch& touch) {
    if (!_table) return;
    if (skipHoldingBanner()) return;
    if (_hammer) {
        useHammer(touch);
        clearSelection();
        return;
    }
    if (!_selectedTile || !_swappable) return;
    auto tile = getSelectTile(touch);
    if (!isSelectable(tile)) {
        clearSelection();
        return;
    }
    // A tap on the selected cell keeps it selected and shows the highlight, ready for a second tap
    // on a neighbour.
    if (tile == _selectedTile) {
        showHighlightOnSelection();
        playSelectSound();
    } else if (_selectedTile->isPhysicalAdjacentTile(*tile)) {
        auto from = _selectedTile;
        clearSelection();
        swapBetweenTiles(from, tile);
    } else {
        selectTile(tile);
        playSelectSound();
    }
}

void GamePlayScene::selectTile(const std::shared_ptr<Tile>& tile) {
    _selectedTile = tile;
    // A highlight that is not on display is left alone; showHighlightOnSelection places it when it
    // is shown.
    if (_selectedHighlight && _selectedHighlight->parent()) {
        _selectedHighlight->setX(tile->x());
        _selectedHighlight->setY(tile->y());
    }
}

void GamePlayScene::showHighlightOnSelection() {
    if (!_selectedHighlight || !_selectedTile) return;
    // Added only when it is not yet in this layer; the position is set in either case.
    if (_selectedHighlight->parent() != _highlightLayer.get()) _highlightLayer->addChild(_selectedHighlight);
    _selectedHighlight->setX(_selectedTile->x());
    _selectedHighlight->setY(_selectedTile->y());
}

void GamePlayScene::clearSelection() {
    _selectedTile.reset();
    if (_selectedHighlight) _selectedHighlight->removeFromParent();
}

}  // namespace bm
