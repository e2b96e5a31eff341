/*
 * Drives the game director's dialogs through real scenes and checks which dialog is in front,
 * which one is parked, whether the cover stands behind it, which HUD layout shows and when a
 * closed dialog is really freed. Most tests are tables whose rows carry lambdas and expected
 * values, and a loop runs them one after another. The order in such a loop matters: start() once,
 * then per row reset(), go() to a scene, the opener, and wait() so the slides end before positions
 * are read. Lifetimes are checked through weak pointers, so a test must drop its own strong
 * pointer before it expects one to expire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "shell/GameConfig.h"
#include "support/game/DialogModelSupport.h"

namespace bm {
namespace {

using test::DialogModel;
using test::Where;
using Layout = HUDs::LayoutState;
using Open = std::function<void(AppDirector&)>;
using Check = std::function<bool(const UIDialog*)>;

// The cast gives null for a null dialog as well as for another type, so the check simply fails
// when nothing is open. A class derived from D would pass too.
template <class D>
Check is() {
    return [](const UIDialog* dialog) { return dynamic_cast<const D*>(dialog) != nullptr; };
}

// One picker class serves sending, asking and inviting, so its type alone does not tell which
// opener ran; the mode has to match as well. The null test comes first, so a missing or different
// dialog gives false.
Check selectable(SelectableDialog::Mode mode) {
    return [mode](const UIDialog* dialog) {
        auto* picker = dynamic_cast<const SelectableDialog*>(dialog);
        return picker && picker->mode() == mode;
    };
}

// Tells one purchase result from another by its exact texts, for example "Success!" with "5/5" for
// a refill against "Success!" with "+3" for items. The strings are captured by value because the
// returned check is kept in a table long after this call ends.
Check feedback(std::string title, std::string amount) {
    return [title, amount](const UIDialog* dialog) {
        auto* result = dynamic_cast<const PurchaseFeedbackDialog*>(dialog);
        return result && result->titleText() == title && result->amountText() == amount;
    };
}

// What the opener does to the dialog that was in front. Stacked means it waits in the director's
// parking slot, Dismissed means it must be freed within the 0.7 s wait, and None makes no demand,
// as no dialog was open.
enum class Fate { None, Dismissed, Stacked };

// --- The openers

struct OpenerCase {
    const char* name;
    Where where;
    // May also just prepare the player, such as spending all energy or adding gold. Then no dialog
    // is in front afterwards and the row uses Fate::None.
    Open before;  // what is open first; none: nothing
    Open open;
    Check opened;  // none: nothing opens
    Fate fate;
    Layout hud;
    // True demands a cover. False demands that there is none, unless one already stood before the
    // opener ran.
    bool cover;
    // After the new dialog's close button (and the slides): what is in front, and the HUD.
    Check afterClose;  // none: no dialog
    Layout hudAfterClose;
};

// Checks each row at three moments: right after the opener, when the new dialog, the HUD and the
// parking slot must already be set; after the slides, when positions, cover and lifetimes are
// settled; and after the new dialog is closed again.
TEST_F(DialogModel, EachOpenerByTheTable) {
    using Mode = SelectableDialog::Mode;
    // These four are named because rows use them both as the dialog already open and as the opener
    // under test; the row that opens the shop over itself uses one for both.
    const Open energy = [](AppDirector& d) { d.showEnergyDialog(); };
    const Open info = [](AppDirector& d) { d.showInfoDialog(); };
    const Open shop = [](AppDirector& d) { d.showGoldShopDialog(); };
    const Open won = [](AppDirector& d) { d.wonGame(1, 1, 900); };
    const OpenerCase cases[] = {
        {"level start", Where::Map, info, [](AppDirector& d) { d.showSelectLevelDialog(4); },
         is<SelectLevelDialog>(), Fate::Dismissed, Layout::HideEverything, true, nullptr,
         Layout::ShowEverything},
        {"information on the map", Where::Map, [](AppDirector& d) { d.showLuckyWheelDialog(); }, info,
         is<InfoDialog>(), Fate::Dismissed, Layout::HideEverything, true, nullptr, Layout::ShowEverything},
        {"information on the menu", Where::Menu, nullptr, info, is<InfoDialog>(), Fate::None,
         Layout::HideEverything, true, nullptr, Layout::InfoButtonOnly},
        {"gold shop over energy", Where::Map, energy, shop, is<GoldShopDialog>(), Fate::Stacked,
         Layout::GoldTabOnly, true, is<EnergyDialog>(), Layout::GoldTabOnly},
        {"gold shop over buy item", Where::Level, [](AppDirector& d) { d.showBuyItemDialog(1); }, shop,
         is<GoldShopDialog>(), Fate::Stacked, Layout::GoldTabOnly, true, is<BuyItemDialog>(),
         Layout::GoldTabOnly},
        {"gold shop over itself", Where::Map, shop, shop, nullptr, Fate::Dismissed, Layout::ShowEverything,
         false, nullptr, Layout::ShowEverything},
        {"energy, some left", Where::Map, nullptr, energy, is<EnergyDialog>(), Fate::None,
         Layout::HideEverything, true, nullptr, Layout::ShowEverything},
        {"energy, none left", Where::Map,
         [](AppDirector&) {
             // spentEnergy() returns false once there is nothing left to spend, which ends the
             // loop. At zero energy the same opener must show the gold tab, where the row above
             // expects a hidden HUD.
             while (Player::singleton()->spentEnergy()) {
             }
         },
         energy, is<EnergyDialog>(), Fate::None, Layout::GoldTabOnly, true, nullptr, Layout::ShowEverything},
        {"buy item without gold", Where::Level, nullptr, [](AppDirector& d) { d.showBuyItemDialog(1); },
         is<BuyItemDialog>(), Fate::None, Layout::HideEverything, true, nullptr, Layout::OptionButtonOnly},
        {"buy item with gold", Where::Level, [](AppDirector&) { Player::singleton()->purchasedGold(9); },
         [](AppDirector& d) { d.showBuyItemDialog(1); }, is<BuyItemDialog>(), Fate::None, Layout::GoldTabOnly,
         true, nullptr, Layout::OptionButtonOnly},
        {"lucky wheel", Where::Map, info, [](AppDirector& d) { d.showLuckyWheelDialog(); },
         is<LuckyWheelDialog>(), Fate::Dismissed, Layout::HideEverything, true, nullptr,
         Layout::ShowEverything},
        {"send energy, no friends", Where::Map, info, [](AppDirector& d) { d.showSendEnergiesDialog(); },
         selectable(Mode::Invite), Fate::Dismissed, Layout::HideEverything, true, nullptr,
         Layout::ShowEverything},
        {"request energy over the shop", Where::Map,
         [](AppDirector& d) {
             // Leaves the energy dialog parked under the shop. The request opener must then clear
             // both: the shop is followed by its weak pointer, the energy dialog by the empty
             // parking slot.
             d.showEnergyDialog();
             d.showGoldShopDialog();
         },
         [](AppDirector& d) { d.showRequestEnergyDialog(); }, selectable(Mode::Invite), Fate::Dismissed,
         Layout::HideEverything, true, nullptr, Layout::ShowEverything},
        {"invite over won", Where::Level, won, [](AppDirector& d) { d.showInviteFriendsDialog(); },
         selectable(Mode::Invite), Fate::Stacked, Layout::HideEverything, true, is<WonGameDialog>(),
         Layout::HideEverything},
        {"invite over info", Where::Map, info, [](AppDirector& d) { d.showInviteFriendsDialog(); },
         selectable(Mode::Invite), Fate::Dismissed, Layout::HideEverything, true, nullptr,
         Layout::ShowEverything},
        {"inbox", Where::Map, info, [](AppDirector& d) { d.showInboxDialog(); }, is<InboxDialog>(),
         Fate::Dismissed, Layout::HideEverything, true, nullptr, Layout::ShowEverything},
        {"won", Where::Level, nullptr, won, is<WonGameDialog>(), Fate::None, Layout::HideEverything, false,
         nullptr, Layout::ShowEverything},
        {"lost", Where::Level, nullptr, [](AppDirector& d) { d.loseGame(1, 1, 0, 5, "1/3"); },
         is<LoseGameDialog>(), Fate::None, Layout::HideEverything, false, nullptr, Layout::ShowEverything},
        {"refill result", Where::Map, energy,
         [](AppDirector& d) { d.refilledEnergyFeedback(5, ResultCode::Success); },
         feedback("Success!", "5/5"), Fate::Dismissed, Layout::HideEverything, true, nullptr,
         Layout::ShowEverything},
        {"gold result", Where::Map, shop,
         [](AppDirector& d) { d.onPurchaseGoldFeedback(0, ResultCode::NetworkError); },
         feedback("Purchase failed!", "+0"), Fate::Dismissed, Layout::GoldTabOnly, true, nullptr,
         Layout::ShowEverything},
        {"item result", Where::Level, info,
         [](AppDirector& d) { d.onPurchaseItemFeedback(1, 3, ResultCode::Success); },
         feedback("Success!", "+3"), Fate::Dismissed, Layout::GoldTabOnly, true, nullptr,
         Layout::OptionButtonOnly},
        {"failed move purchase", Where::Level, nullptr, [](AppDirector& d) { d.handleFailPurchaseMove(); },
         feedback("Purchase failed!", "+0"), Fate::None, Layout::HideEverything, true, nullptr,
         Layout::OptionButtonOnly},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change the player's energy and gold and move between scenes, so none may start from
        // what the previous one left.
        reset();
        go(c.where);
        std::weak_ptr<UIDialog> first;
        if (c.before) {
            c.before(d());
            // Held weakly, so the test does not itself keep alive the dialog whose release it
            // checks later. It stays empty if the preparation opened no dialog.
            first = d().currentDialog();
            wait(0.3);
        }
        // Both are taken after the first dialog's own entry, so the later comparison measures just
        // what the opener under test adds.
        const int dialogIns = played("dialog-in");
        const bool hadCover = d().baseSceneCover() != nullptr;
        c.open(d());
        // This strong pointer keeps the new dialog alive for the position checks below and has to
        // be released before the final expiry check.
        auto opened = d().currentDialog();
        // The shop opened over itself is such a row: the second call closes the shop instead of
        // showing another, and nothing is in front from that moment on.
        if (!c.opened) {
            EXPECT_EQ(opened, nullptr);
        } else {
            // Fatal on a mismatch, because the next line dereferences the dialog.
            ASSERT_TRUE(c.opened(opened.get()));
            EXPECT_EQ(opened->parent(), d().dialogLayer().get());
            EXPECT_EQ(played("dialog-in"), dialogIns + 1);
            // In the won and lost rows both sides are false, so those dialogs must appear without
            // a cover. The invite picker over the won dialog must bring one although the won
            // dialog had none.
            EXPECT_EQ(d().baseSceneCover() != nullptr, c.cover || hadCover);
        }
        EXPECT_EQ(hud(), c.hud);
        switch (c.fate) {
            case Fate::Stacked:
                // Compares identity, so a new dialog of the same class in the slot would not pass.
                EXPECT_EQ(d().stackedDialog(), first.lock());
                break;
            case Fate::Dismissed:
                EXPECT_EQ(d().stackedDialog(), nullptr);
                break;
            case Fate::None:
                break;
        }
        // Long enough for the new dialog to slide in and the old one to slide out; a plain
        // dismissal takes 0.25 s, as DismissalLastsByWhatIsPending measures.
        wait(0.7);
        if (c.fate == Fate::Dismissed) {
            EXPECT_TRUE(first.expired()) << "the dismissed dialog is still alive";
        }
        if (c.fate == Fate::Stacked) {
            // Fatal, since the next line dereferences the locked pointer.
            ASSERT_FALSE(first.expired());
            EXPECT_LT(first.lock()->y(), 0) << "parked above the screen";
        }
        // With nothing opened there is no position to check and nothing to close.
        if (!opened) continue;
        EXPECT_NEAR(opened->y(), GlobalState::screenHeight / 2, 1e-6);
        if (c.cover) {
            // By now the fade-in must have ended: the cover starts at alpha 0 and has to stand
            // exactly at coverAlpha.
            ASSERT_NE(d().baseSceneCover(), nullptr);
            EXPECT_NEAR(d().baseSceneCover()->alpha(), AppDirector::coverAlpha, 1e-6);
            EXPECT_EQ(d().baseSceneCover()->parent(), d().baseSceneCoverLayer().get());
        }

        // Its closed callback.
        std::weak_ptr<UIDialog> weakOpened = opened;
        close(opened);
        // Dropped after close() has used it, so the closing slide is the last thing that may hold
        // the dialog. Keeping it would make the expiry check below fail.
        opened.reset();
        wait(1);
        // A dialog that comes back from parking still needs the cover behind it, so the cover has
        // to survive the close. With nothing to come back, both must be gone.
        if (c.afterClose) {
            EXPECT_TRUE(c.afterClose(d().currentDialog().get()));
            EXPECT_NE(d().baseSceneCover(), nullptr);
        } else {
            EXPECT_EQ(d().currentDialog(), nullptr);
            EXPECT_EQ(d().baseSceneCover(), nullptr);
        }
        EXPECT_EQ(hud(), c.hudAfterClose);
        EXPECT_TRUE(weakOpened.expired()) << "the closed dialog is still alive";
    }
}

// With a friend in the game, sending and requesting open the picker in their own modes; the table
// above shows both falling back to Invite without friends. Rows run without reset(), so an opener
// also has to work over the picker of the row before.
TEST_F(DialogModel, TheFriendPickerFillsByTheFriendsInTheGame) {
    using Mode = SelectableDialog::Mode;
    // The count asserted next makes sure the stored friend has reached the player. Without it the
    // first two rows would get the Invite mode for the wrong reason.
    start([](test::ScriptedPlatform& p) { p.db.saveFriendInfos({FriendInfo{"21", "Kim", 3}}); });
    ASSERT_EQ(player().getNumberOfFriends(), 1);
    const struct {
        const char* name;
        Open open;
        Mode mode;
    } cases[] = {
        {"send", [](AppDirector& d) { d.showSendEnergiesDialog(); }, Mode::Send},
        {"request", [](AppDirector& d) { d.showRequestEnergyDialog(); }, Mode::Ask},
        {"invite", [](AppDirector& d) { d.showInviteFriendsDialog(); }, Mode::Invite},
    };
    go(Where::Map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(d());
        ASSERT_NE(current<SelectableDialog>(), nullptr);
        EXPECT_EQ(current<SelectableDialog>()->mode(), c.mode);
    }
}

// --- The cover

struct CoverCase {
    const char* name;
    Where where;
    // Both may assert: the test runs them under ASSERT_NO_FATAL_FAILURE, as an ASSERT in a lambda
    // returns from the lambda only.
    Open open;  // leaves the dialog to tap past in front, with a cover
    // Runs 0.3 s after the tap. A row whose follow-up takes longer, such as leaving the level,
    // waits more inside its own lambda.
    std::function<void()> expect;
};

// A purchase result closes by its item instead (the PurchaseResult suite).
TEST_F(DialogModel, ATapOnTheCoverClosesTheDialogInFrontAsItsOwnCloseDoes) {
    // Parks the finished-level dialog under the friend selector (which brings the cover) and back.
    const auto throughInvite = [this](Open open) {
        // The inner lambda copies the opener, because it is called from the table after
        // throughInvite has returned. The detour is needed because wonGame() and loseGame() bring
        // no cover of their own, so there would be nothing to tap.
        return [this, open](AppDirector& director) {
            open(director);
            wait(0.7);
            director.showInviteFriendsDialog();
            wait(0.3);
            close(director.currentDialog());
            wait(0.3);
        };
    };
    // Closing a won or lost dialog goes on to the map, which takes the slide and a scene change,
    // hence the extra second before looking for the lobby.
    const auto leftTheLevel = [this] {
        wait(1);
        EXPECT_NE(scene<LobbyScene>(), nullptr);
        EXPECT_EQ(d().currentDialog(), nullptr);
    };
    const CoverCase cases[] = {
        {"energy", Where::Map,
         [this](AppDirector& director) {
             // Opening the shop from the energy dialog notes that gold is wanted for a refill.
             // Closing the shop by its button keeps that note while the energy dialog returns, so
             // the tap that follows has something to clear.
             director.showEnergyDialog();
             director.showGoldShopDialog();
             wait(0.3);
             close(director.currentDialog());
             wait(0.3);
             ASSERT_TRUE(director.needGoldToRefillEnergies());
         },
         [this] {
             EXPECT_EQ(d().currentDialog(), nullptr);
             EXPECT_FALSE(d().needGoldToRefillEnergies());
         }},
        {"lost", Where::Level, throughInvite([](AppDirector& d) { d.loseGame(1, 1, 0, 5, "0/3"); }),
         leftTheLevel},
        {"won", Where::Level, throughInvite([](AppDirector& d) { d.wonGame(1, 1, 500); }), leftTheLevel},
        {"gold result with a refill waiting", Where::Map,
         [this](AppDirector& director) {
             // Starts from zero energy, so that a full 5 at the end can come only from the refill.
             while (player().spentEnergy()) {
             }
             director.showEnergyDialog();
             director.showGoldShopDialog();
             // The purchase is queued before the shop closes and runs once the shop is out, so its
             // result dialog is what the tap will hit.
             director.gonnaBuyGoldPackage(0);
             close(director.currentDialog());
             wait(0.5);
             ASSERT_NE(current<PurchaseFeedbackDialog>(), nullptr);
         },
         [this] {
             // The tap closes the gold result, and only then does the waiting refill run and show
             // a result of its own. The text "5/5" tells that second dialog from the first, and
             // the 1 gold left shows that the refill was paid for.
             wait(0.5);
             auto* result = current<PurchaseFeedbackDialog>();
             ASSERT_NE(result, nullptr);
             EXPECT_EQ(result->amountText(), "5/5");
             EXPECT_EQ(player().energy(), 5);
             EXPECT_EQ(player().gold(), 1);
         }},
        {"buy item", Where::Level,
         [this](AppDirector& director) {
             director.showBuyItemDialog(1);
             director.showGoldShopDialog();
             wait(0.3);
             close(director.currentDialog());
             wait(0.3);
             // The item id stays noted after the shop has closed and the buy dialog is back.
             // Closing that dialog must set it to -1, the value for no item waiting.
             ASSERT_EQ(director.needGoldToBuyItemId(), 1);
         },
         [this] {
             EXPECT_EQ(d().needGoldToBuyItemId(), -1);
             EXPECT_EQ(hud(), Layout::OptionButtonOnly);
         }},
        {"information on the menu", Where::Menu, [](AppDirector& d) { d.showInfoDialog(); },
         [this] { EXPECT_EQ(hud(), Layout::InfoButtonOnly); }},
        {"gold shop", Where::Map, [](AppDirector& d) { d.showGoldShopDialog(); },
         [this] {
             EXPECT_EQ(d().currentDialog(), nullptr);
             EXPECT_EQ(hud(), Layout::ShowEverything);
         }},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        go(c.where);
        ASSERT_NO_FATAL_FAILURE(c.open(d()));
        wait(0.3);
        // Both are preconditions of the tap: without a dialog or a cover the row would not test
        // what it claims.
        ASSERT_NE(d().currentDialog(), nullptr);
        ASSERT_NE(d().baseSceneCover(), nullptr);
        tapCover();
        wait(0.3);
        ASSERT_NO_FATAL_FAILURE(c.expect());
    }
}

// Separates the director's pointer to the cover from the cover's life on screen: the pointer is
// cleared on close, while the quad itself lives on until its fade ends.
TEST_F(DialogModel, TheCoverFadesAndIsForgottenAtOnce) {
    start();
    go(Where::Map);
    d().showEnergyDialog();
    auto cover = d().baseSceneCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->alpha(), 0);
    EXPECT_EQ(cover->color(), GameConfig::alphaColour);
    EXPECT_NEAR(cover->width(), GlobalState::screenWidth, 1e-6);
    EXPECT_NEAR(cover->height(), GlobalState::screenHeight, 1e-6);
    wait(0.3);
    close(d().currentDialog());
    EXPECT_EQ(d().baseSceneCover(), nullptr);
    // An opener during the fade makes a new one.
    d().showInfoDialog();
    ASSERT_NE(d().baseSceneCover(), nullptr);
    // The test still holds the first quad, so its address cannot be reused and the comparison
    // really shows a second object.
    EXPECT_NE(d().baseSceneCover(), cover);
    std::weak_ptr<rt::Quad> old = cover;
    // From here only the fade may keep the old quad alive. Once it is over, the layer must hold
    // just the new one.
    cover.reset();
    wait(0.3);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(d().baseSceneCoverLayer()->numChildren(), 1);
}

// --- Dismissal

TEST_F(DialogModel, DismissalLastsByWhatIsPending) {
    const struct {
        const char* name;
        Where where;
        Open open;
        Open dismiss;
        double lead;     // until the dismissal's slide starts
        double seconds;  // from then to the dialog freed
    } cases[] = {
        {"plain", Where::Map, [](AppDirector& d) { d.showEnergyDialog(); },
         [](AppDirector& d) { close(d.currentDialog()); }, 0, 0.25},
        {"a gold package pending", Where::Map, [](AppDirector& d) { d.showGoldShopDialog(); },
         [](AppDirector& d) {
             // Must come before close(), because the length of the slide depends on whether a
             // purchase is pending at that moment.
             d.gonnaBuyGoldPackage(2);
             close(d.currentDialog());
         },
         0, 0.4},
        // After the won dialog's own 0.25 s slide, no advert: the instant dismissal.
        {"instant", Where::Level, [](AppDirector& d) { d.wonGame(1, 1, 100); },
         [](AppDirector& d) { close(d.currentDialog()); }, 0.26, 0.01},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        go(c.where);
        c.open(d());
        wait(0.7);
        std::weak_ptr<UIDialog> dialog = d().currentDialog();
        // Counted before the dismissal, so the sounds of earlier rows do not matter.
        const int outs = played("dialog-out");
        c.dismiss(d());
        // A separate step, so that the first slide has ended and the measured dismissal has begun
        // before the timing starts.
        if (c.lead > 0) game->app().step(c.lead);
        // Brackets the expected moment by 5 ms on either side. For the plain case the dialog must
        // still exist at 0.245 s and be gone at 0.255 s.
        game->app().step(c.seconds - 0.005);
        EXPECT_FALSE(dialog.expired()) << "gone too early";
        game->app().step(0.01);
        EXPECT_TRUE(dialog.expired()) << "still there";
        // Once: the instant dismissal is silent.
        EXPECT_EQ(played("dialog-out"), outs + 1);
    }
    // Over all rows the platform saw one purchase, of package 2, so the pending package was bought
    // once and no other row bought anything.
    EXPECT_EQ(game->platform->boughtPackages, std::vector<int>{2});
}

// The move on after a won or lost level, the pending purchase first.
TEST_F(DialogModel, FollowUpsRunByRuleInOrder) {
    enum class Button { Close, Next, Retry };
    const struct {
        const char* name;
        bool won;
        Button button;
        int level;
        // Energy is only ever spent down to this value, so it must not be higher than what is left
        // after entering the level.
        int energy;  // after the level started
        bool newLevel;
        bool refillPending;
        Where endsIn;
        int endLevel;
        Check opened;  // none: no dialog
        // Without a value the HUD is not checked for the row.
        std::optional<Layout> hudAfter;
    } cases[] = {
        {"retry with energy", false, Button::Retry, 1, 3, false, false, Where::Level, 1, nullptr,
         std::nullopt},
        {"retry without energy", false, Button::Retry, 1, 0, false, false, Where::Map, 1, is<EnergyDialog>(),
         Layout::GoldTabOnly},
        {"lost, closed", false, Button::Close, 1, 3, false, false, Where::Map, 1, nullptr,
         Layout::ShowEverything},
        {"next", true, Button::Next, 7, 3, false, false, Where::Map, 8, is<SelectLevelDialog>(),
         Layout::HideEverything},
        {"next on the last level", true, Button::Next, 180, 3, false, false, Where::Map, 180,
         is<SelectLevelDialog>(), Layout::HideEverything},
        {"next to a new level", true, Button::Next, 7, 3, true, false, Where::Map, 8, nullptr, std::nullopt},
        {"won, closed", true, Button::Close, 7, 3, false, false, Where::Map, 7, nullptr,
         Layout::ShowEverything},
        {"a refill pending comes first", false, Button::Retry, 1, 0, false, true, Where::Level, 1,
         feedback("Purchase failed!", "+0"), std::nullopt},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        go(Where::Level);
        while (player().energy() > c.energy)
            player().spentEnergy();
        // Set after go() and before the result dialog opens, so the row's values are in place when
        // its button acts on them.
        GlobalState::level = c.level;
        GlobalState::gotNewLevel = c.newLevel;
        if (c.won)
            d().wonGame(c.level, 1, 1000);
        else
            d().loseGame(c.level, 1, 0, 5, "1/2");
        wait(0.7);
        auto dialog = d().currentDialog();
        std::shared_ptr<UIButton> button;
        // Next exists on the won dialog and Retry on the lost one, so a row's button has to agree
        // with its won flag; current() gives null for another type. Close is common to both.
        if (c.button == Button::Next) button = current<WonGameDialog>()->nextButton();
        if (c.button == Button::Retry) button = current<LoseGameDialog>()->retryButton();
        if (c.button == Button::Close) button = dialog->closeButton();
        ASSERT_NE(button, nullptr);
        // With no gold, the pending refill fails: its result shows in place of the move on.
        if (c.refillPending) d().gonnaRefillEnergies();
        trigger(*button);
        dialog.reset();
        wait(0.5);
        // Next moves level 7 on to 8, but 180 stays 180 because it is the last one. Retry and
        // Close leave the level as it was.
        EXPECT_EQ(GlobalState::level, c.endLevel);
        if (c.endsIn == Where::Level) {
            EXPECT_NE(scene<GamePlayScene>(), nullptr);
        } else {
            EXPECT_NE(scene<LobbyScene>(), nullptr);
        }
        if (c.opened) {
            EXPECT_TRUE(c.opened(d().currentDialog().get()));
        } else {
            EXPECT_EQ(d().currentDialog(), nullptr);
        }
        // Applies where a level start dialog opened; it must offer the level that was moved to,
        // not the one just finished.
        if (auto* levelStart = current<SelectLevelDialog>()) {
            EXPECT_EQ(levelStart->level(), c.endLevel);
        }
        if (c.hudAfter) {
            EXPECT_EQ(hud(), *c.hudAfter);
        }
        // The request must be used up even when the refill failed for lack of gold, or it would
        // run again at the next dismissal.
        EXPECT_FALSE(d().isGonnaRefillEnergies());
    }
}

// --- Parking

TEST_F(DialogModel, AParkedDialogReturnsOnlyWhenNothingIsPending) {
    const struct {
        const char* name;
        Open pending;
        bool returns;
    } cases[] = {
        {"nothing pending", [](AppDirector&) {}, true},
        {"a gold package", [](AppDirector& d) { d.gonnaBuyGoldPackage(0); }, false},
        {"a refill", [](AppDirector& d) { d.gonnaRefillEnergies(); }, false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        go(Where::Map);
        d().showEnergyDialog();
        d().showGoldShopDialog();
        std::weak_ptr<UIDialog> energy = d().stackedDialog();
        wait(0.3);
        // Set before close(), since the choice between returning and dropping is made in that
        // call.
        c.pending(d());
        close(d().currentDialog());
        if (c.returns) {
            // The parked dialog counts as the one in front straight away; only its slide back to
            // the middle takes time.
            EXPECT_EQ(d().currentDialog(), energy.lock());
            wait(0.3);
            EXPECT_NEAR(energy.lock()->y(), GlobalState::screenHeight / 2, 1e-6);
            EXPECT_NE(d().baseSceneCover(), nullptr);
        } else {
            // Dropped and freed at once, not only taken off the display.
            EXPECT_TRUE(energy.expired());
            EXPECT_EQ(d().stackedDialog(), nullptr);
        }
    }
}

// There is one parking slot. The won dialog goes into it under the picker, then the shop pushes
// the picker in, and the won dialog is freed at once instead of waiting behind it.
TEST_F(DialogModel, ParkingWhileOneIsParkedFreesTheOlderOne) {
    start();
    go(Where::Level);
    d().wonGame(2, 1, 300);
    wait(0.7);
    std::weak_ptr<UIDialog> won = d().currentDialog();
    d().showInviteFriendsDialog();
    std::weak_ptr<UIDialog> invite = d().currentDialog();
    EXPECT_EQ(d().stackedDialog(), won.lock());
    wait(0.3);
    d().showGoldShopDialog();
    EXPECT_EQ(d().stackedDialog(), invite.lock());
    EXPECT_TRUE(won.expired());
    wait(0.3);
    // The shop closes and the selector returns; nothing else is left behind.
    close(d().currentDialog());
    wait(0.3);
    EXPECT_EQ(d().currentDialog(), invite.lock());
    EXPECT_EQ(d().dialogLayer()->numChildren(), 1);
}

// The wheel's opener dismisses what is in front, and the parked energy dialog must not come back
// over the wheel. It is freed within the call, while the shop may still be sliding out.
TEST_F(DialogModel, AnOpenerThatDismissesDropsAParkedDialogToo) {
    start();
    go(Where::Map);
    d().showEnergyDialog();
    d().showGoldShopDialog();
    std::weak_ptr<UIDialog> energy = d().stackedDialog();
    wait(0.3);
    d().showLuckyWheelDialog();
    EXPECT_NE(current<LuckyWheelDialog>(), nullptr);
    EXPECT_EQ(d().stackedDialog(), nullptr);
    EXPECT_TRUE(energy.expired());
    wait(0.5);
    EXPECT_EQ(d().dialogLayer()->numChildren(), 1);
}

// --- Size and place

TEST_F(DialogModel, DialogsFillTheirShareOfTheScreenInBothOrientations) {
    const struct {
        int width;
        int height;
    } stages[] = {{1920, 1080}, {1080, 1920}};
    // The stage size is given to start(), so each orientation needs a game of its own, built here
    // and dropped at the end of the pass.
    for (const auto& stage : stages) {
        SCOPED_TRACE(std::to_string(stage.width) + "x" + std::to_string(stage.height));
        start({}, stage.width, stage.height);
        go(Where::Map);
        const double W = GlobalState::screenWidth;
        const double H = GlobalState::screenHeight;
        // The energy dialog is a background alone, while the level start dialog carries a
        // leaderboard panel that has to share the same space.
        for (bool leaderboard : {false, true}) {
            SCOPED_TRACE(leaderboard ? "level start" : "energy");
            reset();
            if (leaderboard)
                d().showSelectLevelDialog(3);
            else
                d().showEnergyDialog();
            wait(0.3);
            auto dialog = d().currentDialog();
            const double s = dialog->scaleX();
            double panelW = 0, panelH = 0;
            if (auto* withPanel = dynamic_cast<LeaderboardDialog*>(dialog.get())) {
                panelW = withPanel->getLeaderboardUIWidth();
                panelH = withPanel->getLeaderboardUIHeight();
                // The panel adds to the height in the vertical layout and to the width otherwise,
                // so just that extent has to be positive.
                EXPECT_GT(GlobalState::isVertical ? panelH : panelW, 0);
            }
            // Background and panel sizes are unscaled, so the dialog's scale is applied to their
            // sum.
            const double blockW = s * (dialog->bg()->width() + panelW);
            const double blockH = s * (dialog->bg()->height() + panelH);
            // Fits within 83 % both ways and reaches it one way.
            EXPECT_LE(blockW, W * 0.83 + 1e-6);
            EXPECT_LE(blockH, H * 0.83 + 1e-6);
            // The larger of the two shares must be exactly 0.83. With a screen of 1000 by 800 the
            // block is either 830 wide or 664 high, and no larger the other way.
            EXPECT_NEAR(std::max(blockW / W, blockH / H), 0.83, 1e-6);
            // Dialog and panel are centred as one block.
            const double left = dialog->x() - s * dialog->bg()->width() / 2;
            const double top = dialog->y() - s * dialog->bg()->height() / 2;
            EXPECT_NEAR(left + blockW / 2, W / 2, 1e-6);
            EXPECT_NEAR(top + blockH / 2, H / 2, 1e-6);
        }
        reset();
        game.reset();
    }
}

// The parked dialog lies above the screen and must keep its scale and height exactly, hence the
// plain equality. The one in front and its cover have to follow the new size.
TEST_F(DialogModel, AResizeRescalesAndRecentresOnlyTheDialogInFront) {
    start();
    go(Where::Map);
    d().showEnergyDialog();
    d().showGoldShopDialog();
    wait(0.3);
    auto parked = d().stackedDialog();
    auto shop = d().currentDialog();
    const double parkedScale = parked->scaleX();
    const double parkedY = parked->y();
    const double shopScale = shop->scaleX();
    game->app().resize(1600, 1200);
    EXPECT_NEAR(shop->x(), GlobalState::screenWidth / 2, 1e-6);
    EXPECT_NEAR(shop->y(), GlobalState::screenHeight / 2, 1e-6);
    EXPECT_NE(shop->scaleX(), shopScale);
    EXPECT_EQ(parked->scaleX(), parkedScale);
    EXPECT_EQ(parked->y(), parkedY);
    EXPECT_NEAR(d().baseSceneCover()->width(), GlobalState::screenWidth, 1e-6);
    EXPECT_NEAR(d().baseSceneCover()->height(), GlobalState::screenHeight, 1e-6);
}

// --- Lifetime

TEST_F(DialogModel, NoDialogOutlivesItsDismissal) {
    start();
    go(Where::Map);
    std::vector<std::weak_ptr<UIDialog>> seen;
    // Stores weak pointers, so the list itself keeps no dialog alive.
    const auto note = [&] { seen.push_back(d().currentDialog()); };
    d().showGoldShopDialog();
    note();
    d().gonnaBuyGoldPackage(1);  // the platform answers at once when the shop is out
    close(d().currentDialog());
    wait(0.5);
    note();  // the gold result
    close(d().currentDialog());
    d().showInfoDialog();
    note();
    d().showInboxDialog();
    note();
    d().handleBackButton();
    wait(0.5);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i].expired()) << "dialog " << i;
    EXPECT_EQ(d().dialogLayer()->numChildren(), 0);
    // The package bought on the way was credited, although other dialogs opened right after its
    // result.
    EXPECT_EQ(player().gold(), 55);
}

// The closing slide ends in a callback meant for the director. With the director gone, that
// callback must neither touch it nor bring it back.
TEST_F(DialogModel, ASlideThatEndsAfterTheDirectorIsGoneDoesNothing) {
    start();
    go(Where::Level);
    d().wonGame(1, 1, 10);
    wait(0.7);
    // Held here, so its tweens outlive the director.
    auto dialog = d().currentDialog();
    close(dialog);
    AppDirector::shutdown();
    // The shared juggler is advanced directly, since the director is no longer there. One second
    // is well past the 0.25 s slide, so the callback has surely had its turn.
    rt::Juggler::shared().advanceTime(1);
    EXPECT_FALSE(dialog->isDisposed());
    EXPECT_EQ(AppDirector::singleton(), nullptr);
}

// --- Keys and login

TEST_F(DialogModel, TheBackKeyForgetsWhatWaitedForGold) {
    start();
    go(Where::Map);
    while (player().spentEnergy()) {
    }
    d().showEnergyDialog();
    d().showGoldShopDialog();
    ASSERT_TRUE(d().needGoldToRefillEnergies());
    wait(0.3);
    // This differs from the shop's close button, which keeps the wish for a refill while the
    // energy dialog is back in front.
    EXPECT_TRUE(d().handleBackButton());  // the shop goes, the energy dialog returns
    EXPECT_NE(current<EnergyDialog>(), nullptr);
    EXPECT_FALSE(d().needGoldToRefillEnergies());
    wait(0.3);
    EXPECT_TRUE(d().handleBackButton());
    wait(0.3);
    EXPECT_EQ(d().currentDialog(), nullptr);
    EXPECT_EQ(hud(), Layout::ShowEverything);

    // Gold bought later buys only gold.
    d().onPurchaseGoldFeedback(10, ResultCode::Success);
    wait(0.3);
    close(d().currentDialog());
    wait(0.5);
    // Zero energy and all 10 gold show that no refill ran; a remembered one would have changed
    // both.
    EXPECT_EQ(player().energy(), 0);
    EXPECT_EQ(player().gold(), 10);
    EXPECT_EQ(d().currentDialog(), nullptr);
}

// The end of a login replaces the scene within a single step, so the dialog in front, the parked
// one, the cover and the old level all go at once, without slides.
TEST_F(DialogModel, AFinishedLoginFreesAnOpenDialogAtOnce) {
    start();
    go(Where::Level);
    std::weak_ptr<BaseScene> level = d().currentScene();
    d().wonGame(1, 1, 10);
    wait(0.7);
    d().showInviteFriendsDialog();  // the won dialog parks, the cover comes
    wait(0.3);
    std::weak_ptr<UIDialog> invite = d().currentDialog();
    std::weak_ptr<UIDialog> won = d().stackedDialog();
    ASSERT_NE(d().baseSceneCover(), nullptr);

    d().loginFacebook();
    // Makes the startup report a finished login, which the director then sees in the very next
    // step.
    game->startup->loginFinished = [] { return true; };
    game->app().step();
    EXPECT_TRUE(invite.expired());
    EXPECT_TRUE(won.expired());
    EXPECT_TRUE(level.expired());
    EXPECT_EQ(d().currentDialog(), nullptr);
    EXPECT_EQ(d().baseSceneCover(), nullptr);
    EXPECT_EQ(d().dialogLayer()->numChildren(), 0);
    auto* lobby = scene<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    // No follow-up of the won dialog runs over the new map.
    wait(1);
    // The same lobby object must still be there: closing a won dialog normally moves on to the
    // map, and that follow-up would have replaced it.
    EXPECT_EQ(scene<LobbyScene>(), lobby);
    EXPECT_EQ(d().currentDialog(), nullptr);
}

}  // namespace
}  // namespace bm
