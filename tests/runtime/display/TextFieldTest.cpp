/*
 * Lays out and draws text fields on a software canvas, then counts or sums the lit pixels to check
 * where the text went. Text comes either from a tiny bitmap font registered by the test or from an
 * outline font file copied into a temporary directory. Both are found through the shared
 * FontRegistry, which the fixture resets around each test. For outline text, several tests render
 * the same string with SDL_ttf and use that as the yardstick.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "OutlineFontFiles.h"
#include "TinyFont.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/SoftwareCanvas.h"
#include "support/runtime/TempDir.h"

namespace rt {
namespace {

// Drops alpha and packs the rest as 0xRRGGBB, the form in which text colours are given, so a pixel
// can be compared with a format's colour directly.
std::uint32_t rgb(SDL_Color c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

class TextFieldTest : public ::testing::Test {
  protected:
    // The registry outlives each test, so faces registered by an earlier one must be cleared
    // first. The outline directory is empty until a test calls provideUbuntuLight; without that
    // call there is no outline font to fall back on.
    void SetUp() override {
        FontRegistry::shared().resetForTests();
        FontRegistry::shared().setOutlineFontDirectory(fonts.path() / "fonts");
    }
    // Runs while the fixture's members still exist, so the registry is reset before the canvas
    // that made the bitmap font's texture is destroyed.
    void TearDown() override { FontRegistry::shared().resetForTests(); }

    // The sheet is solid white, so a tinted glyph shows exactly the field's colour and fills its
    // whole rectangle.
    void registerTiny(const std::string& face = "Tiny") {
        FontRegistry::shared().registerBitmapFont(
            test::tinyFont(canvas.makeSolidTexture(16, 16, {255, 255, 255, 255}), face));
    }
    // Draws once right away. A test that changes the field afterwards has to render again before
    // it reads pixels.
    std::shared_ptr<TextField> show(std::shared_ptr<TextField> field) {
        stage.addChild(field);
        canvas.render(stage);
        return field;
    }
    // Pixels of the canvas that are not the black background.
    int inkedPixels(const Rectangle& area) const {
        // The right and bottom edges are exclusive, so areas that share an edge do not count a
        // pixel twice.
        int count = 0;
        for (int y = int(area.y); y < int(area.bottom()); ++y)
            for (int x = int(area.x); x < int(area.right()); ++x)
                if (rgb(canvas.pixel(x, y)) != 0) ++count;
        return count;
    }

    bm::test::TempDir fonts;
    test::SoftwareCanvas canvas{200, 100};
    Stage stage{200, 100};
};

TEST_F(TextFieldTest, DrawsBitmapGlyphsTintedWhereTheLayoutPutsThem) {
    registerTiny();
    auto field = show(std::make_shared<TextField>(
        100, 24, "ab", TextFieldFormat{"Tiny", 10, 0xff8000, HAlign::Left, VAlign::Center}));
    field->setX(10);
    field->setY(20);
    canvas.render(stage);
    // Line top (24 - 12) / 2 = 6; ink 1 right, 2 below: 'a' covers x 11..19, y 28..36 of the stage.
    EXPECT_EQ(rgb(canvas.pixel(15, 32)), 0xff8000u);
    EXPECT_EQ(rgb(canvas.pixel(25, 32)), 0xff8000u);  // 'b'
    EXPECT_EQ(rgb(canvas.pixel(20, 32)), 0u);         // between them
    EXPECT_EQ(rgb(canvas.pixel(15, 26)), 0u);         // above the ink
    // Two glyphs of 8 x 8 pixels. The exact count also shows that nothing remains from the first
    // render, made before the field was moved.
    EXPECT_EQ(inkedPixels({0, 0, 200, 100}), 2 * 64);
    // Bounds are those of the ink in the field's own space, without the 10, 20 offset: 'a' covers
    // x 1..9 and 'b' 11..19, hence a width of 18.
    EXPECT_EQ(field->textBounds(), (Rectangle{1, 8, 18, 8}));
}

TEST_F(TextFieldTest, TextBeyondTheBoxIsNotDrawn) {
    registerTiny();
    auto field = std::make_shared<TextField>(
        50, 12, "abcdefghij", TextFieldFormat{"Tiny", 10, 0xffffff, HAlign::Left, VAlign::Top});
    // Ten letters at 10 units each need about 100, twice the width of the box. Unwrapped they stay
    // on one line, and what lies past x 50 must be cut off.
    field->setWordWrap(false);
    show(field);
    EXPECT_GT(inkedPixels({0, 0, 50, 12}), 0);
    EXPECT_EQ(inkedPixels({50, 0, 150, 100}), 0);
    // Wrapped, the same text needs two lines, and only one fits.
    field->setWordWrap(true);
    canvas.render(stage);
    EXPECT_EQ(field->layout().lines.size(), 1u);
    EXPECT_EQ(inkedPixels({0, 12, 200, 88}), 0);
}

TEST_F(TextFieldTest, ChangingTheWidthChangesTheBoxNotTheScale) {
    registerTiny();
    auto field = std::make_shared<TextField>(100, 24, "ab cd", TextFieldFormat{"Tiny", 10});
    field->setScale(2);
    stage.addChild(field);
    field->setWidth(60);  // 30 in the field's own units: one word a line
    EXPECT_DOUBLE_EQ(field->scaleX(), 2);
    // The width is given in the parent's units: 60 / scale 2 = 30 for the box, while the scale
    // stays as it was.
    EXPECT_DOUBLE_EQ(field->boxWidth(), 30);
    EXPECT_DOUBLE_EQ(field->width(), 60);
    EXPECT_EQ(field->layout().lines.size(), 2u);
}

TEST_F(TextFieldTest, BeforeItsBitmapFaceLoadsTextIsDrawnWithTheOutlineFont) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    auto field = show(std::make_shared<TextField>(
        200, 100, "Initializing...", TextFieldFormat{"NunitoBlack", 24, 0xffffff, HAlign::Center}));
    auto font = field->currentFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Ubuntu Light");
    EXPECT_GT(inkedPixels({0, 0, 200, 100}), 100);

    // The wanted face arrives after the field was laid out and drawn. The next render must switch
    // to it without any change to the field itself.
    registerTiny("NunitoBlack");
    canvas.render(stage);
    ASSERT_TRUE(field->currentFont());
    EXPECT_EQ(field->currentFont()->face(), "NunitoBlack");
    EXPECT_TRUE(std::dynamic_pointer_cast<BitmapFont>(field->currentFont()));
}

TEST_F(TextFieldTest, OutlineGlyphsDrawInsideTheirLaidOutBounds) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    // Negative left bearing (j), descenders, kerning pairs, accents.
    for (const char* text : {"jump", "AVATAR Wolf",
                             "G\xC3\xA9"
                             "n\xC3\xA9ral Ø"}) {
        SCOPED_TRACE(text);
        stage.removeChildren(true);
        auto field = show(std::make_shared<TextField>(
            200, 100, text, TextFieldFormat{"Ubuntu Light", 36, 0xffffff, HAlign::Center}));
        // The field stands unscaled at the stage's origin, so its own coordinates can be used as
        // canvas coordinates below.
        Rectangle b = field->textBounds();
        EXPECT_GT(b.width, 30);
        EXPECT_GT(b.height, 15);
        // One pixel of slack on each side allows for soft edges. The count over the whole canvas
        // must equal this one, so even a single lit pixel farther out fails.
        int inside = inkedPixels(b.inflated(1, 1));
        EXPECT_GT(inside, 200);
        EXPECT_EQ(inkedPixels({0, 0, 200, 100}), inside) << "ink outside the bounds";
    }
}

// SDL_ttf's own rendering of the whole line is the reference for where our glyphs go.
TEST_F(TextFieldTest, OutlineTextIsPlacedAsSdlTtfPlacesIt) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    for (const char* text : {"jump", "AVATAR Wolf", "T\xC3\xA9l\xC3\xA9phone"}) {
        SCOPED_TRACE(text);
        auto field = std::make_shared<TextField>(400, 100, text, TextFieldFormat{"Ubuntu Light", 40});
        // The field is never put on a stage or rendered: asking for the bounds is enough to lay
        // the text out and choose its font.
        Rectangle ours = field->textBounds();
        ASSERT_TRUE(field->currentFont());

        TTF_Font* font = TTF_OpenFont((fonts.path() / "fonts" / "Ubuntu-Light.ttf").c_str(), 40);
        ASSERT_TRUE(font);
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
        // The surface holds its own pixels, so the font can be closed before the result is
        // checked, and a failed assertion then leaks no font.
        TTF_CloseFont(font);
        ASSERT_TRUE(line);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(line);
        // The limits start inside out, so the first inked pixel sets all four of them.
        int left = argb->w, right = -1, top = argb->h, bottom = -1;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                // Pitch counts bytes and the pixels are 4 bytes each, hence the division. In
                // ARGB8888 alpha is the top byte, and zero there means no ink.
                Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
                if ((p >> 24) == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        SDL_FreeSurface(argb);
        // Both limits are inked columns, so the size needs the + 1: ink from 2 to 9 is 8 pixels
        // wide. Only sizes are compared, not positions.
        EXPECT_NEAR(ours.width, right - left + 1, 1.0);
        EXPECT_NEAR(ours.height, bottom - top + 1, 1.0);
    }
}

// Thin stems sit at the very edge of a glyph's ink: the drawn ink must add up to what SDL_ttf draws.
TEST_F(TextFieldTest, OutlineGlyphsLoseNoInkWhenDrawn) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    const char* text = "Lid nil ill|";
    auto field =
        show(std::make_shared<TextField>(200, 100, text, TextFieldFormat{"Ubuntu Light", 24, 0xffffff}));
    // White text on black makes the red channel a measure of coverage. Summing it notices stems
    // that turned fainter, which counting lit pixels would miss.
    double drawn = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            drawn += canvas.pixel(x, y).r;

    TTF_Font* font = TTF_OpenFont((fonts.path() / "fonts" / "Ubuntu-Light.ttf").c_str(), 24);
    ASSERT_TRUE(font);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
    TTF_CloseFont(font);
    ASSERT_TRUE(line);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(line);
    // For the blended surface the coverage is in alpha, on the same 0..255 scale as the red summed
    // above, so the two totals can be divided.
    double reference = 0;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            reference += static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24;
    SDL_FreeSurface(argb);
    EXPECT_NEAR(drawn / reference, 1.0, 0.05);
}

// A small screen shrinks the stage: a thin stem must still reach the screen, not fall between the samples
// of a glyph picture drawn smaller than it was made.
TEST_F(TextFieldTest, ThinOutlineStemsKeepTheirInkWhenTheStageShrinksTheText) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    auto parent = std::make_shared<Sprite>();
    // 36 x 0.47 is about 17 pixels, and the fractional offsets below keep the stems from lining up
    // with the pixel grid.
    parent->setScale(0.47);
    parent->setX(3.3);
    parent->setY(2.7);
    stage.addChild(parent);
    auto field = std::make_shared<TextField>(400, 60, "illi iii ilil",
                                             TextFieldFormat{"Ubuntu Light", 36, 0xffffff, HAlign::Left});
    parent->addChild(field);
    canvas.render(stage);

    Matrix toStage = field->getTransformationMatrix(&stage);
    // The text has 13 characters; the two spaces produce no glyph, which leaves 4 + 3 + 4 = 11.
    ASSERT_EQ(field->layout().glyphs.size(), 11u);
    for (const PlacedGlyph& g : field->layout().glyphs) {
        // Below the dot: the stem's lower half.
        Rectangle stem{g.quad.x, g.quad.y + g.quad.height / 2, g.quad.width, g.quad.height / 2};
        Rectangle onStage = toStage.transformBounds(stem).inflated(1, 0);
        // Rounds outwards so that partly covered pixels count. With x 10.4 and width 3.2 the ink
        // ends at 13.6; the area starts at 10 and is 4 + 1 = 5 wide, so it reaches 15.
        Rectangle pixels{std::floor(onStage.x), std::floor(onStage.y), std::ceil(onStage.width) + 1,
                         std::ceil(onStage.height)};
        EXPECT_GT(inkedPixels(pixels), 1) << "stem at " << g.quad.x;
    }
}

// A dialog scaling in draws its text at every scale on the way: the layout must not move, and the fonts
// made for drawing must not pile up.
TEST_F(TextFieldTest, TextDrawnAtManyScalesKeepsItsLayoutAndFewFonts) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    auto parent = std::make_shared<Sprite>();
    stage.addChild(parent);
    auto field = std::make_shared<TextField>(400, 200,
                                             "Ask your friends for extra\nenergies or buy full energies now!",
                                             TextFieldFormat{"Ubuntu Light", 36, 0xffffff, HAlign::Center});
    parent->addChild(field);
    canvas.render(stage);
    // Taken at scale 1 as the reference. Bounds are in the field's own units, so scaling the
    // parent must not change them or the line breaks.
    const Rectangle bounds = field->textBounds();
    const std::size_t lines = field->layout().lines.size();

    for (int step = 1; step <= 60; ++step) {
        parent->setScale(step / 60.0);
        canvas.render(stage);
        ASSERT_EQ(field->textBounds(), bounds) << "at step " << step;
        ASSERT_EQ(field->layout().lines.size(), lines);
        // Checked after every step, so the limit must hold all the way through and not just at the
        // end.
        EXPECT_LE(FontRegistry::shared().drawSizeCount(), FontRegistry::maxDrawSizes);
    }
    // The last step is back at scale 1. The field is larger than the canvas, so only its visible
    // part is counted.
    EXPECT_GT(inkedPixels({0, 0, 200, 100}), 300);
}

TEST_F(TextFieldTest, WithoutAnyFontNothingIsDrawnAndTheFaceIsLoggedOnce) {
    // Must be in place before the field is first drawn, or the one message about the missing face
    // would be lost.
    bm::test::LogCapture log;
    auto field = show(std::make_shared<TextField>(100, 50, "hello", TextFieldFormat{"NunitoBlack", 24}));
    canvas.render(stage);
    // New text forces another layout with the same missing face, which must not log it a second
    // time.
    field->setText("again");
    canvas.render(stage);
    EXPECT_EQ(field->currentFont(), nullptr);
    EXPECT_EQ(inkedPixels({0, 0, 200, 100}), 0);
    auto text = log.text();
    EXPECT_NE(text.find("font 'NunitoBlack'"), std::string::npos) << text;
    // The first and the last occurrence are at the same position, so the message appears exactly
    // once; the check above rules out that both are simply missing.
    EXPECT_EQ(text.find("font 'NunitoBlack'"), text.rfind("font 'NunitoBlack'")) << text;
}

TEST_F(TextFieldTest, OutlineFontsAreDrawnOnEachRenderer) {
    test::provideUbuntuLight(fonts.path() / "fonts");
    auto field = show(std::make_shared<TextField>(200, 100, "Hello", TextFieldFormat{"Ubuntu Light", 30}));
    int first = inkedPixels({0, 0, 200, 100});
    EXPECT_GT(first, 100);
    // A second renderer gets glyph pages of its own; the first one's going does not matter.
    test::SoftwareCanvas other(200, 100);
    // The same stage and field are drawn by a second renderer. SDL textures belong to the renderer
    // that made them, so the first one's glyph pages cannot be used here.
    other.render(stage);
    int second = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (rgb(other.pixel(x, y)) != 0) ++second;
    // Same text, size and canvas, so both renderers must light the same number of pixels.
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace rt
