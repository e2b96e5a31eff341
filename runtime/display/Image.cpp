#include "runtime/display/Image.h"

#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"

namespace rt {

Image::Image(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

Rectangle Image::localBounds() const {
    if (!_texture) return {};
    return {0, 0, _texture->width(), _texture->height()};
}

void Image::draw(Renderer& renderer, const RenderState& state) {
    if (!_texture) return;
    Rectangle content = _texture->contentRect();
    renderer.drawTextureQuad(*_texture, content, content, _color, state);
}

void Image::collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const {
    // The pixels, not the untrimmed box: a trimmed frame masks only where it has content.
    if (!_texture) return;
    Rectangle r = _texture->contentRect();
    if (r.isEmpty()) return;
    out.addShape({toSpace.transform({r.x, r.y}), toSpace.transform({r.right(), r.y}),
                  toSpace.transform({r.right(), r.bottom()}), toSpace.transform({r.x, r.bottom()})});
}

}  // namespace rt
