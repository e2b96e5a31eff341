#pragma once

#include <cstdint>
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Texture.h"

namespace rt {

// A texture drawn at its own (untrimmed) size from (0, 0), its colour multiplied by a tint. The texture may
// be changed at any time (frame animations do); the size follows it. Without a texture it is empty.
class Image : public DisplayObject {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    // Multiplies every texel (0xffffff leaves it unchanged).
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) { _color = color & 0xffffff; }

    void collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const override;

  protected:
    Rectangle localBounds() const override;
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    std::shared_ptr<Texture> _texture;
    std::uint32_t _color = 0xffffff;
};

}  // namespace rt
