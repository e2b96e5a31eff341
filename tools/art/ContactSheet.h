#pragma once

#include "tools/art/Raster.h"

#include <string>
#include <vector>

namespace art {

// A picture for people: every sub-texture of an atlas (or every picture of a group) on a
// checkerboard, each with its name beneath it.
class ContactSheet {
  public:
    struct Item {
        std::string name;
        const Raster* raster;
    };
    static Raster make(const std::string& title, const std::vector<Item>& items, int cell);
};

}  // namespace art
