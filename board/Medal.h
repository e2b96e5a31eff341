#pragma once

#include "board/TileObject.h"

namespace bm {

// A medal to bring down to a falling line: falls and swaps, never matches.
class Medal : public TileObject {
  public:
    Medal();
};

}  // namespace bm
