/*
 * Checks how textures are cut from a shared sheet, looked up by name in an atlas and released
 * together with their renderer. A software canvas supplies the renderer and a plain white 64 x 64
 * sheet that the tests cut up. Sizes are those of the untrimmed box, while separate rectangles say
 * where the pixels lie in that box and in the sheet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/display/TextureAtlas.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

using test::SoftwareCanvas;
using Names = std::vector<std::string>;

class Textures : public ::testing::Test {
  protected:
    // Declared before the sheet so that it is destroyed after it; the sheet was made by this
    // canvas.
    SoftwareCanvas canvas{4, 4};
    std::shared_ptr<Texture> sheet = canvas.makeSolidTexture(64, 64, {255, 255, 255, 255});
};

TEST_F(Textures, prefixAndDigitsFindOnlyTheirOwnFrames) {
    TextureAtlas atlas(sheet);
    // Added out of order, with look-alike names.
    for (const char* name :
         {"full-screen-bomb-0001", "full-screen-bomb0001", "full-screen-bomb-0000", "full-screen-bomb0000",
          "full-screen-bomb", "full-screen-bomb-x0002", "bomb-0000"})
        atlas.addRegion(name, {0, 0, 4, 4});
    // Only digits may follow the prefix. Here "full-screen-bomb-0001" is left out because a dash
    // comes first, and the bare name because no digits follow. The result is sorted, whatever the
    // order of adding.
    EXPECT_EQ(atlas.namesWithPrefixAndDigits("full-screen-bomb"),
              (Names{"full-screen-bomb0000", "full-screen-bomb0001"}));
    EXPECT_EQ(atlas.namesWithPrefixAndDigits("full-screen-bomb-"),
              (Names{"full-screen-bomb-0000", "full-screen-bomb-0001"}));
    EXPECT_TRUE(atlas.namesWithPrefixAndDigits("nothing-").empty());
    auto frames = atlas.texturesWithPrefixAndDigits("full-screen-bomb-");
    ASSERT_EQ(frames.size(), 2u);
    // The same texture object is handed out by both lookups, not an equal copy.
    EXPECT_EQ(frames[0], atlas.getTexture("full-screen-bomb-0000"));
    EXPECT_EQ(atlas.names().size(), 7u);
}

TEST_F(Textures, unknownNameGivesNull) {
    TextureAtlas atlas(sheet);
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    // An image accepts a null texture and has no width, so an unknown name need not be caught
    // before making one.
    auto image = std::make_shared<Image>(atlas.getTexture("missing"));
    EXPECT_DOUBLE_EQ(image->width(), 0);
}

TEST_F(Textures, regionsAndFrames) {
    struct Row {
        const char* what;
        Rectangle region;
        std::optional<Rectangle> frame;
        double width, height;
        Rectangle content;  // where the pixels lie in the untrimmed box
        Rectangle inRoot;   // and in the sheet
    };
    // A frame's negative offset is the empty margin: {-2, -3, 20, 12} puts the pixels at 2, 3 in a
    // 20 x 12 box. The clipped region would reach x 72 and y 68 in a sheet of 64, so 8 x 4
    // remains.
    const Row rows[] = {
        {"plain", {8, 8, 16, 8}, {}, 16, 8, {0, 0, 16, 8}, {8, 8, 16, 8}},
        {"trimmed", {8, 8, 16, 8}, Rectangle{-2, -3, 20, 12}, 20, 12, {2, 3, 16, 8}, {8, 8, 16, 8}},
        {"beyond the sheet is clipped", {56, 60, 16, 8}, {}, 8, 4, {0, 0, 8, 4}, {56, 60, 8, 4}},
    };
    for (const Row& r : rows) {
        auto t = Texture::fromRegion(sheet, r.region, r.frame);
        ASSERT_NE(t, nullptr) << r.what;
        EXPECT_DOUBLE_EQ(t->width(), r.width) << r.what;
        EXPECT_DOUBLE_EQ(t->height(), r.height) << r.what;
        EXPECT_EQ(t->contentRect(), r.content) << r.what;
        EXPECT_EQ(t->region(), r.inRoot) << r.what;
        EXPECT_EQ(t->handle(), sheet->handle()) << r.what;
    }
}

TEST_F(Textures, regionOfATrimmedTextureKeepsTheTrim) {
    auto trimmed = Texture::fromRegion(sheet, {8, 8, 16, 8}, Rectangle{-2, -3, 20, 12});
    // The left half of the untrimmed box: its left 2 columns and top 3 rows hold no pixels.
    auto half = Texture::fromRegion(trimmed, {0, 0, 10, 12});
    EXPECT_DOUBLE_EQ(half->width(), 10);
    EXPECT_DOUBLE_EQ(half->height(), 12);
    // The cut spans x 0 to 10 of the box, and the pixels begin at 2, so 8 columns are left; the 8
    // rows are untouched.
    EXPECT_EQ(half->contentRect(), (Rectangle{2, 3, 8, 8}));
    EXPECT_EQ(half->region(), (Rectangle{8, 8, 8, 8}));
    // Coordinates are given in the untrimmed box, so 2, 3 is the first pixel, at 8, 8 in the
    // sheet.
    SDL_FPoint uv = half->uv(2, 3);
    EXPECT_FLOAT_EQ(uv.x, 8.0f / 64);
    EXPECT_FLOAT_EQ(uv.y, 8.0f / 64);
}

TEST_F(Textures, disposingForTheRendererReleasesEveryRoot) {
    auto other = canvas.makeSolidTexture(8, 8, {0, 0, 0, 255});
    auto sub = Texture::fromRegion(other, {0, 0, 4, 4});
    Texture::disposeAllOf(canvas.renderer());
    EXPECT_TRUE(other->isDisposed());
    EXPECT_TRUE(sheet->isDisposed());
    // A cut-out has no texture of its own: once its root is disposed its handle is null, though
    // the object still exists.
    EXPECT_EQ(sub->handle(), nullptr);
}

}  // namespace
}  // namespace rt
