#pragma once

#include "board/TileObject.h"

namespace bm {

// A crown in a bubble to bring to a finish line: falls and swaps, never matches.
class Totem : public TileObject {
  public:
    Totem();
};

}  // namespace bm
