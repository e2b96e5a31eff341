#pragma once

#include <array>

#include "runtime/display/Matrix.h"

namespace rt {

// What a node inherits from its ancestors while drawing: the transform from its space to render-target
// pixels, the product of the alphas, and the composed colour filters.
struct RenderState {
    Matrix matrix;
    float alpha = 1;
    std::array<float, 3> colorFactors{1, 1, 1};
    std::array<float, 3> colorOffsets{0, 0, 0};

    bool hasColorOffset() const { return colorOffsets[0] > 0 || colorOffsets[1] > 0 || colorOffsets[2] > 0; }
};

}  // namespace rt
