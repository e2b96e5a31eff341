/*
 * Draws a texture as a horizontal bar of up to three quads, stretching the middle column to fill
 * the bar. The bar width is kept apart from the node's scale: setWidth converts an outer width
 * into it, localBounds reports it, and draw works out the columns afresh from it on each call.
 */
#include "runtime/display/ThreeSliceImage.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/Renderer.h"

namespace rt {

ThreeSliceImage::ThreeSliceImage(std::shared_ptr<Texture> texture, double leftCapRatio, double rightCapRatio)
    : _texture(std::move(texture)), _leftRatio(leftCapRatio), _rightRatio(rightCapRatio) {
    if (_leftRatio < 0 || _rightRatio < 0 || _leftRatio + _rightRatio > 1) {
        log().warn("ThreeSliceImage: cap ratios {} and {} do not fit; using 0.3 each", _leftRatio,
                   _rightRatio);
        _leftRatio = _rightRatio = 0.3;
    }
    _barWidth = _texture ? _texture->width() : 0;
}

void ThreeSliceImage::setTexture(std::shared_ptr<Texture> texture) {
    // The bar width stays as it was, even when the new texture has another size.
    _texture = std::move(texture);
}

void ThreeSliceImage::setBarWidth(double value) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(value >= 0)) {
        log().warn("ThreeSliceImage: bar width {} taken as 0", value);
        value = 0;
    }
    _barWidth = value;
}

void ThreeSliceImage::setWidth(double value) {
    // A zero scale would make the division below fail. A mirrored node stays mirrored: width 100
    // at scale -2 gives a bar of 50.
    if (scaleX() == 0) setScaleX(1);
    setBarWidth(value / std::abs(scaleX()));
}

Rectangle ThreeSliceImage::localBounds() const {
    if (!_texture) return {};
    return {0, 0, _barWidth, _texture->height()};
}

void ThreeSliceImage::draw(Renderer& renderer, const RenderState& state) {
    if (!_texture || _barWidth <= 0) return;
    double w = _texture->width();
    double left = w * _leftRatio;
    double right = w * _rightRatio;
    // Two caps of 30 on a bar of 40 give 40 / 60, so each cap takes 20 and the middle gets no
    // width.
    double shrink = left + right > _barWidth ? _barWidth / (left + right) : 1;
    // Columns of the untrimmed box and where each lands on the bar.
    const double sources[4] = {0, left, w - right, w};
    const double targets[4] = {0, left * shrink, _barWidth - right * shrink, _barWidth};
    Rectangle content = _texture->contentRect();
    for (int i = 0; i < 3; ++i) {
        // Each column is cut to the pixels a trimmed texture really has, while the scale still
        // comes from the whole column, so transparent margins keep their share of the bar.
        double s0 = std::max(sources[i], content.x);
        double s1 = std::min(sources[i + 1], content.right());
        double span = sources[i + 1] - sources[i];
        if (s1 <= s0 || span <= 0) continue;
        double scale = (targets[i + 1] - targets[i]) / span;
        double t0 = targets[i] + (s0 - sources[i]) * scale;
        double t1 = targets[i] + (s1 - sources[i]) * scale;
        if (t1 <= t0) continue;
        renderer.drawTextureQuad(*_texture, {s0, content.y, s1 - s0, content.height},
                                 {t0, content.y, t1 - t0, content.height}, _color, state);
    }
}

}  // namespace rt
