/*
 * Swaps a crystal's picture by type, creating the child image on the first texture found and
 * reusing it afterwards; a missing texture keeps the old picture although the type changes.
 */
#include "board/TileCrystal.h"

#include <string>

#include "board/BoardArt.h"

namespace bm {

TileCrystal::TileCrystal(int type) {
    setCrystalType(type);
}

void TileCrystal::setCrystalType(int type) {
    _crystalType = type;
    auto texture = BoardArt::texture("tiles", "tile-crystal-" + std::to_string(type));
    if (!texture) return;
    if (!_crystalImage) {
        _crystalImage = std::make_shared<rt::Image>(texture);
        addChild(_crystalImage);
    }
    _crystalImage->setTexture(texture);
    _crystalImage->alignPivot();
}

}  // namespace bm
