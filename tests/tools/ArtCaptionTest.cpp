// Every caption the game sets on a picture stays readable in its style's own colour.
#include "shell/GameConfig.h"
#include "tools/art/Catalog.h"
#include "tools/art/Draw.h"
#include "tools/art/Painters.h"
#include "tools/art/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using art::CaptionEntry;
using art::Catalog;

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Luminance of a premultiplied pixel seen over the dialogs' dark cover.
double pixelLuminance(uint32_t px) {
    const double a = ((px >> 24) & 0xFF) / 255.0;
    const art::draw::Rgb under = art::draw::pal::cover;
    auto over = [&](int shift, double u) { return ((px >> shift) & 0xFF) / 255.0 + (1 - a) * u; };
    return luminance(over(16, under.r), over(8, under.g), over(0, under.b));
}

std::string sourceFont(const std::string& face) {
    for (const art::BitmapFontEntry& f : Catalog::bitmapFonts())
        if (f.face == face) return f.sourceFile;
    return "";
}

class ArtCaptions : public testing::TestWithParam<CaptionEntry> {
  protected:
    static void SetUpTestSuite() {
        bm::GameConfig::initValues();
        art::draw::setFontFolder(BM_ART_FONT_DIR);
    }
};

// The caption is set as the game sets it (its style size, shrunk to 0.9 of the picture), and at least
// 95 % of its pixels must stand out from the art beneath them: 4.5:1 under 32 px, 3:1 above.
TEST_P(ArtCaptions, ReachTheirContrastOnTheArtBeneath) {
    const CaptionEntry& c = GetParam();
    // The picture beneath: a still of an atlas or a whole picture.
    const art::SpriteEntry* sprite = Catalog::findSprite(c.sprite);
    const art::ImageEntry* image = sprite ? nullptr : Catalog::findImage(c.sprite);
    ASSERT_TRUE(sprite || image) << c.sprite;
    const int width = sprite ? sprite->width : image->width, height = sprite ? sprite->height : image->height;
    const auto style = bm::GameConfig::fontInfos().find(c.style);
    ASSERT_NE(style, bm::GameConfig::fontInfos().end()) << c.style;
    const std::string font = sourceFont(style->second.font);
    ASSERT_FALSE(font.empty()) << style->second.font;

    art::Frame frame{double(width), double(height), 0, 1, sprite ? sprite->variant : image->variant};
    art::Raster art = art::Raster::render(sprite ? sprite->paint : image->paint, frame, width, height);
    art::Raster mask(width, height);
    double size = style->second.size;
    size *=
        std::min({1.0, c.width * width / art::draw::textWidth(c.sample, font, size), 0.9 * height / size});
    cairo_t* cr = cairo_create(mask.surface());
    art::draw::textPath(cr, c.sample, font, size, c.x * width, c.y * height + 0.36 * size, 0.5);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask.surface());
    cairo_surface_flush(art.surface());

    const uint32_t rgb = style->second.colour;
    const double text =
        luminance(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    const double needed = style->second.size < 32 ? 4.5 : 3.0;
    int inked = 0, clear = 0;
    double worst = 1e9;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (((mask.row(y)[x] >> 24) & 0xFF) < 128) continue;
            ++inked;
            const double ratio = contrast(text, pixelLuminance(art.row(y)[x]));
            worst = std::min(worst, ratio);
            if (ratio >= needed) ++clear;
        }
    ASSERT_GT(inked, 0);
    EXPECT_GE(double(clear) / inked, 0.95)
        << c.style << " on " << c.sprite << ": " << clear << " of " << inked << " pixels reach " << needed
        << ":1, worst " << worst << ":1";
}

TEST(ArtButtons, ShowNothingPastTheirRoundedEnds) {
    // Just outside the pill's rounded upper ends, where a shine band once stuck out.
    int checked = 0;
    for (const art::SpriteEntry& s : Catalog::sprites()) {
        if (s.paint != art::paint::button) continue;
        const art::Frame frame{double(s.width), double(s.height), 0, 1, s.variant};
        art::Raster r = art::Raster::render(s.paint, frame, s.width, s.height);
        // On the diagonal from the end's centre, a little past the rim.
        const double end = (s.height - 4) / 2.0;
        const int in = int(2 + end - 1.05 * end / std::sqrt(2.0));
        EXPECT_LT(r.row(in)[in] >> 24, 8u) << s.name;
        EXPECT_LT(r.row(in)[s.width - 1 - in] >> 24, 8u) << s.name;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(Catalog, ArtCaptions, testing::ValuesIn(Catalog::captions()),
                         [](const testing::TestParamInfo<CaptionEntry>& info) {
                             std::string name = std::to_string(info.index) + "_" + info.param.sprite;
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

}  // namespace
