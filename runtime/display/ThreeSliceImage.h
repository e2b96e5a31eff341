#pragma once

#include <cstdint>
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Texture.h"

namespace rt {

// A texture cut into three columns, for bars that grow sideways: setting the width stretches only the middle
// column, the two caps keep their size. With the default ratios the caps are the outer 30 % on each side.
// Narrower than the two caps together, the caps shrink in proportion and the middle vanishes.
class ThreeSliceImage : public DisplayObject {
  public:
    explicit ThreeSliceImage(std::shared_ptr<Texture> texture, double leftCapRatio = 0.3,
                             double rightCapRatio = 0.3);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) { _color = color & 0xffffff; }

    // Width of the bar in its own space, before the node's scale; the texture's width at first.
    double barWidth() const { return _barWidth; }
    void setBarWidth(double value);
    // Changes the bar width (not the scale) so that the bounds get that width.
    void setWidth(double value) override;

  protected:
    Rectangle localBounds() const override;
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    std::shared_ptr<Texture> _texture;
    double _leftRatio;
    double _rightRatio;
    double _barWidth = 0;
    std::uint32_t _color = 0xffffff;
};

}  // namespace rt
