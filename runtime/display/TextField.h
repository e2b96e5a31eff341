#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Font.h"
#include "runtime/display/TextFieldFormat.h"
#include "runtime/display/TextLayout.h"

namespace rt {

// A box of text: UTF-8 laid out by TextLayout inside width x height of the field's own space, drawn with the
// format's font from FontRegistry (a bitmap face scaled from its native size, an outline face at the size;
// a bitmap face not loaded yet is drawn with the fallback outline face, and the field switches once it is
// registered). The bounds are the box, whatever the text. Word wrap and kerning are on by default.
// Outline glyphs are drawn from the face made at their on-screen size, one texel to a target pixel, each at
// its laid-out pen: a glyph picture shrunk by the stage's scale would lose thin stems between samples. The
// layout stays in the field's units, whatever the scale.
class TextField : public DisplayObject {
  public:
    TextField(double width, double height, std::string text = {}, TextFieldFormat format = {});

    const std::string& text() const { return _text; }
    void setText(std::string value);
    const TextFieldFormat& format() const { return _format; }
    void setFormat(TextFieldFormat value);
    void setFont(std::string face);
    void setFontSize(double size);
    void setColor(std::uint32_t rgb);
    void setAlignment(HAlign horizontal, VAlign vertical = VAlign::Center);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool value);
    bool kerning() const { return _kerning; }
    void setKerning(bool value);

    double boxWidth() const { return _boxWidth; }
    double boxHeight() const { return _boxHeight; }
    void setBoxSize(double width, double height);
    // Unlike other nodes, a text field changes its box, not its scale, so the text keeps its size.
    void setWidth(double value) override;
    void setHeight(double value) override;

    // The drawn glyphs' rectangle in the field's own space (see TextLayoutResult::bounds).
    Rectangle textBounds() const;
    // The laid-out text, for tests and for callers that place things beside it.
    const TextLayoutResult& layout() const;
    // The font the text is drawn with now (may be the fallback), or null when there is none.
    std::shared_ptr<Font> currentFont() const;

  protected:
    Rectangle localBounds() const override { return {0, 0, _boxWidth, _boxHeight}; }
    void draw(Renderer& renderer, const RenderState& state) override;

  private:
    // Outline glyph pictures for one on-screen scale: the font made for it and, per laid-out glyph, the
    // texture quad in the field's space (empty for a glyph the font has no ink for).
    struct ScreenGlyphs {
        std::shared_ptr<Font> font;
        double scale = 0;
        std::uint64_t layoutVersion = 0;
        std::vector<Rectangle> quads;
    };
    // nullptr when the text is drawn as laid out (a bitmap face, or a size no outline font is made at).
    const ScreenGlyphs* screenGlyphs(double scale);

    void invalidate() {
        _layoutGeneration = 0;
        markDirty();
    }

    std::string _text;
    TextFieldFormat _format;
    bool _wordWrap = true;
    bool _kerning = true;
    double _boxWidth;
    double _boxHeight;

    // Laid out on demand; stale when any input or the font registry changed.
    mutable std::uint64_t _layoutGeneration = 0;
    mutable std::shared_ptr<Font> _font;
    mutable TextLayoutResult _layout;
    mutable std::uint64_t _layoutVersion = 0;  // counts the layouts made
    ScreenGlyphs _screen;
};

}  // namespace rt
