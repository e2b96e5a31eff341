#pragma once

#include "board/Blocker.h"

namespace bm {

// An electric field on a cell, level 1 or 2.
class Lightning : public Blocker {
  public:
    explicit Lightning(int level);
    void decreaseLevel() override;
    void increaseLevel();
    // The field forming after a strike, or growing; only growth to level 2 or more has a sound.
    void playAppearAnimation();
};

}  // namespace bm
