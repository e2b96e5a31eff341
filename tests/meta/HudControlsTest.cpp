/*
 * Drives the gold, energy, option and inbox controls of the HUD and checks what they show after
 * new amounts, single frames and taps. A suite loads one game and shares it between its tests, so
 * sound settings, the scene and open dialogs carry over from one test to the next. Most tests
 * build their own control from the game's atlas, while the tap tests use the director's HUD and
 * send pointer events to the window. Sounds are read from the shared audio history, which a test
 * clears just before the taps it listens to.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/EnergyTab.h"
#include "meta/GoldTab.h"
#include "meta/HUDs.h"
#include "meta/InboxButton.h"
#include "meta/OptionTab.h"
#include "meta/StartMenuScene.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"
#include "support/game/DirectorTestSupport.h"

namespace bm {
namespace {

// Keeps the effect starts, in history order. The history belongs to the shared engine, so without
// a clear beforehand the list also holds sounds from earlier steps.
std::vector<std::string> effectsPlayed() {
    std::vector<std::string> names;
    for (const auto& event : rt::AudioEngine::shared().history())
        if (event.kind == rt::AudioEvent::Kind::EffectStarted) names.push_back(event.sound);
    return names;
}

// The generated art loaded once; each test builds the controls it looks at from the "huds" atlas.
class HudControls : public ::testing::Test {
  protected:
    // The parameterised fixtures inherit this pair, so each of their suites builds its own game
    // and drops it at the end.
    static void SetUpTestSuite() {
        game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{.generatedTree = true});
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override { ASSERT_TRUE(game->loaded); }

    static std::shared_ptr<rt::Texture> picture(const char* name) {
        return game->director().huds()->atlas()->getTexture(name);
    }
    static std::shared_ptr<GoldTab> goldTab() {
        return GoldTab::create(picture("bar-gold-bg"), picture("bar-plus-button"));
    }
    // Frames until the count rests; the values shown on the way.
    static std::vector<std::int64_t> count(GoldTab& tab) {
        std::vector<std::int64_t> shown;
        // Doubling steps cross the int range in about 31 frames, so 64 is room enough and still
        // ends the loop if the step does not come to rest. A step that is 0 from the start gives
        // an empty list.
        for (int frame = 0; frame < 64 && tab.goldAdder() != 0; ++frame) {
            tab.updateFrame();
            shown.push_back(tab.shownGold());
        }
        return shown;
    }
    static void tapAt(const rt::DisplayObject& node) {
        // Bounds against nullptr are in window coordinates, which pointer() takes too. Both phases
        // go in before the one step, so a tap costs a single frame.
        const rt::Rectangle b = node.getBounds(nullptr);
        const float x = static_cast<float>(b.x + b.width / 2);
        const float y = static_cast<float>(b.y + b.height / 2);
        game->app().pointer(0, rt::PointerPhase::Began, x, y);
        game->app().pointer(0, rt::PointerPhase::Ended, x, y);
        game->app().step();
    }

    static inline std::unique_ptr<test::LoadedGame> game;
};

struct GoldCase {
    const char* name;
    int from;
    int to;
    std::vector<std::int64_t> shown;
};

void PrintTo(const GoldCase& c, std::ostream* os) {
    *os << c.name;
}

class HudControlsGold : public HudControls, public ::testing::WithParamInterface<GoldCase> {};

// After k frames a count has moved by 2^k - 1 or reached its target.
TEST_P(HudControlsGold, TheCountDoublesItsStepUntilTheTarget) {
    const GoldCase& c = GetParam();
    auto tab = goldTab();
    // The new tab is first counted to its starting amount and left to rest, so the second target
    // begins with a step of 1.
    tab->updateGold(c.from);
    count(*tab);
    ASSERT_EQ(tab->currentGold(), c.from);
    tab->updateGold(c.to);
    // From 0 to 100 the steps 1 to 32 add up to 63; the next step of 64 would give 127, so the
    // count stops at 100. The list has no second 100, so the step must be 0 again in the frame
    // that reaches the target.
    EXPECT_EQ(count(*tab), c.shown);
    EXPECT_EQ(tab->currentGold(), c.to);
    EXPECT_EQ(tab->amountLabel()->text(), std::to_string(c.to));
}

// Distance covered after each frame: 2^k - 1 until the last frame, then the clamped distance. With
// 31 frames the sums run from 1 to 2^30 - 1 before last is added.
std::vector<std::int64_t> upFromZero(int frames, std::int64_t last) {
    std::vector<std::int64_t> shown;
    for (int k = 1; k < frames; ++k)
        shown.push_back((std::int64_t{1} << k) - 1);
    shown.push_back(last);
    return shown;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HudControlsGold,
    ::testing::Values(GoldCase{"gainOf100", 0, 100, {1, 3, 7, 15, 31, 63, 100}},
                      GoldCase{"from50To41", 50, 41, {49, 47, 43, 41}},
                      // From 1 the 31st frame's sum is 2^31, one past the int limit, before it is clamped.
                      GoldCase{"nearTheIntLimit", 1, INT_MAX,
                               [] {
                                   std::vector<std::int64_t> shown;
                                   for (const auto v : upFromZero(31, INT_MAX - 1))
                                       shown.push_back(1 + v);
                                   return shown;
                               }()},
                      GoldCase{"downFromTheIntLimit", INT_MAX, 1,
                               [] {
                                   // Frame 31 would land on INT_MAX - (2^31 - 1) = 0, one below
                                   // the target, so the last distance is INT_MAX - 1 and the count
                                   // ends at 1.
                                   std::vector<std::int64_t> shown;
                                   for (const auto v : upFromZero(31, INT_MAX - 1))
                                       shown.push_back(INT_MAX - v);
                                   return shown;
                               }()}),
    [](const ::testing::TestParamInfo<GoldCase>& info) { return std::string(info.param.name); });

TEST_F(HudControls, ANewTargetMidCountRestartsTheStepAtOne) {
    auto tab = goldTab();
    tab->updateGold(0);
    count(*tab);
    tab->updateGold(100);
    for (int i = 0; i < 3; ++i)
        tab->updateFrame();
    // Three frames add 1 + 2 + 4 and leave a step of 8. Turned round without a restart, that step
    // would reach 5 in one frame instead of two.
    ASSERT_EQ(tab->shownGold(), 7);
    tab->updateGold(5);
    EXPECT_EQ(tab->goldAdder(), -1);
    // 7 - 1 = 6, then 6 - 2 = 4 lies past the target and becomes 5.
    EXPECT_EQ(count(*tab), (std::vector<std::int64_t>{6, 5}));
    tab->updateGold(100);
    for (int i = 0; i < 2; ++i)
        tab->updateFrame();
    tab->updateGold(1000);
    EXPECT_EQ(tab->goldAdder(), 1) << "upwards too the acceleration starts again";
    tab->updateGold(static_cast<int>(tab->currentGold()));
    EXPECT_EQ(tab->goldAdder(), 1) << "a target equal to the count leaves the step alone";
}

struct StretchCase {
    std::int64_t value;
    double bar;
    double label;
};

class HudControlsStretch : public HudControls, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(HudControlsStretch, LongAmountsWidenTheBarAndTheLabel) {
    const StretchCase& c = GetParam();
    auto tab = goldTab();
    tab->setAmountInstantly(1);
    const double bar = tab->barWidth();
    const double label = tab->amountLabel()->textWidth();
    ASSERT_GT(bar, 0);
    tab->setAmountInstantly(c.value);
    EXPECT_NEAR(tab->barWidth(), bar * c.bar, 1e-9);
    EXPECT_NEAR(tab->amountLabel()->textWidth(), label * c.label, 1e-6);
    EXPECT_EQ(tab->buttonBody()->isThreeSlice(), c.bar > 1) << "only the middle of the bar stretches";
    tab->updateFrame();
    EXPECT_NEAR(tab->plusImage()->x(), tab->barWidth() - GoldTab::plusInset * GlobalState::resolutionRatio,
                1e-9)
        << "the plus sign follows the bar's right end";
    tab->setAmountInstantly(12);
    EXPECT_NEAR(tab->barWidth(), bar, 1e-9) << "a short amount gives the bar back its width";
}

// Five characters still fit the plain bar. Beyond them a character adds 0.075 to the bar's factor
// and 0.23 to the label's: eight characters give 1 + 3 * 0.075 = 1.225 and 1 + 3 * 0.23 = 1.69.
INSTANTIATE_TEST_SUITE_P(Characters, HudControlsStretch,
                         ::testing::Values(StretchCase{12345, 1, 1}, StretchCase{123456, 1.075, 1.23},
                                           StretchCase{12345678, 1.225, 1.69}));

TEST_F(HudControls, TheEnergyTimerIsRewrittenWhenItsTextChanges) {
    auto tab = EnergyTab::create(picture("bar-energy-bg"), picture("bar-plus-button"));
    const std::string full = Localizer::getLocalizedStringFor("Full");
    // The rows run in order on one tab. Seconds are cut, not rounded (59.7 gives 0:59), and
    // minutes are not carried into hours (3725 s is 62:05). A null timer expects the localised
    // "Full", and the last row checks that a time comes back after it.
    const struct {
        int energy;
        double seconds;
        const char* timer;
    } steps[] = {
        {3, 59.7, "0:59"}, {3, 600, "10:00"}, {4, 3725, "62:05"}, {5, -1, nullptr}, {4, 59.7, "0:59"},
    };
    for (const auto& s : steps) {
        tab->updateEnergy(s.energy, s.seconds);
        EXPECT_EQ(tab->timerLabel()->text(), s.timer ? s.timer : full) << s.seconds;
        EXPECT_EQ(tab->amountLabel()->text(), std::to_string(s.energy));
    }
}

struct MuteCase {
    bool sfx;
    bool bgm;
};

class HudControlsMute : public HudControls, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(HudControlsMute, TheTogglesShowTheStoredSettingsAtCreation) {
    SoundManager& sound = *SoundManager::singleton();
    const MuteCase& c = GetParam();
    // The settings go in before the panel is built, as the toggles are read right after
    // construction with no frame in between.
    c.sfx ? sound.muteSFX() : sound.unmuteSFX();
    c.bgm ? sound.muteBGM() : sound.unmuteBGM();
    OptionTab panel(game->director().huds()->atlas());
    EXPECT_EQ(panel.sfxButton()->toggleState(), c.sfx ? 1 : 0);
    EXPECT_EQ(panel.bgmButton()->toggleState(), c.bgm ? 1 : 0);
    EXPECT_EQ(panel.sfxButton()->slash()->scaleX(), c.sfx ? 1 : 0);
    EXPECT_EQ(panel.bgmButton()->slash()->scaleX(), c.bgm ? 1 : 0);
    // The sound manager outlives this test, so both channels are switched back on for the next
    // one. The checks above do not return early, so this runs even when one fails.
    sound.unmuteSFX();
    sound.unmuteBGM();
}

INSTANTIATE_TEST_SUITE_P(Settings, HudControlsMute,
                         ::testing::Values(MuteCase{false, false}, MuteCase{true, false},
                                           MuteCase{false, true}, MuteCase{true, true}));

TEST_F(HudControls, ThePanelsButtonsMuteUnmuteAndExit) {
    SoundManager& sound = *SoundManager::singleton();
    HUDs& hud = *game->director().huds();
    game->director().gotoLobbyScene();
    hud.playShowOnlyOptionButtonTransition();
    // The back key opens the panel here, and the 40 frames let it reach full size before its
    // buttons are tapped.
    hud.handleBackButton();
    game->app().steps(40);
    const OptionTab& panel = *hud.optionTab();
    ASSERT_FALSE(sound.isMuteSFX());

    rt::AudioEngine::shared().clearHistory();
    tapAt(*panel.sfxButton());
    EXPECT_TRUE(sound.isMuteSFX());
    EXPECT_EQ(panel.sfxButton()->toggleState(), 1);
    tapAt(*panel.sfxButton());
    EXPECT_FALSE(sound.isMuteSFX());
    // The two taps leave one entry: the unmuting tap clicks, the muting one is silent.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"select-sfx"})) << "muting plays nothing";

    tapAt(*panel.bgmButton());
    EXPECT_TRUE(sound.isMuteBGM());
    tapAt(*panel.bgmButton());
    EXPECT_FALSE(sound.isMuteBGM());

    rt::AudioEngine::shared().clearHistory();
    tapAt(*panel.exitButton());
    EXPECT_EQ(effectsPlayed().front(), "exit-sfx");
    game->app().steps(2);
    EXPECT_NE(dynamic_cast<StartMenuScene*>(game->director().currentScene().get()), nullptr)
        << "exit on the map returns to the start menu";
}

TEST_F(HudControls, TheBadgeShowsOnANewRequestListAndHidesOnlyOnClear) {
    ASSERT_EQ(Player::singleton()->getNumberOfFbRequests(), 0);
    auto inbox = InboxButton::create(picture("button-inbox"), picture("button-inbox-notification-bg"));
    EXPECT_FALSE(inbox->badgeShown()) << "no pending requests at creation";
    inbox->gotUnreadFbRequestListener();
    EXPECT_TRUE(inbox->badgeShown());
    // The badge follows the report, not the number: with no requests pending it still appears and
    // reads 0.
    EXPECT_EQ(inbox->countLabel()->text(), "0");
    inbox->gotUnreadFbRequestListener();
    EXPECT_TRUE(inbox->badgeShown()) << "a second report keeps it";
    inbox->clearNotification();
    EXPECT_FALSE(inbox->badgeShown());
    inbox->gotUnreadFbRequestListener();
    EXPECT_TRUE(inbox->badgeShown());
}

TEST_F(HudControls, TheHudsInboxHidesItsBadgeWhenTapped) {
    HUDs& hud = *game->director().huds();
    game->director().gotoLobbyScene();
    game->app().steps(40);
    hud.inboxButton()->gotUnreadFbRequestListener();
    ASSERT_TRUE(hud.inboxButton()->badgeShown());
    tapAt(*hud.inboxButton()->buttonBody());
    EXPECT_FALSE(hud.inboxButton()->badgeShown());
    // The next test gets the same game, so dialogs are closed with the back key until none is
    // current.
    while (game->director().currentDialog())
        game->director().handleBackButton();
    game->app().steps(20);
}

}  // namespace
}  // namespace bm
