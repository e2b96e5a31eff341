/*
 * Classifies a swap by looking up the two pieces' bomb types in tables whose rows hold sets of
 * types as bit masks. swapActionFor comes first; when it answers Combo, comboActionFor names the
 * combination, and its table has a row for each such pair.
 */
#include "level/SwapAction.h"

#include <array>

namespace bm {

namespace {

// Sets of bomb types -1 to 6 as bits, -1 in bit 0.
constexpr unsigned of(int type) {
    // Type -1 is bit 0 and type 6 is bit 7, so of(1, 4) sets bits 2 to 5.
    return 1u << (type + 1);
}
constexpr unsigned of(int first, int last) {
    unsigned bits = 0;
    for (int type = first; type <= last; ++type)
        bits |= of(type);
    return bits;
}

template <typename Action>
struct Row {
    unsigned a, b;
    Action action;
};

// In the order the rows are tried.
constexpr std::array<Row<SwapAction>, 9> swapRows{{
    {of(5), of(0), SwapAction::OneColourAtTo},
    {of(0), of(5), SwapAction::OneColourAtFrom},
    {of(6), of(0), SwapAction::OneRecolourAtTo},
    {of(5), of(5), SwapAction::TwoColour},
    {of(6), of(5), SwapAction::ThreeColour},
    {of(5), of(6), SwapAction::ThreeColour},
    {of(6), of(6), SwapAction::TwoRecolour},
    {of(0), of(6), SwapAction::OneRecolourAtFrom},
    {of(1, 6), of(1, 6), SwapAction::Combo},
}};

constexpr unsigned lines = of(1) | of(2);
constexpr std::array<Row<ComboAction>, 11> comboRows{{
    {lines, lines, ComboAction::RowAndColumn},
    {lines | of(4), of(3), ComboAction::OneFlyingBomb},
    {of(3), lines | of(4), ComboAction::OneFlyingBomb},
    {of(3), of(3), ComboAction::ThreeFlyingBombs},
    {of(4), of(4), ComboAction::TwentyFiveTiles},
    {of(1, 4), of(5), ComboAction::ColourBombCombo},
    {of(5), of(1, 4), ComboAction::ColourBombCombo},
    {lines, of(4), ComboAction::ThreeRowsThreeColumns},
    {of(4), lines, ComboAction::ThreeRowsThreeColumns},
    {of(1, 4), of(6), ComboAction::RecolourAtSecond},
    {of(6), of(1, 4), ComboAction::RecolourAtFirst},
}};

// Pairs of colour and recolour bombs match no combination row: the swap table takes them first.
template <typename Action, std::size_t N>
std::optional<Action> firstRow(const std::array<Row<Action>, N>& rows, int a, int b) {
    // Keeps the shift in of within the bits the masks use; a type of -2 would shift by a negative
    // count.
    if (a < -1 || a > 6 || b < -1 || b > 6) return std::nullopt;
    for (const auto& row : rows)
        if ((row.a & of(a)) && (row.b & of(b))) return row.action;
    return std::nullopt;
}

}  // namespace

// The Combo row also covers 5 with 6, so it has to stay last. Types 5 and 3 reach it; 0 and 3
// match no row and are Plain.
SwapAction swapActionFor(int typeA, int typeB) {
    return firstRow(swapRows, typeA, typeB).value_or(SwapAction::Plain);
}

std::optional<ComboAction> comboActionFor(int x, int y) {
    return firstRow(comboRows, x, y);
}

}  // namespace bm
