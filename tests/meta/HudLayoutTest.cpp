/*
 * Checks where the HUD puts its controls, how the slides between its layout states run, and what
 * the back key, a resize and a tap do. HudLayout tests share one loaded game, which SetUp brings
 * back to a known window with everything hidden. The tests for repeated requests and for taps
 * start a game of their own through DialogModel, because they need a connected player. A play call
 * sets the target state and starts the slides, so tweens are looked at right after the call and
 * resting positions once enough frames have passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/HUDs.h"
#include "meta/InboxDialog.h"
#include "meta/InfoDialog.h"
#include "meta/LuckyWheelDialog.h"
#include "runtime/anim/Juggler.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GlobalState.h"
#include "support/game/DialogModelSupport.h"
#include "support/game/DirectorTestSupport.h"

namespace bm {
namespace {

using L = HUDs::LayoutState;
using C = HUDs::Control;

// The order matters to the tests that save positions in one loop over this array and match them by
// index in a later one.
constexpr C allControls[] = {C::GoldTab, C::Inbox, C::FreeGold, C::EnergyTab, C::OptionGroup, C::Info};

const char* nameOf(C control) {
    switch (control) {
        case C::GoldTab:
            return "gold tab";
        case C::Inbox:
            return "inbox";
        case C::FreeGold:
            return "free gold";
        case C::EnergyTab:
            return "energy tab";
        case C::OptionGroup:
            return "option group";
        case C::Info:
            return "info";
    }
    return "?";
}

// The effects started since the history was last cleared, oldest first.
std::vector<std::string> effectsPlayed() {
    std::vector<std::string> names;
    for (const auto& event : rt::AudioEngine::shared().history())
        if (event.kind == rt::AudioEvent::Kind::EffectStarted) names.push_back(event.sound);
    return names;
}

// One game on the generated tree for the suite, on the start menu; each test sizes the window itself.
class HudLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{.generatedTree = true});
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override {
        ASSERT_TRUE(game->loaded);
        // Hiding comes after the resize, so its places belong to this window, and it also closes a
        // panel left open. The history is cleared last, so nothing from this reset is heard in the
        // test.
        resize(1280, 720);
        hud().playHideEverything();
        settle();
        rt::AudioEngine::shared().clearHistory();
    }

    static HUDs& hud() { return *game->director().huds(); }
    static void resize(int width, int height) { game->app().resize(width, height); }
    // Long enough for the slowest slide (1 s).
    static void settle() { game->app().steps(40); }
    // A missing texture gives a size of 0 instead of a null access; the place test stops on that
    // when it checks the energy bar's width.
    static double picture(const char* name, bool height) {
        const auto texture = hud().atlas()->getTexture(name);
        return texture ? (height ? texture->height() : texture->width()) : 0;
    }

    static inline std::unique_ptr<test::LoadedGame> game;
};

// A window size, the transition to play in it, the state it must reach and the controls that state
// leaves on screen.
struct PlaceCase {
    int width;
    int height;
    void (HUDs::*play)();
    L state;
    std::vector<C> shown;
};

class HudLayoutPlaces : public HudLayout, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HudLayoutPlaces, EachControlEndsAtItsPlaceForTheState) {
    const PlaceCase& c = GetParam();
    resize(c.width, c.height);
    (hud().*c.play)();
    settle();
    // Design units: the stage root scales them to the window.
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    const double ew = picture("bar-energy-bg", false);
    const double eh = picture("bar-energy-bg", true);
    ASSERT_GT(ew, 0);
    const bool portrait = c.height > c.width;
    ASSERT_EQ(GlobalState::isVertical, portrait);
    // One scale serves all six controls and comes from the energy bar. In landscape the bar may
    // take up to 19.3% of the width and 20.0% of the height, so the smaller factor wins; in
    // portrait it takes at least 32.0% of the width and 7.46% of the height, so the larger wins. A
    // bar of 400 by 100 on a landscape screen of 1280 by 720 units would give min(0.618, 1.440) =
    // 0.618.
    const double s = portrait ? std::max(0.32037037037037 * w / ew, 0.07459479166667 * h / eh)
                              : std::min(0.19311145833333 * w / ew, 0.20003611111111 * h / eh);
    // The tighter side sets the margin: a screen of 1280 by 720 units would give min(26.62, 26.64)
    // = 26.62, and withinMargin would then accept gaps from 26.62 to 29.29.
    const double m = std::min(0.0208 * w, 0.037 * h);
    auto withinMargin = [&](double gap) {
        EXPECT_GE(gap, m - 1e-6);
        EXPECT_LE(gap, 1.1 * m + 1e-6);
    };
    // Each control's picture, its corner of the screen (the edge it waits beyond while hidden) and whether
    // it is placed by its top-left corner rather than its centre.
    struct Corner {
        C control;
        const char* picture;
        bool left, top, byCorner;
    };
    const Corner corners[] = {
        {C::EnergyTab, "bar-energy-bg", true, true, false},    {C::GoldTab, "bar-gold-bg", true, true, true},
        {C::OptionGroup, "button-option", true, false, false}, {C::Inbox, "button-inbox", false, true, false},
        {C::FreeGold, "button-free-gold", false, true, false}, {C::Info, "button-info", false, false, true}};
    // Pictures in design units: badges and labels may stand out of a control's bounds.
    std::map<C, rt::Rectangle> pictures;
    std::vector<rt::Rectangle> onScreen;
    for (const auto& [control, name, left, top, byCorner] : corners) {
        SCOPED_TRACE(nameOf(control));
        const rt::DisplayObject& node = hud().control(control);
        const bool shown = std::ranges::find(c.shown, control) != c.shown.end();
        // Agreeing with placeOf shows just that the slide ended where the HUD meant it to. The
        // margin, overlap and spacing checks further down test the places themselves.
        const rt::Point place = hud().placeOf(control, c.state);
        EXPECT_NEAR(node.x(), place.x, 1e-6);
        EXPECT_NEAR(node.y(), place.y, 1e-6);
        EXPECT_NEAR(node.scaleX(), s, 1e-9);
        const double pw = picture(name, false) * s;
        const double ph = picture(name, true) * s;
        // For the gold tab and the info button x and y are the top-left corner; for the others
        // they are the centre, so half the picture is taken off.
        const rt::Rectangle pic = byCorner ? rt::Rectangle{node.x(), node.y(), pw, ph}
                                           : rt::Rectangle{node.x() - pw / 2, node.y() - ph / 2, pw, ph};
        pictures[control] = pic;
        // The closed panel adds nothing to the option group: its button stands for it.
        const rt::Rectangle bounds =
            control == C::OptionGroup ? hud().optionButton()->getBounds(nullptr) : node.getBounds(nullptr);
        // bounds is in window pixels and is held against c.width, while pic is in design units and
        // is held against w and h.
        if (shown) {
            // Hidden controls wait wholly beyond an edge; shown ones lie wholly on screen.
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.right(), c.width + 1e-6);
            EXPECT_GE(pic.y, -1e-6);
            EXPECT_LE(pic.bottom(), h + 1e-6);
            if (left)
                EXPECT_LE(pic.right(), w / 2);
            else
                EXPECT_GE(pic.x, w / 2);
            withinMargin(left ? pic.x : w - pic.right());
            // The gold tab under the energy tab and free gold under the inbox stand off the top edge.
            const bool stacked =
                control == C::FreeGold || (control == C::GoldTab && c.state != L::GoldTabOnly);
            // Alone on screen the gold tab moves up to the top row, so its vertical gap is
            // measured there too; in the other states just its sideways gap is.
            if (!stacked) withinMargin(top ? pic.y : h - pic.bottom());
            onScreen.push_back(pic);
        } else if (left) {
            // Hidden controls leave sideways: those on the left end at or before 0, those on the
            // right begin at or after the window's width.
            EXPECT_LE(bounds.right(), 1e-6);
        } else {
            EXPECT_GE(bounds.x, c.width - 1e-6);
        }
        // Hidden controls wait at the height they show at, beside their corner.
        if (top)
            EXPECT_LE(pic.bottom(), h / 2);
        else
            EXPECT_GE(pic.y, h / 2);
    }
    // Starting j at i + 1 compares each pair once and no control with itself. Hidden controls are
    // not in onScreen.
    for (std::size_t i = 0; i < onScreen.size(); ++i)
        for (std::size_t j = i + 1; j < onScreen.size(); ++j)
            EXPECT_FALSE(onScreen[i].intersects(onScreen[j])) << "shown controls " << i << " and " << j;
    // Alone, the gold tab takes the energy tab's row; otherwise it stands half a margin below it. Free gold
    // stands a margin and a tenth below the inbox.
    const rt::Rectangle& energy = pictures[C::EnergyTab];
    if (c.state == L::GoldTabOnly)
        EXPECT_LT(pictures[C::GoldTab].y, energy.bottom());
    else
        EXPECT_NEAR(pictures[C::GoldTab].y - energy.bottom(), m / 2, 1e-6);
    // pictures holds the hidden controls as well, so these distances are checked even in states
    // that show neither of the two.
    EXPECT_NEAR(pictures[C::FreeGold].y - pictures[C::Inbox].bottom(), 1.1 * m, 1e-6);
    // Free gold is placed and slid like the other controls even while it is invisible, which is
    // why its position could be checked above.
    EXPECT_FALSE(hud().freeGoldButton()->visible()) << "free gold is only for a connected player";
    EXPECT_EQ(hud().state(), c.state);

    // A reset puts everything where the slides ended.
    std::vector<std::pair<double, double>> slid;
    for (C control : allControls)
        slid.emplace_back(hud().control(control).x(), hud().control(control).y());
    // The slides are over at this point, so a difference would mean that the reset works out
    // another place than the slides do.
    hud().resetHUDPositions();
    for (std::size_t i = 0; i < std::size(allControls); ++i) {
        EXPECT_NEAR(hud().control(allControls[i]).x(), slid[i].first, 1e-9) << nameOf(allControls[i]);
        EXPECT_NEAR(hud().control(allControls[i]).y(), slid[i].second, 1e-9) << nameOf(allControls[i]);
    }
}

// Five states in two window sizes give ten cases. The shown lists are written out here, so the
// test does not ask the HUD which controls a state shows.
std::vector<PlaceCase> placeCases() {
    struct State {
        void (HUDs::*play)();
        L state;
        std::vector<C> shown;
    };
    const State states[] = {
        {&HUDs::playHideEverything, L::HideEverything, {}},
        {&HUDs::playEnterLobbyTransition,
         L::ShowEverything,
         {std::begin(allControls), std::end(allControls)}},
        {&HUDs::playShowGoldTabOnlyTransition, L::GoldTabOnly, {C::GoldTab}},
        {&HUDs::playShowOnlyOptionButtonTransition, L::OptionButtonOnly, {C::OptionGroup}},
        {&HUDs::playShowOnlyInfoButton, L::InfoButtonOnly, {C::Info}},
    };
    std::vector<PlaceCase> cases;
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{600, 1024}})
        for (const auto& [play, state, shown] : states)
            cases.push_back({width, height, play, state, shown});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StatesAndOrientations, HudLayoutPlaces, ::testing::ValuesIn(placeCases()),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores; state number and size together give one such as
                             // "state0_1280x720".
                             return "state" + std::to_string(static_cast<int>(info.param.state)) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Seconds each control's slide takes in one transition, and whether that transition closes an open
// option panel.
struct DurationCase {
    void (HUDs::*play)();
    double gold, inbox, freeGold, energy, option, info;
    bool closesPanel;
};

class HudLayoutDurations : public HudLayout, public ::testing::WithParamInterface<DurationCase> {};

// Every control slides once per transition, each with its own duration, ease-out; the panel closes in the
// option group's time where the transition closes it.
TEST_P(HudLayoutDurations, EachSlideRunsForItsControlsDuration) {
    const DurationCase& c = GetParam();
    // The panel is opened first, and ten frames, a third of a second, let its own tween finish.
    // Otherwise the check for a null panelTween below could meet the opening tween.
    hud().handleBackButton();
    game->app().steps(10);
    ASSERT_TRUE(hud().optionPanelOpen());
    (hud().*c.play)();
    const std::pair<C, double> expected[] = {{C::GoldTab, c.gold},       {C::Inbox, c.inbox},
                                             {C::FreeGold, c.freeGold},  {C::EnergyTab, c.energy},
                                             {C::OptionGroup, c.option}, {C::Info, c.info}};
    // The slides are read before a frame runs, since a finished one is gone. They are expected
    // even for playHideEverything, although SetUp has already hidden the controls: asking for the
    // current state still starts them.
    for (const auto& [control, seconds] : expected) {
        const auto slide = hud().slide(control);
        ASSERT_NE(slide, nullptr) << nameOf(control);
        EXPECT_DOUBLE_EQ(slide->duration(), seconds) << nameOf(control);
        EXPECT_EQ(slide->transition(), rt::Transitions::easeOut) << nameOf(control);
    }
    // The open flag changes within the call, while the panel's scaleX reaches 0 over the following
    // frames.
    EXPECT_EQ(hud().optionPanelOpen(), !c.closesPanel);
    if (c.closesPanel) {
        const auto panel = hud().panelTween();
        ASSERT_NE(panel, nullptr);
        EXPECT_DOUBLE_EQ(panel->duration(), c.option);
        settle();
        EXPECT_EQ(hud().optionTab()->scaleX(), 0);
    } else {
        EXPECT_EQ(hud().panelTween(), nullptr);
        settle();
        EXPECT_EQ(hud().optionTab()->scaleX(), 1);
    }
    // The longest slide is the info button's 1.0 s on entering the lobby; 40 frames of a thirtieth
    // of a second last 1.33 s.
    EXPECT_EQ(hud().slide(C::Info), nullptr) << "the slides leave the clock when done";
}

// The columns are gold, inbox, free gold, energy, option and info. The first three transitions
// share one timetable. Showing the gold tab alone makes the energy tab the quickest at 0.25 s and
// the gold tab the slowest at 0.55 s, and entering the lobby takes longer than hiding for every
// control.
INSTANTIATE_TEST_SUITE_P(
    Transitions, HudLayoutDurations,
    ::testing::Values(
        DurationCase{&HUDs::playHideEverything, 0.25, 0.30, 0.35, 0.45, 0.50, 0.55, true},
        DurationCase{&HUDs::playShowOnlyInfoButton, 0.25, 0.30, 0.35, 0.45, 0.50, 0.55, true},
        DurationCase{&HUDs::playShowOnlyOptionButtonTransition, 0.25, 0.30, 0.35, 0.45, 0.50, 0.55, false},
        DurationCase{&HUDs::playShowGoldTabOnlyTransition, 0.55, 0.40, 0.45, 0.25, 0.30, 0.35, true},
        DurationCase{&HUDs::playEnterLobbyTransition, 0.4, 0.6, 0.7, 0.5, 0.9, 1.0, false}));

TEST_F(HudLayout, AnInterruptedTransitionSlidesOnFromWhereTheControlsAre) {
    hud().playEnterLobbyTransition();
    game->app().steps(6);  // 0.2 s of the energy tab's 0.5 s
    const double shownX = hud().placeOf(C::EnergyTab, L::ShowEverything).x;
    const double hiddenX = hud().placeOf(C::EnergyTab, L::HideEverything).x;
    const double midway = hud().control(C::EnergyTab).x();
    // midway has to lie strictly between the ends, or a jump to one of them could not be told from
    // standing still.
    ASSERT_GT(midway, hiddenX);
    ASSERT_LT(midway, shownX);
    hud().playHideEverything();
    // One millisecond is about 0.2% of the 0.45 s the energy tab takes to hide. The tolerance of
    // 2% of the whole way leaves room for the quick start of an ease-out.
    game->app().step(0.001);
    const double after = hud().control(C::EnergyTab).x();
    EXPECT_NEAR(after, midway, (shownX - hiddenX) * 0.02) << "no jump back to either end";
    EXPECT_LE(after, midway);
    settle();
    EXPECT_DOUBLE_EQ(hud().control(C::EnergyTab).x(), hiddenX);
}

TEST_F(HudLayout, ClearTweensStopsTheSlidesButNotThePanel) {
    hud().playEnterLobbyTransition();
    hud().handleBackButton();
    ASSERT_NE(hud().panelTween(), nullptr);
    // No frame has run since the slides started, so the energy tab is still at its hidden place,
    // left of 0. The panel's tween stays on the clock, and settle takes it to full size.
    hud().clearTweens();
    for (C control : allControls)
        EXPECT_EQ(hud().slide(control), nullptr) << nameOf(control);
    EXPECT_NE(hud().panelTween(), nullptr);
    settle();
    EXPECT_EQ(hud().optionTab()->scaleX(), 1) << "the panel opened all the way";
    EXPECT_LT(hud().control(C::EnergyTab).x(), 0) << "the energy tab stayed off screen";
}

TEST_F(HudLayout, TheBackKeyOpensThePanelThenClosesIt) {
    hud().playEnterLobbyTransition();
    settle();
    // With the slides over and the history empty, the lists below hold the key's own sounds: the
    // panel's first, then the click, in the same order for opening and closing.
    rt::AudioEngine::shared().clearHistory();
    hud().handleBackButton();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"option-tab-sfx", "select-sfx"}));
    EXPECT_EQ(hud().optionButton()->toggleState(), 1);
    game->app().steps(10);
    EXPECT_EQ(hud().optionTab()->scaleX(), 1);
    // The button's body is a tenth larger while the panel is open and returns to 1 when it closes;
    // ten frames are enough for either change.
    EXPECT_NEAR(hud().optionButton()->buttonBody()->scaleX(), 1.1, 1e-9);
    rt::AudioEngine::shared().clearHistory();
    hud().handleBackButton();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"option-tab-sfx", "select-sfx"}));
    game->app().steps(10);
    EXPECT_EQ(hud().optionTab()->scaleX(), 0);
    EXPECT_NEAR(hud().optionButton()->buttonBody()->scaleX(), 1, 1e-9);
}

TEST_F(HudLayout, AResizeJumpsToTheNewPlacesAndStopsTheSlides) {
    hud().playEnterLobbyTransition();
    game->app().steps(3);
    // After three frames, 0.1 s, the slides are still under way, as the shortest takes 0.4 s.
    // Their targets belong to the old window, so the resize drops them and puts the controls at
    // the new places of the state being entered.
    resize(600, 1024);
    for (C control : allControls) {
        SCOPED_TRACE(nameOf(control));
        EXPECT_EQ(hud().slide(control), nullptr);
        const rt::Point place = hud().placeOf(control, L::ShowEverything);
        EXPECT_DOUBLE_EQ(hud().control(control).x(), place.x);
        EXPECT_DOUBLE_EQ(hud().control(control).y(), place.y);
    }
    // Measured in window pixels, this ties the places above, which are in design units, to the
    // real width of 600.
    EXPECT_LE(hud().inboxButton()->getBounds(nullptr).right(), 600);
}

TEST_F(HudLayout, BottomCeilIsTheTopOfTheOptionRow) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{600, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resize(width, height);
        hud().playShowOnlyOptionButtonTransition();
        // The panel is closed at the start of both rounds, by SetUp in the first and by the second
        // back key in the next, so this press opens it.
        hud().handleBackButton();
        settle();
        // The open panel at full size is the row; its height was taken before it was first closed.
        const rt::Rectangle row = hud().optionTab()->getBounds(hud().optionElements().get());
        const double centre = hud().optionElements()->y();
        const double scale = hud().optionElements()->scaleY();
        // The row is measured in the option group's own units, so its height is scaled before half
        // of it is taken off the centre. A centre of 650, a height of 100 and a scale of 0.8 would
        // give 650 - 40 = 610.
        EXPECT_NEAR(hud().bottomCeil(), centre - row.height * scale / 2, 1e-6);
        EXPECT_LT(hud().bottomCeil(), GlobalState::screenHeight);
        EXPECT_GT(hud().bottomCeil(), GlobalState::screenHeight / 2);
        // row is a copy taken while the panel was open, so the same value can be expected now that
        // its scaleX goes to 0.
        hud().handleBackButton();
        settle();
        EXPECT_NEAR(hud().bottomCeil(), centre - row.height * scale / 2, 1e-6)
            << "the closed panel changes nothing";
    }
}

// Re-requesting the current state moves nothing, closes the panel where that transition closes it and
// looks at the connection again for free gold.
struct RepeatCase {
    void (HUDs::*play)();
    bool closesPanel;
};

class HudLayoutRepeat : public test::DialogModel, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(HudLayoutRepeat, RequestingTheCurrentStateAgain) {
    start([](test::ScriptedPlatform& p) {
        // A stored row keeps its other fields, and defaults are used when there is none. The id
        // makes the player count as connected, which the assertion further down confirms.
        PlayerStates row = p.db.loadPlayerStates().value_or(PlayerStates{});
        row.fbUid = "100200300";
        p.db.savePlayerStates(row);
    });
    HUDs& h = *d().huds();
    const RepeatCase& c = GetParam();
    (h.*c.play)();
    // 1.2 s outlasts the longest slide of 1.0 s, so the positions saved next are resting places.
    wait(1.2);
    std::vector<double> before;
    for (C control : allControls)
        before.push_back(h.control(control).x());
    h.handleBackButton();
    wait(0.5);
    ASSERT_TRUE(h.optionPanelOpen());
    ASSERT_TRUE(player().isConnected());
    // Hidden by hand, so the repeated request has to turn it on again. The check comes before any
    // wait, so this must happen inside the call.
    h.freeGoldButton()->setVisible(false);
    (h.*c.play)();
    EXPECT_TRUE(h.freeGoldButton()->visible()) << "free gold is looked at again";
    wait(1.2);
    for (std::size_t i = 0; i < std::size(allControls); ++i)
        EXPECT_DOUBLE_EQ(h.control(allControls[i]).x(), before[i]) << nameOf(allControls[i]);
    EXPECT_EQ(h.optionPanelOpen(), !c.closesPanel);
    EXPECT_EQ(h.optionTab()->scaleX(), c.closesPanel ? 0 : 1);
}

// The flags agree with those of the duration cases: entering the lobby and showing the option
// button leave the panel open, the other three close it.
INSTANTIATE_TEST_SUITE_P(States, HudLayoutRepeat,
                         ::testing::Values(RepeatCase{&HUDs::playHideEverything, true},
                                           RepeatCase{&HUDs::playEnterLobbyTransition, false},
                                           RepeatCase{&HUDs::playShowGoldTabOnlyTransition, true},
                                           RepeatCase{&HUDs::playShowOnlyOptionButtonTransition, false},
                                           RepeatCase{&HUDs::playShowOnlyInfoButton, true}));

// A tap on each control: the sounds in order and what it opens.
struct TapCase {
    const char* name;
    C control;
    std::vector<std::string> effects;
    std::function<bool(const AppDirector&)> opened;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

template <class Dialog>
std::function<bool(const AppDirector&)> opens() {
    // With no dialog open the pointer is null and the cast gives null, so the answer is false.
    return [](const AppDirector& d) { return dynamic_cast<Dialog*>(d.currentDialog().get()) != nullptr; };
}

class HudLayoutTaps : public test::DialogModel, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HudLayoutTaps, EachControlOpensItsDialogWithTheSounds) {
    start([](test::ScriptedPlatform& p) {
        PlayerStates row = p.db.loadPlayerStates().value_or(PlayerStates{});
        // Free gold is visible for a connected player, so its tap case depends on this id.
        row.fbUid = "100200300";
        p.db.savePlayerStates(row);
    });
    const TapCase& c = GetParam();
    go(test::Where::Map);
    HUDs& h = *d().huds();
    // The wait puts the controls at rest before the tap is aimed, and clearing after it leaves the
    // tap's own sounds in the history.
    wait(1.2);
    rt::AudioEngine::shared().clearHistory();
    // The option group is tapped through its button, the part of it that opens the panel.
    const rt::DisplayObject& node = c.control == C::OptionGroup ? *h.optionButton() : h.control(c.control);
    const rt::Rectangle bounds = node.getBounds(nullptr);
    const float x = static_cast<float>(bounds.x + bounds.width / 2);
    const float y = static_cast<float>(bounds.y + bounds.height / 2);
    game->app().pointer(0, rt::PointerPhase::Began, x, y);
    game->app().pointer(0, rt::PointerPhase::Ended, x, y);
    // The dialog has to be current and its sounds started within this one frame; nothing waits for
    // it to slide in.
    game->app().step();
    EXPECT_EQ(effectsPlayed(), c.effects);
    EXPECT_TRUE(c.opened(d()));
}

// The lists are compared in order. The dialog's sound comes before the click for gold, energy,
// inbox and free gold, but after it for info. The option button opens its panel and no dialog, so
// it needs a check of its own.
INSTANTIATE_TEST_SUITE_P(
    Controls, HudLayoutTaps,
    ::testing::Values(
        TapCase{"gold", C::GoldTab, {"dialog-in-sfx", "select-sfx"}, opens<GoldShopDialog>()},
        TapCase{"energy", C::EnergyTab, {"dialog-in-sfx", "select-sfx"}, opens<EnergyDialog>()},
        TapCase{"inbox", C::Inbox, {"dialog-in-sfx", "select-sfx"}, opens<InboxDialog>()},
        TapCase{"freeGold", C::FreeGold, {"dialog-in-sfx", "select-sfx"}, opens<LuckyWheelDialog>()},
        TapCase{"info", C::Info, {"select-sfx", "dialog-in-sfx"}, opens<InfoDialog>()},
        TapCase{"option",
                C::OptionGroup,
                {"option-tab-sfx", "select-sfx"},
                [](const AppDirector& d) { return d.huds()->optionPanelOpen() && !d.currentDialog(); }}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
