/*
 * Drives levels frame by frame through the banners that slide over the board, and checks who holds
 * input, music, HUD layout and the dark cover at each moment. The objective banner slides in,
 * holds and leaves, then hands over either to play or to a lesson, which gives input back when it
 * closes. The quit banner follows the same path but ends in a loss, and it overrides what an
 * objective banner would give back. Taps go through the app's pointer input, and time passes only
 * when a test steps frames. The closing tests cover the shared dialog cover and the table that
 * assigns lessons to levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "meta/HUDs.h"
#include "meta/LoseGameDialog.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;
using Layout = HUDs::LayoutState;

// Turns seconds into the nearest whole number of frames at 30 per second: 0.25 s is 7.5 frames and
// becomes 8, 2.5 s becomes 75.
int frames(double seconds) {
    return static_cast<int>(seconds * 30 + 0.5);
}

// Counts how often an effect was started, from the audio engine's shared history. The count is
// cumulative, so a test either compares it with an earlier reading or expects the total for its
// whole run.
int played(const std::string& effect) {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == effect + "-sfx";
    }));
}

// A board with a long intro pan over four points: the move check that would give input comes long after
// the banners tested here, so the input they give back is their own.
json pannedLevel() {
    json level = test::gridLevel(12, 12);
    json points = json::array();
    // The points lie on the board's diagonal, from row 0, column 0 to row 3, column 3.
    for (int i = 0; i < 4; ++i)
        points.push_back({{"r", i}, {"c", i}});
    level["tables"][0]["focuses"] = points;
    return level;
}

// Level 2 has no lesson, level 1 the first.
struct BannerLevel {
    explicit BannerLevel(int level = 2, json file = pannedLevel())
        : driver(std::move(file), {.level = level}) {}

    // Dereferences the driver's current scene, so it must not be used once the driver has none.
    GamePlayScene& scene() const { return *driver.scene(); }
    HUDs& huds() const { return *driver.director().huds(); }
    SoundManager::BgmState music() const { return SoundManager::singleton()->bgmState(); }

    bool revealed() { return driver.runUntilRevealed(); }
    // A tap ended at the centre of the screen, where the banners stand.
    void tap() {
        // Both phases are sent at the same point with no frame between them; callers step
        // afterwards to see the banner move.
        const auto x = static_cast<float>(GlobalState::screenWidth / 2);
        const auto y = static_cast<float>(GlobalState::screenHeight / 2);
        driver.app().pointer(0, rt::PointerPhase::Began, x, y);
        driver.app().pointer(0, rt::PointerPhase::Ended, x, y);
    }
    // Steps before it tests, so at least one frame passes even if the condition already holds.
    // Returns the number of frames taken, or 0 when the limit runs out, which lets ASSERT_TRUE
    // read the result as success or failure.
    int stepUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 1; i <= limit; ++i) {
            driver.step();
            if (done()) return i;
        }
        return 0;
    }

    LevelDriver driver;
};

// The y at which a banner rests during its hold. Larger values mean it is still coming up from
// below, smaller ones that it is leaving over the top.
double half() {
    return GlobalState::screenHeight / 2;
}

// ---- The objective banner ----

struct SkipCase {
    const char* name;
    std::optional<int> tapAtFrame;  // frames after the show; none: the hold runs out
    int framesOnScreen;             // from the show to the banner's removal
};

class ObjectiveBannerTiming : public ::testing::TestWithParam<SkipCase> {};

// 0.25 s in (8 frames) + 2.5 s hold (75) + 0.25 s out (8) = 91; a tap during the hold starts the way out on
// its frame; a tap during the slide-in does nothing.
INSTANTIATE_TEST_SUITE_P(LevelBanners, ObjectiveBannerTiming,
                         ::testing::Values(SkipCase{"NoTap", std::nullopt, 91},
                                           SkipCase{"TapWhileSlidingIn", 3, 91},
                                           SkipCase{"TapWhileHolding", 30, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one banner from the call that shows it until the scene lets go of it, checking the state
// at the end of the slide-in, at the start of the slide-out and after removal. The three rows
// share these checks and differ in the tap and in the length of the stay.
TEST_P(ObjectiveBannerTiming, InHoldOutThenPlayStarts) {
    const SkipCase& c = GetParam();
    BannerLevel level;
    ASSERT_TRUE(level.revealed());
    GamePlayScene& scene = level.scene();
    const Layout hudBefore = level.huds().state();
    // The slide-out is later expected to switch the HUD to this layout, which would prove nothing
    // if it were already set.
    ASSERT_NE(hudBefore, Layout::OptionButtonOnly);
    const int dialogIn = played("ingame-dialog-in");

    scene.showObjectiveDialog();
    auto banner = scene.objectiveDialog();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parent(), scene.dialogLayer().get());
    EXPECT_DOUBLE_EQ(banner->x(), GlobalState::screenWidth / 2);
    EXPECT_GT(banner->y(), GlobalState::screenHeight);
    EXPECT_EQ(played("ingame-dialog-in"), dialogIn + 1);
    ASSERT_NE(scene.dialogCover(), nullptr);
    // A second call must keep the running banner instead of starting another.
    scene.showObjectiveDialog();  // already shown
    EXPECT_EQ(scene.objectiveDialog(), banner);

    int frame = 0;
    bool left = false;
    double topSeen = banner->y();
    // The limit of 200 frames turns a banner that never leaves into a failed check rather than an
    // endless loop.
    while (frame < 200 && scene.objectiveDialog()) {
        // The tap goes in before the step, so with a tap at 30 the slide-out takes frames 31 to
        // 38. A tap at 3 falls within the 8 frames of the slide-in and changes nothing.
        if (c.tapAtFrame && frame == *c.tapAtFrame) level.tap();
        level.driver.step();
        ++frame;
        // Remembers the highest point reached, since the loop ends with the banner already
        // removed; a value below 0 shows that it left over the top edge.
        if (banner->y() < topSeen) topSeen = banner->y();
        // Frame 8 is the first at which the slide-in must be complete. From here the hold timer
        // exists, and input is still off.
        if (frame == frames(GamePlayScene::bannerSlideSeconds)) {
            EXPECT_DOUBLE_EQ(banner->y(), half());
            EXPECT_NE(scene.freezingObjectiveDialogTimer(), nullptr);
            EXPECT_EQ(played("level-intro-8"), 1);
            EXPECT_NEAR(scene.dialogCover()->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
            EXPECT_FALSE(scene.swappable());
        }
        // Runs once, on the first frame above the resting point, whether the hold ran out or a tap
        // cut it short.
        if (!left && banner->y() < half()) {
            left = true;
            // The slide-out has begun: the timer is gone, the HUD shows its option button, no input yet.
            EXPECT_EQ(scene.freezingObjectiveDialogTimer(), nullptr);
            EXPECT_EQ(played("ingame-dialog-out"), 1);
            EXPECT_EQ(level.huds().state(), Layout::OptionButtonOnly);
            EXPECT_FALSE(scene.swappable());
            EXPECT_EQ(level.music(), SoundManager::BgmState::None);
        }
    }
    // The hold timer and the tweens meet on frame boundaries: a frame either way is rounding.
    EXPECT_NEAR(frame, c.framesOnScreen, 1);
    EXPECT_LT(topSeen, 0);
    EXPECT_EQ(banner->parent(), nullptr);
    EXPECT_TRUE(banner->isDisposed());
    // Input and music come back with the banner's removal, not at the start of its slide-out.
    EXPECT_TRUE(scene.swappable());
    EXPECT_EQ(level.music(), SoundManager::BgmState::Ingame);
    EXPECT_EQ(scene.tutorialDialog(), nullptr);
    EXPECT_EQ(played("level-intro-8"), 1);
    // The cover may still be fading when the banner is gone, so its whole fade plus one frame is
    // allowed before it must be removed.
    level.driver.step(frames(GamePlayScene::dialogCoverFadeSeconds) + 1);
    EXPECT_EQ(scene.dialogCover(), nullptr);
}

// A positive colour is appended to the symbol's name, as in objective-symbol-8-3. Both -1 and 0
// leave it out, so type 1 with colour 0 gives objective-symbol-1.
struct SymbolCase {
    int levelType;
    int colour;
    const char* symbol;
    const char* line;
};

class ObjectiveBannerContent : public ::testing::TestWithParam<SymbolCase> {};

INSTANTIATE_TEST_SUITE_P(LevelBanners, ObjectiveBannerContent,
                         ::testing::Values(SymbolCase{8, 3, "objective-symbol-8-3", "Crush the jewel!"},
                                           SymbolCase{4, -1, "objective-symbol-4", "Extinguish the fire!"},
                                           SymbolCase{1, 0, "objective-symbol-1", "Pop the potion!"}));

TEST_P(ObjectiveBannerContent, NamesTheGoalOverItsSymbol) {
    const SymbolCase& c = GetParam();
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    // The banner is built on its own, without a scene; it needs just the loaded art for its
    // background and symbol.
    ObjectiveDialog banner(c.levelType, c.colour);
    ASSERT_NE(banner.background(), nullptr);
    ASSERT_NE(banner.symbol(), nullptr) << c.symbol;
    EXPECT_EQ(banner.symbolName(), c.symbol);
    EXPECT_EQ(banner.label()->text(), c.line);
    // Negative y is up from the banner's origin, so the symbol sits a little over half a
    // background height above the label.
    EXPECT_DOUBLE_EQ(banner.symbol()->y(), -0.52 * banner.background()->height());
    EXPECT_DOUBLE_EQ(banner.label()->y(), 0);
}

TEST(LevelBanners, OnALessonLevelTheBannerHandsOverToTheTutorial) {
    BannerLevel level(1);
    ASSERT_TRUE(level.revealed());
    GamePlayScene& scene = level.scene();
    const Layout hudBefore = level.huds().state();
    scene.showObjectiveDialog();
    // One frame past the slide-in puts the banner in its hold, where a tap counts.
    level.driver.step(frames(GamePlayScene::bannerSlideSeconds) + 1);
    level.tap();
    level.driver.step();
    // Leaving: the HUD waits for the lesson, the cover fades out.
    EXPECT_EQ(level.huds().state(), hudBefore);
    ASSERT_TRUE(level.stepUntil([&] { return !scene.objectiveDialog(); }));
    // The lesson must be there as soon as the objective banner is gone, with input and music still
    // held back.
    auto dialog = scene.tutorialDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tutorialType(), 1);
    EXPECT_EQ(dialog->line()->text(), "Match the specific colour jewels");
    // The lesson fades the cover in again.
    ASSERT_NE(scene.dialogCover(), nullptr);
    level.driver.step(frames(GamePlayScene::bannerSlideSeconds) + 1);
    EXPECT_DOUBLE_EQ(dialog->y(), half());
    EXPECT_NEAR(scene.dialogCover()->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(level.music(), SoundManager::BgmState::None);
    // Fitted to 83 % of the screen by its background.
    const double scale = dialog->scaleX();
    // The larger of the two ratios is the side that limits the size; the other side takes up no
    // more than 83 % of the screen.
    EXPECT_NEAR(std::max(dialog->bg()->width() * scale / GlobalState::screenWidth,
                         dialog->bg()->height() * scale / GlobalState::screenHeight),
                0.83, 1e-9);

    test::ShotFolder shots;
    level.driver.app().saveScreenshot(shots.file("level-banners-tutorial.png"));

    // Play! closes; a second press while it slides out only clicks.
    ASSERT_NE(dialog->playButton(), nullptr);
    const int select = played("select");
    rt::Event first(rt::Event::TRIGGERED, true);
    // The press is dispatched straight to the button, so its results can be checked before another
    // frame passes: HUD, music and the hint countdown change at once, while input waits for the
    // dialog's removal.
    dialog->playButton()->dispatchEvent(first);
    EXPECT_EQ(played("select"), select + 1);
    EXPECT_EQ(level.huds().state(), Layout::OptionButtonOnly);
    EXPECT_EQ(level.music(), SoundManager::BgmState::Ingame);
    EXPECT_DOUBLE_EQ(scene.smallHintCountdown(), 1);
    // Sent through the other button while the dialog is leaving: the click sounds again, but no
    // second slide-out begins.
    rt::Event second(rt::Event::TRIGGERED, true);
    dialog->closeButton()->dispatchEvent(second);
    EXPECT_EQ(played("select"), select + 2);
    EXPECT_EQ(played("ingame-dialog-out"), 2);  // the banner's and the lesson's
    EXPECT_FALSE(scene.swappable());
    ASSERT_TRUE(level.stepUntil([&] { return !scene.tutorialDialog(); }));
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_TRUE(scene.swappable());
    level.driver.step(frames(GamePlayScene::dialogCoverFadeSeconds) + 1);
    EXPECT_EQ(scene.dialogCover(), nullptr);
}

TEST(LevelBanners, ShotsOfTheObjectiveBannerInHeldAndSkipped) {
    BannerLevel level;
    ASSERT_TRUE(level.revealed());
    // Waits out the reveal so that the pictures show the board behind the banner.
    level.driver.step(frames(GamePlayScene::revealDelaySeconds + GamePlayScene::revealSeconds));
    GamePlayScene& scene = level.scene();
    test::ShotFolder shots;
    scene.showObjectiveDialog();
    // Four of the slide-in's eight frames, so the banner is still below its resting point.
    level.driver.step(4);
    EXPECT_GT(scene.objectiveDialog()->y(), half());
    level.driver.app().saveScreenshot(shots.file("level-banners-objective-1-sliding-in.png"));
    // 24 frames after the show, well inside the hold.
    level.driver.step(20);
    level.driver.app().saveScreenshot(shots.file("level-banners-objective-2-held.png"));
    level.tap();
    // Two frames into the slide-out: above the centre but not yet gone.
    level.driver.step(2);
    EXPECT_LT(scene.objectiveDialog()->y(), half());
    level.driver.app().saveScreenshot(shots.file("level-banners-objective-3-skipped.png"));
}

// ---- The quit banner ----

TEST(LevelBanners, AQuitPressedTwiceShowsOneBannerAndLosesOnce) {
    BannerLevel level;
    ASSERT_TRUE(level.revealed());
    level.driver.step(frames(GamePlayScene::revealDelaySeconds + GamePlayScene::revealSeconds));
    GamePlayScene& scene = level.scene();
    AppDirector& director = level.driver.director();
    director.exitGame();
    auto banner = scene.endGameDialog();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->label()->text(), "You pressed the exit button");
    EXPECT_TRUE(scene.ending());
    // The second quit arrives while the first banner is still sliding in, and must leave it as the
    // single child of the dialog layer.
    level.driver.step(3);
    director.exitGame();
    EXPECT_EQ(scene.endGameDialog(), banner);
    EXPECT_EQ(scene.dialogLayer()->numChildren(), 1);
    EXPECT_EQ(played("ingame-dialog-in"), 1);
    EXPECT_EQ(level.huds().state(), Layout::HideEverything);
    EXPECT_EQ(level.music(), SoundManager::BgmState::None);
    EXPECT_FALSE(scene.swappable());

    // Together with the 3 frames above this makes 11, past the 8 of the slide-in, so the banner
    // rests at the centre.
    level.driver.step(frames(GamePlayScene::bannerSlideSeconds));
    EXPECT_DOUBLE_EQ(banner->y(), half());
    EXPECT_EQ(played("lose-objective"), 1);
    test::ShotFolder shots;
    level.driver.app().saveScreenshot(shots.file("level-banners-quit-held.png"));
    // Skipped by a tap: out, then the loss; the cover stays dark for the lost dialog.
    level.tap();
    // The limit is 15 frames, enough for the 8 of the slide-out but far short of a 75-frame hold,
    // so the removal must come from the tap.
    ASSERT_TRUE(level.stepUntil([&] { return !scene.endGameDialog(); }, frames(0.5)));
    EXPECT_TRUE(banner->isDisposed());
    ASSERT_TRUE(level.stepUntil([&] { return level.driver.ending() == LevelDriver::Ending::Lost; }));
    ASSERT_NE(scene.dialogCover(), nullptr);
    EXPECT_NEAR(scene.dialogCover()->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
    auto lost = director.currentDialog();
    ASSERT_NE(dynamic_cast<LoseGameDialog*>(lost.get()), nullptr);
    // Two more seconds in which a repeated loss would put up another dialog in place of this one.
    level.driver.step(60);
    EXPECT_EQ(director.currentDialog(), lost);
    EXPECT_NEAR(scene.dialogCover()->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
}

TEST(LevelBanners, AQuitBeforeTheBoardExistsLetsTheLevelStartNormally) {
    // The level file still has to load, so the scene exists before its board.
    test::LoadedGame game({.playableLevels = true});
    ASSERT_TRUE(game.loaded);
    AppDirector& director = game.director();
    director.goToGamePlayLevel(2);
    auto* scene = dynamic_cast<GamePlayScene*>(director.currentScene().get());
    ASSERT_NE(scene, nullptr);
    // The case depends on this: with a board already there, the quit would show its banner.
    ASSERT_EQ(scene->table(), nullptr);
    // Without a board the quit is noted and the HUD hidden, but no banner, cover or loss follows.
    director.exitGame();
    EXPECT_TRUE(scene->exited());
    EXPECT_EQ(scene->endGameDialog(), nullptr);
    EXPECT_EQ(scene->dialogCover(), nullptr);
    EXPECT_FALSE(scene->ending());
    EXPECT_EQ(director.huds()->state(), Layout::HideEverything);

    // Gives loading and intro up to 20 seconds; the assertion after the loop tells success from
    // running out of frames.
    for (int i = 0; i < 600 && !scene->swappable(); ++i)
        game.app().step();
    ASSERT_TRUE(scene->swappable());
    EXPECT_EQ(director.currentDialog(), nullptr);
    EXPECT_FALSE(scene->ending());
    // The objective banner still runs its normal course and brings back the option button, so the
    // early quit leaves nothing behind.
    scene->showObjectiveDialog();
    for (int i = 0; i < 200 && scene->objectiveDialog(); ++i)
        game.app().step();
    EXPECT_EQ(scene->objectiveDialog(), nullptr);
    EXPECT_EQ(director.huds()->state(), Layout::OptionButtonOnly);
    EXPECT_EQ(SoundManager::singleton()->bgmState(), SoundManager::BgmState::Ingame);
    EXPECT_TRUE(scene->swappable());
}

TEST(LevelBanners, AQuitUnderTheObjectiveBannerKeepsInputOffAndTheCoverDark) {
    BannerLevel level;
    ASSERT_TRUE(level.revealed());
    GamePlayScene& scene = level.scene();
    scene.showObjectiveDialog();
    level.driver.step(frames(GamePlayScene::bannerSlideSeconds) + 1);
    level.driver.director().exitGame();
    ASSERT_NE(scene.endGameDialog(), nullptr);
    // One tap skips the objective banner; its end gives nothing back.
    level.tap();
    ASSERT_TRUE(level.stepUntil([&] { return !scene.objectiveDialog(); }));
    // On a level without a lesson the objective banner's end would turn input and music on; with a
    // quit under way both stay off, and the cover stays dark for what follows.
    EXPECT_FALSE(scene.swappable());
    EXPECT_EQ(level.music(), SoundManager::BgmState::None);
    ASSERT_NE(scene.dialogCover(), nullptr);
    EXPECT_NEAR(scene.dialogCover()->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
    ASSERT_TRUE(level.stepUntil([&] { return level.driver.ending() == LevelDriver::Ending::Lost; }));
    EXPECT_FALSE(scene.swappable());
}

// ---- The dialog cover ----

TEST(LevelBanners, ACoverShownDuringItsFadeOutIsKeptAndFadesInAgain) {
    BannerLevel level;
    ASSERT_TRUE(level.revealed());
    GamePlayScene& scene = level.scene();
    scene.fadeOutDialogCover();  // none: nothing
    EXPECT_EQ(scene.dialogCover(), nullptr);
    scene.showDialogCover();
    // Keeping the pointer lets later checks tell the same cover from a new one, and look at it
    // after the scene has dropped it.
    auto cover = scene.dialogCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_DOUBLE_EQ(cover->alpha(), 0);
    level.driver.step(frames(GamePlayScene::dialogCoverFadeSeconds));
    EXPECT_NEAR(cover->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);
    EXPECT_DOUBLE_EQ(cover->width(), GlobalState::screenWidth);
    EXPECT_DOUBLE_EQ(cover->height(), GlobalState::screenHeight);

    scene.fadeOutDialogCover();
    // Stops partway through the fade-out, so that showing the cover again really interrupts it.
    level.driver.step(4);
    EXPECT_LT(cover->alpha(), GamePlayScene::dialogCoverAlpha);
    EXPECT_GT(cover->alpha(), 0);
    scene.showDialogCover();
    EXPECT_EQ(scene.dialogCover(), cover);
    // The new fade starts from fully clear, not from the alpha the interrupted one had reached.
    EXPECT_DOUBLE_EQ(cover->alpha(), 0);
    // Three fade lengths leave time for the interrupted fade-out to finish; if it still ran, it
    // would remove the cover here.
    level.driver.step(frames(GamePlayScene::dialogCoverFadeSeconds) * 3);
    EXPECT_EQ(scene.dialogCover(), cover);
    EXPECT_NE(cover->parent(), nullptr);
    EXPECT_NEAR(cover->alpha(), GamePlayScene::dialogCoverAlpha, 1e-9);

    scene.fadeOutDialogCover();
    level.driver.step(frames(GamePlayScene::dialogCoverFadeSeconds) + 1);
    EXPECT_EQ(scene.dialogCover(), nullptr);
    EXPECT_TRUE(cover->isDisposed());
}

// ---- The lesson table ----

struct LessonCase {
    // A tutorial of 0 means that the level has no lesson.
    int level;
    int tutorial;
};

class TutorialTable : public ::testing::TestWithParam<LessonCase> {};

INSTANTIATE_TEST_SUITE_P(LevelBanners, TutorialTable,
                         ::testing::Values(LessonCase{1, 1}, LessonCase{2, 0}, LessonCase{3, 9},
                                           LessonCase{6, 3}, LessonCase{9, 4}, LessonCase{16, 7},
                                           LessonCase{31, 5}, LessonCase{46, 6}, LessonCase{76, 2},
                                           LessonCase{121, 0}));

// hasTutorial() must agree with tutorialFor(): true exactly when the number is not 0, so level 3
// with lesson 9 has one and level 2 does not.
TEST_P(TutorialTable, ShippedAssignments) {
    EXPECT_EQ(TutorialDialog::tutorialFor(GetParam().level), GetParam().tutorial);
    EXPECT_EQ(TutorialDialog::hasTutorial(GetParam().level), GetParam().tutorial != 0);
}

TEST(LevelBanners, ALaterAssignmentReplacesTheEarlierAndNoLevelShowsLessonEight) {
    // Assignments go into a table shared beyond this test, so the guard is set up before the first
    // change.
    test::GlobalsGuard globals;
    for (int level = 1; level <= 600; ++level)
        ASSERT_NE(TutorialDialog::tutorialFor(level), 8) << level;
    // Level 2 starts without a lesson and gains one; level 1 starts with lesson 1 and loses it,
    // because assigning 0 clears the entry.
    TutorialDialog::assignTutorial(2, 8);
    EXPECT_TRUE(TutorialDialog::hasTutorial(2));
    TutorialDialog::assignTutorial(1, 0);
    EXPECT_FALSE(TutorialDialog::hasTutorial(1));
}

}  // namespace
}  // namespace bm
