#pragma once

#include <cstdint>

#include "runtime/display/DisplayObject.h"

namespace rt {

// A filled disc centred on the node's origin, in a 24-bit colour.
class Circle : public DisplayObject {
  public:
    Circle(double radius, std::uint32_t color = 0xffffff);

    double radius() const { return _radius; }
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) {
        if ((color & 0xffffff) == _color) return;
        _color = color & 0xffffff;
        markDirty();
    }

    // Exact: only points within the radius hit.
    DisplayObject* hitTest(Point local) override;
    void collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const override;

  protected:
    Rectangle localBounds() const override { return {-_radius, -_radius, 2 * _radius, 2 * _radius}; }
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    double _radius;
    std::uint32_t _color;
};

}  // namespace rt
