#pragma once

#include <array>

#include "runtime/display/Matrix.h"

namespace rt {

// What a node inherits from its ancestors while drawing: the transform from its space to render-target
// pixels, the product of the alphas, and the product of the filters' colour factors. (Filter offsets are
// drawn per group, see Renderer::beginColorOffset.)
struct RenderState {
    Matrix matrix;
    float alpha = 1;
    std::array<float, 3> colorFactors{1, 1, 1};
};

}  // namespace rt
