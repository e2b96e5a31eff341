/*
 * Finds a pixel in tightly packed rows of four bytes: at width 4, pixel (1, 2) starts at byte (2 *
 * 4 + 1) * 4 = 36. Coordinates are not checked and must lie inside the picture.
 */
#include "support/runtime/Pixels.h"

namespace rt::test {

std::uint32_t Pixels::rgbAt(int x, int y) const {
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

std::uint8_t Pixels::alphaAt(int x, int y) const {
    return rgba[(std::size_t(y) * width + x) * 4 + 3];
}

}  // namespace rt::test
