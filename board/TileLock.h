#pragma once

#include "board/Blocker.h"

namespace bm {

// A lock over a cell: level 0 for life; one hit and the cell removes it, so it never redraws.
class TileLock : public Blocker {
  public:
    TileLock();
};

}  // namespace bm
