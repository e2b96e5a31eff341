/*
 * Turns a scalable font into a page of white glyph pixels plus the text that describes it, and can
 * set sample lines from the result. bake takes each code point of the catalogue's glyph set
 * through FreeType, optionally fattens its outline, renders it and lets the packer place the
 * non-blank ones; the figures then go into both the .fnt text and the result's glyph map. sample
 * needs a finished bake result, as it reads the page, that map and the line height. Glyphs that
 * are absent or fail to load are counted rather than thrown, so the caller decides whether that is
 * an error.
 */
#include "tools/art/FontBaker.h"

#include "tools/art/AtlasPacker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

struct Glyph {
    char32_t code;
    Raster bitmap;  // empty for blank glyphs
    int xoffset, yoffset, xadvance;
};

// Owns the FreeType objects, so the throws in bake release them too. The stroker and face go
// before the library they were made from.
struct FtHandles {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~FtHandles() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// Copies an 8-bit coverage bitmap into white premultiplied pixels.
Raster toRaster(const FT_Bitmap& bm) {
    Raster r(int(bm.width), int(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y) {
        uint32_t* d = r.row(int(y));
        // pitch is the byte distance between rows and can exceed the width.
        const unsigned char* s = bm.buffer + y * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
            uint32_t a = s[x];
            // White premultiplied by its coverage has one value in all four channels: 128 becomes
            // 0x80808080.
            d[x] = (a << 24) | (a << 16) | (a << 8) | a;
        }
    }
    // The pixels were written without cairo's knowledge, so it must be told before it uses the
    // surface again.
    cairo_surface_mark_dirty(r.surface());
    return r;
}

}  // namespace

FontBaker::Result FontBaker::bake(const BitmapFontEntry& font, const std::string& fontFolder, double ratio,
                                  const std::string& pngName) {
    FtHandles ft;
    if (FT_Init_FreeType(&ft.lib) != 0) throw std::runtime_error("FreeType did not start");
    std::string path = fontFolder + "/" + font.sourceFile;
    if (FT_New_Face(ft.lib, path.c_str(), 0, &ft.face) != 0) throw std::runtime_error("cannot open " + path);
    const int size = int(std::lround(font.pixelSize * ratio));
    FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size));
    // The stroke is a share of the size and keeps its proportion at each resolution. FreeType
    // takes the radius in 1/64 pixel: 0.05 of size 40 is 2 pixels, passed as 128.
    const double radius = font.roundStroke * size;
    if (radius > 0) {
        FT_Stroker_New(ft.lib, &ft.stroker);
        FT_Stroker_Set(ft.stroker, FT_Fixed(std::lround(radius * 64)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    const int grow = int(std::lround(radius));

    Result result;
    std::vector<Glyph> glyphs;
    for (char32_t code : Catalog::glyphs()) {
        FT_UInt index = FT_Get_Char_Index(ft.face, code);
        if (index == 0) {
            ++result.missingGlyphs;
            continue;
        }
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
            ++result.missingGlyphs;
            continue;
        }
        FT_Glyph g = nullptr;
        FT_Get_Glyph(ft.face->glyph, &g);
        // Takes the outer border, which when filled is the letter widened by the radius. The final
        // 1 frees the old glyph, here and in the next call, so g is left holding the one to
        // release.
        if (ft.stroker && g->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_StrokeBorder(&g, ft.stroker, 0, 1);
        FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1);
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        // The slot still has the unstroked advance, in 1/64 pixel; both sides then gain grow. 704
        // gives 11, and with grow 2 it becomes 15. A blank glyph such as the space keeps this
        // advance and zero offsets.
        Glyph out{code, {}, 0, 0, int(std::lround(ft.face->glyph->advance.x / 64.0)) + 2 * grow};
        if (bg->bitmap.width > 0 && bg->bitmap.rows > 0) {
            out.bitmap = toRaster(bg->bitmap);
            out.xoffset = bg->left + grow;
            // The baseline term must match ascender below. With a font ascender of 19, grow 2 and
            // top 16, the bitmap starts 5 pixels under the line's top.
            out.yoffset = int(std::lround(ft.face->size->metrics.ascender / 64.0)) + grow - bg->top;
        }
        FT_Done_Glyph(g);
        glyphs.push_back(std::move(out));
    }

    // Inputs point into glyphs, so that vector must stay unchanged until packing is done.
    std::vector<AtlasPacker::Input> inputs;
    for (const Glyph& g : glyphs)
        if (!g.bitmap.empty()) inputs.push_back({std::to_string(uint32_t(g.code)), &g.bitmap});
    std::vector<PackedSprite> placed;
    result.page = AtlasPacker::pack(inputs, placed);
    std::map<std::string, PackedSprite> where;
    for (const PackedSprite& p : placed)
        where[p.name] = p;

    const int ascender = int(std::lround(ft.face->size->metrics.ascender / 64.0)) + grow;
    const int lineHeight = int(std::lround(ft.face->size->metrics.height / 64.0)) + 2 * grow;
    result.lineHeight = lineHeight;
    std::ostringstream o;
    o << "info face=\"" << font.face << "\" size=" << size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 "
         "outline=0\n";
    o << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << result.page.width()
      << " scaleH=" << result.page.height()
      << " pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n";
    o << "page id=0 file=\"" << pngName << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        PackedSprite p{"", 0, 0, 0, 0};
        if (!g.bitmap.empty()) p = where[std::to_string(uint32_t(g.code))];
        result.glyphs[g.code] = {p.x, p.y, p.width, p.height, g.xoffset, g.yoffset, g.xadvance};
        o << "char id=" << uint32_t(g.code) << " x=" << p.x << " y=" << p.y << " width=" << p.width
          << " height=" << p.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
          << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // Collected first because the count line precedes the pairs. Order matters within a pair, so
    // both orders are asked. Amounts that round to zero are dropped: -40/64 becomes -1, -20/64 is
    // left out.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(ft.face)) {
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, a.code),
                               FT_Get_Char_Index(ft.face, b.code), FT_KERNING_DEFAULT, &k);
                int amount = int(std::lround(k.x / 64.0));
                if (amount != 0)
                    kernings.push_back("kerning first=" + std::to_string(uint32_t(a.code)) +
                                       " second=" + std::to_string(uint32_t(b.code)) +
                                       " amount=" + std::to_string(amount));
            }
    }
    o << "kernings count=" << kernings.size() << "\n";
    for (const std::string& k : kernings)
        o << k << "\n";
    result.fnt = o.str();
    return result;
}

Raster FontBaker::sample(const Result& font, const std::vector<std::string>& lines) {
    std::vector<std::u32string> text;
    int width = 0;
    for (const std::string& line : lines) {
        std::u32string cps;
        for (size_t i = 0; i < line.size();) {
            auto c = static_cast<unsigned char>(line[i]);
            // The lead byte gives the UTF-8 length and the top bits, and each following byte adds
            // six. C3 A9 starts as 3, then 3 * 64 + 41 = 233, which is é.
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < len && i + k < line.size(); ++k)
                cp = (cp << 6) | (line[i + k] & 0x3F);
            cps.push_back(cp);
            i += size_t(len);
        }
        int w = 0;
        for (char32_t cp : cps)
            if (auto it = font.glyphs.find(cp); it != font.glyphs.end()) w += it->second.xadvance;
        width = std::max(width, w);
        text.push_back(std::move(cps));
    }
    // The 40 is a margin of 20 on each side, matching where pen and top start.
    Raster out(width + 40, int(text.size()) * font.lineHeight + 40);
    cairo_t* cr = cairo_create(out.surface());
    cairo_set_source_rgb(cr, 0.2, 0.06, 0.3);
    cairo_paint(cr);
    for (size_t l = 0; l < text.size(); ++l) {
        int pen = 20, top = 20 + int(l) * font.lineHeight;
        for (char32_t cp : text[l]) {
            auto it = font.glyphs.find(cp);
            if (it == font.glyphs.end()) continue;
            const Placed& g = it->second;
            if (g.width > 0) {
                cairo_save(cr);
                cairo_rectangle(cr, pen + g.xoffset, top + g.yoffset, g.width, g.height);
                cairo_clip(cr);
                // Shifts the whole page so that the glyph's cell falls inside the clip: with pen
                // 20, xoffset 1 and cell x 100 the page starts at -79 and its column 100 lands on
                // 21. Without the clip, neighbouring glyphs would show as well.
                cairo_set_source_surface(cr, font.page.surface(), pen + g.xoffset - g.x,
                                         top + g.yoffset - g.y);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            pen += g.xadvance;
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(out.surface());
    return out;
}

}  // namespace art
