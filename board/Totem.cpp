/*
 * Sets the piece's three flags and its picture at construction.
 */
#include "board/Totem.h"

namespace bm {

Totem::Totem() {
    setMovable(1);
    setSwappable(1);
    setMatchable(0);
    addPicture("totem");
}

}  // namespace bm
