/*
 * Keeps the shell's picture in step with its level, choosing the body again after each decrease.
 */
#include "board/TileShell.h"

#include <string>

namespace bm {

TileShell::TileShell(int level) : Blocker("tiles", level) {
    setBody("tile-shell-" + std::to_string(level));
}

void TileShell::decreaseLevel() {
    Blocker::decreaseLevel();
    setBody("tile-shell-" + std::to_string(getLevel()));
}

}  // namespace bm
