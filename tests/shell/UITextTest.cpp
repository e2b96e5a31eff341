#include "shell/UIText.h"

#include <gtest/gtest.h>

#include "runtime/display/FontRegistry.h"
#include "runtime/display/TinyFont.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using rt::HAlign;
using rt::VAlign;

// The test font stands in for both bitmap faces: em 10, every glyph an 8 x 8 square of ink one em-tenth
// right and two below the pen, advancing a whole em, a space half an em, lines 1.2 em apart.
class UITextTest : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        for (const char* face : {"NunitoBlack", "NunitoMedium"})
            rt::FontRegistry::shared().registerBitmapFont(rt::test::tinyFont(nullptr, face));
    }

    // The drawn text's rectangle in the label's own units.
    static rt::Rectangle inkOf(const UIText& label) {
        rt::Rectangle ink = label.textField()->textBounds();
        double r = label.textField()->scaleX();
        return {ink.x * r, ink.y * r, ink.width * r, ink.height * r};
    }
};

TEST_F(UITextTest, BoxIsCutToWholeNumbersAtEveryRatio) {
    for (double ratio : {1.0, 0.5, 0.25}) {
        SCOPED_TRACE(ratio);
        GlobalState::resolutionRatio = ratio;
        UIText label(40.7, 50.9, "x", "loading");
        EXPECT_DOUBLE_EQ(label.width(), 40);
        EXPECT_DOUBLE_EQ(label.height(), 50);
        EXPECT_DOUBLE_EQ(label.textWidth(), 40);
        EXPECT_DOUBLE_EQ(label.textField()->format().size, 48);  // full size, scaled with the field
    }
}

// "loading" is NunitoBlack 48, centred; at ratio 0.5 its glyphs are drawn at 24: "ab" advances 48 and its ink
// runs from 2.4 to 45.6 of the pen, 19.2 high, 4.8 below a 28.8-high line's top. Lines start on whole units
// of the text field, which is drawn at twice the label's scale, so a line's top lands on half units here.
TEST_F(UITextTest, TextIsPlacedByAlignmentAtTheStyleSizeTimesTheRatio) {
    GlobalState::resolutionRatio = 0.5;
    struct Case {
        HAlign h;
        VAlign v;
        double x, y;  // ink's top-left in a 200 x 100 label
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 2.4, 4.8},        {HAlign::Center, VAlign::Center, 78.4, 40.3},
        {HAlign::Right, VAlign::Bottom, 154.4, 75.8}, {HAlign::Left, VAlign::Bottom, 2.4, 75.8},
        {HAlign::Right, VAlign::Top, 154.4, 4.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "," << int(c.v));
        UIText label(200, 100, "ab", "loading");
        label.alignFormat(c.h, c.v);
        rt::Rectangle ink = inkOf(label);
        EXPECT_NEAR(ink.x, c.x, 1e-6);
        EXPECT_NEAR(ink.y, c.y, 1e-6);
        EXPECT_NEAR(ink.width, 43.2, 1e-6);
        EXPECT_NEAR(ink.height, 19.2, 1e-6);
        EXPECT_NEAR(label.textBoundWidth(), 43.2, 1e-6);
    }
}

TEST_F(UITextTest, TheStyleGivesTheDefaultAlignmentAndColour) {
    UIText left(300, 40, "ab", "lname");  // NunitoMedium 21, left
    EXPECT_EQ(left.textField()->format().hAlign, HAlign::Left);
    EXPECT_EQ(left.textField()->format().color, 0xB599D7u);
    EXPECT_NEAR(inkOf(left).x, 2.1, 1e-6);
    UIText centred(300, 40, "ab", "select-all");  // NunitoMedium 22, centred
    EXPECT_EQ(centred.textField()->format().hAlign, HAlign::Center);
    EXPECT_NEAR(inkOf(centred).x, (300 - 44) / 2.0 + 2.2, 1e-6);
}

TEST_F(UITextTest, WordWrapBreaksAtSpacesOrCutsAtTheBox) {
    GlobalState::resolutionRatio = 0.5;
    // Each "ab" advances 48 and a space 12, so two words (108) do not fit a 100-wide box.
    struct Case {
        bool wrap;
        size_t lines;
        double minInkWidth, maxInkWidth;  // one word, or more of a line but never past the box
    };
    for (const Case& c : {Case{true, 3, 43.2, 43.2}, Case{false, 1, 60, 100}}) {
        SCOPED_TRACE(c.wrap);
        UIText label(100, 100, "ab ab ab", "loading");
        label.setWordWrap(c.wrap);
        EXPECT_EQ(label.wordWrap(), c.wrap);
        EXPECT_EQ(label.textField()->layout().lines.size(), c.lines);
        EXPECT_GE(inkOf(label).width, c.minInkWidth - 1e-6);
        EXPECT_LE(inkOf(label).width, c.maxInkWidth + 1e-6);
        EXPECT_GE(inkOf(label).x, 0);
        EXPECT_LE(inkOf(label).right(), 100);
    }
}

TEST_F(UITextTest, AlignFormatTouchesOnlyThatLabel) {
    UIText first(200, 50, "a", "loading");
    UIText second(200, 50, "a", "loading");
    first.alignFormat(HAlign::Left, VAlign::Top);
    EXPECT_EQ(first.textField()->format().hAlign, HAlign::Left);
    EXPECT_EQ(second.textField()->format().hAlign, HAlign::Center);
    EXPECT_EQ(second.textField()->format().vAlign, VAlign::Center);
    EXPECT_EQ(GameConfig::fontInfos().at("loading").align, TextAlign::CENTRE);
    UIText third(200, 50, "a", "loading");
    EXPECT_EQ(third.textField()->format().hAlign, HAlign::Center);
}

TEST_F(UITextTest, TextWidthChangesTheBoxNotTheTextSize) {
    GlobalState::resolutionRatio = 0.5;
    UIText label(100, 50, "ab", "loading");
    label.alignFormat(HAlign::Left);
    label.setTextWidth(300);
    EXPECT_DOUBLE_EQ(label.textWidth(), 300);
    EXPECT_DOUBLE_EQ(label.width(), 300);
    EXPECT_NEAR(label.textBoundWidth(), 43.2, 1e-6);
    label.setText("abab");
    EXPECT_EQ(label.text(), "abab");
    EXPECT_NEAR(label.textBoundWidth(), 43.2 + 48, 1e-6);
}

TEST_F(UITextTest, PivotGoesToThePointOfTheBox) {
    UIText label(120, 40, "ab", "loading");
    label.alignPivot(HAlign::Left, VAlign::Center);
    EXPECT_DOUBLE_EQ(label.pivotX(), 0);
    EXPECT_DOUBLE_EQ(label.pivotY(), 20);
    label.alignPivot();
    EXPECT_DOUBLE_EQ(label.pivotX(), 60);
}

TEST_F(UITextTest, BadStyleOrRatioIsLoggedAndTheLabelStillWorks) {
    LogCapture log;
    UIText unknown(100, 30, "hi", "no-such-style");
    EXPECT_EQ(unknown.textField()->format(), rt::TextFieldFormat{});
    EXPECT_TRUE(log.contains("no-such-style")) << log.text();

    GlobalState::resolutionRatio = 0;
    UIText unscaled(100, 30, "hi", "loading");
    EXPECT_DOUBLE_EQ(unscaled.width(), 100);
    EXPECT_DOUBLE_EQ(unscaled.textField()->scaleX(), 1);
    EXPECT_TRUE(log.contains("resolution ratio 0")) << log.text();
}

}  // namespace
}  // namespace bm::test
