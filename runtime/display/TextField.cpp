/*
 * Lays text out lazily and draws it glyph by glyph. Setters store an input and call invalidate(),
 * which zeroes the layout's generation; layout() then rebuilds once that differs from the
 * registry's. draw() has to call layout() first, since screenGlyphs() reads the font, layout and
 * version it leaves behind. Outline text is drawn from a second font made for the on-screen size,
 * other text from the laid-out font itself.
 */
#include "runtime/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/OutlineFont.h"
#include "runtime/display/Renderer.h"

namespace rt {

namespace {

// The finite test is what stops infinity; NaN would already fail the comparison with 0.
double validLength(double value, const char* what) {
    if (std::isfinite(value) && value >= 0) return value;
    log().warn("TextField: {} {} taken as 0", what, value);
    return 0;
}

}  // namespace

TextField::TextField(double width, double height, std::string text, TextFieldFormat format)
    : _text(std::move(text)),
      _format(std::move(format)),
      _boxWidth(validLength(width, "width")),
      _boxHeight(validLength(height, "height")) {}

void TextField::setText(std::string value) {
    if (value == _text) return;
    _text = std::move(value);
    invalidate();
}

void TextField::setFormat(TextFieldFormat value) {
    if (value == _format) return;
    _format = std::move(value);
    invalidate();
}

// Edits a copy and goes through setFormat(), so an unchanged face costs no new layout.
void TextField::setFont(std::string face) {
    TextFieldFormat f = _format;
    f.font = std::move(face);
    setFormat(std::move(f));
}

void TextField::setFontSize(double size) {
    TextFieldFormat f = _format;
    f.size = validLength(size, "font size");
    setFormat(std::move(f));
}

void TextField::setColor(std::uint32_t rgb) {
    if ((rgb & 0xffffff) == _format.color) return;
    _format.color = rgb & 0xffffff;  // colour changes no layout
    // Only a redraw is asked for: draw() reads the colour from the format, so the layout and
    // cached quads stay valid.
    markDirty();
}

void TextField::setAlignment(HAlign horizontal, VAlign vertical) {
    TextFieldFormat f = _format;
    f.hAlign = horizontal;
    f.vAlign = vertical;
    setFormat(std::move(f));
}

void TextField::setWordWrap(bool value) {
    if (value == _wordWrap) return;
    _wordWrap = value;
    invalidate();
}

void TextField::setKerning(bool value) {
    if (value == _kerning) return;
    _kerning = value;
    invalidate();
}

void TextField::setBoxSize(double width, double height) {
    _boxWidth = validLength(width, "width");
    _boxHeight = validLength(height, "height");
    invalidate();
}

void TextField::setWidth(double value) {
    // The box is in the field's own units, so the scale is divided out: width 100 at scaleX -2
    // gives a box of 50. A zero scale cannot be divided by, so the value is taken as it is.
    double sx = std::abs(scaleX());
    setBoxSize(sx > 0 ? value / sx : value, _boxHeight);
}

void TextField::setHeight(double value) {
    double sy = std::abs(scaleY());
    setBoxSize(_boxWidth, sy > 0 ? value / sy : value);
}

const TextLayoutResult& TextField::layout() const {
    auto& registry = FontRegistry::shared();
    if (_layoutGeneration == registry.generation()) return _layout;
    _font = registry.fontFor(_format.font, _format.size);
    // Read after fontFor(), so a generation change made during that lookup would not leave this
    // layout stale at once.
    _layoutGeneration = registry.generation();
    // Counted even when no font is found; screenGlyphs() compares it to notice that its quads
    // belong to an older layout.
    ++_layoutVersion;
    if (!_font) {
        _layout = {};
        _layout.bounds = {_boxWidth / 2, _boxHeight / 2, 0, 0};
        return _layout;
    }
    TextLayoutBox box{_boxWidth,      _boxHeight, _format.size, _format.hAlign,
                      _format.vAlign, _wordWrap,  _kerning};
    _layout = TextLayout::layout(_text, *_font, box);
    return _layout;
}

Rectangle TextField::textBounds() const {
    return layout().bounds;
}

std::shared_ptr<Font> TextField::currentFont() const {
    layout();
    return _font;
}

const TextField::ScreenGlyphs* TextField::screenGlyphs(double scale) {
    // Also leaves when there is no font at all, as the cast of a null pointer is null.
    if (!std::dynamic_pointer_cast<OutlineFont>(_font)) return nullptr;
    double size = _format.size * scale;
    // The lower limit also rejects a zero scale, before 1 / scale is computed below.
    if (!std::isfinite(size) || size < 1 || size > FontRegistry::maxOutlinePixels) return nullptr;
    int pixels = int(std::lround(size));
    // The scale must match exactly, but the font outlives small changes: size 12 at scale 1.30 or
    // 1.31 rounds to 16 pixels, so only the quads are rebuilt. Without a font this never matches,
    // so the registry is asked again on the next draw.
    if (_screen.font && _screen.scale == scale && _screen.layoutVersion == _layoutVersion) return &_screen;

    // A new layout may come from a registry that changed its fonts: ask again then.
    if (!_screen.font || _screen.layoutVersion != _layoutVersion || _screen.font->nativeSize() != pixels ||
        _screen.font->face() != _font->face())
        _screen.font = FontRegistry::shared().drawFont(_font->face(), pixels);
    if (!_screen.font) return nullptr;
    _screen.scale = scale;
    _screen.layoutVersion = _layoutVersion;
    _screen.quads.clear();
    // One screen-font pixel is 1 / scale field units; glyphs share the laid-out font's baseline.
    const Font& font = *_screen.font;
    double unit = 1 / scale;
    double pad = font.glyphPadding();
    double baseline = _font->baseline() * _layout.scale;
    for (const PlacedGlyph& g : _layout.glyphs) {
        auto m = font.glyph(g.codePoint);
        if (!m || m->width <= 0 || m->height <= 0) {
            // An empty placeholder keeps the quads index for index with the layout's glyphs, which
            // draw() relies on.
            _screen.quads.emplace_back();
            continue;
        }
        // Padding grows the quad on each side. At scale 2, with pad 1, a pen at 10, xOffset 1 and
        // width 8 give x = 10 and width (8 + 2) / 2 = 5.
        _screen.quads.push_back({g.pen.x + (m->xOffset - pad) * unit,
                                 g.pen.y + baseline - (font.baseline() - m->yOffset + pad) * unit,
                                 (m->width + 2 * pad) * unit, (m->height + 2 * pad) * unit});
    }
    return &_screen;
}

void TextField::draw(Renderer& renderer, const RenderState& state) {
    const TextLayoutResult& laidOut = layout();
    if (!_font) return;
    const Matrix& m = state.matrix;
    // The shorter of the two transformed axes decides: a field stretched 2 x 3 uses glyphs made
    // for scale 2.
    double scale = std::min(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (const ScreenGlyphs* screen = screenGlyphs(scale)) {
        // Without rotation or skew, each picture starts on a whole target pixel, so texels map 1:1.
        bool axisAligned = m.b == 0 && m.c == 0;
        for (std::size_t i = 0; i < laidOut.glyphs.size(); ++i) {
            Rectangle quad = screen->quads[i];
            if (quad.width <= 0) continue;
            auto texture = screen->font->glyphTexture(laidOut.glyphs[i].codePoint, renderer.sdlRenderer());
            if (!texture) continue;
            if (axisAligned) {
                double x = m.a * quad.x + m.tx, y = m.d * quad.y + m.ty;
                // The shift is in target pixels, so it is divided back into field units: with a =
                // 2, tx = 0.3 and quad.x = 5, x is 10.3 and quad.x becomes 4.85, landing on 10.
                // Neither a nor d can be 0 here, as screenGlyphs() has refused such a scale.
                quad.x += (std::round(x) - x) / m.a;
                quad.y += (std::round(y) - y) / m.d;
            }
            renderer.drawTextureQuad(*texture, texture->contentRect(), quad, _format.color, state);
        }
        return;
    }
    for (const PlacedGlyph& g : laidOut.glyphs) {
        auto texture = _font->glyphTexture(g.codePoint, renderer.sdlRenderer());
        if (texture)
            renderer.drawTextureQuad(*texture, texture->contentRect(), g.textureQuad(*_font, laidOut.scale),
                                     _format.color, state);
    }
}

}  // namespace rt
