#pragma once

#include "board/TileObject.h"

namespace bm {

// A crown held under a magitek cover: never moves; freed when the cover breaks.
class MagitekTotem : public TileObject {
  public:
    MagitekTotem();
};

}  // namespace bm
