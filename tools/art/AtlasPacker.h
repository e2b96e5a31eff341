#pragma once

#include "tools/art/Raster.h"

#include <string>
#include <vector>

namespace art {

struct PackedSprite {
    std::string name;
    int x, y, width, height;
};

// Packs named pictures onto one page, each with one pixel of extruded edge and one of gap: into the
// smallest power-of-two square or 2:1 area (at most 4096 a side) that holds them, then cut to the area
// they cover.
class AtlasPacker {
  public:
    struct Input {
        std::string name;
        const Raster* raster;
    };
    static constexpr int maxSide = 4096;

    // Throws when the pictures do not fit the largest page.
    static Raster pack(const std::vector<Input>& inputs, std::vector<PackedSprite>& placed);
    // The atlas description, sub-textures sorted by name.
    static std::string xml(const std::string& imagePath, std::vector<PackedSprite> placed);
};

}  // namespace art
