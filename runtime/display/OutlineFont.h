#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Font.h"
#include "runtime/display/SurfacePtr.h"

typedef struct _TTF_Font TTF_Font;

namespace rt {

// A TrueType face through SDL_ttf at one pixel size. Glyphs are rendered white on first use (for layout,
// which needs their ink box) and uploaded in pages, one texture holding every glyph rendered so far, on the
// renderer that draws them. TTF must be initialised (FontRegistry does it).
class OutlineFont : public Font {
  public:
    // nullptr (logged) when the file cannot be opened as a font.
    static std::shared_ptr<OutlineFont> open(const std::filesystem::path& file, std::string face,
                                             int pixelSize);
    ~OutlineFont() override;

    const std::string& face() const override { return _face; }
    double nativeSize() const override { return _pixelSize; }
    double lineHeight() const override { return _lineHeight; }
    double baseline() const override { return _baseline; }
    std::optional<GlyphMetrics> glyph(char32_t codePoint) const override;
    double kerning(char32_t first, char32_t second) const override;
    std::shared_ptr<Texture> glyphTexture(char32_t codePoint, SDL_Renderer* renderer) override;

    // Pages made so far on any renderer still alive.
    std::size_t pageCount() const { return _pages.size(); }

  private:
    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    struct CachedGlyph {
        GlyphMetrics metrics;
        SurfacePtr
            ink;  // trimmed to the ink; dropped once on a page, rendered again if another renderer needs it
    };
    struct Page {
        SDL_Renderer* renderer;
        std::shared_ptr<Texture> texture;
        std::map<char32_t, std::shared_ptr<Texture>> glyphs;
    };

    OutlineFont(TTF_Font* font, std::string face, int pixelSize);
    // Renders the glyph and finds its ink box; nullopt when the font lacks it.
    std::optional<CachedGlyph> render(char32_t codePoint) const;
    bool addPage(SDL_Renderer* renderer);

    std::unique_ptr<TTF_Font, Closer> _font;
    std::string _face;
    int _pixelSize;
    double _lineHeight;
    double _baseline;
    mutable std::map<char32_t, std::optional<CachedGlyph>> _glyphs;
    std::vector<Page> _pages;
};

}  // namespace rt
