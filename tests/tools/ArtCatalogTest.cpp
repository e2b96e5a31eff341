/*
 * Checks the art catalogue's tables against each other and against fixed expectations, without
 * painting a picture. The tests walk the sprite, atlas, image and font lists and verify frame
 * names, file stems and sizes at the three resolutions. Several index the resolution list
 * directly, so its order, full then half then quarter, matters here.
 */
#include "tools/art/Catalog.h"
#include "tools/art/Generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace {

using art::Catalog;
using art::SpriteEntry;
using art::SpriteKind;

// The rules live in the generator's own validation; each problem it returns becomes a separate
// failure, so one run shows them together.
TEST(ArtCatalog, HasNoDuplicateNamesNorFramesClaimedByAnotherPrefix) {
    std::vector<std::string> problems = art::Generator::validateCatalog();
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

// Checks the link both ways: each sprite must name an existing atlas, and each atlas must be named
// by at least one sprite. Sprites that are not animations must have exactly one frame.
TEST(ArtCatalog, EveryAnimationHasItsMinimumFramesAndEveryAtlasIsUsed) {
    std::set<std::string> used;
    for (const SpriteEntry& s : Catalog::sprites()) {
        used.insert(s.atlas);
        EXPECT_NE(Catalog::findAtlas(s.atlas), nullptr) << s.name;
        EXPECT_NE(s.paint, nullptr) << s.name;
        if (s.kind == SpriteKind::Anim) {
            EXPECT_GE(s.frames, s.minFrames) << s.name;
        } else {
            EXPECT_EQ(s.frames, 1) << s.name;
        }
    }
    for (const art::AtlasEntry& a : Catalog::atlases())
        EXPECT_TRUE(used.count(a.name)) << a.name;
}

TEST(ArtCatalog, FrameNamesArePrefixAndFourDigitsInPlayOrder) {
    const std::regex digits("[0-9]{4}");
    for (const SpriteEntry& s : Catalog::sprites()) {
        std::vector<std::string> names = Catalog::frameNames(s);
        if (s.kind == SpriteKind::Still) {
            EXPECT_EQ(names, std::vector<std::string>{s.name});
            continue;
        }
        ASSERT_EQ(int(names.size()), s.frames) << s.name;
        for (int i = 0; i < s.frames; ++i) {
            const std::string& n = names[size_t(i)];
            // Fatal, because the checks below cut the prefix off by length. For the prefix
            // "water-up-", frame 3 must be "water-up-0003".
            ASSERT_EQ(n.compare(0, s.name.size(), s.name), 0) << n;
            EXPECT_TRUE(std::regex_match(n.substr(s.name.size()), digits)) << n;
            EXPECT_EQ(std::stoi(n.substr(s.name.size())), i) << n;
            if (i > 0) {
                // Zero padding makes text order equal number order: "0009" sorts before "0010",
                // whereas "9" would sort after "10".
                EXPECT_LT(names[size_t(i) - 1], n) << "frames must sort in play order";
            }
        }
    }
}

TEST(ArtCatalog, ResolutionsAreFullHalfAndQuarter) {
    const auto& r = Catalog::resolutions();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].suffix, "");
    // Exact comparison of doubles works since 1, 0.5 and 0.25 are powers of two.
    EXPECT_EQ(r[0].ratio, 1.0);
    EXPECT_EQ(r[1].suffix, "-sd");
    EXPECT_EQ(r[1].ratio, 0.5);
    EXPECT_EQ(r[2].suffix, "-ssd");
    EXPECT_EQ(r[2].ratio, 0.25);
}

TEST(ArtCatalog, StemsCarryVersionThenSuffix) {
    const art::AtlasEntry* huds = Catalog::findAtlas("huds");
    ASSERT_NE(huds, nullptr);
    EXPECT_EQ(Catalog::atlasStem(*huds, Catalog::resolutions()[1]), "textures/huds-v0056-sd");
    EXPECT_EQ(Catalog::fontStem(Catalog::bitmapFonts()[0], Catalog::resolutions()[2]),
              "fonts/NunitoBlack-v0001-ssd");
    for (const art::ImageEntry& i : Catalog::images()) {
        if (i.name == "bg-ingame-10-h") {
            EXPECT_EQ(Catalog::imageStem(i, Catalog::resolutions()[0]), "textures/bg-ingame-10-h-v0002");
        }
    }
}

TEST(ArtCatalog, WaterFramesAreOneCellPlusOneWideAtEveryResolution) {
    // Mirrored water cells show the frames at their own width, so it must be exact.
    for (const SpriteEntry& s : Catalog::sprites()) {
        if (s.name != "water-loop-" && s.name != "water-up-") continue;
        for (const art::Resolution& r : Catalog::resolutions()) {
            double w = s.width * r.ratio;
            EXPECT_EQ(w, std::floor(w)) << s.name << r.suffix;
            // The expected widths are 116, 58 and 29 pixels.
            EXPECT_EQ(w, 116 * r.ratio) << s.name << r.suffix;
        }
    }
}

TEST(ArtCatalog, BitmapFontSizesCoverTheLargestStylesAndStayWhole) {
    // Matched to the fonts by position, so the order of bitmapFonts() must stay the same as here.
    const int largest[] = {110, 86};  // NunitoBlack and NunitoMedium styles
    ASSERT_EQ(Catalog::bitmapFonts().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const art::BitmapFontEntry& f = Catalog::bitmapFonts()[i];
        EXPECT_GE(f.pixelSize, largest[i]) << f.face;
        // A size must divide by four to pass: 112 gives 56 and 28, but 110 would give 27.5 at
        // quarter size.
        for (const art::Resolution& r : Catalog::resolutions())
            EXPECT_EQ(f.pixelSize * r.ratio, std::floor(f.pixelSize * r.ratio)) << f.face << r.suffix;
    }
}

}  // namespace
