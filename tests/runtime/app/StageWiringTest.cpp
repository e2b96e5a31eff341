#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/display/Button.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TouchEvent.h"
#include "support/runtime/HeadlessApp.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// One frame of the application moves the animation clock, then the tree, then draws it; touches reach
// the tree before the raw listeners.
TEST(StageWiring, FrameAnimatesDrawsAndRoutesTouchesToTheTree) {
    test::HeadlessApp headless(200, 100);
    auto& app = headless.app();
    app.setClearColour(0x102030);
    auto quad = std::make_shared<Quad>(50, 50, 0xff0000);
    app.stage().addChild(quad);

    std::vector<std::string> order;
    quad->addEventListener(Event::TOUCH, [&](Event& event) {
        if (event.as<TouchEvent>()->getTouch(*quad, TouchPhase::Began)) order.push_back("tree");
    });
    app.addPointerListener([&](const PointerEvent&) { order.push_back("listener"); });

    Juggler::shared().tween(quad, 0.1)->animate(Property::of(quad, &Quad::x, &Quad::setX), 100);
    headless.steps(3);  // 0.1 s
    EXPECT_DOUBLE_EQ(quad->x(), 100);

    auto frame = headless.capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rgbAt(120, 20), 0xff0000u);
    EXPECT_EQ(frame->rgbAt(20, 20), 0x102030u);
    EXPECT_EQ(frame->rgbAt(120, 80), 0x102030u);

    headless.pointer(0, PointerPhase::Began, 110, 10);
    headless.step();
    EXPECT_EQ(order, (std::vector<std::string>{"tree", "listener"}));
    Juggler::shared().clear();
}

// Alt-tab or an incoming call while a finger holds a button: the press ends, but the button was not tapped.
TEST(StageWiring, LosingFocusWhileAButtonIsHeldReleasesItWithoutTriggering) {
    test::HeadlessApp headless(200, 200);
    auto& app = headless.app();
    auto button = std::make_shared<Button>(Texture::createRenderTarget(app.renderer(), 40, 20));
    button->setX(50);
    button->setY(50);
    app.stage().addChild(button);
    bool triggered = false;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { triggered = true; });

    headless.pointer(1, PointerPhase::Began, 60, 60);
    headless.step();
    EXPECT_EQ(button->state(), ButtonState::Down);
    headless.focus(false);
    headless.step();
    EXPECT_EQ(button->state(), ButtonState::Up);
    EXPECT_FALSE(triggered);
}

}  // namespace
}  // namespace rt
