/*
 * Builds the box's picture and records its cells; without the texture the box stays an empty
 * sprite.
 */
#include "board/TileTreasureBox.h"

#include "board/BoardArt.h"

namespace bm {

namespace {
// Sizes 1 and 2 give a third and two thirds; other values give full size.
double scaleOf(int boxSize) {
    if (boxSize == 1) return 1.0 / 3;
    if (boxSize == 2) return 2.0 / 3;
    return 1;
}
}  // namespace

TileTreasureBox::TileTreasureBox(int boxSize) : _boxSize(boxSize) {
    if (auto texture = BoardArt::texture("tiles", "tbox")) {
        _body = std::make_shared<rt::Image>(std::move(texture));
        _body->setScaleX(scaleOf(boxSize));
        _body->setScaleY(scaleOf(boxSize));
        addChild(_body);
    }
}

void TileTreasureBox::addOccupiedRowColumn(int row, int column) {
    _occupiedIndices.push_back({static_cast<double>(column), static_cast<double>(row)});
}

}  // namespace bm
