// Soft effects fade out inside their frames: no glow is cut by the frame's edge.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using art::Catalog;
using art::Fade;

// Owns one decoded atlas page and releases it through cairo_surface_destroy. Cairo hands back an
// error surface rather than null when a PNG can't be read, so ok() has to be checked before
// alpha() touches the pixels.
struct Page {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s{nullptr, cairo_surface_destroy};
    explicit Page(const std::string& file)
        : s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy) {
        cairo_surface_flush(s.get());
    }
    bool ok() const { return cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS; }
    // Takes the pixel as a native 32-bit word with alpha in the top byte, so 0x80FFFFFF gives 128.
    // The caller must keep x and y inside the page.
    int alpha(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get());
        return int(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    }
};

// The largest alpha on the faded edges of one frame.
int edgeAlpha(const Page& page, const arttest::SubTexture& t, Fade fade) {
    int most = 0;
    const int right = t.x + t.width - 1, bottom = t.y + t.height - 1;
    // A Strip may run on at its sides, so its left column is left out; the right column counts
    // only for Around.
    if (fade != Fade::Strip)
        for (int y = t.y; y <= bottom; ++y)
            most = std::max(most, page.alpha(t.x, y));
    if (fade == Fade::Around)
        for (int y = t.y; y <= bottom; ++y)
            most = std::max(most, page.alpha(right, y));
    // Top and bottom count for every fade passed in, corners included.
    for (int x = t.x; x <= right; ++x)
        most = std::max({most, page.alpha(x, t.y), page.alpha(x, bottom)});
    return most;
}

class ArtGlows : public testing::TestWithParam<size_t> {};

TEST_P(ArtGlows, EveryFrameOfASoftEffectIsTransparentAtItsFadedEdges) {
    const art::Resolution& res = Catalog::resolutions()[GetParam()];
    int checked = 0;
    for (const art::AtlasEntry& atlas : Catalog::atlases()) {
        std::vector<const art::SpriteEntry*> soft;
        // Hard-edged sprites may touch their frame, so an atlas without soft ones is skipped
        // before its files are opened.
        for (const art::SpriteEntry* s : Catalog::spritesOf(atlas.name))
            if (s->fade != Fade::None) soft.push_back(s);
        if (soft.empty()) continue;
        const std::string stem = arttest::g3Dir() + "/" + Catalog::atlasStem(atlas, res);
        const arttest::AtlasXml xml = arttest::readAtlasXml(stem + ".xml");
        ASSERT_TRUE(xml.ok) << stem;
        Page page(stem + ".png");
        ASSERT_TRUE(page.ok()) << stem;
        std::map<std::string, arttest::SubTexture> byName;
        for (const arttest::SubTexture& t : xml.subs)
            byName[t.name] = t;
        for (const art::SpriteEntry* s : soft)
            for (const std::string& name : Catalog::frameNames(*s)) {
                const auto found = byName.find(name);
                ASSERT_NE(found, byName.end()) << name;
                EXPECT_EQ(edgeAlpha(page, found->second, s->fade), 0) << name << res.suffix;
                ++checked;
            }
    }
    // Without this floor, a catalogue that lost its fades would pass with nothing checked.
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ArtGlows, testing::Range<size_t>(0, 3));

}  // namespace
