/*
 * Feeds hand-built SDL events to a PointerMapper and checks the pointer id, phase and stage
 * position that come back. Mouse positions are multiplied by the mouse scale, finger positions
 * (fractions from 0 to 1) by the stage size. One mapper lives through each test, so the order of
 * calls matters: later expectations rest on fingers put down or lifted earlier.
 */
#include <gtest/gtest.h>

#include <optional>

#include "runtime/display/PointerMapper.h"

namespace rt {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 buttons, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    e.motion.which = which;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// An empty optional gives false, so a dropped event fails the expectation instead of being
// dereferenced. Positions are compared exactly, with no tolerance.
bool is(const std::optional<PointerEvent>& e, int id, PointerPhase phase, float x, float y) {
    return e && e->id == id && e->phase == phase && e->x == x && e->y == y;
}

TEST(PointerMapper, mouseIsPointerZeroAndPressesOnlyWithTheLeftButton) {
    PointerMapper mapper;
    mapper.setMouseScale(2, 2);
    EXPECT_TRUE(is(mapper.map(mouseMotion(10, 20, 0)), 0, PointerPhase::Hover, 20, 40));
    EXPECT_TRUE(is(mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)), 0, PointerPhase::Began, 20, 40));
    EXPECT_TRUE(is(mapper.map(mouseMotion(11, 20, SDL_BUTTON_LMASK)), 0, PointerPhase::Moved, 22, 40));
    EXPECT_TRUE(is(mapper.map(mouseButton(SDL_MOUSEBUTTONUP, 11, 20)), 0, PointerPhase::Ended, 22, 40));
    EXPECT_FALSE(mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    // SDL gives this id to mouse events it makes up from touches. The finger event already reports
    // the touch, so passing these on would count it twice.
    EXPECT_FALSE(mapper.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(mapper.map(mouseMotion(1, 1, 0, SDL_TOUCH_MOUSEID)));
}

TEST(PointerMapper, fingersGetTheLowestFreeIndexPlusOne) {
    PointerMapper mapper;
    mapper.setStageSize(1000, 500);
    EXPECT_TRUE(is(mapper.map(finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f)), 1, PointerPhase::Began, 500, 250));
    EXPECT_TRUE(is(mapper.map(finger(SDL_FINGERDOWN, 42, 0.1f, 0.2f)), 2, PointerPhase::Began, 100, 100));
    EXPECT_TRUE(is(mapper.map(finger(SDL_FINGERMOTION, 42, 0.2f, 0.2f)), 2, PointerPhase::Moved, 200, 100));
    // Lifting finger 900 frees its slot while finger 42 keeps pointer 2, so the next finger down
    // becomes 1 again, not 3.
    EXPECT_TRUE(is(mapper.map(finger(SDL_FINGERUP, 900, 0.5f, 0.5f)), 1, PointerPhase::Ended, 500, 250));
    EXPECT_TRUE(
        is(mapper.map(finger(SDL_FINGERDOWN, 7, 0, 0)), 1, PointerPhase::Began, 0, 0));  // index 0 is free
    EXPECT_EQ(mapper.activeFingerCount(), 2);
    EXPECT_FALSE(mapper.map(finger(SDL_FINGERUP, 12345, 0, 0)));  // never went down
    // The reverse case: a touch SDL made up from the mouse, which pointer 0 already covers.
    EXPECT_FALSE(mapper.map(finger(SDL_FINGERDOWN, 1, 0, 0, SDL_MOUSE_TOUCHID)));
}

}  // namespace
}  // namespace rt
