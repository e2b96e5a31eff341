/*
 * Draws a texture from (0, 0), either as one quad or cut into three columns whose middle one takes
 * up the change in width. The optional _slices switches between the two modes: barWidth() reads it
 * for localBounds(), and draw() hands over to drawSlices() when it is set. For a sliced image
 * setWidth() ends in setBarWidth(), for a plain one in the base class. Without a texture the
 * bounds are empty and nothing is drawn or masked.
 */
#include "runtime/display/Image.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"

namespace rt {

Image::Image(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

void Image::setThreeSlice(double leftCapRatio, double rightCapRatio) {
    // The test is negated so that a NaN ratio fails it too and takes the fallback.
    if (!(leftCapRatio >= 0 && rightCapRatio >= 0 && leftCapRatio + rightCapRatio <= 1)) {
        log().warn("Image: cap ratios {} and {} do not fit; using 0.3 each", leftCapRatio, rightCapRatio);
        leftCapRatio = rightCapRatio = 0.3;
    }
    // Calling this again on a sliced image changes the caps but keeps the bar width.
    double bar = _slices ? _slices->barWidth : (_texture ? _texture->width() : 0);
    _slices = Slices{leftCapRatio, rightCapRatio, bar};
    markDirty();
}

double Image::barWidth() const {
    if (_slices) return _slices->barWidth;
    return _texture ? _texture->width() : 0;
}

void Image::setBarWidth(double value) {
    if (!_slices) {
        log().warn("Image: setBarWidth on an image that is not three-sliced; ignored");
        return;
    }
    if (!(value >= 0)) {
        log().warn("Image: bar width {} taken as 0", value);
        value = 0;
    }
    if (value == _slices->barWidth) return;
    _slices->barWidth = value;
    markDirty();
}

void Image::setWidth(double value) {
    if (!_slices) {
        DisplayObject::setWidth(value);
        return;
    }
    // A scale of 0 would leave nothing to divide by. With scaleX -2, a value of 200 gives a bar of
    // 100 and the mirroring stays.
    if (scaleX() == 0) setScaleX(1);
    setBarWidth(value / std::abs(scaleX()));
}

Rectangle Image::localBounds() const {
    if (!_texture) return {};
    return {0, 0, barWidth(), _texture->height()};
}

void Image::draw(Renderer& renderer, const RenderState& state) {
    if (!_texture) return;
    if (_slices) {
        drawSlices(renderer, state);
        return;
    }
    Rectangle content = _texture->contentRect();
    renderer.drawTextureQuad(*_texture, content, content, _color, state);
}

void Image::drawSlices(Renderer& renderer, const RenderState& state) const {
    double bar = _slices->barWidth;
    if (bar <= 0) return;
    double w = _texture->width();
    double left = w * _slices->left;
    double right = w * _slices->right;
    // With a texture 100 wide, caps of 0.3 and a bar of 40, shrink is 40 / 60: the caps get 20
    // each and the middle column no width.
    double shrink = left + right > bar ? bar / (left + right) : 1;
    // Column edges in the untrimmed box, and where each lands on the bar.
    const double sources[4] = {0, left, w - right, w};
    const double targets[4] = {0, left * shrink, bar - right * shrink, bar};
    Rectangle content = _texture->contentRect();
    for (int i = 0; i < 3; ++i) {
        double span = sources[i + 1] - sources[i];
        // Each column is cut to the trimmed content, and the cut edges are mapped with the
        // column's own scale.
        double s0 = std::max(sources[i], content.x);
        double s1 = std::min(sources[i + 1], content.right());
        if (span <= 0 || s1 <= s0) continue;
        double scale = (targets[i + 1] - targets[i]) / span;
        double t0 = targets[i] + (s0 - sources[i]) * scale;
        double t1 = targets[i] + (s1 - sources[i]) * scale;
        if (t1 <= t0) continue;
        renderer.drawTextureQuad(*_texture, {s0, content.y, s1 - s0, content.height},
                                 {t0, content.y, t1 - t0, content.height}, _color, state);
    }
}

void Image::collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const {
    if (!_texture) return;
    // The pixels, not the untrimmed box: a trimmed frame masks only where it has content.
    Rectangle r = _slices ? localBounds() : _texture->contentRect();
    if (r.isEmpty()) return;
    out.addShape({toSpace.transform({r.x, r.y}), toSpace.transform({r.right(), r.y}),
                  toSpace.transform({r.right(), r.bottom()}), toSpace.transform({r.x, r.bottom()})});
}

}  // namespace rt
