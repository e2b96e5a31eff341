#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Texture.h"

namespace rt {

// A texture drawn at its own (untrimmed) size from (0, 0), its colour multiplied by a tint. The texture may
// be changed at any time (frame animations do); the size follows it.  Without a texture it is empty.
//
// Three-slice mode, for bars that grow sideways (a button's body too): the texture is cut into three columns,
// and setting the width stretches only the middle one while the two caps keep their size (the outer 30 % on
// each side by default). Narrower than its two caps together, the caps shrink in proportion. The node's own
// scale still scales everything.
class Image : public DisplayObject {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // In three-slice mode the bar keeps its width.
    void setTexture(std::shared_ptr<Texture> texture) {
        if (texture == _texture) return;
        _texture = std::move(texture);
        markDirty();
    }
    // Multiplies every texel (0xffffff leaves it unchanged).
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) {
        if ((color & 0xffffff) == _color) return;
        _color = color & 0xffffff;
        markDirty();
    }

    // Caps as shares of the texture's width; the bar starts at the texture's width.
    void setThreeSlice(double leftCapRatio = 0.3, double rightCapRatio = 0.3);
    void clearThreeSlice() {
        if (!_slices) return;
        _slices.reset();
        markDirty();
    }
    bool isThreeSlice() const { return _slices.has_value(); }
    // Width of the bar in the image's own space (the texture's width when not three-sliced).
    double barWidth() const;
    void setBarWidth(double value);
    // Three-sliced: changes the bar width (not the scale) so that the bounds get that width.
    void setWidth(double value) override;

    void collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const override;

  protected:
    Rectangle localBounds() const override;
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    struct Slices {
        double left;
        double right;
        double barWidth;
    };

    void drawSlices(Renderer& renderer, const RenderState& state) const;

    std::shared_ptr<Texture> _texture;
    std::uint32_t _color = 0xffffff;
    std::optional<Slices> _slices;
};

}  // namespace rt
