// The bitmap fonts: faces, pages and the characters every text of the game needs.
#include "ArtFiles.h"
#include "shell/lang/TextCodePoints.h"
#include "tools/art/Catalog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using art::Catalog;

// Printable ASCII (numbers, counters and names from outside), and every character of the six language
// tables and of the texts shown as written in every language.
std::u32string requiredCharacters() {
    std::u32string all;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        all.push_back(c);
    for (char32_t c : bm::TextCodePoints::all())
        all.push_back(c);
    return all;
}

class ArtBitmapFonts : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
  protected:
    const art::BitmapFontEntry& font() const { return Catalog::bitmapFonts()[std::get<0>(GetParam())]; }
    const art::Resolution& res() const { return Catalog::resolutions()[std::get<1>(GetParam())]; }
    std::string stem() const { return arttest::g3Dir() + "/" + Catalog::fontStem(font(), res()); }
};

TEST_P(ArtBitmapFonts, DeclaresItsFaceAndItsOwnPage) {
    arttest::Fnt fnt = arttest::readFnt(stem() + ".fnt");
    EXPECT_EQ(fnt.face, font().face);
    EXPECT_EQ(fnt.size, int(std::lround(font().pixelSize * res().ratio)));
    EXPECT_EQ(fnt.pages, 1);
    const std::string png = Catalog::fontStem(font(), res()).substr(6) + ".png";
    EXPECT_EQ(fnt.pageFile, png);
    arttest::PngSize page = arttest::pngSize(stem() + ".png");
    EXPECT_EQ(page.width, fnt.scaleW);
    EXPECT_EQ(page.height, fnt.scaleH);
}

TEST_P(ArtBitmapFonts, CoversEveryCharacterTheTextsUse) {
    arttest::Fnt fnt = arttest::readFnt(stem() + ".fnt");
    for (char32_t c : requiredCharacters())
        EXPECT_TRUE(fnt.chars.count(uint32_t(c)))
            << font().face << res().suffix << " lacks U+" << std::hex << uint32_t(c);
    for (char32_t c : Catalog::glyphs())
        EXPECT_TRUE(fnt.chars.count(uint32_t(c))) << std::hex << uint32_t(c);
}

TEST_P(ArtBitmapFonts, GlyphsAreWhiteInkInsideThePage) {
    arttest::Fnt fnt = arttest::readFnt(stem() + ".fnt");
    cairo_surface_t* page = cairo_image_surface_create_from_png((stem() + ".png").c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    for (const auto& [code, ch] : fnt.chars) {
        EXPECT_GT(ch.xadvance, 0) << code;
        EXPECT_LE(ch.x + ch.width, fnt.scaleW) << code;
        EXPECT_LE(ch.y + ch.height, fnt.scaleH) << code;
        if (code == ' ' || code == 0xA0) {
            EXPECT_EQ(ch.width * ch.height, 0) << "a space has no ink";
            continue;
        }
        if (ch.width == 0) continue;
        // Ink is white (tinted by the styles): premultiplied colour equals alpha.
        uint32_t ink = 0;
        bool white = true;
        for (int y = ch.y; y < ch.y + ch.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = ch.x; x < ch.x + ch.width; ++x) {
                uint32_t a = row[x] >> 24;
                ink += a;
                white = white && ((row[x] >> 16) & 0xFF) == a && (row[x] & 0xFF) == a;
            }
        }
        EXPECT_GT(ink, 0u) << "U+" << std::hex << code << " is blank";
        EXPECT_TRUE(white) << "U+" << std::hex << code << " is not white";
    }
    cairo_surface_destroy(page);
}

TEST_P(ArtBitmapFonts, LettersKeepTheirShapeAcrossResolutions) {
    // The half and quarter fonts are the same face scaled: an "M" is wider than an "i" in each.
    arttest::Fnt fnt = arttest::readFnt(stem() + ".fnt");
    EXPECT_GT(fnt.chars.at('M').xadvance, fnt.chars.at('i').xadvance);
    EXPECT_GT(fnt.chars.at('g').height, fnt.chars.at('o').height);
}

INSTANTIATE_TEST_SUITE_P(FacesAndResolutions, ArtBitmapFonts,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 1, 2)));

}  // namespace
