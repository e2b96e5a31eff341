/*
 * Sets a tile object's three behaviour flags and its single picture.
 */
#include "board/Coal.h"

namespace bm {

Coal::Coal() {
    setMovable(1);
    setSwappable(1);
    setMatchable(0);
    addPicture("coal");
}

}  // namespace bm
