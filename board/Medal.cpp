/*
 * Differs from other pieces only in flags and picture.
 */
#include "board/Medal.h"

namespace bm {

Medal::Medal() {
    setMovable(1);
    setSwappable(1);
    setMatchable(0);
    addPicture("medal");
}

}  // namespace bm
