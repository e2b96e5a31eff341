#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/display/Texture.h"

namespace rt {

// Where a glyph's picture lies relative to the pen, in the font's own pixels: its top-left corner is at
// (pen + xOffset, line top + yOffset). A glyph without ink (a space) has no size, only an advance.
struct GlyphMetrics {
    double xOffset = 0;
    double yOffset = 0;
    double width = 0;
    double height = 0;
    double xAdvance = 0;
};

// A source of glyphs for text layout and drawing: a bitmap font at its native size, or an outline font
// rendered at one pixel size. Main thread only.
class Font {
  public:
    virtual ~Font() = default;

    // The face the font was asked for by ("NunitoBlack", "Ubuntu Light").
    virtual const std::string& face() const = 0;
    // The em size the metrics are for; text at size s is scaled by s / nativeSize().
    virtual double nativeSize() const = 0;
    virtual double lineHeight() const = 0;
    virtual double baseline() const = 0;
    // nullopt when the font has no glyph for the code point.
    virtual std::optional<GlyphMetrics> glyph(char32_t codePoint) const = 0;
    // Added to the pen between the two glyphs.
    virtual double kerning(char32_t first, char32_t second) const = 0;
    // The picture of a glyph with ink, for drawing on that renderer (an outline font makes it on first use).
    virtual std::shared_ptr<Texture> glyphTexture(char32_t codePoint, SDL_Renderer* renderer) = 0;

    // Logs (once per code point and font) that a text asked for a glyph the font lacks.
    void reportMissingGlyph(char32_t codePoint) const;

  private:
    mutable std::set<char32_t> _reportedMissing;
};

}  // namespace rt
