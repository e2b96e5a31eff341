/*
 * Drives the gold shop through a loaded game and checks its price captions, a purchase, both ways
 * of closing it and a purchase that fails. Each test first enters a scene, then opens dialogs
 * through the director, and steps the game clock so that slides can end before their results are
 * read. The director holds the state that the tests watch: the current dialog, the one stacked
 * behind it, the pending package and the sync scene. The purchase tests also compare the outcome
 * with the player's gold.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MetaDialogTestSupport.h"
#include "meta/BuyItemDialog.h"
#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "shell/lang/Localizer.h"
#include "support/game/ScriptedPlatform.h"

namespace bm {
namespace {

using test::Where;

// --- Price captions

class RatedPlatform : public test::ScriptedPlatform {
  public:
    // The currency is taken by value and moved into the member, so the platform owns its text and
    // does not depend on the test parameter it came from.
    RatedPlatform(const std::filesystem::path& storage, double rate, std::string currency)
        : ScriptedPlatform(storage), _rate(rate), _currency(std::move(currency)) {}
    double getCurrencyValuePerUSD() override { return _rate; }
    std::string getCurrencyString() override { return _currency; }

  private:
    double _rate;
    std::string _currency;
};

// One currency setup with the five captions it must produce. The text members are bare pointers,
// so they need string literals or other text that outlives the test run.
struct PriceCase {
    const char* name;
    double rate;
    const char* currency;
    // Indexed by package: captions[0] belongs to the top row and to priceText(0).
    std::array<const char*, 5> captions;
};

class GoldShopPrices : public ::testing::TestWithParam<PriceCase> {};

// 0.99 x 0.9 = 0.891, 4.99 x 0.9 = 4.491, 9.99 x 0.9 = 8.991, 19.99 x 0.9 = 17.991, 39.99 x 0.9 = 35.991:
// each rounds down to the cent. At the rate 1 each price reads as listed, with no drift below the cent.
TEST_P(GoldShopPrices, EachRowsButtonShowsItsPriceInThePlatformsCurrency) {
    const PriceCase& c = GetParam();
    // The lambda holds c by reference, which is sound because the parameter outlives the test body
    // that owns the game.
    test::LoadedGame game({.generatedTree = true, .makePlatform = [&c](const std::filesystem::path& storage) {
                               return std::make_unique<RatedPlatform>(storage, c.rate, c.currency);
                           }});
    ASSERT_TRUE(game.loaded);
    game.director().gotoLobbyScene();
    game.director().showGoldShopDialog();
    auto* shop = dynamic_cast<GoldShopDialog*>(game.director().currentDialog().get());
    ASSERT_NE(shop, nullptr);
    // Fatal on purpose: the loop below indexes five buttons and would read past the end of a
    // shorter list.
    ASSERT_EQ(shop->buyButtons().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& button = shop->buyButtons()[static_cast<std::size_t>(i)];
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->buttonText(), nullptr);
        EXPECT_EQ(button->buttonText()->text(), c.captions[static_cast<std::size_t>(i)]);
        // The static helper must agree with the button, so a caption set by another route than
        // priceText would show up here.
        EXPECT_EQ(GoldShopDialog::priceText(i), c.captions[static_cast<std::size_t>(i)]);
        // Package 0 on top, the others below it in order.
        if (i > 0) {
            // y grows downwards, so a lower row has the greater value.
            EXPECT_GT(button->y(), shop->buyButtons()[static_cast<std::size_t>(i - 1)]->y());
        }
    }
}

// The last argument turns each case's name into the test suffix, such as "Euros". GoogleTest needs
// these suffixes to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    GoldShop, GoldShopPrices,
    ::testing::Values(
        PriceCase{"Dollars", 1, "USD", {"0.99 USD", "4.99 USD", "9.99 USD", "19.99 USD", "39.99 USD"}},
        PriceCase{"Euros", 0.9, "EUR", {"0.89 EUR", "4.49 EUR", "8.99 EUR", "17.99 EUR", "35.99 EUR"}}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

// --- Buying and closing

class GoldShop : public test::MetaDialogModel {
  protected:
    GoldShopDialog* shop() const { return current<GoldShopDialog>(); }
};

// A package bought from a shop over the energy dialog: the shop goes in 0.4 s, the energy dialog is dropped
// at once, and the store is asked only when the slide has ended.
TEST_F(GoldShop, BuyMarksThePackageSlidesOutAndBuysAfterTheSlide) {
    startWith({.energy = 0});
    go(Where::Map);
    d().showEnergyDialog();
    wait(0.3);
    d().showGoldShopDialog();
    // A weak pointer, so the test does not keep the dialog alive itself; expired() then shows that
    // the last owner has let go.
    std::weak_ptr<UIDialog> energy = d().stackedDialog();
    ASSERT_FALSE(energy.expired());
    wait(0.3);
    ASSERT_NE(shop(), nullptr);
    std::weak_ptr<UIDialog> shopDialog = d().currentDialog();
    // Counted beforehand because earlier steps may have played the same sound; only the increase
    // by one matters.
    const int selects = played("select");
    trigger(*shop()->buyButtons()[2]);
    EXPECT_EQ(played("select"), selects + 1);
    EXPECT_EQ(d().goldPackageId(), 2);
    EXPECT_NE(d().syncScene(), nullptr);
    EXPECT_TRUE(energy.expired());
    EXPECT_EQ(d().stackedDialog(), nullptr);
    // The refill that waited stays remembered for after the gold.
    EXPECT_TRUE(d().needGoldToRefillEnergies());

    // The two steps bracket the end of the slide: at 0.39 s nothing is bought yet, and at 0.39 +
    // 0.02 = 0.41 s the 0.4 s are over.
    game->app().step(0.39);
    EXPECT_TRUE(game->platform->boughtPackages.empty());
    EXPECT_FALSE(shopDialog.expired());
    game->app().step(0.02);
    EXPECT_EQ(game->platform->boughtPackages, std::vector<int>{2});
    EXPECT_TRUE(shopDialog.expired());
    // -1 means that no package is pending; 0 could not serve, as it is the first package.
    EXPECT_EQ(d().goldPackageId(), -1);
    // The scripted store answers at once: 110 gold, shown and credited.
    auto* result = current<PurchaseFeedbackDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->amountText(), "+110");
    EXPECT_EQ(player().gold(), 110);
    EXPECT_EQ(d().syncScene(), nullptr);
}

// A dialog to park behind the shop: the scene it is opened from, how to open it, and how to
// recognise it afterwards.
struct ParkedCase {
    const char* name;
    Where where;
    std::function<void(AppDirector&)> open;
    std::function<bool(const UIDialog*)> isParked;
};

// GoldShop already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GoldShopClose : public GoldShop, public ::testing::WithParamInterface<ParkedCase> {};

// The close button brings the parked dialog back to the middle, still waiting for gold.
TEST_P(GoldShopClose, APlainCloseBringsTheParkedDialogBack) {
    const ParkedCase& c = GetParam();
    startWith({.energy = 0});
    go(c.where);
    c.open(d());
    wait(0.3);
    d().showGoldShopDialog();
    wait(0.3);
    std::weak_ptr<UIDialog> parked = d().stackedDialog();
    // If the dialog is already gone, lock() gives null, the dynamic_cast in isParked yields null
    // too, and the check fails without a crash.
    ASSERT_TRUE(c.isParked(parked.lock().get()));
    close(d().currentDialog());
    EXPECT_EQ(d().currentDialog(), parked.lock());
    EXPECT_EQ(d().stackedDialog(), nullptr);
    wait(0.4);
    EXPECT_NEAR(parked.lock()->y(), GlobalState::screenHeight / 2, 1e-6);
    EXPECT_NE(d().baseSceneCover(), nullptr);
    EXPECT_TRUE(game->platform->boughtPackages.empty());
    // Only the restored dialog is left on the layer, so the closed shop has been removed from it.
    EXPECT_EQ(d().dialogLayer()->numChildren(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    GoldShop, GoldShopClose,
    ::testing::Values(ParkedCase{"Energy", Where::Map, [](AppDirector& d) { d.showEnergyDialog(); },
                                 [](const UIDialog* dialog) {
                                     return dynamic_cast<const EnergyDialog*>(dialog) != nullptr;
                                 }},
                      ParkedCase{"HammerPack", Where::Level, [](AppDirector& d) { d.showBuyItemDialog(1); },
                                 [](const UIDialog* dialog) {
                                     auto* pack = dynamic_cast<const BuyItemDialog*>(dialog);
                                     // The type alone is not enough here: the pack must also still
                                     // be for item 1, the one it was opened with.
                                     return pack && pack->itemId() == 1;
                                 }}),
    [](const ::testing::TestParamInfo<ParkedCase>& info) { return std::string(info.param.name); });

// The gold tab tapped while the shop is in front closes it; nothing opens, nothing is bought.
TEST_F(GoldShop, OpeningItAgainClosesIt) {
    startWith({.gold = 3});
    go(Where::Map);
    wait(1);
    d().showGoldShopDialog();
    wait(0.3);
    std::weak_ptr<UIDialog> first = d().currentDialog();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(hud(), HUDs::LayoutState::GoldTabOnly);
    // The same call that opened the shop now acts as a toggle. The current dialog is cleared at
    // once, while the release of the old one is checked only after a further 0.5 s.
    d().showGoldShopDialog();
    EXPECT_EQ(d().currentDialog(), nullptr);
    wait(0.5);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(d().baseSceneCover(), nullptr);
    EXPECT_EQ(hud(), HUDs::LayoutState::ShowEverything);
    EXPECT_TRUE(game->platform->boughtPackages.empty());
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The desktop has no store catalogue: a package fails as on a device without a store, and no gold comes.
TEST(GoldShopOnTheDesktop, APackageFailsWithoutAStore) {
    PlayerStates row;
    // Not zero, so that an unchanged balance can be told from one that was reset or never loaded.
    row.gold = 4;
    row.energy = 5;
    row.maxEnergy = 5;
    test::LoadedGame game(
        {.playableLevels = true, .makePlatform = [row](const std::filesystem::path& storage) {
             return test::sandboxStorePlatform(storage, row, false);
         }});
    ASSERT_TRUE(game.loaded);
    AppDirector& d = game.director();
    d.gotoLobbyScene();
    d.showGoldShopDialog();
    game.app().steps(10);
    auto* shop = dynamic_cast<GoldShopDialog*>(d.currentDialog().get());
    ASSERT_NE(shop, nullptr);
    rt::Event tap(rt::Event::TRIGGERED, true);
    shop->buyButtons()[0]->dispatchEvent(tap);
    // Steps until the result dialog is in front, as the test does not fix how long the failure
    // takes. Once this holds, the cast below cannot give null.
    ASSERT_TRUE(test::stepUntil(game.app(), [&d] {
        return dynamic_cast<PurchaseFeedbackDialog*>(d.currentDialog().get()) != nullptr;
    }));
    auto* result = dynamic_cast<PurchaseFeedbackDialog*>(d.currentDialog().get());
    EXPECT_EQ(result->titleText(), "Purchase failed!");
    EXPECT_EQ(result->messageText(), Localizer::getLocalizedStringFor("Sync problems."));
    EXPECT_EQ(result->amountText(), "+0");
    // Still the 4 gold from the starting row, in line with the "+0" shown.
    EXPECT_EQ(Player::singleton()->gold(), 4);
    EXPECT_EQ(d.syncScene(), nullptr);
}

}  // namespace
}  // namespace bm
