/*
 * Sets up a level 0 blocker with one fixed body picture.
 */
#include "board/TileLock.h"

namespace bm {

TileLock::TileLock() : Blocker("tiles", 0) {
    setBody("tile-lock-1");
}

}  // namespace bm
