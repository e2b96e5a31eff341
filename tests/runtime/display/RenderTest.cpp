/*
 * Builds small scenes, renders them on a software canvas and compares single pixels with colours
 * worked out by hand. The fixture owns one 120 x 120 canvas and a stage of the same size; a test
 * adds display objects to the stage, calls draw(), then samples with at(). Changes to the scene
 * show up only after another draw(). The scenes cover blending, transforms, tints, filters, masks,
 * slicing and atlas regions, and some also check the number of draw calls, which tells whether
 * pictures shared a batch.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>

#include "runtime/display/Circle.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

using test::SoftwareCanvas;

constexpr SDL_Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
    white{255, 255, 255, 255}, clear{0, 0, 0, 0};

::testing::AssertionResult near(SDL_Color actual, SDL_Color expected, int tolerance = 2) {
    auto off = [&](int a, int e) { return std::abs(a - e) > tolerance; };
    // Only red, green and blue are compared; alpha plays no part in the result, whatever the
    // expected colour says. The default tolerance of 2 absorbs rounding in blending, such as 127.5
    // becoming 127 or 128.
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "rgb(" << int(actual.r) << "," << int(actual.g) << ","
                                             << int(actual.b) << ") instead of rgb(" << int(expected.r) << ","
                                             << int(expected.g) << "," << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

class Render : public ::testing::Test {
  protected:
    // 4 x 4: red top-left, green top-right, blue bottom-left, white bottom-right quadrant.
    std::shared_ptr<Texture> quadrants(int size = 4) {
        return canvas.makeTexture(size, size, [size](int x, int y) {
            // With integer halves, size 4 splits at texel 2 and size 8 at texel 4, so each
            // quadrant is size / 2 texels wide.
            bool right = x >= size / 2, bottom = y >= size / 2;
            return bottom ? (right ? white : blue) : (right ? green : red);
        });
    }
    SDL_Color at(int x, int y) { return canvas.pixel(x, y); }
    void draw() { canvas.render(*stage); }

    // Members are destroyed in reverse order, so the stage lets go of its images before the canvas
    // that made their textures is destroyed. Keep the canvas declared first.
    SoftwareCanvas canvas{120, 120};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(120, 120);
};

TEST_F(Render, quadsDrawInChildOrderWithAlpha) {
    stage->setColor(0x000000);
    auto below = std::make_shared<Quad>(40, 40, 0xff0000);
    auto above = std::make_shared<Quad>(20, 20, 0x0000ff);
    above->setX(10);
    above->setY(10);
    auto glass = std::make_shared<Quad>(20, 20, 0xffffff);
    glass->setX(60);
    glass->setAlpha(0.5);
    stage->addChild(below);
    stage->addChild(above);
    stage->addChild(glass);
    draw();
    EXPECT_TRUE(near(at(5, 5), red));
    EXPECT_TRUE(near(at(15, 15), blue));
    // White at half alpha over black: 255 x 0.5 = 127.5, so about 128.
    EXPECT_TRUE(near(at(70, 10), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(100, 100), {0, 0, 0, 255}));
}

// Opaque pictures are copied instead of blended; one drawn at part alpha, or a picture with transparent
// texels, must still blend, also when it shares a batch with an opaque draw of the same texture.
TEST_F(Render, opaquePicturesStillBlendAtPartAlphaOrWhereTheirTexelsAreClear) {
    stage->setColor(0x0000ff);
    auto redTexture = canvas.makeSolidTexture(20, 20, red);
    auto holed = canvas.makeTexture(20, 20, [](int x, int) {
        return x < 10 ? SDL_Color{0, 255, 0, 255} : SDL_Color{0, 255, 0, 0};
    });
    // These two guard the scene itself: one texture must count as opaque and the other not, or the
    // pixels below would not exercise both ways of drawing.
    EXPECT_TRUE(redTexture->isOpaque());
    EXPECT_FALSE(holed->isOpaque());
    auto solid = std::make_shared<Image>(redTexture);
    auto faded = std::make_shared<Image>(redTexture);
    faded->setX(40);
    faded->setAlpha(0.5);
    auto cut = std::make_shared<Image>(holed);
    cut->setX(80);
    stage->addChild(solid);
    stage->addChild(faded);
    stage->addChild(cut);
    draw();
    EXPECT_TRUE(near(at(10, 10), red));
    // Half red over the blue stage leaves about 128 of each. Copying the opaque texture without
    // blending would give full red here.
    EXPECT_TRUE(near(at(50, 10), {128, 0, 128, 255}));
    EXPECT_TRUE(near(at(85, 10), green));
    // Stage x 95 is texel 15 of the holed picture, where alpha is 0 although its green is 255: the
    // stage must show through, not the green.
    EXPECT_TRUE(near(at(95, 10), blue));
}

TEST_F(Render, imagesFollowTheirTransform) {
    struct Row {
        const char* what;
        void (*apply)(Image&);
        int x, y;  // sampled stage pixel
        SDL_Color expected;
    };
    // Each image is 40 x 40 (the 4 x 4 texture scaled by 10), quadrants 20 x 20.
    const Row rows[] = {
        {"plain", [](Image&) {}, 30, 10, green},
        {"quarter turn clockwise about the centre",
         [](Image& i) {
             // The pivot moves to the middle of the picture, so x and y now place the centre. At
             // (20, 20) the turned image still covers 0..40 both ways and the sample point stays
             // inside it.
             i.alignPivot();
             i.setX(20);
             i.setY(20);
             i.setRotation(std::numbers::pi / 2);
         },
         30, 10, red},  // the top-left quadrant turns to the top right
        {"mirrored",
         [](Image& i) {
             // A negative scale draws leftwards from x. Moving x to 40 brings the image back over
             // 0..40, and the red left half now lies at 20..40.
             i.setScaleX(-10);
             i.setX(40);
         },
         30, 10, red},
        {"upside down",
         [](Image& i) {
             i.setScaleY(-10);
             i.setY(40);
         },
         10, 10, blue},
    };
    for (const Row& r : rows) {
        // All rows share one stage, so the image of the previous row has to go before the next is
        // drawn.
        stage->removeChildren(true);
        auto image = std::make_shared<Image>(quadrants());
        image->setScale(10);
        stage->addChild(image);
        // Runs after setScale(10), so a row that sets one axis to -10 keeps 10 on the other.
        r.apply(*image);
        draw();
        EXPECT_TRUE(near(at(r.x, r.y), r.expected)) << r.what;
    }
}

TEST_F(Render, tintMultipliesTheTexture) {
    auto image = std::make_shared<Image>(canvas.makeSolidTexture(10, 10, {200, 100, 50, 255}));
    // Each channel is texture x tint / 255: 200 x 128 / 255 is about 100, 100 x 255 / 255 stays
    // 100, and 50 x 0 is 0.
    image->setColor(0x80ff00);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(near(at(5, 5), {100, 100, 0, 255}, 3));
}

TEST_F(Render, trimmedSubTextureKeepsItsUntrimmedSize) {
    // Atlas 8 x 8 of green with a 2 x 2 red block at (4, 4). The frame puts that block at (3, 1) of a 6 x 5
    // box.
    auto atlasTexture = canvas.makeTexture(
        8, 8, [](int x, int y) { return x >= 4 && x < 6 && y >= 4 && y < 6 ? red : green; });
    TextureAtlas atlas(atlasTexture);
    // The frame's origin is the negated offset of the block: x -3 and y -1 mean that the block
    // starts 3 to the right and 1 down in the box. Width and height come from the frame, not from
    // the 2 x 2 region.
    atlas.addRegion("spark", {4, 4, 2, 2}, Rectangle{-3, -1, 6, 5});
    auto image = std::make_shared<Image>(atlas.getTexture("spark"));
    EXPECT_DOUBLE_EQ(image->width(), 6);
    EXPECT_DOUBLE_EQ(image->height(), 5);
    image->setScale(10);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(near(at(35, 15), red));             // inside the block: (3..5, 1..3) x 10
    EXPECT_TRUE(near(at(25, 15), {0, 0, 0, 255}));  // the trimmed margin is empty
    // In the box this is (5.5, 4.5), to the right of and below the block. Green here would mean
    // that neighbouring atlas texels had leaked into the margin.
    EXPECT_TRUE(near(at(55, 45), {0, 0, 0, 255}));

    image->alignPivot();  // centred on the untrimmed box
    EXPECT_DOUBLE_EQ(image->pivotX(), 3);
    EXPECT_DOUBLE_EQ(image->pivotY(), 2.5);
}

TEST_F(Render, imageTextureCanChangeAndSizeFollows) {
    auto image = std::make_shared<Image>(canvas.makeSolidTexture(10, 10, red));
    stage->addChild(image);
    // The new texture is larger than the old one, and the point sampled below, (25, 15), lies
    // outside the former 10 x 10. It turns blue only if the drawn geometry follows the texture as
    // well as the reported width.
    image->setTexture(canvas.makeSolidTexture(30, 20, blue));
    EXPECT_DOUBLE_EQ(image->width(), 30);
    draw();
    EXPECT_TRUE(near(at(25, 15), blue));
    // An image without a texture is allowed to stay on the stage; it just draws nothing.
    image->setTexture(nullptr);
    draw();
    EXPECT_TRUE(near(at(5, 5), {0, 0, 0, 255}));
}

TEST_F(Render, batchesBySameTexture) {
    auto a = quadrants();
    // Same pixels as the first but a separate texture, so the two cannot share a batch.
    auto b = quadrants();
    auto layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    for (int i = 0; i < 50; ++i) {
        auto image = std::make_shared<Image>(a);
        image->setX(i);
        layer->addChild(image);
    }
    draw();
    // All fifty images use one texture and follow each other in child order, so they go out in a
    // single call.
    EXPECT_EQ(stage->lastDrawCallCount(), 1);
    for (int i = 0; i < 50; ++i)
        static_cast<Image&>(*layer->getChildAt(i)).setTexture(i % 2 ? a : b);
    draw();
    // Textures now alternate from child to child. Drawing order has to be kept, so the images
    // cannot be regrouped by texture and each needs its own call.
    EXPECT_EQ(stage->lastDrawCallCount(), 50);
}

TEST_F(Render, brightnessFilterAddsToColourButNotToAlpha) {
    // A grey quad, and an image whose left half is dark orange and right half transparent.
    auto grey = std::make_shared<Quad>(20, 20, 0x646464);
    auto image = std::make_shared<Image>(canvas.makeTexture(20, 20, [](int x, int) {
        return x < 10 ? SDL_Color{50, 100, 150, 255} : clear;
    }));
    image->setX(40);
    // 0.15 of full scale is 0.15 x 255, about 38, added to each colour channel: 100 becomes 138,
    // and 50, 100, 150 become 88, 138, 188. Both objects share this one filter.
    auto filter = ColorMatrixFilter::brightness(0.15f);
    grey->setFilter(filter);
    image->setFilter(filter);
    stage->addChild(grey);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(near(at(10, 10), {138, 138, 138, 255}));
    EXPECT_TRUE(near(at(45, 10), {88, 138, 188, 255}));
    EXPECT_TRUE(near(at(55, 10), {0, 0, 0, 255}));  // no colour where the texture is transparent

    // Taking the filter off must bring the plain colours back, with nothing left over from the
    // filtered draw.
    image->setFilter(nullptr);
    grey->setFilter(nullptr);
    draw();
    EXPECT_TRUE(near(at(10, 10), {100, 100, 100, 255}));
    EXPECT_TRUE(near(at(45, 10), {50, 100, 150, 255}));
}

TEST_F(Render, filterOnAContainerReachesItsChildren) {
    auto button = std::make_shared<Sprite>();
    auto body = std::make_shared<Image>(canvas.makeSolidTexture(20, 20, {50, 50, 50, 255}));
    button->addChild(body);
    stage->addChild(button);
    button->setFilter(ColorMatrixFilter::brightness(0.15f));
    draw();
    EXPECT_TRUE(near(at(10, 10), {88, 88, 88, 255}));
}

// The filter sits on the group, so its brightness goes on top of the combined picture. Adding 38
// for each layer at (8, 5) would give 50 + 38 + 38 = 126 instead of 88, and ignoring coverage
// would lift the half-transparent glass by 38 instead of 19.
TEST_F(Render, brighteningAGroupRaisesOverlapsOnceAndFollowsCoverage) {
    auto button = std::make_shared<Sprite>();
    auto body = std::make_shared<Quad>(40, 20, 0x323232);
    auto caption = std::make_shared<Image>(canvas.makeSolidTexture(10, 10, {50, 50, 50, 255}));
    caption->setX(5);
    auto glass = std::make_shared<Quad>(20, 20, 0xffffff);  // half-transparent, over nothing
    glass->setX(60);
    glass->setAlpha(0.5);
    button->addChild(body);
    button->addChild(caption);
    button->addChild(glass);
    button->setFilter(ColorMatrixFilter::brightness(0.15f));
    stage->addChild(button);
    draw();
    EXPECT_TRUE(near(at(30, 15), {88, 88, 88, 255}));        // body alone
    EXPECT_TRUE(near(at(8, 5), {88, 88, 88, 255}));          // caption over body: raised once, not twice
    EXPECT_TRUE(near(at(70, 10), {147, 147, 147, 255}, 3));  // 128 + 0.15 x half coverage
    EXPECT_TRUE(near(at(100, 10), {0, 0, 0, 255}));
}

TEST_F(Render, brighteningStaysInsideAMask) {
    auto image = std::make_shared<Image>(canvas.makeSolidTexture(40, 40, {50, 50, 50, 255}));
    // The mask is never added to the stage; it is used in the image's own space and leaves only
    // the left 20 of 40 columns.
    auto window = std::make_shared<Quad>(20, 40);
    image->setMask(window);
    image->setFilter(ColorMatrixFilter::brightness(0.15f));
    stage->addChild(image);
    draw();
    EXPECT_TRUE(near(at(10, 10), {88, 88, 88, 255}));
    // Inside the image but outside the mask. A brightness pass that ignored the mask would leave
    // about 38 here instead of 0.
    EXPECT_TRUE(near(at(30, 10), {0, 0, 0, 255}));
}

TEST_F(Render, circleIsRoundAndCentredOnItsOrigin) {
    auto mote = std::make_shared<Circle>(20, 0x3366ff);
    mote->setX(60);
    mote->setY(60);
    stage->addChild(mote);
    draw();
    EXPECT_TRUE(near(at(60, 60), {0x33, 0x66, 0xff, 255}));
    EXPECT_TRUE(near(at(60, 42), {0x33, 0x66, 0xff, 255}));
    // 16 left and 16 up from the centre is a distance of about 22.6, more than the radius of 20,
    // while the square bounds run from 40 to 80.
    EXPECT_TRUE(near(at(44, 44), {0, 0, 0, 255}));  // inside the bounds, outside the disc
    // Hit testing follows the disc too: in the corner of the bounds the touch goes through to the
    // stage, while 15 above the centre it meets the circle.
    EXPECT_EQ(stage->hitTest({44, 44}), stage.get());
    EXPECT_EQ(stage->hitTest({60, 45}), mote.get());
}

TEST_F(Render, threeSliceStretchesOnlyItsMiddle) {
    // 10 wide: 3 red, 4 green, 3 blue.
    auto bar = canvas.makeTexture(10, 4, [](int x, int) { return x < 3 ? red : x < 7 ? green : blue; });
    auto sliced = std::make_shared<Image>(bar);
    sliced->setThreeSlice();
    // With slicing on, the width lengthens the bar and leaves the scale at 1: red covers 0..3,
    // green 3..97 and blue 97..100. The plain image below is stretched tenfold, so its red reaches
    // x 30.
    sliced->setWidth(100);
    EXPECT_DOUBLE_EQ(sliced->width(), 100);
    EXPECT_DOUBLE_EQ(sliced->scaleX(), 1);
    auto scaled = std::make_shared<Image>(bar);
    scaled->setWidth(100);
    scaled->setY(10);
    stage->addChild(sliced);
    stage->addChild(scaled);
    draw();
    EXPECT_TRUE(near(at(1, 1), red));
    EXPECT_TRUE(near(at(5, 1), green));  // the cap kept its 3 pixels
    EXPECT_TRUE(near(at(50, 1), green));
    EXPECT_TRUE(near(at(95, 1), green));
    EXPECT_TRUE(near(at(98, 1), blue));
    EXPECT_TRUE(near(at(15, 11), red));  // a plainly scaled image stretches its caps
}

TEST_F(Render, threeSliceNarrowerThanItsCapsShrinksThem) {
    auto bar = canvas.makeTexture(10, 4, [](int x, int) { return x < 3 ? red : x < 7 ? green : blue; });
    auto sliced = std::make_shared<Image>(bar);
    // The caps are given as fractions of the texture's width: 0.3 of 10 is 3 texels on each side,
    // 6 together.
    sliced->setThreeSlice(0.3, 0.3);
    sliced->setScale(10);
    sliced->setWidth(30);  // 3 in its own space: the caps share it
    // 30 on the stage divided by the scale of 10 is 3, less than the 6 both caps want. Each gets
    // 1.5, so red covers 0..15 on the stage, blue 15..30, and no middle is left.
    EXPECT_DOUBLE_EQ(sliced->barWidth(), 3);
    stage->addChild(sliced);
    draw();
    EXPECT_TRUE(near(at(5, 5), red));
    EXPECT_TRUE(near(at(25, 5), blue));
    EXPECT_TRUE(near(at(35, 5), {0, 0, 0, 255}));
}

TEST_F(Render, disposedTexturesDrawNothing) {
    auto atlasTexture = quadrants();
    TextureAtlas atlas(atlasTexture);
    atlas.addRegion("all", {0, 0, 4, 4});
    auto image = std::make_shared<Image>(atlas.getTexture("all"));
    image->setScale(10);
    stage->addChild(image);
    // The image still holds its sub-texture when the atlas goes. Drawing has to cope with a
    // texture whose sheet no longer has a handle.
    atlas.dispose();
    draw();
    EXPECT_TRUE(near(at(10, 10), {0, 0, 0, 255}));
    EXPECT_EQ(atlasTexture->handle(), nullptr);
}

TEST_F(Render, screenshotIsAReadablePng) {
    stage->addChild(std::make_shared<Quad>(30, 30, 0x20c040));
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    auto path =
        std::filesystem::temp_directory_path() / ("display-shot-" + std::to_string(::getpid()) + ".png");
    // There is no draw() before this, so the quad can reach the file only because saveScreenshot
    // renders the stage itself.
    ASSERT_TRUE(stage->saveScreenshot(canvas.renderer(), path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 means bytes in the order r, g, b, a on every platform, so p[0] to p[3] can be read
    // directly. Rows are stepped by pitch, which may be larger than 4 bytes x width.
    auto* p = static_cast<Uint8*>(rgba->pixels) + 10 * rgba->pitch + 10 * 4;
    EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, {0x20, 0xc0, 0x40, 255}));
    EXPECT_EQ(rgba->w, 120);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

// A region reaching past its sheet, drawn first in the same batch as a good picture of that sheet: the good
// one is still drawn, and the bad one shows only the sheet's own pixels.
struct StrayRegion {
    const char* name;
    Rectangle region;
    std::optional<Rectangle> frame;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const StrayRegion& c, std::ostream* os) {
    *os << c.name;
}

class RenderStrayRegion : public Render, public ::testing::WithParamInterface<StrayRegion> {};

TEST_P(RenderStrayRegion, NeverCostsAGoodPictureItsDraw) {
    auto sheet = quadrants(8);
    TextureAtlas atlas(sheet);
    atlas.addRegion("stray", GetParam().region, GetParam().frame);
    atlas.addRegion("good", {0, 0, 4, 4});
    auto stray = std::make_shared<Image>(atlas.getTexture("stray"));
    auto good = std::make_shared<Image>(atlas.getTexture("good"));
    stray->setScale(5);
    good->setScale(5);
    good->setX(60);
    // The stray picture goes first, so its vertices come ahead of the good ones in the shared
    // batch.
    stage->addChild(stray);
    stage->addChild(good);
    draw();
    // One call proves that both pictures really were in the same batch; in separate calls the
    // stray one could not have affected the other.
    EXPECT_EQ(stage->lastDrawCallCount(), 1);
    EXPECT_TRUE(near(at(70, 10), red));
    // Visits the four corners of the content rectangle. Texture coordinates must stay within 0..1
    // even for a region lying wholly off the sheet.
    for (double u : {0.0, 1.0})
        for (double v : {0.0, 1.0}) {
            const Texture& t = *atlas.getTexture("stray");
            const Rectangle c = t.contentRect();
            SDL_FPoint uv = t.uv(c.x + u * c.width, c.y + v * c.height);
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.x, 1);
            EXPECT_GE(uv.y, 0);
            EXPECT_LE(uv.y, 1);
        }
}

// The sheet is 8 x 8, so {6, 0, 4, 4} runs 2 texels past its right edge and {10, 0, 4, 4} misses
// it altogether. The names become part of the test names, so they must be unique and contain no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Regions, RenderStrayRegion,
    ::testing::Values(StrayRegion{"PastTheRight", {6, 0, 4, 4}, std::nullopt},
                      StrayRegion{"PastTheTopLeft", {-2, -2, 4, 4}, std::nullopt},
                      StrayRegion{"WhollyPastTheRight", {10, 0, 4, 4}, std::nullopt},
                      StrayRegion{"WhollyBelowWithAFrame", {0, 12, 4, 4}, Rectangle{-1, -1, 6, 6}},
                      StrayRegion{"PastTheBottomWithAFrame", {4, 6, 4, 4}, Rectangle{-1, -1, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rt
