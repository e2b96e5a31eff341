/*
 * Sets fixed movement flags and a single picture on construction.
 */
#include "board/MagitekTotem.h"

namespace bm {

MagitekTotem::MagitekTotem() {
    setMovable(0);
    setSwappable(0);
    setMatchable(0);
    addPicture("magitek-totem");
}

}  // namespace bm
