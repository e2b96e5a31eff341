/*
 * Drives buttons through pointer events sent to a stage and checks their state, textures, scale
 * and trigger events. The fixture nests one button in a panel and listens on the panel, so a
 * recorded trigger has also travelled up from the button. A press shows the down state, leaving
 * the allowed area releases it, and an end inside triggers. Further tests cover disabling,
 * hovering, the subclass hooks and a button disposed by its own handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/display/Button.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

using test::SoftwareCanvas;

// Builds an event that is not cancelled; the hover test passes id 0 in place of the default 1.
PointerEvent at(PointerPhase phase, float x, float y, int id = 1) {
    return {id, phase, x, y};
}

// A 40 x 20 button at (50, 50) in a panel on the stage, with the drag tolerance of the game (0).
class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drag distance is static and shared by all buttons, so it is saved here and put back
        // in TearDown to keep other tests unaffected.
        savedDistance = Button::maxDragDistance();
        Button::setMaxDragDistance(0);
        panel->addChild(button);
        stage->addChild(panel);
        button->setX(50);
        button->setY(50);
        panel->addEventListener(Event::TRIGGERED,
                                [this](Event& e) { triggeredTargets.push_back(e.target()); });
    }
    void TearDown() override { Button::setMaxDragDistance(savedDistance); }
    void send(PointerEvent e) { stage->handlePointer(e); }

    // Declared first because the texture initialisers below use it, and members are built in order
    // of declaration.
    SoftwareCanvas canvas{4, 4};
    std::shared_ptr<Texture> upTexture = canvas.makeSolidTexture(40, 20, {200, 0, 0, 255});
    std::shared_ptr<Texture> downTexture = canvas.makeSolidTexture(40, 20, {0, 200, 0, 255});
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Button> button = std::make_shared<Button>(upTexture, downTexture);
    // Kept for comparing addresses and counting; these pointers own nothing.
    std::vector<EventDispatcher*> triggeredTargets;
    double savedDistance = 0;
};

TEST_F(Buttons, leavingReleasesAndComingBackPressesAgain) {
    struct Step {
        PointerPhase phase;
        float x, y;
        ButtonState state;
        // The total so far, not the number for this step, which is why it stays 1 after the first
        // trigger.
        size_t triggered;
    };
    // The button covers x 50 to 90 and y 50 to 70. So (89, 69) is still inside, while (91, 60) and
    // (60, 30) are outside with a tolerance of 0.
    const Step steps[] = {
        {PointerPhase::Began, 60, 60, ButtonState::Down, 0},
        {PointerPhase::Moved, 89, 69, ButtonState::Down, 0},
        {PointerPhase::Moved, 91, 60, ButtonState::Up, 0},  // just outside: released at once
        {PointerPhase::Moved, 70, 60, ButtonState::Down, 0},
        {PointerPhase::Ended, 70, 60, ButtonState::Up, 1},
        {PointerPhase::Began, 60, 60, ButtonState::Down, 1},
        {PointerPhase::Moved, 60, 30, ButtonState::Up, 1},
        {PointerPhase::Ended, 60, 30, ButtonState::Up, 1},  // ended outside: no trigger
    };
    for (const Step& s : steps) {
        send(at(s.phase, s.x, s.y));
        EXPECT_EQ(button->state(), s.state) << s.x << "," << s.y;
        EXPECT_EQ(triggeredTargets.size(), s.triggered) << s.x << "," << s.y;
    }
    EXPECT_EQ(triggeredTargets.front(), button.get());
}

// The press is broken off (the application lost focus), not lifted on the button.
TEST_F(Buttons, aCancelledEndReleasesWithoutTriggering) {
    send(at(PointerPhase::Began, 60, 60));
    EXPECT_EQ(button->state(), ButtonState::Down);
    // The last field marks the end as cancelled. The point is still on the button, so without that
    // flag this would trigger.
    send({1, PointerPhase::Ended, 60, 60, true});
    EXPECT_EQ(button->state(), ButtonState::Up);
    EXPECT_TRUE(triggeredTargets.empty());
}

TEST_F(Buttons, stateTexturesAndPressedScale) {
    send(at(PointerPhase::Began, 60, 60));
    EXPECT_EQ(button->body()->texture(), downTexture);
    EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 0.9);  // the framework default shrinks about the centre
    // At scale 0.9 the 40 wide contents lose 4, and moving them by half of that, 2, keeps the
    // centre in place.
    EXPECT_DOUBLE_EQ(button->contents()->x(), 2);
    send(at(PointerPhase::Ended, 60, 60));
    EXPECT_EQ(button->body()->texture(), upTexture);
    EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 1);

    send(at(PointerPhase::Ended, 60, 60));
    button->body()->alignPivot();  // a centred body shrinks about its own centre too
    // With its pivot in the middle the body is centred on (50, 50), so the press moves there as
    // well.
    send(at(PointerPhase::Began, 50, 50));
    // Measured in stage coordinates: the centre stays at 50 and the width is 40 * 0.9 = 36.
    Rectangle shrunk = button->getBounds(stage.get());
    EXPECT_NEAR(shrunk.x + shrunk.width / 2, 50, 1e-9);
    EXPECT_NEAR(shrunk.width, 36, 1e-9);
    send(at(PointerPhase::Ended, 50, 50));

    button->setScaleWhenDown(1);  // no shrink
    send(at(PointerPhase::Began, 50, 50));
    EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 1);
    // Without shrinking there is nothing to balance, so the offset is 0 again.
    EXPECT_DOUBLE_EQ(button->contents()->x(), 0);
}

TEST_F(Buttons, aThreeSlicedBodyStretchesAndStillShrinksAboutItsCentre) {
    button->body()->setThreeSlice();
    button->body()->setWidth(100);  // a gold bar grown for a longer amount
    EXPECT_DOUBLE_EQ(button->width(), 100);
    // The bar now reaches from 50 to 150. This point is beyond the old right edge at 90, so it is
    // hit only if the touch area grew too.
    send(at(PointerPhase::Began, 140, 60));  // on the stretched part
    EXPECT_EQ(button->state(), ButtonState::Down);
    // Follows the stretched width: 100 loses 10, and half of that is 5.
    EXPECT_DOUBLE_EQ(button->contents()->x(), 5);
    button->setState(ButtonState::Up);
    // This texture is 40 wide, so taking over its size would shrink the bar.
    button->setUpState(canvas.makeSolidTexture(40, 20, {1, 2, 3, 255}));  // a new state picture keeps the bar
    EXPECT_DOUBLE_EQ(button->width(), 100);
}

TEST_F(Buttons, dragToleranceKeepsThePressNearTheButton) {
    // The tolerance moves the right limit from 90 to 140, so 130 keeps the press and 145 releases
    // it.
    Button::setMaxDragDistance(50);
    send(at(PointerPhase::Began, 60, 60));
    send(at(PointerPhase::Moved, 130, 60));  // 40 past the right edge
    EXPECT_EQ(button->state(), ButtonState::Down);
    send(at(PointerPhase::Moved, 145, 60));
    EXPECT_EQ(button->state(), ButtonState::Up);
}

TEST_F(Buttons, disabledButtonsIgnoreTouches) {
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    // Half transparent is the default look of a disabled button.
    EXPECT_DOUBLE_EQ(button->contents()->alpha(), 0.5);
    send(at(PointerPhase::Began, 60, 60));
    send(at(PointerPhase::Ended, 60, 60));
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    EXPECT_TRUE(triggeredTargets.empty());

    button->setAlphaWhenDisabled(1);  // a locked level node stays opaque
    // The new alpha shows at once, while the button is still disabled.
    EXPECT_DOUBLE_EQ(button->contents()->alpha(), 1);
    button->setEnabled(true);
    EXPECT_EQ(button->state(), ButtonState::Up);
}

TEST_F(Buttons, hoverShowsOverAndLeavingResets) {
    auto over = canvas.makeSolidTexture(40, 20, {0, 0, 200, 255});
    button->setOverState(over);
    // Hovering needs no press: the over state comes from the pointer's position alone and goes
    // when it leaves.
    send(at(PointerPhase::Hover, 60, 60, 0));
    EXPECT_EQ(button->state(), ButtonState::Over);
    EXPECT_EQ(button->body()->texture(), over);
    send(at(PointerPhase::Hover, 150, 150, 0));
    EXPECT_EQ(button->state(), ButtonState::Up);
}

TEST_F(Buttons, touchesOnTheContentsTargetTheButton) {
    auto badge = std::make_shared<Sprite>();
    button->contents()->addChild(badge);
    // The picture under this point is a descendant of the button, yet the hit test answers with
    // the button, so things placed in its contents do not take its touches.
    EXPECT_EQ(stage->hitTest({60, 60}), button.get());
}

// Records, from inside the state hook, what the base had applied by then; flips a toggle before triggering.
class ToggleButton : public Button {
  public:
    using Button::Button;
    int toggleState = 0;
    std::vector<std::pair<ButtonState, double>> seen;  // state and contents scale at the hook

  protected:
    // Records the scale as well as the state, which shows whether the look had already been
    // updated when the hook ran.
    void stateApplied(ButtonState state) override { seen.emplace_back(state, contents()->scaleX()); }
    // Flips between 0 and 1.
    void willTrigger() override { toggleState = 1 - toggleState; }
};

TEST_F(Buttons, hooksRunAfterTheStateAndBeforeTheTrigger) {
    auto toggle = std::make_shared<ToggleButton>(upTexture);
    // Its y stays 0, so it covers x 100 to 140 and y 0 to 20, clear of the fixture's button; (110,
    // 5) lies inside.
    toggle->setX(100);
    panel->addChild(toggle);
    std::vector<int> stateSeenByListener;
    toggle->addEventListener(Event::TRIGGERED,
                             [&](Event&) { stateSeenByListener.push_back(toggle->toggleState); });
    send(at(PointerPhase::Began, 110, 5));
    send(at(PointerPhase::Ended, 110, 5));
    // Only the last two entries are compared, so earlier calls of the hook do not matter.
    ASSERT_GE(toggle->seen.size(), 2u);
    EXPECT_EQ(toggle->seen[toggle->seen.size() - 2], (std::pair{ButtonState::Down, 0.9}));
    EXPECT_EQ(toggle->seen.back(), (std::pair{ButtonState::Up, 1.0}));
    // The listener already sees the flipped value, so willTrigger() ran before the event was sent.
    EXPECT_EQ(stateSeenByListener, (std::vector<int>{1}));
}

TEST_F(Buttons, disposingTheButtonInsideItsTriggeredHandler) {
    // Removes and disposes the button while its own event is being dispatched. The fixture's
    // shared pointer keeps the object alive, so its state can be checked afterwards.
    button->addEventListener(Event::TRIGGERED, [this](Event&) { button->removeFromParent(true); });
    send(at(PointerPhase::Began, 60, 60));
    send(at(PointerPhase::Ended, 60, 60));
    EXPECT_TRUE(button->isDisposed());
    EXPECT_FALSE(button->hasParent());
    // The panel's listener runs after the parent link was cut, so the event's way up must not
    // depend on that link.
    EXPECT_EQ(triggeredTargets.size(), 1u);  // the panel still heard it
    send(at(PointerPhase::Began, 60, 60));   // nothing there any more
    send(at(PointerPhase::Ended, 60, 60));
    EXPECT_EQ(triggeredTargets.size(), 1u);
}

}  // namespace
}  // namespace rt
