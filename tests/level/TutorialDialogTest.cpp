/*
 * Steps the tutorial dialog frame by frame and checks its lesson table, its small board, its
 * repeating cycles and the ways it closes. Most tests get the dialog from open(), which registers
 * the lesson under a level number of its own, then call playTutorial() and step to a chosen moment
 * of the cycle. The fixture changes static cell sizes and the static lesson table, so its
 * tear-down has to put them back. The last test goes through a real level scene instead, which
 * starts the lesson itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "board/BombType.h"
#include "board/Fire.h"
#include "board/Ore.h"
#include "board/TileCrystal.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "level/GamePlayScene.h"
#include "level/TutorialDialog.h"
#include "level/TutorialLessons.h"
#include "runtime/anim/Juggler.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "support/game/DialogStartup.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

// Seconds per stepped frame. Casting seconds / dt to int drops a part frame, which is why some
// waits below add two frames.
constexpr double dt = rt::test::HeadlessApp::defaultDt;
// Levels no shipped entry uses, one per lesson.
constexpr int lessonLevelBase = 1000;

// Counts how often the effect has started in the shared audio history. Since that history can hold
// earlier sounds, callers take a count first and compare the difference.
int played(const std::string& effect) {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == effect + "-sfx";
    }));
}

// The loaded tree with a dialog on an opaque cover at the centre of the stage, the cell size of a level
// at the loaded resolution ratio.
class Tutorial : public test::DialogSuite {
  protected:
    // The base set-up comes first, because the stage and the resolution ratio used here come from
    // it. The old cell size is saved before setRatio() overwrites it.
    void SetUp() override {
        test::DialogSuite::SetUp();
        savedTileWidth = GlobalState::tileWidth;
        savedTileHeight = GlobalState::tileHeight;
        setRatio(GlobalState::resolutionRatio);
        auto& stage = startup->app.app().stage();
        holder = std::make_shared<rt::Sprite>();
        // The opaque cover hides the start menu behind the dialog, so that captured pictures
        // depend on the dialog alone.
        holder->addChild(std::make_shared<rt::Quad>(stage.stageWidth(), stage.stageHeight(), 0x101010));
        stage.addChild(holder);
    }
    void TearDown() override {
        // The holder leaves the stage while the base class still keeps the app alive, so the base
        // tear-down comes last.
        holder->removeFromParent(true);
        GlobalState::tileWidth = savedTileWidth;
        GlobalState::tileHeight = savedTileHeight;
        // open() adds entries to a static table. Without this reset they would still be there for
        // later tests.
        TutorialDialog::resetTutorialsForTests();
        test::DialogSuite::TearDown();
    }
    // Keeps the cell size in step with the ratio: 115 at ratio 1, 57.5 at ratio 0.5.
    static void setRatio(double ratio) {
        GlobalState::resolutionRatio = ratio;
        GlobalState::tileWidth = 115 * ratio;
        GlobalState::tileHeight = 115 * ratio;
    }
    std::shared_ptr<TutorialDialog> open(int tutorial) {
        // The dialog is given only a level number, so the lesson must be assigned before it is
        // built; lesson 5 uses level 1005. The loop is not started here, which lets tests look at
        // the first state.
        TutorialDialog::assignTutorial(lessonLevelBase + tutorial, tutorial);
        auto dialog = std::make_shared<TutorialDialog>(lessonLevelBase + tutorial);
        const auto& stage = startup->app.app().stage();
        dialog->setX(stage.stageWidth() / 2);
        dialog->setY(stage.stageHeight() / 2);
        holder->addChild(dialog);
        return dialog;
    }
    void step(int frames = 1) { startup->app.steps(frames, dt); }
    // Steps until the dialog begins cycle `cycle`; the frames taken, or -1.
    int stepUntilCycle(const TutorialDialog& dialog, int cycle, int limit = 400) {
        // Counts from the first stepped frame, so the result is the number of frames from the call
        // to the start of the cycle. Callers must treat -1 as a failure.
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (dialog.cyclesStarted() >= cycle) return frame;
        }
        return -1;
    }

    // Parent of all dialogs made by open(), so that removing it in the tear-down takes them off
    // the stage too.
    std::shared_ptr<rt::Sprite> holder;
    double savedTileWidth = 0;
    double savedTileHeight = 0;
};

// ---- The table ----

TEST_F(Tutorial, TheShippedTableNamesEightLevelsAndNeverLessonEight) {
    const std::map<int, int> shipped{{1, 1}, {3, 9}, {6, 3}, {9, 4}, {16, 7}, {31, 5}, {46, 6}, {76, 2}};
    // Walks all 180 levels and not just the listed ones, so that an extra entry is found as well.
    // A level without a lesson must give 0.
    for (int level = 1; level <= 180; ++level) {
        const auto found = shipped.find(level);
        const int expected = found == shipped.end() ? 0 : found->second;
        EXPECT_EQ(TutorialDialog::tutorialFor(level), expected) << level;
        EXPECT_EQ(TutorialDialog::hasTutorial(level), expected != 0) << level;
    }
}

TEST_F(Tutorial, EveryLessonsCycleAddsUpToItsLength) {
    const std::map<int, double> lengths{{1, 3.4}, {2, 3.4}, {3, 3.4}, {4, 3.4}, {5, 4.4},
                                        {6, 3.9}, {7, 4.4}, {8, 3.9}, {9, 3.4}};
    // The cycle length is a sum of doubles, so it is compared with a small tolerance and not
    // exactly.
    for (const auto& [tutorial, seconds] : lengths)
        EXPECT_NEAR(TutorialLesson::of(tutorial).cycleSeconds(), seconds, 1e-9) << tutorial;
}

// ---- The board ----

class TutorialBoard : public Tutorial, public ::testing::WithParamInterface<double> {};

TEST_P(TutorialBoard, AnchorsAndBacksSitOnTheCellsAndTheBoardIsCentred) {
    // Has to come before open(), so that the dialog is built at the ratio under test.
    setRatio(GetParam());
    auto dialog = open(1);
    // The margin and the cell size both scale with the ratio. At 0.5 they are 5 and 57.5, so the
    // centre of column 1 lies at 5 + 57.5 * 1.5 = 91.25.
    const double m = 10 * GetParam();
    const double w = 115 * GetParam();
    ASSERT_EQ(dialog->tiles().size(), 9u);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Cells are stored row by row, so row 2, column 1 is entry 7. Rows run towards
            // negative y.
            const auto& anchor = *dialog->tiles()[static_cast<std::size_t>(row * 3 + column)];
            EXPECT_DOUBLE_EQ(anchor.x(), m + w * (column + 0.5)) << row << "," << column;
            EXPECT_DOUBLE_EQ(anchor.y(), -(m + w * (row + 0.5))) << row << "," << column;
            const auto& piece = *dialog->tileObjects()[static_cast<std::size_t>(row * 3 + column)];
            EXPECT_DOUBLE_EQ(piece.x(), anchor.x());
            EXPECT_DOUBLE_EQ(piece.y(), anchor.y());
        }
    }
    const auto& backs = dialog->layer(TutorialDialog::Layer::Backs)->children();
    ASSERT_EQ(backs.size(), 9u);
    for (std::size_t cell = 0; cell < 9; ++cell) {
        const auto* back = dynamic_cast<const rt::Quad*>(backs[cell].get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->color(), GameConfig::tableBgColour);
        // A back sticks out by the margin on both sides: 135 wide on a spacing of 115 at ratio 1,
        // so neighbours overlap by 20.
        EXPECT_DOUBLE_EQ(back->width(), w + 2 * m);
        EXPECT_DOUBLE_EQ(back->height(), w + 2 * m);
        // Measured in the board layer's own space, so that the centre can be compared with the
        // anchor wherever the quad has its origin.
        const auto bounds = back->getBounds(dialog->boardLayer().get());
        EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, dialog->tiles()[cell]->x());
        EXPECT_DOUBLE_EQ(bounds.y + bounds.height / 2, dialog->tiles()[cell]->y());
    }
    // "tile-bg" on the corners and the centre only.
    const auto& cellTiles = dialog->layer(TutorialDialog::Layer::CellTiles)->children();
    ASSERT_EQ(cellTiles.size(), 5u);
    for (const auto& image : cellTiles) {
        // Reverses the anchor formula: a centre gives column + 0.5, which the cast cuts down to
        // the column.
        const int column = static_cast<int>((image->x() - m) / w);
        const int row = static_cast<int>((-image->y() - m) / w);
        // Row and column must both be even or both be odd. On a 3 x 3 board that leaves the four
        // corners and the centre, the five counted above.
        EXPECT_EQ((row % 2 + column) % 2, 0) << row << "," << column;
    }
    const auto board = dialog->boardLayer()->getBounds(dialog.get());
    EXPECT_NEAR(board.x + board.width / 2, 0, 1e-9);
    EXPECT_LE(board.width, dialog->bg()->width());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialBoard, ::testing::Values(1.0, 0.5));

// ---- Each lesson's loop ----

class TutorialLoop : public Tutorial, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialLoop, EachCycleLastsItsLengthAndStartsFromTheFirstLook) {
    const int tutorial = GetParam();
    auto dialog = open(tutorial);
    // The child counts below are taken after one frame but before the loop starts, as the state
    // that later cycles must not add to.
    step();
    const auto count = [&](TutorialDialog::Layer layer) { return dialog->layer(layer)->numChildren(); };
    const int behind = count(TutorialDialog::Layer::Behind);
    const int above = count(TutorialDialog::Layer::Above);
    const int effects = count(TutorialDialog::Layer::Effects);
    dialog->playTutorial();
    ASSERT_EQ(dialog->cyclesStarted(), 1);
    const double seconds = TutorialLesson::of(tutorial).cycleSeconds();

    // The same offset into cycles 1 and 3 looks the same; tutorial 5's water is never reset, so it is
    // left out of the picture and its clips are checked to keep running.
    const auto frameAt = [&](int offset) {
        // Steps first and captures after, so the picture shows the state exactly offset frames
        // after the call.
        step(offset);
        for (const auto& water : dialog->waterClips())
            water->setVisible(false);
        auto picture = startup->app.capture();
        for (const auto& water : dialog->waterClips())
            water->setVisible(true);
        // Hiding the water is for the picture only, so it is shown again before the loop goes on.
        return picture;
    };
    const int offset = 12;
    const auto first = frameAt(offset);
    ASSERT_TRUE(first.has_value());
    const int toSecond = stepUntilCycle(*dialog, 2);
    // stepUntilCycle() starts counting after the offset has passed, so the offset is added back to
    // get the whole cycle. The tolerance of one and a half frames is there because a cycle can
    // only begin on a frame.
    EXPECT_NEAR((toSecond + offset) * dt, seconds, 1.5 * dt);
    const int toThird = stepUntilCycle(*dialog, 3);
    // This count starts right at the beginning of cycle 2, so no offset is added.
    EXPECT_NEAR(toThird * dt, seconds, 1.5 * dt);
    const auto third = frameAt(offset);
    ASSERT_TRUE(third.has_value());
    // An exact pixel comparison shows anything a reset forgot, such as a piece left moved, scaled
    // or faded. EXPECT_TRUE keeps a failure from printing the pixel data.
    EXPECT_TRUE(first->rgba == third->rgba) << "tutorial " << tutorial;
    if (!dialog->waterClips().empty()) {
        EXPECT_EQ(dialog->waterClips().size(), 3u);
        EXPECT_GT(dialog->waterClips()[0]->numFrames(), 1);
        const int before = dialog->waterClips()[0]->currentFrame();
        step();
        // A change of frame in cycle 3 shows that the clip outlived two resets. It needs more than
        // one frame, hence the check above.
        EXPECT_NE(dialog->waterClips()[0]->currentFrame(), before);
        EXPECT_FALSE(dialog->waterClips()[0]->isDisposed());
    }
    // Nothing left over from earlier cycles.
    EXPECT_EQ(count(TutorialDialog::Layer::Behind), behind);
    EXPECT_EQ(count(TutorialDialog::Layer::Above), above);
    EXPECT_EQ(count(TutorialDialog::Layer::Effects), effects);

    test::ShotFolder shots;
    const auto name = "tutorial-" + std::to_string(tutorial);
    startup->app.saveScreenshot(shots.file(name + "-a.png"));
    for (const char* moment : {"b", "c", "d", "e"}) {
        // Four more pictures, a quarter of a cycle apart: 0.85 seconds for a lesson of 3.4
        // seconds.
        step(static_cast<int>(seconds / 4 / dt));
        startup->app.saveScreenshot(shots.file(name + "-" + moment + ".png"));
    }
}

// Range() leaves out its end, so this runs lessons 1 to 9.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialLoop, ::testing::Range(1, 10));

// ---- Particular lessons ----

TEST_F(Tutorial, TheFiresAreTheFirstEntriesAndArePutOut) {
    auto dialog = open(2);
    // The position in the list is part of what is tested, since the checks below pick pieces by
    // entry number.
    EXPECT_NE(std::dynamic_pointer_cast<Fire>(dialog->tileObjects()[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Fire>(dialog->tileObjects()[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Ore>(dialog->tileObjects()[2]), nullptr);
    dialog->playTutorial();
    // 2.5 seconds lies inside the 3.4-second cycle, so the fires are checked before the reset
    // brings back the first look.
    step(static_cast<int>(2.5 / dt));
    EXPECT_FALSE(dialog->tileObjects()[0]->visible());
    EXPECT_FALSE(dialog->tileObjects()[1]->visible());
    // The GREENs fill the fires' cells.
    EXPECT_DOUBLE_EQ(dialog->tileObjects()[3]->y(), dialog->tiles()[0]->y());
    EXPECT_DOUBLE_EQ(dialog->tileObjects()[7]->y(), dialog->tiles()[1]->y());
}

TEST_F(Tutorial, TheTotemRisesAndTheTopRowStays) {
    auto dialog = open(5);
    dialog->playTutorial();
    // Read before the first step, so it is the resting height that the top piece must still have
    // later.
    const double topY = dialog->tileObjects()[7]->y();
    step(static_cast<int>(2.6 / dt));
    EXPECT_NE(std::dynamic_pointer_cast<Totem>(dialog->tileObjects()[1]), nullptr);
    // Cell 4 is the centre of the board. The totem must have reached that row and be hidden again
    // 2.6 seconds into the 4.4-second cycle.
    EXPECT_DOUBLE_EQ(dialog->tileObjects()[1]->y(), dialog->tiles()[4]->y());
    EXPECT_DOUBLE_EQ(dialog->tileObjects()[7]->y(), topY);
    EXPECT_FALSE(dialog->tileObjects()[1]->visible());
    // The water loops, mirrored on (2,1).
    ASSERT_EQ(dialog->waterClips().size(), 3u);
    // A negative horizontal scale is what mirrors the clip.
    EXPECT_LT(dialog->waterClips()[1]->scaleX(), 0);
    EXPECT_GT(dialog->waterClips()[0]->scaleX(), 0);
}

TEST_F(Tutorial, TheFreedBoxTurnsAboutItsCornerAndTheCrystalsComeBack) {
    auto dialog = open(6);
    ASSERT_NE(dialog->tbox(), nullptr);
    const double boxX = dialog->tbox()->x();
    dialog->playTutorial();
    // The steps add up to 2.9 seconds of a 3.9-second cycle, plus two frames for the part lost in
    // the cast. The freed box has then finished its turn and the reset is still to come.
    step(static_cast<int>((0.7 + 1.2 + 0.5 + 0.5) / dt) + 2);
    ASSERT_NE(dialog->pureTbox(), nullptr);
    EXPECT_FALSE(dialog->tbox()->visible());
    EXPECT_NEAR(dialog->pureTbox()->rotation(), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(dialog->pureTbox()->scaleX(), 1.25, 1e-9);
    EXPECT_NEAR(dialog->pureTbox()->x(), boxX + 1.5 * GlobalState::tileWidth, 1e-9);
    // The list is copied once and used again after the reset, so the crystals that come back must
    // be the same objects, not new ones.
    const auto crystals = dialog->behindTileObjects();
    ASSERT_EQ(crystals.size(), 6u);
    EXPECT_FALSE(crystals[3]->visible());
    EXPECT_EQ(std::static_pointer_cast<TileCrystal>(crystals[5])->getCrystalType(), 1);
    ASSERT_EQ(stepUntilCycle(*dialog, 2) > 0, true);
    // The freed box exists only inside a cycle: the reset removes it and shows the original box
    // again.
    EXPECT_EQ(dialog->pureTbox(), nullptr);
    EXPECT_TRUE(dialog->tbox()->visible());
    EXPECT_TRUE(crystals[3]->visible() && crystals[4]->visible());
    EXPECT_EQ(std::static_pointer_cast<TileCrystal>(crystals[5])->getCrystalType(), 3);
}

TEST_F(Tutorial, TheSquareBombKeepsTheSwappedGreenAndIsPlainAgainAfterTheReset) {
    auto dialog = open(9);
    // The same object is followed through the whole cycle. It turns into the bomb and back into a
    // plain piece without being replaced.
    const auto bomb = std::static_pointer_cast<Ore>(dialog->tileObjects()[2]);
    EXPECT_DOUBLE_EQ(dialog->tileObjects()[5]->alpha(), 0);
    const int match4 = played("match-4");
    dialog->playTutorial();
    step(static_cast<int>((0.7 + 1.2) / dt) + 2);
    EXPECT_EQ(bomb->getBombType(), BombType::BombObstruction);
    EXPECT_EQ(bomb->oreColour(), Ore::GREEN);
    EXPECT_EQ(bomb->pictureName(), "jewel-3-f");
    EXPECT_GT(bomb->scaleX(), 1);
    // Exactly one more than before the loop began, so the sound must play once in the cycle.
    EXPECT_EQ(played("match-4"), match4 + 1);
    ASSERT_GT(stepUntilCycle(*dialog, 2), 0);
    EXPECT_EQ(bomb->getBombType(), BombType::None);
    // At the reset entries 0 to 4 are opaque and 5 to 8 fully transparent, which also undoes what
    // the cycle did to their alpha.
    for (std::size_t entry = 0; entry < 5; ++entry)
        EXPECT_DOUBLE_EQ(dialog->tileObjects()[entry]->alpha(), 1) << entry;
    for (std::size_t entry = 5; entry < 9; ++entry)
        EXPECT_DOUBLE_EQ(dialog->tileObjects()[entry]->alpha(), 0) << entry;
}

TEST_F(Tutorial, OnlyTheCentreAuraIsBackAtTheReset) {
    auto dialog = open(3);
    // This copy keeps the first auras alive after the lesson replaces them, so isDisposed() can
    // still be asked.
    const auto auras = dialog->behindTileObjects();
    ASSERT_EQ(auras.size(), 3u);
    EXPECT_FALSE(auras[0]->visible());
    EXPECT_TRUE(auras[1]->visible());
    dialog->playTutorial();
    step(static_cast<int>(2.2 / dt));
    EXPECT_TRUE(auras[0]->isDisposed());
    // The entry now holds another object, so from here on the list is read afresh instead of using
    // the old copy.
    EXPECT_NE(dialog->behindTileObjects()[0], auras[0]);
    EXPECT_TRUE(dialog->behindTileObjects()[0]->visible());
    ASSERT_GT(stepUntilCycle(*dialog, 2), 0);
    EXPECT_FALSE(dialog->behindTileObjects()[0]->visible());
    EXPECT_FALSE(dialog->behindTileObjects()[2]->visible());
    EXPECT_TRUE(dialog->behindTileObjects()[1]->visible());
}

// ---- Closing and stopping ----

TEST_F(Tutorial, ASecondTapAfterTheCallbackIsClearedOnlyClicks) {
    auto dialog = open(1);
    int closed = 0;
    dialog->setDialogClosedCallback([&] {
        // Counts first and clears last, because clearing replaces the callback that is still
        // running and nothing captured should be used after that.
        ++closed;
        dialog->setDialogClosedCallback(nullptr);
    });
    const int select = played("select");
    ASSERT_NE(dialog->playButton(), nullptr);
    rt::Event first(rt::Event::TRIGGERED, true);
    dialog->playButton()->dispatchEvent(first);
    rt::Event second(rt::Event::TRIGGERED, true);
    dialog->closeButton()->dispatchEvent(second);
    EXPECT_EQ(closed, 1);
    // Both buttons click, though only the first tap reaches a callback: two sounds, one close.
    EXPECT_EQ(played("select"), select + 2);
}

TEST_F(Tutorial, OffTheDisplayTheLoopStopsAndFreedItLeavesNothingRunning) {
    auto kept = open(7);
    // Other animations of the loaded start menu may end meanwhile: nothing of the dialog may be added.
    const std::size_t idle = rt::Juggler::shared().size();
    kept->playTutorial();
    step(static_cast<int>(1.0 / dt));
    // Taken off the display but not disposed. The 10 seconds that follow would hold two more
    // cycles of 4.4 seconds, so a count still at 1 shows that the loop has stopped.
    kept->removeFromParent();
    step(static_cast<int>(10 / dt));
    EXPECT_EQ(kept->cyclesStarted(), 1);
    EXPECT_LE(rt::Juggler::shared().size(), idle);
    kept->dispose();

    // Freed in the middle of its break step, with clips and tweens on the clock.
    auto freed = open(5);
    // Taken once the dialog is open, so animations it runs before playing are already counted and
    // the larger number below must come from the loop.
    const std::size_t withWater = rt::Juggler::shared().size();
    freed->playTutorial();
    step(static_cast<int>(2.1 / dt));
    ASSERT_GT(rt::Juggler::shared().size(), withWater);
    // Once the parent and the local pointer let go, this expires only if no animation or callback
    // still owns the dialog.
    std::weak_ptr<TutorialDialog> weak = freed;
    freed->removeFromParent(true);
    freed.reset();
    step(static_cast<int>(10 / dt));
    EXPECT_TRUE(weak.expired());
    // Compared with the count from before this dialog was opened, so its water clips must be gone
    // as well.
    EXPECT_LE(rt::Juggler::shared().size(), idle);
}

// ---- In the level ----

TEST(TutorialInLevel, TheBackKeyLeavesTheLessonUpAndPlayStartsTheLevel) {
    test::LevelDriver driver(test::gridLevel(9, 9), {.level = 1});
    ASSERT_TRUE(driver.runUntilRevealed());
    GamePlayScene& scene = *driver.scene();
    scene.showTutorialDialog();
    // Waits out the slide of the banner plus two frames. No call to playTutorial() is made here:
    // the scene has to start the first cycle itself.
    driver.step(static_cast<int>(GamePlayScene::bannerSlideSeconds / dt) + 2);
    auto dialog = scene.tutorialDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cyclesStarted(), 1);
    // The back key must not close the lesson: the same dialog stays up and the board stays locked.
    driver.app().key(rt::DeviceKey::Back);
    driver.step(30);
    EXPECT_EQ(scene.tutorialDialog(), dialog);
    EXPECT_FALSE(dialog->isDisposed());
    EXPECT_FALSE(scene.swappable());
    rt::Event play(rt::Event::TRIGGERED, true);
    // Closing needs another slide, so the scene drops the dialog and unlocks the board only after
    // the wait. The local pointer keeps the dialog alive for the isDisposed() check.
    dialog->playButton()->dispatchEvent(play);
    driver.step(static_cast<int>(GamePlayScene::bannerSlideSeconds / dt) + 2);
    EXPECT_EQ(scene.tutorialDialog(), nullptr);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_TRUE(scene.swappable());
}

}  // namespace
}  // namespace bm
