/*
 * Checks the purchase result dialog from three sides: what each of its forms shows, which message
 * a failure code gives, and where a tap on the cover leads. The form and code tests build a
 * PurchaseFeedbackDialog directly and dispose it themselves. The cover tests start a game model,
 * open the result through the AppDirector and look at the director and the HUD after the tap. The
 * parameter tables carry the call to make as a function, so one test body serves several forms or
 * openers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MetaDialogTestSupport.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "shell/lang/Localizer.h"
#include "support/game/DialogStartup.h"

namespace bm {
namespace {

using test::Where;
using Layout = HUDs::LayoutState;

// --- The forms

struct FormCase {
    const char* name;
    // Runs on a dialog that already shows the item form, so it has to overwrite the title,
    // message, pictures, amount and item id.
    std::function<void(PurchaseFeedbackDialog&)> form;
    const char* title;
    // A key for the Localizer, not the shown text: the test looks it up as well, so the row does
    // not tie the check to one language.
    const char* messageKey;
    const char* status;
    const char* item;
    const char* amount;
    // -1 stands for no item. The failed item purchase expects -1 too, although it shows the
    // picture of item 1.
    int itemId;
};

class PurchaseResultForms : public test::DialogSuite, public ::testing::WithParamInterface<FormCase> {};

// Each form after another one, so a picture left from the earlier form would show.
TEST_P(PurchaseResultForms, EachFormShowsItsTitleMessagePicturesAndAmount) {
    const FormCase& c = GetParam();
    auto dialog = std::make_shared<PurchaseFeedbackDialog>();
    // Leaves item id 1 and "+3" behind, so the Gold row passes only if its form sets the id back
    // to -1. For the Item row this is the same call twice, which must give the same result as one.
    dialog->purchasedSuccessWithEarnedItem(1, 3);
    c.form(*dialog);
    EXPECT_EQ(dialog->titleText(), Localizer::getLocalizedStringFor(c.title));
    EXPECT_EQ(dialog->messageText(), Localizer::getLocalizedStringFor(c.messageKey));
    EXPECT_EQ(dialog->statusSymbolName(), c.status);
    EXPECT_EQ(dialog->symbolName(), c.item);
    EXPECT_EQ(dialog->amountText(), c.amount);
    EXPECT_EQ(dialog->itemId(), c.itemId);
    // Both pictures are dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(dialog->symbol(), nullptr);
    ASSERT_NE(dialog->statusSymbol(), nullptr);
    EXPECT_EQ(dialog->symbol()->parent(), dialog.get());
    EXPECT_EQ(dialog->statusSymbol()->parent(), dialog.get());
    // One item picture and one symbol: each form replaces those of the form before.
    int pictures = 0;
    for (int i = 0; i < dialog->numChildren(); ++i) {
        auto* image = dynamic_cast<rt::Image*>(dialog->getChildAt(i).get());
        if (image && (image == dialog->symbol().get() || image == dialog->statusSymbol().get())) ++pictures;
    }
    EXPECT_EQ(pictures, 2);
    // The message starts at the band's left, the symbol stands on its right.
    EXPECT_LT(dialog->statusSymbol()->x(), dialog->bg()->width() / 2);
    EXPECT_GT(dialog->statusSymbol()->x(), 0);
    // No director holds this dialog, so the test ends it itself.
    dialog->dispose();
}

// The amount follows the argument for gold (55 gives "+55") and items (3 gives "+3"), while the
// energy form given 3 shows "5/5". Failures show "+0", and their codes 2, 1 and 3 give three
// different messages.
INSTANTIATE_TEST_SUITE_P(
    PurchaseResult, PurchaseResultForms,
    ::testing::Values(
        FormCase{"Energy", [](PurchaseFeedbackDialog& d) { d.purchasedSuccessWithEarnedEnergies(3); },
                 "Success!", "Have fun with your purchase!", "symbol-success", "symbol-energy", "5/5", -1},
        FormCase{"Gold", [](PurchaseFeedbackDialog& d) { d.purchasedSuccessWithEarnedGoldBars(55); },
                 "Success!", "Have fun with your purchase!", "symbol-success", "coin-record-coin-0", "+55",
                 -1},
        FormCase{"Item", [](PurchaseFeedbackDialog& d) { d.purchasedSuccessWithEarnedItem(1, 3); },
                 "Success!", "Have fun with your purchase!", "symbol-success", "symbol-item-1", "+3", 1},
        FormCase{"GoldFailure", [](PurchaseFeedbackDialog& d) { d.purchasedGoldFailWithErrorCode(2); },
                 "Purchase failed!", "No Internet connection", "symbol-fail", "coin-record-coin-0", "+0", -1},
        FormCase{"EnergyFailure", [](PurchaseFeedbackDialog& d) { d.purchasedEnergyFailWithErrorCode(1); },
                 "Purchase failed!", "Sync problems.", "symbol-fail", "symbol-energy", "+0", -1},
        FormCase{"ItemFailure", [](PurchaseFeedbackDialog& d) { d.purchasedItemFailWithErrorCode(3); },
                 "Purchase failed!", "Purchase failed!", "symbol-fail", "symbol-item-1", "+0", -1}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// --- The failure messages

struct CodeCase {
    int code;
    const char* key;
};

class PurchaseResultCodes : public test::DialogSuite, public ::testing::WithParamInterface<CodeCase> {};

// Checks the mapping twice: in the static lookup, and in the text of a dialog that was given the
// code. The codes 0 and -4 stand for values with no text of their own; they share the message of
// code 3.
TEST_P(PurchaseResultCodes, AFailureCodeGivesItsMessage) {
    const CodeCase& c = GetParam();
    // Both sides are C strings, so their characters are compared and not their pointers.
    EXPECT_STREQ(PurchaseFeedbackDialog::failureMessageKey(c.code), c.key);
    auto dialog = std::make_shared<PurchaseFeedbackDialog>();
    dialog->purchasedGoldFailWithErrorCode(c.code);
    EXPECT_EQ(dialog->messageText(), Localizer::getLocalizedStringFor(c.key));
    dialog->dispose();
}

// 1 is a refusal or a cancelled store purchase: the text asks to check the connection, the gold may come.
INSTANTIATE_TEST_SUITE_P(PurchaseResult, PurchaseResultCodes,
                         ::testing::Values(CodeCase{1, "Sync problems."},
                                           CodeCase{2, "No Internet connection"},
                                           CodeCase{3, "Purchase failed!"}, CodeCase{0, "Purchase failed!"},
                                           CodeCase{-4, "Purchase failed!"}));

// --- A tap on the cover

struct CoverCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    Where where;
    // Shows the result through the director, after the game has reached the place given by where.
    std::function<void(AppDirector&)> open;
    // The HUD layout expected once the result has closed, not while it is shown.
    Layout hudAfter;
};

class PurchaseResultCover : public test::MetaDialogModel, public ::testing::WithParamInterface<CoverCase> {};

// An item bought closes as an item result (the HUD then shows the option button); every other result
// closes as a gold result, whichever opener showed it. In a level without the extra-moves offer the
// level's gotGold then leaves only the option button.
TEST_P(PurchaseResultCover, ATapOnTheCoverClosesAResultByItsItem) {
    const CoverCase& c = GetParam();
    startWith({});
    go(c.where);
    c.open(d());
    wait(0.3);
    // Without this stop an opener that showed nothing would pass the next checks: there would be
    // no current dialog, and the weak pointer would be expired from the start.
    ASSERT_NE(current<PurchaseFeedbackDialog>(), nullptr);
    // Held weakly, so that the test does not keep the dialog alive and can see that closing
    // releases it.
    std::weak_ptr<UIDialog> shown = d().currentDialog();
    tapCover();
    wait(0.5);
    EXPECT_EQ(d().currentDialog(), nullptr);
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(hud(), c.hudAfter);
}

// On the map the two item results differ: the bought item 1 leaves only the option button, the
// failed purchase with item 0 brings everything back. In a level all three rows end in the same
// layout.
INSTANTIATE_TEST_SUITE_P(
    PurchaseResult, PurchaseResultCover,
    ::testing::Values(CoverCase{"ItemSuccessInALevel", Where::Level,
                                [](AppDirector& d) { d.onPurchaseItemFeedback(1, 3, ResultCode::Success); },
                                Layout::OptionButtonOnly},
                      CoverCase{"ItemFailureInALevel", Where::Level,
                                [](AppDirector& d) { d.onPurchaseItemFeedback(0, 0, ResultCode::Refused); },
                                Layout::OptionButtonOnly},
                      CoverCase{"FailedMovePurchase", Where::Level,
                                [](AppDirector& d) { d.handleFailPurchaseMove(); }, Layout::OptionButtonOnly},
                      CoverCase{
                          "ItemFailureOnTheMap", Where::Map,
                          [](AppDirector& d) { d.onPurchaseItemFeedback(0, 0, ResultCode::NetworkError); },
                          Layout::ShowEverything},
                      CoverCase{"ItemSuccessOnTheMap", Where::Map,
                                [](AppDirector& d) { d.onPurchaseItemFeedback(1, 3, ResultCode::Success); },
                                Layout::OptionButtonOnly}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

class PurchaseResult : public test::MetaDialogModel {};

// A refill result tapped away closes as a gold result: an item still waiting for gold is then bought.
TEST_F(PurchaseResult, ARefillResultOnTheCoverResumesAnItemWaitingForGold) {
    startWith({.gold = 20});
    go(Where::Level);
    d().showBuyItemDialog(1);
    wait(0.3);
    d().showGoldShopDialog();
    wait(0.3);
    // Opening the gold shop from the item's buy dialog must have noted item 1 as waiting; without
    // that note the tap below would have nothing to resume.
    ASSERT_EQ(d().needGoldToBuyItemId(), 1);
    // This result reports a refused refill of 0, so the hammers gained after the tap can only come
    // from the waiting item.
    d().refilledEnergyFeedback(0, ResultCode::Refused);
    wait(0.3);
    const int hammers = player().getHammer();
    tapCover();
    // Looked up without a wait, so the purchase has to happen within the tap itself. The refill
    // result has the same dialog type; the "+3" below tells the new result from it.
    auto* result = current<PurchaseFeedbackDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->amountText(), "+3");
    EXPECT_EQ(player().getHammer(), hammers + 3);
    // The note is cleared with the purchase, so closing the new result finds no item waiting.
    EXPECT_EQ(d().needGoldToBuyItemId(), -1);
}

}  // namespace
}  // namespace bm
