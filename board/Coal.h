#pragma once

#include "board/TileObject.h"

namespace bm {

// A lump of coal: falls and swaps, never matches; a match beside it or a bomb breaks it.
class Coal : public TileObject {
  public:
    Coal();
};

}  // namespace bm
