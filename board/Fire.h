#pragma once

#include "board/Blocker.h"

namespace bm {

// Fire on a cell: level 1 red, 2 blue.
class Fire : public Blocker {
  public:
    explicit Fire(int level);
    void decreaseLevel() override;
    void increaseLevel();
    // Fire spreading to a cell or turning blue; fires placed by the level file appear without it.
    void playAppearAnimation();
};

}  // namespace bm
