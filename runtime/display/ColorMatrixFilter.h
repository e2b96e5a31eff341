#pragma once

#include <array>
#include <memory>

namespace rt {

// A colour matrix restricted to what every renderer can draw without shaders: each of red, green and blue is
// multiplied by its factor and then raised by its offset (in shares of full intensity); alpha is unchanged.
// The offset is drawn as an additive pass over the node's pixels. Shared between nodes; immutable.
class ColorMatrixFilter {
  public:
    // Factors below 0 and offsets outside 0..1 are clamped (with a logged warning).
    ColorMatrixFilter(std::array<float, 3> factors, std::array<float, 3> offsets);

    // Adds `amount` to red, green and blue (0.15 is the pressed-button brightening).
    static std::shared_ptr<const ColorMatrixFilter> brightness(float amount);

    const std::array<float, 3>& factors() const { return _factors; }
    const std::array<float, 3>& offsets() const { return _offsets; }

  private:
    std::array<float, 3> _factors;
    std::array<float, 3> _offsets;
};

}  // namespace rt
