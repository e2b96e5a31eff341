/*
 * Checks how text is broken into lines, aligned and turned into glyph quads, using a tiny font
 * whose round metrics let each expected number be worked out by hand. A table pairs a text and a
 * box with the lines and positions they should give, and one loop runs through it. Further tests
 * cover ink bounds, characters the font lacks, and plain width measurement. The last one covers
 * the UTF-8 functions, which need no font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TinyFont.h"
#include "runtime/display/TextLayout.h"
#include "runtime/display/Utf8.h"
#include "support/runtime/LogCapture.h"

namespace rt {
namespace {

using Lines = std::vector<std::u32string>;

// The three lists run in parallel: xs and ys need one entry for each entry in lines, because the
// loop indexes them together and checks only the number of lines.
struct Case {
    const char* what;
    std::string text;
    TextLayoutBox box;
    Lines lines;
    std::vector<double> xs;  // each line's left
    std::vector<double> ys;  // each line's top
};

// The size of 10 is the font's native size, so widths are unscaled, and the final true turns
// kerning on. Cases that need another size or no kerning write the box out in full.
TextLayoutBox box(double width, double height, HAlign h = HAlign::Left, VAlign v = VAlign::Top,
                  bool wrap = true) {
    return {width, height, 10, h, v, wrap, true};
}

// Advance 10 a character, 5 a space, 12 a line.
const Case cases[] = {
    {"one line", "hello world", box(200, 12), {U"hello world"}, {0}, {0}},
    {"centred, on a whole unit", "hello world", box(200, 12, HAlign::Center), {U"hello world"}, {48}, {0}},
    {"right", "hello world", box(200, 12, HAlign::Right), {U"hello world"}, {95}, {0}},
    {"wraps at the space", "hello world", box(60, 24), {U"hello", U"world"}, {0, 0}, {0, 12}},
    {"fits exactly", "hello world", box(105, 12), {U"hello world"}, {0}, {0}},
    {"a hair too narrow", "hello world", box(104.9, 24), {U"hello", U"world"}, {0, 0}, {0, 12}},
    {"several words a line", "ab cd ef gh", box(50, 36), {U"ab cd", U"ef gh"}, {0, 0}, {0, 12}},
    {"line breaks", "ab\ncd", box(200, 24), {U"ab", U"cd"}, {0, 0}, {0, 12}},
    {"an empty line between", "a\n\nb", box(200, 36), {U"a", U"", U"b"}, {0, 0, 0}, {0, 12, 24}},
    {"carriage returns ignored", "ab\r\ncd", box(200, 24), {U"ab", U"cd"}, {0, 0}, {0, 12}},
    {"a word wider than the box", "abcdefgh", box(35, 36), {U"abc", U"def", U"gh"}, {0, 0, 0}, {0, 12, 24}},
    {"no wrap cuts at the edge",
     "hello world",
     box(60, 12, HAlign::Left, VAlign::Top, false),
     {U"hello "},
     {0},
     {0}},
    {"no wrap keeps line breaks",
     "ab\ncd",
     box(60, 24, HAlign::Left, VAlign::Top, false),
     {U"ab", U"cd"},
     {0, 0},
     {0, 12}},
    {"trailing spaces do not count", "ab   ", box(100, 12, HAlign::Center), {U"ab   "}, {40}, {0}},
    {"centred lines each", "abc d", box(30, 24, HAlign::Center), {U"abc", U"d"}, {0, 10}, {0, 12}},
    {"lines below the box are cut", "aa bb cc", box(25, 25), {U"aa", U"bb"}, {0, 0}, {0, 12}},
    {"cut lines still centre",
     "aa bb cc",
     box(25, 25, HAlign::Left, VAlign::Center),
     {U"aa", U"bb"},
     {0, 0},
     {1, 13}},
    {"the first line is kept in a low box",
     "hello",
     box(100, 5, HAlign::Left, VAlign::Center),
     {U"hello"},
     {0},
     {-4}},
    {"bottom", "ab", box(100, 30, HAlign::Left, VAlign::Bottom), {U"ab"}, {0}, {18}},
    {"kerning", "AV", box(100, 12, HAlign::Right), {U"AV"}, {82}, {0}},
    {"no kerning", "AV", {100, 12, 10, HAlign::Right, VAlign::Top, true, false}, {U"AV"}, {80}, {0}},
    {"scaled from the native size",
     "ab",
     {100, 24, 20, HAlign::Right, VAlign::Top, true, true},
     {U"ab"},
     {60},
     {0}},
    {"UTF-8", "caf\xC3\xA9", box(100, 12), {U"caf\u00E9"}, {0}, {0}},
    {"empty", "", box(100, 12), {}, {}, {}},
};

// Worked widths: "hello world" is ten letters and a space, 10 * 10 + 5 = 105, so a box of 105
// holds it and one of 104.9 wraps it. Without wrapping, a box of 60 keeps "hello " at 55, since
// the next letter would reach 65.
TEST(TextLayout, Lines) {
    auto font = test::tinyFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = TextLayout::layout(c.text, *font, c.box);
        // An assertion, not an expectation, because the loop below would read past the end of a
        // shorter result. It ends the whole test, so later cases do not run.
        ASSERT_EQ(result.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(result.lines[i].text, c.lines[i]);
            // Trailing spaces stay in the line but not in its width: "ab   " centres as 20 in 100,
            // giving 40. "AV" is 20 - 2 = 18 with kerning, so right alignment puts it at 82.
            EXPECT_DOUBLE_EQ(result.lines[i].x, c.xs[i]);
            // Centred offsets are rounded to whole units, with halves going away from zero: (25 -
            // 24) / 2 = 0.5 becomes 1, and (5 - 12) / 2 = -3.5 becomes -4.
            EXPECT_DOUBLE_EQ(result.lines[i].y, c.ys[i]);
        }
    }
}

TEST(TextLayout, GlyphQuadsAndBounds) {
    auto font = test::tinyFont();
    struct Row {
        const char* what;
        std::string text;
        TextLayoutBox box;
        std::size_t glyphs;
        Rectangle bounds;
    };
    const Row rows[] = {
        // Ink 1 right of and 2 below each pen position, 8 square; spaces have none.
        {"a word", "hello", box(200, 12), 5, {1, 2, 48, 8}},
        {"two lines", "ab cd", box(30, 24), 4, {1, 2, 18, 20}},
        {"cut glyphs are not drawn",
         "hello world",
         box(60, 12, HAlign::Left, VAlign::Top, false),
         5,
         {1, 2, 48, 8}},
        {"scaled", "a", {100, 24, 20, HAlign::Left, VAlign::Top, true, true}, 1, {2, 4, 16, 16}},
        {"nothing drawn: the alignment point",
         "   ",
         box(100, 20, HAlign::Center, VAlign::Center),
         0,
         {50, 10, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto result = TextLayout::layout(r.text, *font, r.box);
        EXPECT_EQ(result.glyphs.size(), r.glyphs);
        // Bounds cover ink, not advances. In "hello" the last pen is at 40 and its ink ends at 49,
        // so the width from 1 is 48. For two lines the second ink runs from 14 to 22, giving a
        // height of 20 from 2.
        EXPECT_EQ(result.bounds, r.bounds);
    }
}

TEST(TextLayout, MissingGlyphsAreSkippedAndLoggedOnce) {
    auto font = test::tinyFont();
    bm::test::LogCapture log;
    // Two passes with the same font object, because a missing character must be reported once
    // across layouts, not once in each.
    for (int i = 0; i < 2; ++i) {
        // The literal is split because b is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        auto result = TextLayout::layout(
            "a\xE2\x98\x83"
            "b\xFF",
            *font, box(100, 12));
        ASSERT_EQ(result.lines.size(), 1u);
        EXPECT_EQ(result.lines[0].text, U"ab");
        // The b has its pen at 10, straight after the a, and its ink starts 1 further right.
        EXPECT_EQ(result.glyphs[1].quad.x, 11);  // the snowman took no room
    }
    auto text = log.text();
    EXPECT_NE(text.find("U+2603"), std::string::npos) << text;
    // The first and last match being at the same place means there is exactly one.
    EXPECT_EQ(text.find("U+2603"), text.rfind("U+2603")) << text;
    // The invalid byte was decoded to U+FFFD, which this font lacks too, so it is skipped and
    // logged in the same way.
    EXPECT_NE(text.find("U+FFFD"), std::string::npos) << text;
}

TEST(TextLayout, AdvanceWidthCountsTrailingSpacesAndKerning) {
    auto font = test::tinyFont();
    // 10 + 10 - 2 for the kerned pair and 5 for the space make 23. Without kerning it is 25, and
    // at half the native size "ab" measures 10 instead of 20.
    EXPECT_DOUBLE_EQ(TextLayout::advanceWidth("AV ", *font, 10), 23);
    EXPECT_DOUBLE_EQ(TextLayout::advanceWidth("AV ", *font, 10, false), 25);
    EXPECT_DOUBLE_EQ(TextLayout::advanceWidth("ab", *font, 5), 10);
}

// In these malformed inputs each bad byte becomes its own U+FFFD, so a three-byte surrogate gives
// three of them.
TEST(Utf8, DecodesAndRepairs) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"a\x80"
         "b",
         U"a\uFFFDb"},                                      // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"ab\xE2\x82", U"ab\uFFFD\uFFFD"},                  // cut short
    };
    for (const auto& [bytes, codes] : cases) {
        EXPECT_EQ(decodeUtf8(bytes), codes);
        std::string again;
        for (char32_t c : codes)
            appendUtf8(again, c);
        // The round trip starts from the decoded characters, not the input bytes, because repaired
        // input does not encode back to what it was.
        EXPECT_EQ(decodeUtf8(again), codes);
    }
    // Dropping follows the same view of bad bytes as decoding: a cut-off sequence loses only its
    // last byte, while a complete one goes as a whole. An empty string stays empty.
    const std::pair<std::string, std::string> drops[] = {
        {"ab", "a"},    {"a\xC3\xA9", "a"}, {"\xF0\x9F\x98\x80", ""},
        {"a\x80", "a"}, {"", ""},           {"a\xE2\x82", "a\xE2"},
    };
    for (const auto& [before, after] : drops)
        EXPECT_EQ(dropLastCodePoint(before), after) << before;
}

}  // namespace
}  // namespace rt
