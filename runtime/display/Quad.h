#pragma once

#include <cstdint>

#include "runtime/display/DisplayObject.h"

namespace rt {

// A solid rectangle from (0, 0) to (width, height) of its own space, in a 24-bit colour (0xRRGGBB).
class Quad : public DisplayObject {
  public:
    Quad(double width, double height, std::uint32_t color = 0xffffff);

    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) {
        if ((color & 0xffffff) == _color) return;
        _color = color & 0xffffff;
        markDirty();
    }

  protected:
    Rectangle localBounds() const override { return {0, 0, _width, _height}; }
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    double _width;
    double _height;
    std::uint32_t _color;
};

}  // namespace rt
