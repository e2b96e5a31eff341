#pragma once

#include <memory>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"

namespace bm {

// A treasure box under crystals. Its picture hangs from the box's origin (top-left), scaled by size;
// the board decides which cells it lies under.
class TileTreasureBox : public rt::Sprite {
  public:
    explicit TileTreasureBox(int boxSize);

    int getBoxSize() const { return _boxSize; }
    // Stored as a point with x the column and y the row, in the order added.
    void addOccupiedRowColumn(int row, int column);
    const std::vector<rt::Point>& getOccupiedIndices() const { return _occupiedIndices; }
    const std::shared_ptr<rt::Image>& body() const { return _body; }

  private:
    int _boxSize;
    std::shared_ptr<rt::Image> _body;
    std::vector<rt::Point> _occupiedIndices;
};

}  // namespace bm
