/*
 * Covers the energy dialog at two levels. The parameterised suite calls updateEnergy directly and
 * reads back labels, button positions and counter. The second fixture runs the game with a chosen
 * store of energy and gold, opens the dialog through the director and follows the energy clock,
 * the refill, the friend picker, a server login and closing. Both share the rule that with no
 * energy left the dialog offers a refill beside asking friends, and otherwise asking alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MetaDialogTestSupport.h"
#include "meta/EnergyDialog.h"
#include "meta/EnergyTab.h"
#include "meta/GoldShopDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "meta/SelectableDialog.h"
#include "shell/lang/Localizer.h"
#include "support/game/DialogStartup.h"

namespace bm {
namespace {

using test::Where;

// --- What it shows

struct ShowCase {
    const char* name;
    int energy;
    // Shown as minutes and two-digit seconds with the fraction cut off. The row with -1 has full
    // energy and expects no counter.
    double seconds;
    const char* amount;
    // True exactly in the rows without energy; it selects title, caption, Refill button and button
    // positions together.
    bool refill;
    // Nothing when the counter is hidden.
    const char* time;
};

class EnergyDialogShows : public test::DialogSuite, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(EnergyDialogShows, TheAmountButtonsAndCounterFollowTheEnergy) {
    const ShowCase& c = GetParam();
    auto dialog = std::make_shared<bm::EnergyDialog>();
    dialog->updateEnergy(c.energy, c.seconds);
    EXPECT_EQ(dialog->amountLabel()->text(), c.amount);
    const char* title = c.refill ? "No more energies!" : "Get more energies!";
    const char* caption = c.refill ? "Ask your friends for extra\nenergies or buy full energies now!"
                                   : "Ask your friends for\nmore energies.";
    // Goes through the same lookup as the dialog, so the check does not depend on the active
    // language.
    EXPECT_EQ(dialog->titleText(), Localizer::getLocalizedStringFor(title));
    EXPECT_EQ(dialog->captionLabel()->text(), Localizer::getLocalizedStringFor(caption));
    ASSERT_NE(dialog->refillButton(), nullptr);
    ASSERT_NE(dialog->askButton(), nullptr);
    EXPECT_EQ(dialog->refillButton()->visible(), c.refill);
    // With both buttons they stand at equal distances left and right of the centre. When Refill is
    // hidden the offset is 0 and the ask button moves to the middle.
    const double offset = c.refill ? dialog->bg()->width() * bm::EnergyDialog::buttonOffsetX : 0;
    EXPECT_NEAR(dialog->askButton()->x(), -offset, 1e-9);
    if (c.refill) {
        EXPECT_NEAR(dialog->refillButton()->x(), offset, 1e-9);
    }
    EXPECT_EQ(dialog->counter()->visible(), c.time != nullptr);
    if (c.time) {
        EXPECT_EQ(dialog->timeLabel()->text(), c.time);
    }
    dialog->dispose();
}

// 83.6 s is 1 minute and 23.6 s, cut to 23; 1799.9 s is 29 minutes and 59.9 s.
INSTANTIATE_TEST_SUITE_P(EnergyDialog, EnergyDialogShows,
                         ::testing::Values(ShowCase{"TwoLeft", 2, 83.6, "x2", false, "1:23"},
                                           ShowCase{"Full", 5, -1, "x5", false, nullptr},
                                           ShowCase{"NoneLeft", 0, 1799.9, "0", true, "29:59"},
                                           ShowCase{"SecondsPadded", 1, 7.2, "x1", false, "0:07"},
                                           ShowCase{"NoneAndDue", 0, 0, "0", true, "0:00"}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                             // Becomes the suffix of the test's name, so a row's name may hold
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// --- On the energy clock

// Named after the suite; the dialog class is written bm::EnergyDialog here.
class EnergyDialog : public test::MetaDialogModel {
  protected:
    // Looked up anew on each call, so it follows whatever dialog the director has open at that
    // moment.
    bm::EnergyDialog* dialog() const { return current<bm::EnergyDialog>(); }
};

// The energy the clock credits while 0 shows turns the title and hides Refill on that very frame.
TEST_F(EnergyDialog, AnEnergyCreditedAtZeroFlipsTheDialogInTheSameFrame) {
    startWith({.energy = 0, .secondsToNext = 40});
    go(Where::Map);
    d().showEnergyDialog();
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(dialog()->titleText(), "No more energies!");
    ASSERT_TRUE(dialog()->refillButton()->visible());
    // Stops on the very frame that credits the energy, with no step in between before the checks.
    // The limit of 1800 frames turns a clock that does not credit into a failure instead of an
    // endless loop.
    for (int frame = 0; frame < 60 * 30 && player().energy() == 0; ++frame)
        game->app().step();
    ASSERT_EQ(player().energy(), 1);
    EXPECT_EQ(dialog()->titleText(), "Get more energies!");
    EXPECT_FALSE(dialog()->refillButton()->visible());
    EXPECT_EQ(dialog()->amountLabel()->text(), "x1");
    // The count towards the next energy has already started over, just under half an hour.
    EXPECT_EQ(dialog()->timeLabel()->text(), "29:59");
}

// With the price Refill marks the refill and closes; one gold short, the shop opens over the parked dialog.
TEST_F(EnergyDialog, RefillWithNineGoldRefillsAndWithEightOpensTheShop) {
    // Either side of the price of 9: one gold less must not refill.
    const struct {
        int gold;
        bool refills;
    } cases[] = {{9, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        startWith({.gold = c.gold, .energy = 0});
        go(Where::Map);
        d().showEnergyDialog();
        wait(0.3);
        // Held weakly, so the test can tell a freed dialog from one that is merely parked.
        std::weak_ptr<UIDialog> energy = d().currentDialog();
        const int selects = played("select");
        trigger(*dialog()->refillButton());
        // At least one more, since other select sounds may follow the click.
        EXPECT_GE(played("select"), selects + 1);
        if (c.refills) {
            EXPECT_TRUE(d().isGonnaRefillEnergies());
            EXPECT_NE(d().syncScene(), nullptr);
            wait(0.3);
            auto* result = current<PurchaseFeedbackDialog>();
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->amountText(), "5/5");
            EXPECT_EQ(player().energy(), 5);
            // The 9 gold are spent in full, and the energy goes from 0 to 5.
            EXPECT_EQ(player().gold(), 0);
            EXPECT_TRUE(energy.expired());
        } else {
            EXPECT_NE(current<GoldShopDialog>(), nullptr);
            // The same dialog object waits beneath the shop, and the flag checked next records
            // what the gold is wanted for.
            EXPECT_EQ(d().stackedDialog(), energy.lock());
            EXPECT_TRUE(d().needGoldToRefillEnergies());
            // Nothing is taken or credited before the shop is dealt with.
            EXPECT_EQ(player().gold(), 8);
            EXPECT_EQ(player().energy(), 0);
        }
    }
}

TEST_F(EnergyDialog, AskFriendsOpensTheFriendPickerInItsPlace) {
    startWith({.energy = 3, .secondsToNext = 900});
    go(Where::Map);
    d().showEnergyDialog();
    wait(0.3);
    std::weak_ptr<UIDialog> energy = d().currentDialog();
    trigger(*dialog()->askButton());
    EXPECT_NE(current<SelectableDialog>(), nullptr);
    wait(0.5);
    // Freed and not parked, unlike the case where the gold shop opens over it.
    EXPECT_TRUE(energy.expired());
}

// The price on Refill is the one of the moment it was built: a server login that changes it while the dialog
// is open changes nothing there.
TEST_F(EnergyDialog, TheRefillPriceStaysAsBuiltAcrossALogin) {
    startWith({.energy = 0});
    // The reply has to be in place before the login is sent. Its gfre of 12 is the new price that
    // the wait below looks for.
    peer.on("POST", "/login_facebook",
            jsonReply(
                R"({"mt":"lf","id":7,"fbUid":"1001","pc":"","pl":-1,"spwc":0,"g":30,"s":"srv","gfre":12})"));
    go(Where::Map);
    d().showEnergyDialog();
    auto shown = std::dynamic_pointer_cast<bm::EnergyDialog>(d().currentDialog());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->refillPriceLabel(), nullptr);
    EXPECT_EQ(shown->refillPriceLabel()->text(), "9");
    player().syncPlayerInfos();
    // Waits until the new price has reached the player. Without this the label could still read 9
    // just because no reply had come.
    ASSERT_TRUE(test::stepUntil(game->app(), [this] { return player().getGoldForRefillEnergies() == 12; }));
    EXPECT_EQ(shown->refillPriceLabel()->text(), "9");
    EXPECT_EQ(shown->refillPrice(), 9);
    // Still the object opened before the login, so the old price is not that of a rebuilt dialog.
    EXPECT_EQ(d().currentDialog(), shown);
}

// Once closed (slid out and disposed) the dialog hears nothing more, even while something still holds it;
// the energy tab goes on.
TEST_F(EnergyDialog, AClosedDialogIsNotUpdatedAgain) {
    startWith({.energy = 2, .secondsToNext = 600});
    go(Where::Map);
    d().showEnergyDialog();
    // A strong pointer on purpose: it keeps the closed dialog readable, so a late update would
    // show in its label.
    auto held = std::dynamic_pointer_cast<bm::EnergyDialog>(d().currentDialog());
    ASSERT_NE(held, nullptr);
    wait(0.5);
    close(held);
    wait(0.5);
    ASSERT_TRUE(held->isDisposed());
    const std::string frozen = held->timeLabel()->text();
    const std::string tabBefore = d().huds()->energyTab()->timerLabel()->text();
    wait(3);
    EXPECT_EQ(held->timeLabel()->text(), frozen);
    // Proves that the clock ran during those 3 seconds; otherwise the unchanged label above would
    // mean nothing.
    EXPECT_NE(d().huds()->energyTab()->timerLabel()->text(), tabBefore);
}

}  // namespace
}  // namespace bm
