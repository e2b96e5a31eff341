#pragma once

#include "board/Blocker.h"

namespace bm {

// A rock shell over a cell; its level is the hits it still needs, shown by its picture.
class TileShell : public Blocker {
  public:
    explicit TileShell(int level);
    void decreaseLevel() override;
};

}  // namespace bm
