#pragma once

#include <optional>

namespace bm {

// What a swap does, by the bomb types of the moved piece A (now in the to-cell) and of B (now in the
// from-cell); -1 stands for a piece that is not an ore. The names say which cell the board call starts at.
enum class SwapAction {
    OneColourAtTo,
    OneColourAtFrom,
    OneRecolourAtTo,
    OneRecolourAtFrom,
    TwoColour,
    ThreeColour,
    TwoRecolour,
    Combo,
    Plain,
};

// A combination of two bombs, by x (type in t1) and y (type in t2).
enum class ComboAction {
    RowAndColumn,
    OneFlyingBomb,
    ThreeFlyingBombs,
    TwentyFiveTiles,
    ColourBombCombo,
    ThreeRowsThreeColumns,
    RecolourAtSecond,
    RecolourAtFirst,
};

// The first row of the swap table that matches.
SwapAction swapActionFor(int typeA, int typeB);
// The first row of the combination table that matches; none for a pair the swap table takes first.
std::optional<ComboAction> comboActionFor(int x, int y);

}  // namespace bm
