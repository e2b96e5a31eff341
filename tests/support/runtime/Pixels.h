#pragma once

#include <cstdint>
#include <vector>

namespace rt::test {

// A copy of the stage's pixels, 8-bit RGBA rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // 0xRRGGBB of the pixel at (x, y).
    std::uint32_t rgbAt(int x, int y) const;
    std::uint8_t alphaAt(int x, int y) const;
};

}  // namespace rt::test
