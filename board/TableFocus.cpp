#include <algorithm>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/Totem.h"

namespace bm {

namespace {

// The window's span on one side, and where it stands on an axis of `count` cells to keep `place` in
// view `offset` cells from its start: within the board when the board is larger, centred otherwise.
constexpr int windowSpan = 9;

double windowStart(int place, int offset, int count) {
    if (count <= windowSpan) return (count - windowSpan) * 0.5;
    return std::max(0, std::min(place - offset, count - windowSpan));
}

}  // namespace

void Table::updateFocus() {
    const auto orderLength = static_cast<int>(_focusOrder.size());
    if (!_totems.empty()) {
        if (_currentFocusOrderIndex < orderLength) {
            const FocusPoint& point = _focusOrder[static_cast<std::size_t>(_currentFocusOrderIndex)];
            _focusingRow = point.r;
            _focusingColumn = point.c;
            return;
        }
        // A totem already taken off the board (burnt, say) has no cell to follow.
        for (const auto& totem : _totems) {
            auto owner = totem->getOwnerTile();
            if (!owner) continue;
            _focusingRow = windowStart(owner->getRow(), 3, _numberOfRows);
            _focusingColumn = windowStart(owner->getColumn(), 4, _numberOfColumns);
            return;
        }
        return;
    }
    if (_magitekTotems.empty() || _currentFocusOrderIndex >= orderLength) return;
    if (getNumberOfMagitekTotemsInFocus() == 0 && _currentFocusOrderIndex + 1 < orderLength)
        ++_currentFocusOrderIndex;
    const FocusPoint& point = _focusOrder[static_cast<std::size_t>(_currentFocusOrderIndex)];
    _focusingRow = point.r;
    _focusingColumn = point.c;
}

void Table::updateTilesVisibility() {
    for (const auto& tile : _tiles) {
        if (isTileInFocus(*tile)) {
            if (!tile->hasParent()) _tileLayer->addChild(tile);
            tile->updateVisibility(true);
        } else {
            if (tile->hasParent()) tile->removeFromParent(false);
            tile->updateVisibility(false);
        }
    }
}

void Table::showEveryTile() {
    for (const auto& tile : _tiles) {
        if (!tile->hasParent()) _tileLayer->addChild(tile);
        tile->updateVisibility(true);
    }
}

}  // namespace bm
