/*
 * Renders glyphs of a font file through SDL_ttf and packs them into texture pages per renderer.
 * glyph() caches the metrics and the ink surface in _glyphs; glyphTexture() looks through the
 * pages and, when the glyph is on none, has addPage() pack the cached inks this renderer still
 * lacks. Once a page holds a glyph its ink surface is released, while the metrics stay for layout.
 * Pages whose texture was disposed are forgotten at the next glyphTexture() call, and their glyphs
 * are rendered again when needed.
 */
#include "runtime/display/OutlineFont.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "runtime/core/Log.h"

namespace rt {

namespace {

constexpr int pageWidth = 512;
constexpr int padding = 1;  // transparent texels between glyphs, so filtering never bleeds

SurfacePtr makeSurface(int width, int height) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

Uint8 alphaAt(const SDL_Surface& s, int x, int y) {
    // Rows are pitch bytes apart, which can exceed 4 * width. The pixel must be ARGB8888, with
    // alpha in the top eight bits.
    auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
    Uint32 pixel;
    SDL_memcpy(&pixel, row + 4 * x, 4);
    return static_cast<Uint8>(pixel >> 24);
}

}  // namespace

void OutlineFont::Closer::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

std::shared_ptr<OutlineFont> OutlineFont::open(const std::filesystem::path& file, std::string face,
                                               int pixelSize) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        log().error("outline font '{}': cannot open {}: {}", face, file.string(), TTF_GetError());
        return nullptr;
    }
    // The new object owns the font and closes it through Closer. The constructor is private, so
    // std::make_shared could not call it.
    return std::shared_ptr<OutlineFont>(new OutlineFont(font, std::move(face), pixelSize));
}

OutlineFont::OutlineFont(TTF_Font* font, std::string face, int pixelSize)
    : _font(font),
      _face(std::move(face)),
      _pixelSize(pixelSize),
      _lineHeight(TTF_FontLineSkip(font)),
      _baseline(TTF_FontAscent(font)) {}

OutlineFont::~OutlineFont() = default;

std::optional<GlyphMetrics> OutlineFont::glyph(char32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    // A missing glyph is cached as nullopt too, so the font is asked about it once.
    if (it == _glyphs.end()) it = _glyphs.emplace(codePoint, render(codePoint)).first;
    if (!it->second) return std::nullopt;
    return it->second->metrics;
}

double OutlineFont::kerning(char32_t first, char32_t second) const {
    return TTF_GetFontKerningSizeGlyphs32(_font.get(), first, second);
}

std::optional<OutlineFont::CachedGlyph> OutlineFont::render(char32_t codePoint) const {
    if (!TTF_GlyphIsProvided32(_font.get(), codePoint)) return std::nullopt;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font.get(), codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return std::nullopt;
    CachedGlyph glyph;
    glyph.metrics.xAdvance = advance;

    SurfacePtr rendered(TTF_RenderGlyph32_Blended(_font.get(), codePoint, {255, 255, 255, 255}));
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
        rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!rendered) {
        log().error("outline font '{}': glyph U+{:04X} did not render: {}", _face, unsigned(codePoint),
                    TTF_GetError());
        return glyph;  // an advance without ink beats losing the character's place
    }
    // The ink box: SDL_ttf puts the pen at x = -minX when the glyph reaches left of it, and the line's
    // top at y = 0.
    int left = rendered->w, right = -1, top = rendered->h, bottom = -1;
    SDL_LockSurface(rendered.get());
    for (int y = 0; y < rendered->h; ++y)
        for (int x = 0; x < rendered->w; ++x)
            if (alphaAt(*rendered, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    SDL_UnlockSurface(rendered.get());
    // A glyph without visible pixels, such as a space, keeps its advance but has no ink.
    if (right < 0) return glyph;

    // Both edges are inclusive: ink from column 2 to column 6 is 6 - 2 + 1 = 5 wide.
    SDL_Rect inkRect{left, top, right - left + 1, bottom - top + 1};
    glyph.ink = makeSurface(inkRect.w, inkRect.h);
    if (!glyph.ink) return glyph;
    // Copies the pixels with their alpha instead of blending them onto the empty surface.
    SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rendered.get(), &inkRect, glyph.ink.get(), nullptr);
    // With minX = -2 the pen sits at column 2, so ink starting at column 0 gets an offset of -2.
    glyph.metrics.xOffset = left - std::max(0, -minX);
    glyph.metrics.yOffset = top;
    glyph.metrics.width = inkRect.w;
    glyph.metrics.height = inkRect.h;
    return glyph;
}

std::shared_ptr<Texture> OutlineFont::glyphTexture(char32_t codePoint, SDL_Renderer* renderer) {
    // Pages of a renderer that has gone were disposed with it.
    std::erase_if(_pages, [](const Page& p) { return !p.texture || p.texture->isDisposed(); });
    // The first pass searches and, on a miss, adds a page; the second finds the glyph there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const Page& page : _pages) {
            if (page.renderer != renderer) continue;
            if (auto it = page.glyphs.find(codePoint); it != page.glyphs.end()) return it->second;
        }
        if (attempt == 0) {
            // Must come before addPage(), which packs just what glyph() has put into _glyphs.
            auto metrics = glyph(codePoint);
            if (!metrics || metrics->width <= 0 || !addPage(renderer)) return nullptr;
        }
    }
    return nullptr;
}

bool OutlineFont::addPage(SDL_Renderer* renderer) {
    // Every inked glyph known so far that no page of this renderer holds yet, so that one text's glyphs
    // mostly share one texture.
    struct Placed {
        char32_t code;
        CachedGlyph* glyph;
        SDL_Rect rect;
    };
    std::vector<Placed> placed;
    int x = padding, y = padding, rowHeight = 0, width = padding;
    for (auto& [code, cached] : _glyphs) {
        if (!cached || cached->metrics.width <= 0) continue;
        bool paged = std::any_of(_pages.begin(), _pages.end(), [&, c = code](const Page& p) {
            return p.renderer == renderer && p.glyphs.contains(c);
        });
        if (paged) continue;
        // The ink was released when another page took it, so it is rendered afresh.
        if (!cached->ink) {
            if (auto again = render(code)) cached->ink = std::move(again->ink);
            if (!cached->ink) continue;
        }
        int w = cached->ink->w, h = cached->ink->h;
        // At x = 500 a glyph 20 wide would need 521 texels, so it starts a new row. The second
        // condition lets a glyph wider than the page stand alone on its row, and the sheet grows
        // to fit.
        if (x + w + padding > pageWidth && x > padding) {
            x = padding;
            y += rowHeight + padding;
            rowHeight = 0;
        }
        // Pointers into the map stay valid, since nothing is inserted into _glyphs while the page
        // is built.
        placed.push_back({code, &*cached, {x, y, w, h}});
        x += w + padding;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    if (placed.empty()) return false;

    SurfacePtr sheet = makeSurface(width, y + rowHeight + padding);
    if (!sheet) {
        log().error("outline font '{}': no surface for a glyph page: {}", _face, SDL_GetError());
        return false;
    }
    // Transparent texels are white as well, so filtering at a glyph's edge does not mix in a dark
    // colour.
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
    for (auto& p : placed) {
        SDL_SetSurfaceBlendMode(p.glyph->ink.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(p.glyph->ink.get(), nullptr, sheet.get(), &p.rect);
    }
    auto texture = Texture::fromSurface(renderer, sheet.get());
    // The inks are still held at this point, so a later call can try again without rendering.
    if (!texture) return false;
    Page page{renderer, texture, {}};
    for (auto& p : placed) {
        // Each glyph gets a texture for its own region of the shared page.
        page.glyphs.emplace(p.code, Texture::fromRegion(texture, {double(p.rect.x), double(p.rect.y),
                                                                  double(p.rect.w), double(p.rect.h)}));
        p.glyph->ink.reset();
    }
    _pages.push_back(std::move(page));
    return true;
}

}  // namespace rt
