/*
 * Cuts one texture per printable character out of the shared page at construction, then answers
 * metric, kerning and texture lookups from maps. Metrics come from the font data alone, so they
 * are there even when the page is null.
 */
#include "runtime/display/BitmapFont.h"

namespace rt {

BitmapFont::BitmapFont(BitmapFontData data, std::shared_ptr<Texture> page)
    : _data(std::move(data)), _page(std::move(page)) {
    if (!_page) return;
    for (const auto& [code, c] : _data.chars) {
        // A character without area, such as a space, gets no texture, but glyph() still finds its
        // entry and returns its advance.
        if (c.width <= 0 || c.height <= 0) continue;
        if (auto t =
                Texture::fromRegion(_page, {double(c.x), double(c.y), double(c.width), double(c.height)}))
            _glyphs.emplace(code, std::move(t));
    }
}

std::optional<GlyphMetrics> BitmapFont::glyph(char32_t codePoint) const {
    auto it = _data.chars.find(codePoint);
    if (it == _data.chars.end()) return std::nullopt;
    const auto& c = it->second;
    return GlyphMetrics{double(c.xOffset), double(c.yOffset), double(std::max(0, c.width)),
                        double(std::max(0, c.height)), double(c.xAdvance)};
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = _data.kernings.find({first, second});
    return it == _data.kernings.end() ? 0.0 : double(it->second);
}

std::shared_ptr<Texture> BitmapFont::glyphTexture(char32_t codePoint, SDL_Renderer*) {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : it->second;
}

}  // namespace rt
