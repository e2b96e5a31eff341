/*
 * Serves a font whose glyph pictures all come from one page texture, behind the common Font
 * interface. Metrics are read from the font data, while the pictures sit in a map of their own
 * that is filled once by the constructor.
 */
#pragma once

#include <map>
#include <memory>

#include "runtime/display/BitmapFontData.h"
#include "runtime/display/Font.h"
#include "runtime/display/Texture.h"

namespace rt {

// A bitmap font: glyphs cut from one page texture, drawn white and tinted by the text's colour.
class BitmapFont : public Font {
  public:
    BitmapFont(BitmapFontData data, std::shared_ptr<Texture> page);

    const std::string& face() const override { return _data.face; }
    double nativeSize() const override { return _data.size; }
    double lineHeight() const override { return _data.lineHeight; }
    double baseline() const override { return _data.base; }
    std::optional<GlyphMetrics> glyph(char32_t codePoint) const override;
    double kerning(char32_t first, char32_t second) const override;
    std::shared_ptr<Texture> glyphTexture(char32_t codePoint, SDL_Renderer* renderer) override;

    const std::shared_ptr<Texture>& page() const { return _page; }
    std::size_t glyphCount() const { return _data.chars.size(); }

  private:
    BitmapFontData _data;
    std::shared_ptr<Texture> _page;
    // Holds just the characters that have a picture, so it can be smaller than glyphCount(), which
    // counts every described character.
    std::map<char32_t, std::shared_ptr<Texture>> _glyphs;
};

}  // namespace rt
