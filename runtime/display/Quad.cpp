/*
 * Clamps the size to zero or more and cuts the colour to 24 bits on construction, then draws one
 * untextured quad over the local bounds.
 */
#include "runtime/display/Quad.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/Renderer.h"

namespace rt {

Quad::Quad(double width, double height, std::uint32_t color)
    : _width(std::max(0.0, width)), _height(std::max(0.0, height)), _color(color & 0xffffff) {
    if (width < 0 || height < 0) log().warn("Quad: negative size {}x{} taken as 0", width, height);
}

void Quad::draw(Renderer& renderer, const RenderState& state) {
    renderer.drawColorQuad(localBounds(), _color, state);
}

}  // namespace rt
