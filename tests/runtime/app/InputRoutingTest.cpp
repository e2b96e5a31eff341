#include "support/runtime/HeadlessApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace rt {

void PrintTo(const PointerEvent& e, std::ostream* os) {
    static const char* phases[] = {"Began", "Moved", "Ended", "Hover"};
    *os << "{id " << e.id << " " << phases[int(e.phase)] << " " << e.x << "," << e.y
        << (e.cancelled ? " cancelled" : "") << "}";
}

}  // namespace rt

namespace {

using rt::DeviceKey;
using rt::PointerEvent;
using rt::PointerPhase;
using rt::test::HeadlessApp;

struct InputRouting : ::testing::Test {
    HeadlessApp h{800, 600};
    std::vector<PointerEvent> pointers;
    std::vector<DeviceKey> keys;
    std::vector<bool> activations;

    void SetUp() override {
        h.app().addPointerListener([this](const PointerEvent& e) { pointers.push_back(e); });
        h.app().addActivationListener([this](bool active) { activations.push_back(active); });
    }

    void pushFinger(SDL_EventType type, SDL_FingerID finger, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        SDL_PushEvent(&e);
    }
};

TEST_F(InputRouting, MouseBecomesPointerZeroAndMotionWithoutAButtonIsHover) {
    h.pointer(0, PointerPhase::Hover, 10, 20);
    h.pointer(0, PointerPhase::Began, 100, 200);
    h.pointer(0, PointerPhase::Moved, 110, 205);
    h.pointer(0, PointerPhase::Ended, 120, 210);
    h.pointer(0, PointerPhase::Ended, 120, 210);  // a second release is not a second end
    h.step();
    EXPECT_EQ(pointers, (std::vector<PointerEvent>{{0, PointerPhase::Hover, 10, 20},
                                                   {0, PointerPhase::Began, 100, 200},
                                                   {0, PointerPhase::Moved, 110, 205},
                                                   {0, PointerPhase::Ended, 120, 210}}));
}

TEST_F(InputRouting, OtherButtonsAndTouchSynthesisedMouseEventsAreIgnored) {
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    SDL_Event fromTouch{};
    fromTouch.type = SDL_MOUSEBUTTONDOWN;
    fromTouch.button.button = SDL_BUTTON_LEFT;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&fromTouch);
    h.step();
    EXPECT_TRUE(pointers.empty());
}

TEST_F(InputRouting, FingersAreScaledToTheStageAndNumberedByFreeSlot) {
    // SDL's finger ids are arbitrary; the pointer id is the lowest free slot + 1.
    pushFinger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    pushFinger(SDL_FINGERMOTION, 9001, 0.75f, 0.5f);
    pushFinger(SDL_FINGERUP, 9001, 0.75f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);        // takes the freed slot 1
    pushFinger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f);  // never went down: ignored
    h.step();
    EXPECT_EQ(pointers, (std::vector<PointerEvent>{{1, PointerPhase::Began, 400, 150},
                                                   {2, PointerPhase::Began, 0, 600},
                                                   {1, PointerPhase::Moved, 600, 300},
                                                   {1, PointerPhase::Ended, 600, 300},
                                                   {1, PointerPhase::Began, 80, 60}}));
}

TEST_F(InputRouting, HarnessTouchesArriveAtTheStageCoordinatesGiven) {
    h.pointer(1, PointerPhase::Began, 200, 300);
    h.pointer(2, PointerPhase::Began, 640, 480);
    h.pointer(1, PointerPhase::Moved, 260, 310);
    h.pointer(2, PointerPhase::Ended, 640, 480);
    h.step();
    ASSERT_EQ(pointers.size(), 4u);
    const PointerEvent expected[] = {{1, PointerPhase::Began, 200, 300},
                                     {2, PointerPhase::Began, 640, 480},
                                     {1, PointerPhase::Moved, 260, 310},
                                     {2, PointerPhase::Ended, 640, 480}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pointers[i].id, expected[i].id);
        EXPECT_EQ(pointers[i].phase, expected[i].phase);
        EXPECT_NEAR(pointers[i].x, expected[i].x, 0.01);
        EXPECT_NEAR(pointers[i].y, expected[i].y, 0.01);
    }
}

TEST(InputRoutingKeys, UnhandledBackExitsHandledBackDoesNotAndMenuNeverExits) {
    struct Case {
        std::int32_t sdlKey;
        bool handled;
        DeviceKey key;
        bool exits;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, false, DeviceKey::Back, true},  {SDLK_ESCAPE, true, DeviceKey::Back, false},
        {SDLK_AC_BACK, false, DeviceKey::Back, true}, {SDLK_F1, false, DeviceKey::Menu, false},
        {SDLK_MENU, false, DeviceKey::Menu, false},   {SDLK_APPLICATION, true, DeviceKey::Menu, false},
    };
    for (const auto& c : cases) {
        HeadlessApp app;
        std::vector<DeviceKey> heard;
        app.app().addKeyListener([&](DeviceKey k) {
            heard.push_back(k);
            return c.handled;
        });
        app.pressKey(c.sdlKey);
        app.step();
        EXPECT_EQ(heard, std::vector<DeviceKey>{c.key}) << SDL_GetKeyName(c.sdlKey);
        EXPECT_EQ(app.app().exitRequested(), c.exits) << SDL_GetKeyName(c.sdlKey);
    }
}

TEST_F(InputRouting, KeyListenersAreAskedInOrderUntilOneHandlesAndRepeatsAndOtherKeysAreIgnored) {
    std::vector<int> asked;
    h.app().addKeyListener([&](DeviceKey) {
        asked.push_back(1);
        return false;
    });
    h.app().addKeyListener([&](DeviceKey) {
        asked.push_back(2);
        return true;
    });
    h.app().addKeyListener([&](DeviceKey) {
        asked.push_back(3);
        return true;
    });
    h.key(DeviceKey::Back);
    h.pressKey(SDLK_ESCAPE, true);  // auto-repeat of a held key
    h.pressKey(SDLK_SPACE);
    h.pressKey(SDLK_AC_SEARCH);
    h.step();
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.app().exitRequested());
}

TEST_F(InputRouting, FocusAndBackgroundEventsReportActivationOnceEach) {
    auto windowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(h.app().window());
        e.window.event = id;
        SDL_PushEvent(&e);
    };
    auto appEvent = [](SDL_EventType type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
    h.focus(false);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already inactive: no second report
    h.step();
    EXPECT_FALSE(h.app().isActive());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    h.focus(true);
    appEvent(SDL_APP_WILLENTERBACKGROUND);  // Android
    appEvent(SDL_APP_DIDENTERFOREGROUND);
    h.step();
    EXPECT_EQ(activations, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(h.app().isActive());
}

// Ended as cancelled: the fingers did not lift where they were.
TEST_F(InputRouting, DeactivationEndsEveryHeldPointer) {
    h.pointer(0, PointerPhase::Began, 10, 10);
    h.pointer(1, PointerPhase::Began, 400, 300);
    h.pointer(1, PointerPhase::Moved, 600, 450);
    h.step();
    pointers.clear();
    h.focus(false);
    h.pointer(1, PointerPhase::Ended, 600, 450);  // arrives after: already ended, not reported again
    h.step();
    EXPECT_EQ(pointers, (std::vector<PointerEvent>{{0, PointerPhase::Ended, 10, 10, true},
                                                   {1, PointerPhase::Ended, 600, 450, true}}));
}

TEST_F(InputRouting, HostExitEventTellsExitListenersThenExits) {
    int told = 0;
    h.app().addExitListener([&] {
        ++told;
        EXPECT_FALSE(h.app().exitRequested()) << "listeners hear of the exit before it happens";
    });
    h.quit();
    h.step();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(h.app().exitRequested());
}

TEST_F(InputRouting, EventsOfAnotherWindowAreIgnored) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(h.app().window()) + 100;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    h.step();
    EXPECT_TRUE(activations.empty());
}

}  // namespace
