#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Align.h"
#include "runtime/display/Font.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"

namespace rt {

struct TextLayoutBox {
    double width = 0;
    double height = 0;
    double size = 12;  // the em size the text is drawn at; the font is scaled by size / its native size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = true;
    bool kerning = true;
};

// A glyph with ink, placed in the box's space.
struct PlacedGlyph {
    char32_t codePoint;
    Rectangle quad;  // the ink box
    Point pen;       // the pen at the line's top, where the font measures the glyph from

    // Where the font's glyph texture goes (the ink box grown by the font's padding).
    Rectangle textureQuad(const Font& font, double scale) const {
        double pad = font.glyphPadding() * scale;
        return quad.inflated(pad, pad);
    }
};

// A kept line: its code points (spaces included, the one it broke at not), where it starts and its advance
// width without trailing spaces.
struct LaidOutLine {
    std::u32string text;
    double x = 0;
    double y = 0;
    double width = 0;
};

struct TextLayoutResult {
    std::vector<LaidOutLine> lines;
    std::vector<PlacedGlyph> glyphs;
    // Union of the placed glyphs; with none, an empty rectangle at the alignment point of the box.
    Rectangle bounds;
    // Box units per font pixel.
    double scale = 1;
};

// Lays out UTF-8 text in a box:
// - "\n" breaks a line ("\r" is ignored). With word wrap, a line also breaks at the last space before the
//   word that would cross the box's right edge (that space is dropped); a word wider than the box alone
//   breaks between characters. Without word wrap, characters from the first one crossing the right edge on
//   are cut.
// - Lines are lineHeight x scale apart; lines below the box's bottom are cut, but the first line is always
//   kept, so a box a little lower than a line still shows its text.
// - Each line is aligned horizontally by its advance width (trailing spaces not counted), the block of
//   lines vertically by its line heights; each line then starts on a whole unit of the box (rounded), so
//   glyphs drawn at their native size stay on whole pixels.
// - Code points the font lacks are skipped (the font logs each once); kerning applies between neighbours.
class TextLayout {
  public:
    static TextLayoutResult layout(std::string_view text, const Font& font, const TextLayoutBox& box);
    // The pen's travel over one line of text at that size, trailing spaces included (where a caret goes).
    static double advanceWidth(std::string_view text, const Font& font, double size, bool kerning = true);
};

}  // namespace rt
