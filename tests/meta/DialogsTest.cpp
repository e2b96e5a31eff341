/*
 * Checks the meta dialogs one at a time on a test start-up, outside real play. A table of
 * factories feeds the tests of rules shared by the tabled dialogs: background kind, close callback
 * and release after dispose. The remaining tests build a particular dialog and look at its own
 * buttons, texts, leaderboard panel or path through the director. Buttons are mostly driven by a
 * directly dispatched TRIGGERED event, with one test going through real pointer input. Layout
 * tests write the global orientation and ratio, which the dialogs read when they compute sizes and
 * positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/GamePlayScene.h"
#include "meta/BuyItemDialog.h"
#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/InboxDialog.h"
#include "meta/InfoDialog.h"
#include "meta/LoseGameDialog.h"
#include "meta/LuckyWheelDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/SelectableDialog.h"
#include "meta/WonGameDialog.h"
#include "runtime/anim/Juggler.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/LargeDialogBg.h"
#include "shell/MediumDialogBg.h"
#include "shell/SmallDialogBg.h"
#include "support/game/DialogStartup.h"

namespace bm {
namespace {

using test::DialogSuite;

// A dialog made with its closed callback counting calls.
struct Made {
    // Held through the base class so that one table can serve dialogs of unrelated concrete types.
    std::shared_ptr<UIDialog> dialog;
    // Bound to the concrete type at creation, so the callback can still be set once the dialog is
    // known only as a UIDialog. The function holds its own shared_ptr: the dialog can be freed
    // only after both members of this struct are gone.
    std::function<void(std::function<void()>)> setClosed;
};

// Arguments are taken by value and passed on as lvalues, so a temporary such as the std::string of
// the LoseGameDialog row lives until construction is over.
template <class D, class... Args>
Made make(Args... args) {
    auto dialog = std::make_shared<D>(args...);
    // The capture is a second owner beside the returned pointer, which matters to the tests that
    // expect a dialog to expire.
    return {dialog, [dialog](std::function<void()> fn) { dialog->setDialogClosedCallback(std::move(fn)); }};
}

struct DialogCase {
    const char* name;
    // A factory and not an instance: building the table constructs no dialog, and a test gets a
    // fresh one inside its own running fixture.
    std::function<Made()> make;
    DialogSize size;
};

const std::vector<DialogCase>& dialogCases() {
    // Built on the first call and shared by the tests from then on. A dialog added here is picked
    // up by the background, close and lifetime tests without further changes.
    static const std::vector<DialogCase> cases{
        {"SelectLevelDialog", [] { return make<SelectLevelDialog>(7); }, DialogSize::Small},
        {"WonGameDialog", [] { return make<WonGameDialog>(7, 1200); }, DialogSize::Small},
        {"LoseGameDialog", [] { return make<LoseGameDialog>(7, 2, 0, 5, std::string("1/3")); },
         DialogSize::Small},
        {"InboxDialog", [] { return make<InboxDialog>(); }, DialogSize::Small},
        {"SelectableDialog", [] { return make<SelectableDialog>(); }, DialogSize::Small},
        {"PurchaseFeedbackDialog", [] { return make<PurchaseFeedbackDialog>(); }, DialogSize::Medium},
        {"BuyItemDialog", [] { return make<BuyItemDialog>(1); }, DialogSize::Medium},
        {"EnergyDialog", [] { return make<EnergyDialog>(); }, DialogSize::Medium},
        {"LuckyWheelDialog", [] { return make<LuckyWheelDialog>(); }, DialogSize::Large},
        {"InfoDialog", [] { return make<InfoDialog>(); }, DialogSize::Large},
        {"GoldShopDialog", [] { return make<GoldShopDialog>(); }, DialogSize::Large},
    };
    return cases;
}

// Runs the listeners before it returns, so callers can check the outcome on the next line without
// stepping a frame. It bypasses hit testing, and the target need not be on the stage.
void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// Tests the concrete class of the background. A dialog without a background gives false as well,
// because casting a null pointer yields null.
bool hasBackgroundOf(const UIDialog& dialog, DialogSize size) {
    switch (size) {
        case DialogSize::Small:
            return std::dynamic_pointer_cast<SmallDialogBg>(dialog.bg()) != nullptr;
        case DialogSize::Medium:
            return std::dynamic_pointer_cast<MediumDialogBg>(dialog.bg()) != nullptr;
        case DialogSize::Large:
            return std::dynamic_pointer_cast<LargeDialogBg>(dialog.bg()) != nullptr;
    }
    // Reached only for a value outside the three enumerators. Leaving out a default case lets a
    // compiler with that warning enabled point here when a size is added.
    return false;
}

class DialogsTest : public DialogSuite {};

TEST_F(DialogsTest, EachDialogHasTheBackgroundOfItsSize) {
    for (const auto& c : dialogCases()) {
        // Names the row in a failure message; without it a failure in the loop would not tell
        // which dialog it belongs to.
        SCOPED_TRACE(c.name);
        auto made = c.make();
        EXPECT_EQ(made.dialog->size(), c.size);
        EXPECT_TRUE(hasBackgroundOf(*made.dialog, c.size));
        EXPECT_GT(made.dialog->bg()->width(), 0);
        // A fatal check: it ends the whole test, so the rows after a dialog without a close button
        // are not looked at.
        ASSERT_NE(made.dialog->closeButton(), nullptr);
    }
}

TEST_F(DialogsTest, OnlyTheCloseButtonCallsTheClosedCallbackAndOnlyWhenSet) {
    for (const auto& c : dialogCases()) {
        SCOPED_TRACE(c.name);
        auto made = c.make();
        // Unset: a close does nothing and the dialog stays where it is.
        director().stageRoot()->addChild(made.dialog);
        trigger(*made.dialog->closeButton());
        EXPECT_TRUE(made.dialog->hasParent());

        int closed = 0;
        made.setClosed([&closed] { ++closed; });
        // An event on the background must not count as a close; the counter still stands at 0
        // before the close button brings it to 1.
        trigger(*made.dialog->bg());
        EXPECT_EQ(closed, 0);
        trigger(*made.dialog->closeButton());
        EXPECT_EQ(closed, 1);
        // A dialog never removes itself.
        EXPECT_TRUE(made.dialog->hasParent());
        EXPECT_FALSE(made.dialog->isDisposed());
        // The dialog is still a child of the stage root here. Disposing takes it off, so the next
        // row starts without it, and no callback can reach the counter after this iteration ends.
        made.dialog->dispose();
    }
}

TEST_F(DialogsTest, ThePurchaseResultsContinueClosesLikeItsCloseButton) {
    auto dialog = std::make_shared<PurchaseFeedbackDialog>();
    int closed = 0;
    dialog->setDialogClosedCallback([&closed] { ++closed; });
    ASSERT_NE(dialog->continueButton(), nullptr);
    // A positive y lies below the dialog's origin, since y grows downwards.
    EXPECT_GT(dialog->continueButton()->y(), 0);
    trigger(*dialog->continueButton());
    EXPECT_EQ(closed, 1);
    dialog->dispose();
}

// Takes the whole road from pointer input through hit testing to the callback, which the direct
// dispatch in trigger() skips. For this the dialog has to be on the stage and its button within
// the screen.
TEST_F(DialogsTest, ATapOnTheCloseButtonOnTheStageCloses) {
    auto dialog = std::make_shared<InfoDialog>();
    int closed = 0;
    dialog->setDialogClosedCallback([&closed] { ++closed; });
    dialog->setX(GlobalState::screenWidth / 2);
    dialog->setY(GlobalState::screenHeight / 2);
    director().stageRoot()->addChild(dialog);
    startup->app.step();
    // Bounds in stage coordinates, the same space the pointer calls use. The tap goes to the
    // middle: a box at x 800 with width 40 is tapped at 820.
    const rt::Rectangle box = dialog->closeButton()->getBounds(nullptr);
    const float x = static_cast<float>(box.x + box.width / 2);
    const float y = static_cast<float>(box.y + box.height / 2);
    startup->app.pointer(1, rt::PointerPhase::Began, x, y);
    // Gives the press a frame of its own before the release arrives.
    startup->app.step();
    startup->app.pointer(1, rt::PointerPhase::Ended, x, y);
    startup->app.step();
    EXPECT_EQ(closed, 1);
    dialog->dispose();
}

TEST_F(DialogsTest, NextAndRetryCloseAndSayWhichButtonClosed) {
    auto won = std::make_shared<WonGameDialog>(12, 3400);
    bool nextSeen = false;
    // The dialog is captured by reference on purpose. A copied shared_ptr inside a callback that
    // the dialog itself stores would form a cycle and keep it alive.
    won->setDialogClosedCallback([&] { nextSeen = won->didClickNext(); });
    ASSERT_NE(won->nextButton(), nullptr);
    // The close button goes first, because one dialog serves both checks and Next leaves its mark
    // on it. The flag is read inside the callback, at the moment a director would ask for it.
    trigger(*won->closeButton());
    EXPECT_FALSE(nextSeen);
    trigger(*won->nextButton());
    EXPECT_TRUE(nextSeen);

    auto lost = std::make_shared<LoseGameDialog>(12, 4, 0, 5, "2/5");
    int closed = 0;
    bool retrySeen = false;
    // Counting beside reading the flag shows that both buttons reached the callback: two triggers,
    // closed at 2.
    lost->setDialogClosedCallback([&] {
        ++closed;
        retrySeen = lost->didClickRetry();
    });
    ASSERT_NE(lost->retryButton(), nullptr);
    trigger(*lost->closeButton());
    EXPECT_FALSE(retrySeen);
    trigger(*lost->retryButton());
    EXPECT_TRUE(retrySeen);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(lost->progressText(), "2/5");
}

// Counts over the whole history of the shared audio engine, so the number carries over from
// earlier play. Callers take a count beforehand and compare the difference.
int selectsPlayed() {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == "select-sfx";
    }));
}

TEST_F(DialogsTest, PlayStartsTheLevelThroughTheDirectorUpToTheLastOne) {
    // The first level, the last one that starts and the first one past it: 180 opens a game scene,
    // 181 leaves the player where they are.
    const struct {
        int level;
        bool starts;
    } cases[] = {{1, true}, {180, true}, {181, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A started level has replaced the scene, so every round goes back to the lobby before
        // opening the dialog.
        director().gotoLobbyScene();
        director().showSelectLevelDialog(c.level);
        auto dialog = std::dynamic_pointer_cast<SelectLevelDialog>(director().currentDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->playButton(), nullptr);
        // A higher child index is drawn later, so this keeps the button on top of the background.
        EXPECT_GT(dialog->getChildIndex(*dialog->playButton()), dialog->getChildIndex(*dialog->bg()));
        startup->app.steps(10);
        // Held weakly so that the test does not keep the old scene alive; its expiry below shows
        // that starting a level frees the lobby.
        std::weak_ptr<BaseScene> map = director().currentScene();
        const int selects = selectsPlayed();
        trigger(*dialog->playButton());
        // The click sounds once in the refused case too, so sound alone does not mean that a level
        // started.
        EXPECT_EQ(selectsPlayed(), selects + 1);
        if (c.starts) {
            EXPECT_NE(dynamic_cast<GamePlayScene*>(director().currentScene().get()), nullptr);
            EXPECT_EQ(GlobalState::level, c.level);
            EXPECT_EQ(director().currentDialog(), nullptr);
            EXPECT_TRUE(map.expired());
        } else {
            EXPECT_EQ(director().currentScene(), map.lock());
            EXPECT_EQ(director().currentDialog(), dialog);
        }
        std::weak_ptr<UIDialog> weak = dialog;
        // The test's own strong pointer has to go first, or the dialog could not expire below.
        dialog.reset();
        // For level 181 the dialog is still open and the back button closes it. For the other two
        // the director has already let it go.
        if (!c.starts) director().handleBackButton();
        startup->app.steps(10);
        EXPECT_TRUE(weak.expired());
    }
    director().gotoLobbyScene();
    // Takes back the level that the started games left in the global state.
    GlobalState::level = -1;
}

// --- The leaderboard panel

struct PanelCase {
    bool vertical;
    double ratio;
    double width;
    double height;
};

TEST_F(DialogsTest, TheLeaderboardAddsWidthInLandscapeAndHeightInPortrait) {
    const PanelCase cases[] = {
        {false, 1, 352, 0}, {false, 0.5, 176, 0}, {false, 0.25, 88, 0},
        {true, 1, 0, 390},  {true, 0.5, 0, 195},  {true, 0.25, 0, 97.5},
    };
    // One dialog serves the six rows, so the sizes must be worked out from the globals at the time
    // of the call and not stored at construction. Landscape at ratio 0.5 gives 352 * 0.5 = 176 of
    // width and no height; portrait at 0.25 gives 390 * 0.25 = 97.5 of height and no width.
    auto dialog = std::make_shared<WonGameDialog>(3, 100);
    for (const auto& c : cases) {
        GlobalState::isVertical = c.vertical;
        GlobalState::resolutionRatio = c.ratio;
        EXPECT_DOUBLE_EQ(dialog->getLeaderboardUIWidth(), c.width) << c.vertical << " " << c.ratio;
        EXPECT_DOUBLE_EQ(dialog->getLeaderboardUIHeight(), c.height) << c.vertical << " " << c.ratio;
    }
}

struct SlideCase {
    bool vertical;
    double ratio;
    // Both shown values are distances from the hidden position, not coordinates. They scale with
    // the ratio: 493 becomes 246.5 at 0.5, and 580 becomes 145 at 0.25.
    double shownX;
    double shownY;
};

TEST_F(DialogsTest, ThePanelSlidesOutBesideOrBelowAndBackFromBeneathTheBackground) {
    const SlideCase cases[] = {
        {false, 1, 493, 0}, {false, 0.5, 246.5, 0}, {true, 1, 0, 580}, {true, 0.25, 0, 145}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.ratio);
        // Orientation and ratio are set before construction, so that the panel is built for them.
        GlobalState::isVertical = c.vertical;
        GlobalState::resolutionRatio = c.ratio;
        auto dialog = std::make_shared<SelectLevelDialog>(5);
        director().stageRoot()->addChild(dialog);
        const auto& panel = dialog->leaderboardUI();
        // Index 0 is drawn first, which is what puts the panel beneath the dialog's background.
        EXPECT_EQ(dialog->getChildIndex(*panel), 0);
        // Placed by its top-left corner: hidden, its background is centred on the dialog.
        const double hiddenX = -panel->bgWidth() / 2;
        const double hiddenY = -panel->bgHeight() / 2;
        // Guards the comparisons below: a panel without width would have its hidden x at 0.
        ASSERT_LT(hiddenX, 0);
        EXPECT_DOUBLE_EQ(panel->x(), hiddenX);
        EXPECT_DOUBLE_EQ(panel->y(), hiddenY);
        // Before it is shown a resize leaves it hidden.
        dialog->updateSize();
        EXPECT_DOUBLE_EQ(panel->x(), hiddenX);

        dialog->showLeaderboardUI();
        EXPECT_TRUE(dialog->showedLeaderboard());
        startup->app.step(0.1);
        // Distance covered along the axis that moves in this orientation. After 0.1 s it must lie
        // strictly between start and end, which proves a slide and not a jump.
        const double halfway = c.vertical ? panel->y() - hiddenY : panel->x() - hiddenX;
        EXPECT_GT(halfway, 0);
        EXPECT_LT(halfway, c.vertical ? c.shownY : c.shownX);
        // Brings the total to 0.21 s, by which time the slide is over and the position is exactly
        // the target.
        startup->app.step(0.11);
        EXPECT_DOUBLE_EQ(panel->x(), hiddenX + c.shownX);
        EXPECT_DOUBLE_EQ(panel->y(), hiddenY + c.shownY);

        dialog->hideLeaderboardUI();
        startup->app.steps(7);
        EXPECT_DOUBLE_EQ(panel->x(), hiddenX);
        EXPECT_DOUBLE_EQ(panel->y(), hiddenY);
        // Still true after hiding: the flag tells that the leaderboard has been shown, not that it
        // is visible now.
        EXPECT_TRUE(dialog->showedLeaderboard());
        dialog->dispose();
    }
}

TEST_F(DialogsTest, AResizeWhileShownPutsThePanelAtOnceWhereTheNewOrientationShowsIt) {
    GlobalState::resolutionRatio = 1;
    GlobalState::isVertical = false;
    auto dialog = std::make_shared<LoseGameDialog>(5, 1, 0, 5, "");
    director().stageRoot()->addChild(dialog);
    dialog->showLeaderboardUI();
    // Short of the end of the slide, so the resize meets a running tween.
    startup->app.step(0.05);
    GlobalState::isVertical = true;
    dialog->updateSize();
    const auto& panel = dialog->leaderboardUI();
    // The tween has to be gone as well as overruled. Left in the juggler, it would pull the panel
    // back towards its landscape target on the next frames.
    EXPECT_FALSE(rt::Juggler::shared().containsTweens(panel));
    // The portrait background now: centred on the dialog, 580 below it.
    EXPECT_DOUBLE_EQ(panel->x(), -panel->bgWidth() / 2);
    // The ratio is 1, so the offset is the full 580. With a background 400 high, y would be 580 -
    // 200 = 380.
    EXPECT_DOUBLE_EQ(panel->y(), 580 - panel->bgHeight() / 2);
    // A few more frames show that nothing moves the panel after the resize has placed it.
    startup->app.steps(3);
    EXPECT_DOUBLE_EQ(panel->y(), 580 - panel->bgHeight() / 2);
    dialog->dispose();
}

// --- The purchase result

struct FeedbackCase {
    const char* name;
    // The call under test; the remaining fields are what the dialog must show after it.
    std::function<void(PurchaseFeedbackDialog&)> form;
    std::string title;
    std::string message;
    std::string symbol;
    std::string amount;
    // Stays -1 in every row but the successful item purchase, including failed item purchases.
    int itemId;
};

const std::string syncText = "Please check your\nconnection, you should receive\nyour purchase shortly.";

TEST_F(DialogsTest, PurchaseResultFormsShowTheirTitleMessageSymbolAndAmount) {
    // Code 1 gives the sync text and code 2 the connection text; 0, 3 and -7 stand for other
    // codes, which repeat the title as the message. The energy row passes 3 yet expects "5/5", so
    // that amount is not simply the argument with a plus sign, as it is for gold and items.
    const FeedbackCase cases[] = {
        {"gold", [](auto& d) { d.purchasedSuccessWithEarnedGoldBars(55); }, "Success!",
         "Have fun with your purchase!", "coin-record-coin-0", "+55", -1},
        {"energy", [](auto& d) { d.purchasedSuccessWithEarnedEnergies(3); }, "Success!",
         "Have fun with your purchase!", "symbol-energy", "5/5", -1},
        {"item", [](auto& d) { d.purchasedSuccessWithEarnedItem(1, 3); }, "Success!",
         "Have fun with your purchase!", "symbol-item-1", "+3", 1},
        {"gold fail 1", [](auto& d) { d.purchasedGoldFailWithErrorCode(1); }, "Purchase failed!", syncText,
         "coin-record-coin-0", "+0", -1},
        {"gold fail 2", [](auto& d) { d.purchasedGoldFailWithErrorCode(2); }, "Purchase failed!",
         "No Internet connection", "coin-record-coin-0", "+0", -1},
        {"energy fail 2", [](auto& d) { d.purchasedEnergyFailWithErrorCode(2); }, "Purchase failed!",
         "No Internet connection", "symbol-energy", "+0", -1},
        {"energy fail 0", [](auto& d) { d.purchasedEnergyFailWithErrorCode(0); }, "Purchase failed!",
         "Purchase failed!", "symbol-energy", "+0", -1},
        {"item fail 3", [](auto& d) { d.purchasedItemFailWithErrorCode(3); }, "Purchase failed!",
         "Purchase failed!", "symbol-item-1", "+0", -1},
        {"item fail 1", [](auto& d) { d.purchasedItemFailWithErrorCode(1); }, "Purchase failed!", syncText,
         "symbol-item-1", "+0", -1},
        {"item fail -7", [](auto& d) { d.purchasedItemFailWithErrorCode(-7); }, "Purchase failed!",
         "Purchase failed!", "symbol-item-1", "+0", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = std::make_shared<PurchaseFeedbackDialog>();
        EXPECT_EQ(dialog->itemId(), -1);
        c.form(*dialog);
        EXPECT_EQ(dialog->titleText(), c.title);
        // The title is kept in two places, the dialog's own text and the label on its background,
        // and both have to change together.
        auto bg = std::dynamic_pointer_cast<TitledDialogBg>(dialog->bg());
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->titleLabel()->text(), c.title);
        EXPECT_EQ(dialog->messageText(), c.message);
        EXPECT_EQ(dialog->symbolName(), c.symbol);
        ASSERT_NE(dialog->symbol(), nullptr);
        // Compares texture pointers, which relies on the atlas handing out the same texture for
        // the same name.
        EXPECT_EQ(dialog->symbol()->texture(), director().getTextureFromTextureAtlas("huds", c.symbol));
        EXPECT_EQ(dialog->amountText(), c.amount);
        EXPECT_EQ(dialog->itemId(), c.itemId);
    }
}

TEST_F(DialogsTest, ALaterPurchaseResultFormReplacesTheEarlierOne) {
    auto dialog = std::make_shared<PurchaseFeedbackDialog>();
    dialog->purchasedSuccessWithEarnedItem(1, 3);
    // Held weakly, so that it expires only if the second form drops the first image from the
    // dialog and from its children.
    std::weak_ptr<rt::Image> first = dialog->symbol();
    dialog->purchasedGoldFailWithErrorCode(2);
    EXPECT_EQ(dialog->itemId(), -1);
    EXPECT_TRUE(first.expired());
    int symbols = 0;
    // Counts how often the present symbol is among the children; exactly one rules out both a
    // missing and a doubled insertion.
    for (int i = 0; i < dialog->numChildren(); ++i)
        if (dialog->getChildAt(i) == dialog->symbol()) ++symbols;
    EXPECT_EQ(symbols, 1);
    EXPECT_EQ(dialog->symbol()->texture(),
              director().getTextureFromTextureAtlas("huds", "coin-record-coin-0"));
}

// --- Lifetime

TEST_F(DialogsTest, DisposedDialogsAreFreedWithEverythingTheyMade) {
    for (const auto& c : dialogCases()) {
        SCOPED_TRACE(c.name);
        // Weak pointers declared outside the inner block, so they can be asked after the strong
        // ones in it are gone.
        std::weak_ptr<UIDialog> dialog;
        std::vector<std::weak_ptr<rt::DisplayObject>> parts;
        {
            // Owns the dialog twice, through the pointer and through the setter. Leaving the block
            // releases both, without which nothing could expire.
            auto made = c.make();
            made.setClosed([] {});
            director().stageRoot()->addChild(made.dialog);
            if (auto leaderboard = std::dynamic_pointer_cast<LeaderboardDialog>(made.dialog)) {
                // Starts the slide so that a tween is still holding the panel when the dialog is
                // disposed, the harder case for release.
                leaderboard->showLeaderboardUI();
                parts.push_back(leaderboard->leaderboardUI());
            }
            if (auto feedback = std::dynamic_pointer_cast<PurchaseFeedbackDialog>(made.dialog)) {
                // Makes the dialog build its symbol, so that the image is among the parts
                // followed.
                feedback->purchasedSuccessWithEarnedGoldBars(10);
                parts.push_back(feedback->symbol());
            }
            startup->app.step();
            // Collected after the step and before dispose, while the children are still attached.
            for (int i = 0; i < made.dialog->numChildren(); ++i)
                parts.push_back(made.dialog->getChildAt(i));
            dialog = made.dialog;
            made.dialog->dispose();
        }
        // A tween of the panel goes with it on the next advance.
        startup->app.step();
        EXPECT_TRUE(dialog.expired());
        for (const auto& part : parts)
            EXPECT_TRUE(part.expired());
    }
}

}  // namespace
}  // namespace bm
