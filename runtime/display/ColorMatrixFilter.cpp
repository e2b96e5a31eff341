/*
 * Builds colour filters whose factors and offsets are brought into range once, in the constructor.
 */
#include "runtime/display/ColorMatrixFilter.h"

#include <algorithm>

#include "runtime/core/Log.h"

namespace rt {

ColorMatrixFilter::ColorMatrixFilter(std::array<float, 3> factors, std::array<float, 3> offsets)
    : _factors(factors), _offsets(offsets) {
    for (int i = 0; i < 3; ++i) {
        // Tested before clamping so that the warning shows the values as given. Factors have no
        // upper bound: 2 stays 2, while an offset of 1.5 becomes 1.
        if (_factors[i] < 0 || _offsets[i] < 0 || _offsets[i] > 1)
            log().warn("ColorMatrixFilter: factor {} / offset {} of channel {} clamped", _factors[i],
                       _offsets[i], i);
        _factors[i] = std::max(0.0f, _factors[i]);
        _offsets[i] = std::clamp(_offsets[i], 0.0f, 1.0f);
    }
}

std::shared_ptr<const ColorMatrixFilter> ColorMatrixFilter::brightness(float amount) {
    return std::make_shared<const ColorMatrixFilter>(std::array<float, 3>{1, 1, 1},
                                                     std::array<float, 3>{amount, amount, amount});
}

}  // namespace rt
