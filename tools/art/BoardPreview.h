#pragma once

#include "tools/art/Raster.h"

#include <functional>
#include <string>

namespace art {

// A made-up board set from the full-size sub-textures, the way the game layers them, so that people can
// judge pieces, blockers and overlays together at their real size.
class BoardPreview {
  public:
    using Lookup = std::function<const Raster*(const std::string& name)>;
    static Raster make(const Lookup& find);
};

}  // namespace art
