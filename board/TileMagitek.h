#pragma once

#include "board/Blocker.h"

namespace bm {

// A magitek cover; its level is the hits it still needs. The cell hides its piece while it lies there.
class TileMagitek : public Blocker {
  public:
    explicit TileMagitek(int level);
    void decreaseLevel() override;
};

}  // namespace bm
