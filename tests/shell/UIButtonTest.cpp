/*
 * Sends pointer events straight to a stage and checks how buttons react: brightening while
 * pressed, triggering on release, placing captions and flipping toggles. A press travels from the
 * stage to the button, and the resulting TRIGGERED event bubbles to the panel, where the fixture
 * collects its targets. Placed at (50, 50), the 200 x 100 body covers x from 50 to 250 and y from
 * 50 to 150, which is what the pointer positions are chosen by.
 */
#include "shell/UIButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/display/FontRegistry.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TinyFont.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/UIToggleButton.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/SoftwareCanvas.h"

namespace bm::test {
namespace {

using rt::ButtonState;
using rt::PointerPhase;

// A toggle button that records the state its update saw.
class RecordingToggle : public UIToggleButton {
  public:
    using UIToggleButton::UIToggleButton;
    // Called as part of a flip, so the recorded value shows whether the state had already changed
    // by then.
    void updateToggleState() override { updates.push_back(toggleState()); }
    std::vector<int> updates;
};

// A 200 x 100 button at (50, 50) in a panel on the stage, with the game's drag tolerance of 0.
class UIButtonTest : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        rt::FontRegistry::shared().registerBitmapFont(rt::test::tinyFont(nullptr, "NunitoBlack"));
        // The drag distance is shared by all buttons and would outlast this test, so it is saved
        // here and put back in TearDown. With 0, leaving the body by a single pixel ends the
        // press.
        savedDistance = rt::Button::maxDragDistance();
        rt::Button::setMaxDragDistance(0);
        UIButton::initilizeTextures();
        stage->addChild(panel);
        // Listens on the parent and not on the button, so an entry also proves that the event
        // bubbled. The target is still the button that was tapped.
        panel->addEventListener(rt::Event::TRIGGERED,
                                [this](rt::Event& e) { triggered.push_back(e.target()); });
    }
    void TearDown() override { rt::Button::setMaxDragDistance(savedDistance); }
    template <class B>
    std::shared_ptr<B> place(std::shared_ptr<B> button) {
        button->setX(50);
        button->setY(50);
        panel->addChild(button);
        return button;
    }
    void send(PointerPhase phase, float x, float y) { stage->handlePointer({1, phase, x, y}); }

    // Must stay above the texture: members are initialised in the order of declaration, and the
    // texture is made by this canvas.
    rt::test::SoftwareCanvas canvas{300, 200};
    std::shared_ptr<rt::Texture> texture = canvas.makeSolidTexture(200, 100, {100, 50, 20, 255});
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(300, 200);
    std::shared_ptr<rt::Sprite> panel = std::make_shared<rt::Sprite>();
    std::vector<rt::EventDispatcher*> triggered;
    double savedDistance = 0;
};

TEST_F(UIButtonTest, PressedBrightensWithoutShrinkingAndOnlyAReleaseInsideTriggers) {
    auto button = place(std::make_shared<UIButton>(texture));
    struct Step {
        PointerPhase phase;
        float x, y;
        bool bright;
        size_t triggered;
    };
    // The right edge is at 50 + 200 = 250, so x = 251 is outside. Coming back to 240 presses the
    // button again, and the release there triggers. In the second round y = 40 lies above the top
    // edge at 50, so the count stays at 1.
    const Step steps[] = {
        {PointerPhase::Began, 100, 100, true, 0},
        {PointerPhase::Moved, 251, 100, false, 0},  // one pixel outside: released at once
        {PointerPhase::Moved, 240, 100, true, 0},
        {PointerPhase::Ended, 240, 100, false, 1},
        {PointerPhase::Began, 100, 100, true, 1},
        {PointerPhase::Moved, 100, 40, false, 1},
        {PointerPhase::Ended, 100, 40, false, 1},  // released outside: nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        send(s.phase, s.x, s.y);
        // The filter and the Down state must agree at each step, since the filter is what shows
        // the press. The scale stays 1 throughout.
        EXPECT_EQ(button->filter() != nullptr, s.bright);
        EXPECT_EQ(button->state() == ButtonState::Down, s.bright);
        EXPECT_DOUBLE_EQ(button->buttonContents()->scaleX(), 1);
        EXPECT_EQ(triggered.size(), s.triggered);
    }
    ASSERT_FALSE(triggered.empty());
    EXPECT_EQ(triggered.front(), button.get());
}

TEST_F(UIButtonTest, PressedPixelsAreRaisedByAFifteenthOfFullIntensityAndOthersNot) {
    auto button = place(std::make_shared<UIButton>(texture));
    send(PointerPhase::Began, 100, 100);
    canvas.render(*stage);
    SDL_Color pressed = canvas.pixel(100, 100);
    // The rise is 15 percent of 255, about 38, added alike to each channel: 100, 50, 20 becomes
    // 138, 88, 58. The tolerance of 2 allows for rounding while drawing.
    EXPECT_NEAR(pressed.r, 100 + 38, 2);
    EXPECT_NEAR(pressed.g, 50 + 38, 2);
    EXPECT_NEAR(pressed.b, 20 + 38, 2);
    send(PointerPhase::Ended, 100, 100);
    // The canvas keeps its old picture until it is rendered again, so the released look needs a
    // second pass.
    canvas.render(*stage);
    SDL_Color released = canvas.pixel(100, 100);
    EXPECT_NEAR(released.r, 100, 2);
    EXPECT_NEAR(released.g, 50, 2);
}

TEST_F(UIButtonTest, ADisabledButtonNeitherBrightensNorTriggers) {
    auto button = place(std::make_shared<UIButton>(texture));
    button->setEnabled(false);
    send(PointerPhase::Began, 100, 100);
    EXPECT_EQ(button->filter(), nullptr);
    send(PointerPhase::Ended, 100, 100);
    EXPECT_TRUE(triggered.empty());
}

TEST_F(UIButtonTest, CaptionIsSizedAndPlacedAsSharesOfTheBody) {
    auto button = place(std::make_shared<UIButton>(texture));
    struct Case {
        double xRatio, yRatio;
        double width, centreX, centreY;
    };
    // The width is twice the distance from the centre to the nearer side, less 10 % of the body:
    // at 0.2 that is 2 * 40 - 20 = 60, which spans 10 to 70. The height ignores yRatio and stays
    // at 90, so at 0.3 the box reaches from -15 to 75, beyond the top of the body.
    const Case cases[] = {
        {0.5, 0.5, 180, 100, 50},
        {0.2, 0.5, 60, 40, 50},   // the box's left edge stays 5 % in from the body's
        {0.8, 0.3, 60, 160, 30},  // and so does its right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xRatio);
        button->createText("Play", "loading", c.xRatio, c.yRatio);
        ASSERT_TRUE(button->buttonText());
        // Measured in the button's own coordinates, so its position at (50, 50) in the panel does
        // not enter the numbers.
        rt::Rectangle box = button->buttonText()->getBounds(button.get());
        EXPECT_DOUBLE_EQ(box.width, c.width);
        EXPECT_DOUBLE_EQ(box.height, 90);
        EXPECT_DOUBLE_EQ(box.x + box.width / 2, c.centreX);
        EXPECT_DOUBLE_EQ(box.y + box.height / 2, c.centreY);
    }
}

TEST_F(UIButtonTest, ASecondCaptionReplacesTheFirstAboveTheContents) {
    auto button = place(std::make_shared<UIButton>(texture));
    button->createText("One", "loading", 0.5, 0.5);
    // Holds on to the first caption, so that it can still be examined after the button has let it
    // go.
    auto first = button->buttonText();
    button->createText("Two", "loading", 0.5, 0.5);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(first->hasParent());
    // Two children, the contents and one caption. The order matters, because a later child is
    // drawn on top.
    ASSERT_EQ(button->numChildren(), 2);
    EXPECT_EQ(button->getChildAt(0), button->buttonContents());
    EXPECT_EQ(button->getChildAt(1), button->buttonText());
    EXPECT_EQ(button->buttonText()->text(), "Two");
    EXPECT_EQ(button->buttonBody(), button->buttonContents()->getChildAt(0));
}

TEST_F(UIButtonTest, CentredButtonIsPlacedByItsCentreAndKeepsItsCaptionOnTheBody) {
    auto button = place(std::make_shared<UIButton>(texture));
    button->alignAllToCenter();
    // Created after the centring, so the caption has to take the shifted body into account. Ratios
    // of 0.5 must still land on the middle of the body, which is now at (50, 50) in the panel.
    button->createText("Go", "loading", 0.5, 0.5);
    rt::Rectangle body = button->buttonBody()->getBounds(panel.get());
    EXPECT_DOUBLE_EQ(body.x + body.width / 2, 50);
    EXPECT_DOUBLE_EQ(body.y + body.height / 2, 50);
    rt::Rectangle caption = button->buttonText()->getBounds(panel.get());
    EXPECT_DOUBLE_EQ(caption.x + caption.width / 2, 50);
    EXPECT_DOUBLE_EQ(caption.y + caption.height / 2, 50);
    // Still pressed and triggered at its new place.
    send(PointerPhase::Began, 50, 50);
    EXPECT_EQ(button->state(), ButtonState::Down);
    send(PointerPhase::Ended, 50, 50);
    EXPECT_EQ(triggered.size(), 1u);
}

TEST_F(UIButtonTest, ToggleFlipsBeforeListenersRun) {
    auto toggle = place(std::make_shared<RecordingToggle>(texture));
    std::vector<int> seen;
    toggle->addEventListener(rt::Event::TRIGGERED,
                             [&](rt::Event&) { seen.push_back(toggle->toggleState()); });
    // The 10 marks entries from the panel, which keeps them apart from those of the toggle's own
    // listener.
    panel->addEventListener(rt::Event::TRIGGERED,
                            [&](rt::Event&) { seen.push_back(10 + toggle->toggleState()); });
    EXPECT_EQ(toggle->toggleState(), 0);
    for (int tap = 0; tap < 2; ++tap) {
        send(PointerPhase::Began, 100, 100);
        send(PointerPhase::Ended, 100, 100);
    }
    // The first tap gives 1 and 11, the second 0 and 10: both listeners already see the new state,
    // and the toggle's own listener runs before the event reaches the panel.
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 0, 10}));
    EXPECT_EQ(toggle->updates, (std::vector<int>{1, 0}));
    // A press released outside does not flip.
    send(PointerPhase::Began, 100, 100);
    // With no drag tolerance, y = 10 is outside the body, whose top is at 50, so the release there
    // does not count as a tap.
    send(PointerPhase::Moved, 100, 10);
    send(PointerPhase::Ended, 100, 10);
    EXPECT_EQ(toggle->toggleState(), 0);
}

TEST_F(UIButtonTest, SetToggleStateInstantlyShowsNothingAndRefusesOtherValues) {
    auto toggle = place(std::make_shared<RecordingToggle>(texture));
    // Changes the state without calling updateToggleState, which leaves the updates list empty. A
    // caller that wants the look to change has to see to it separately.
    toggle->setToggleStateInstantly(1);
    EXPECT_EQ(toggle->toggleState(), 1);
    EXPECT_TRUE(toggle->updates.empty());
    // Only 0 and 1 are states. The 2 is dropped and not clamped or wrapped, so the earlier 1
    // remains.
    toggle->setToggleStateInstantly(2);
    EXPECT_EQ(toggle->toggleState(), 1);
}

}  // namespace
}  // namespace bm::test
