/*
 * Redraws the cover after each hit, naming the picture by the level the base leaves.
 */
#include "board/TileMagitek.h"

#include <string>

namespace bm {

TileMagitek::TileMagitek(int level) : Blocker("tiles", level) {
    setBody("magitek-" + std::to_string(level));
}

void TileMagitek::decreaseLevel() {
    Blocker::decreaseLevel();
    setBody("magitek-" + std::to_string(getLevel()));
}

}  // namespace bm
