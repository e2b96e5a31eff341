// Checks the generated g3/ tree against the art catalogue, file by file.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

using art::Catalog;

// Rounds to the nearest pixel, halves upwards, and never goes below 1: 5 at ratio 0.5 gives 3, and
// 1 at ratio 0.25 gives 1 rather than an empty picture.
int scaled(int size, double ratio) {
    return std::max(1, int(std::lround(size * ratio)));
}

std::string path(const std::string& stem, const std::string& ext) {
    return arttest::g3Dir() + "/" + stem + ext;
}

// The parameter is an index into Catalog::resolutions(), so each test below runs over all atlases
// once per resolution.
class ArtAtlases : public ::testing::TestWithParam<size_t> {};

// Compares both ways: each catalogued frame is looked up in the XML, and the final count then
// rules out extras.
TEST_P(ArtAtlases, XmlIsWellFormedNamesItsPngAndHoldsExactlyTheCataloguesFrames) {
    const art::Resolution& res = Catalog::resolutions()[GetParam()];
    for (const art::AtlasEntry& atlas : Catalog::atlases()) {
        const std::string stem = Catalog::atlasStem(atlas, res);
        arttest::AtlasXml xml = arttest::readAtlasXml(path(stem, ".xml"));
        ASSERT_TRUE(xml.ok) << stem << ": " << xml.error;
        // The XML names its PNG without the leading folder, so a stem "a/b" must give "b.png". A
        // stem without a slash would be kept whole, because npos + 1 wraps to 0.
        EXPECT_EQ(xml.imagePath, stem.substr(stem.find('/') + 1) + ".png");
        arttest::PngSize page = arttest::pngSize(path(stem, ".png"));
        // pngSize reports zero for a missing or unreadable file, which stops the test here instead
        // of failing each bounds check below.
        ASSERT_GT(page.width, 0) << stem;
        EXPECT_LE(page.width, 4096);
        EXPECT_LE(page.height, 4096);

        std::map<std::string, arttest::SubTexture> found;
        // Exclusive edges of the outermost frames. A last frame at x = 100 with width 50 gives
        // right = 150, and the page must then be 151 wide: one extra column for the extruded edge.
        int right = 0, bottom = 0;
        for (const arttest::SubTexture& s : xml.subs) {
            right = std::max(right, s.x + s.width);
            bottom = std::max(bottom, s.y + s.height);
            // emplace refuses a name it already holds, so a repeat is reported and found counts
            // distinct names only.
            EXPECT_TRUE(found.emplace(s.name, s).second) << stem << " repeats " << s.name;
            EXPECT_GE(s.x, 0) << s.name;
            EXPECT_GE(s.y, 0) << s.name;
            EXPECT_LE(s.x + s.width, page.width) << stem << " " << s.name << " leaves its page";
            EXPECT_LE(s.y + s.height, page.height) << stem << " " << s.name << " leaves its page";
        }
        // No empty band: the page ends at the extruded edge of its outermost pictures.
        EXPECT_EQ(page.width, right + 1) << stem;
        EXPECT_EQ(page.height, bottom + 1) << stem;
        size_t expected = 0;
        for (const art::SpriteEntry* e : Catalog::spritesOf(atlas.name)) {
            for (const std::string& n : Catalog::frameNames(*e)) {
                ++expected;
                auto it = found.find(n);
                // Recorded without ending the test, so one run lists all the missing frames; the
                // continue keeps the end iterator from being dereferenced.
                if (it == found.end()) {
                    ADD_FAILURE() << stem << " lacks " << n;
                    continue;
                }
                // One canvas per animation: every frame has the entry's size at this resolution.
                EXPECT_EQ(it->second.width, scaled(e->width, res.ratio)) << n << res.suffix;
                EXPECT_EQ(it->second.height, scaled(e->height, res.ratio)) << n << res.suffix;
            }
        }
        // Every expected name was looked up above, so a larger count here means extra
        // sub-textures. A name catalogued twice in one atlas would also break the equality, as
        // expected counts it twice.
        EXPECT_EQ(found.size(), expected) << stem << " holds sub-textures the catalogue does not name";
    }
}

TEST_P(ArtAtlases, SubTexturesDoNotOverlap) {
    const art::Resolution& res = Catalog::resolutions()[GetParam()];
    for (const art::AtlasEntry& atlas : Catalog::atlases()) {
        arttest::AtlasXml xml = arttest::readAtlasXml(path(Catalog::atlasStem(atlas, res), ".xml"));
        ASSERT_TRUE(xml.ok);
        for (size_t i = 0; i < xml.subs.size(); ++i)
            for (size_t j = i + 1; j < xml.subs.size(); ++j) {
                const auto& a = xml.subs[i];
                const auto& b = xml.subs[j];
                // Two rectangles are apart when one ends before the other begins on either axis.
                // The <= lets them touch: x = 0 with width 10 and x = 10 share no pixel.
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                             b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << atlas.name << res.suffix << ": " << a.name << " overlaps " << b.name;
            }
    }
}

TEST_P(ArtAtlases, EverySubTextureHasVisiblePixels) {
    // A painter that draws nothing (or off its canvas) leaves an empty frame.
    const art::Resolution& res = Catalog::resolutions()[GetParam()];
    for (const art::AtlasEntry& atlas : Catalog::atlases()) {
        const std::string stem = Catalog::atlasStem(atlas, res);
        cairo_surface_t* page = cairo_image_surface_create_from_png(path(stem, ".png").c_str());
        ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << stem;
        // This pointer belongs to the surface, so all reads have to come before
        // cairo_surface_destroy at the end of the loop body.
        const unsigned char* data = cairo_image_surface_get_data(page);
        const int stride = cairo_image_surface_get_stride(page);
        for (const arttest::SubTexture& s : arttest::readAtlasXml(path(stem, ".xml")).subs) {
            bool visible = false;
            // Both loops also test visible, so the scan of a frame stops at its first visible
            // pixel. Alpha of 8 or less counts as blank, so a barely tinted frame still fails.
            for (int y = s.y; y < s.y + s.height && !visible; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
                for (int x = s.x; x < s.x + s.width && !visible; ++x)
                    visible = (row[x] >> 24) > 8;
            }
            EXPECT_TRUE(visible) << stem << " " << s.name << " is blank";
        }
        cairo_surface_destroy(page);
    }
}

TEST_P(ArtAtlases, AnimationsMoveFromFrameToFrame) {
    // Motion, not one picture repeated: no frame is a copy of the frame before it.
    const art::Resolution& res = Catalog::resolutions()[GetParam()];
    for (const art::AtlasEntry& atlas : Catalog::atlases()) {
        const std::string stem = Catalog::atlasStem(atlas, res);
        cairo_surface_t* page = cairo_image_surface_create_from_png(path(stem, ".png").c_str());
        ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << stem;
        const unsigned char* data = cairo_image_surface_get_data(page);
        const int stride = cairo_image_surface_get_stride(page);
        // Indexed by name because the order of the XML need not follow the order of the animation.
        std::map<std::string, arttest::SubTexture> subs;
        for (const arttest::SubTexture& s : arttest::readAtlasXml(path(stem, ".xml")).subs)
            subs[s.name] = s;
        for (const art::SpriteEntry* e : Catalog::spritesOf(atlas.name)) {
            if (e->kind != art::SpriteKind::Anim) continue;
            std::vector<std::string> names = Catalog::frameNames(*e);
            // Only neighbours are compared, so a frame may return later in the cycle, the last may
            // equal the first, and an animation of one frame passes.
            for (size_t f = 1; f < names.size(); ++f) {
                // at() throws for a frame the XML does not list, so a missing frame fails the test
                // instead of being compared as an empty rectangle.
                const arttest::SubTexture& a = subs.at(names[f - 1]);
                const arttest::SubTexture& b = subs.at(names[f]);
                bool same = true;
                // Compares row by row, as the frames lie at different places on a shared page; at
                // 4 bytes a pixel, x = 10 starts 40 bytes into the row. The height and width of a
                // serve for both, which relies on all frames of an entry having one size. The
                // first differing row ends the loop.
                for (int y = 0; y < a.height && same; ++y)
                    same = std::memcmp(data + (a.y + y) * stride + a.x * 4,
                                       data + (b.y + y) * stride + b.x * 4, size_t(a.width) * 4) == 0;
                EXPECT_FALSE(same) << stem << ": " << names[f] << " repeats the frame before it";
            }
        }
        cairo_surface_destroy(page);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ArtAtlases, ::testing::Values(0, 1, 2));

// A missing file fails as well: pngSize gives 0 for it, while scaled never returns less than 1.
TEST(ArtPictures, EveryPictureExistsAtItsSizeAtAllResolutions) {
    for (const art::ImageEntry& image : Catalog::images())
        for (const art::Resolution& r : Catalog::resolutions()) {
            const std::string stem = Catalog::imageStem(image, r);
            arttest::PngSize size = arttest::pngSize(path(stem, ".png"));
            EXPECT_EQ(size.width, scaled(image.width, r.ratio)) << stem;
            EXPECT_EQ(size.height, scaled(image.height, r.ratio)) << stem;
        }
}

TEST(ArtPictures, MapsAndFullScreenPicturesHaveTheScreenSizes) {
    // A width or height of 0 means the size depends on the picture's orientation, read from its
    // name.
    struct Want {
        const char* prefix;
        int width, height;
    };
    // Maps are 1920 x 1080; full-screen pictures are landscape or portrait design screens.
    const Want wants[] = {{"map-", 1920, 1080},         {"bg-ingame-", 0, 0},
                          {"bg-loading-h", 1920, 1080}, {"bg-loading-v", 1080, 1920},
                          {"bg-start-h", 1920, 1080},   {"bg-start-v", 1080, 1920}};
    int checked = 0;
    for (const art::ImageEntry& image : Catalog::images())
        for (const Want& w : wants) {
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            if (image.name.rfind(w.prefix, 0) != 0) continue;
            arttest::PngSize size =
                arttest::pngSize(path(Catalog::imageStem(image, Catalog::resolutions()[0]), ".png"));
            // Used only for entries with zero sizes: a name ending in 'v' is expected at 1080 x
            // 1920, any other at 1920 x 1080.
            const bool portrait = image.name.back() == 'v';
            const int ww = w.width ? w.width : portrait ? 1080 : 1920;
            const int wh = w.height ? w.height : portrait ? 1920 : 1080;
            EXPECT_EQ(size.width, ww) << image.name;
            EXPECT_EQ(size.height, wh) << image.name;
            ++checked;
        }
    // 41 in all: 13 maps with the coming-soon page, 24 in-game backgrounds, and 4 loading and
    // start screens. A renamed picture would match no prefix and slip past the size checks, but it
    // shows up here.
    EXPECT_EQ(checked, 13 + 24 + 4);
}

// Works on catalogue names alone and reads no files. Frame names of all atlases go into one set,
// so a clash is found whichever atlas holds the sprite.
TEST(ArtPictures, NoPictureSharesANameWithASubTexture) {
    std::set<std::string> subs;
    for (const art::SpriteEntry& s : Catalog::sprites())
        for (const std::string& n : Catalog::frameNames(s))
            subs.insert(n);
    for (const art::ImageEntry& image : Catalog::images())
        EXPECT_FALSE(subs.count(image.name)) << image.name;
}

TEST(ArtFonts, OutlineFontsAreShippedAsTrueTypeFiles) {
    for (const art::OutlineFontEntry& f : Catalog::outlineFonts()) {
        std::string data = arttest::readFile(arttest::g3Dir() + "/fonts/" + f.fileName);
        ASSERT_GE(data.size(), 4u) << f.fileName;
        // The length 4 has to be given: the tag begins with a zero byte, and a string built from
        // the bare literal would end there and be empty.
        EXPECT_EQ(data.compare(0, 4, std::string("\0\1\0\0", 4)), 0) << f.fileName << " is not TrueType";
        // The shipped font must equal its source file byte for byte, so a changed source has to be
        // copied into the tree again.
        EXPECT_EQ(data, arttest::readFile(std::string(BM_ART_FONT_DIR) + "/" + f.sourceFile)) << f.fileName;
    }
}

}  // namespace
