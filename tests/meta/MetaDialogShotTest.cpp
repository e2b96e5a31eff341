/*
 * Opens the shop, energy, item and purchase result dialogs in a running game, checks where they
 * lie or what they lead to, and keeps screenshots for a person to look at. The first test opens
 * each dialog directly, in a landscape and a portrait window, and checks that its background stays
 * on the screen. The second follows one purchase from dialog to dialog, where each tap relies on
 * the state the one before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MetaDialogTestSupport.h"
#include "meta/BuyItemDialog.h"
#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using test::Where;

struct ScreenSize {
    int width;
    int height;
};

// Used in both the test names and the file names, so the two sizes do not overwrite each other's
// pictures.
std::string sizeName(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class MetaDialogShot : public test::MetaDialogModel, public ::testing::WithParamInterface<ScreenSize> {
  protected:
    // The dialog in front, slid in: its background lies on the screen; the frame is kept for a person.
    void shoot(const std::string& name) {
        // The bounds mean something only after the slide-in has ended.
        wait(0.6);
        const auto& dialog = d().currentDialog();
        // ASSERT leaves only this function, so a dialog that does not open fails its own entry and
        // the caller's loop goes on with the next.
        ASSERT_NE(dialog, nullptr);
        const rt::Rectangle box = dialog->bg()->getBounds(nullptr);
        const ScreenSize& s = GetParam();
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, s.width + 1e-6);
        EXPECT_LE(box.y + box.height, s.height + 1e-6);
        EXPECT_TRUE(game->app().saveScreenshot(shots.file("dialog-" + name + "-" + sizeName(s) + ".png")));
    }

    const test::ShotFolder shots;
};

TEST_P(MetaDialogShot, TheFourDialogsFitTheScreen) {
    const ScreenSize& s = GetParam();
    // Below the maximum a countdown runs; 754 seconds are 12 minutes 34 seconds.
    startWith({.gold = 4, .energy = 0, .secondsToNext = 754}, s.width, s.height);
    go(Where::Map);
    // The result dialog is listed twice, for success and for failure. Both are opened through the
    // director's feedback calls, without a purchase in the store.
    const struct {
        const char* name;
        std::function<void(AppDirector&)> open;
    } dialogs[] = {
        {"gold-shop", [](AppDirector& d) { d.showGoldShopDialog(); }},
        {"energy", [](AppDirector& d) { d.showEnergyDialog(); }},
        {"hammer-pack", [](AppDirector& d) { d.showBuyItemDialog(1); }},
        {"result-success", [](AppDirector& d) { d.onPurchaseGoldFeedback(55, ResultCode::Success); }},
        {"result-failure", [](AppDirector& d) { d.onPurchaseItemFeedback(0, 0, ResultCode::NetworkError); }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        reset();
        dialog.open(d());
        shoot(dialog.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MetaDialogShot,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{600, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return sizeName(info.param);
                         });

// The road of a player at 0 energy with 5 gold, through the sandbox store: the energy dialog (as the map's
// node opens it), Refill, the shop, package 0, its result, then the refill's. A frame is kept at each step.
TEST(EnergyDialogRoad, NoEnergyThroughTheShopEndsFull) {
    PlayerStates row;
    row.gold = 5;
    row.energy = 5;
    row.maxEnergy = 5;
    test::LoadedGame game(
        {.playableLevels = true, .makePlatform = [row](const std::filesystem::path& storage) {
             return test::sandboxStorePlatform(storage, row);
         }});
    ASSERT_TRUE(game.loaded);
    AppDirector& d = game.director();
    Player& player = *Player::singleton();
    const test::ShotFolder shots;
    const auto shot = [&](const std::string& step) {
        game.app().steps(20);
        EXPECT_TRUE(game.app().saveScreenshot(shots.file("road-" + step + ".png")));
    };
    // Sends the button's event straight to it, so neither layout nor touch position plays a part.
    const auto tap = [](rt::DisplayObject& target) {
        rt::Event event(rt::Event::TRIGGERED, true);
        target.dispatchEvent(event);
    };
    d.gotoLobbyScene();
    // spentEnergy() does the work in the condition: it is called until it reports false, which
    // leaves the player without energy.
    while (player.spentEnergy()) {
    }
    d.showEnergyDialog();
    auto* energy = dynamic_cast<EnergyDialog*>(d.currentDialog().get());
    ASSERT_NE(energy, nullptr);
    ASSERT_TRUE(energy->refillButton()->visible());
    shot("1-energy");

    tap(*energy->refillButton());
    auto* shop = dynamic_cast<GoldShopDialog*>(d.currentDialog().get());
    ASSERT_NE(shop, nullptr);
    shot("2-gold-shop");

    tap(*shop->buyButtons()[0]);
    const auto resultInFront = [&d] {
        return dynamic_cast<PurchaseFeedbackDialog*>(d.currentDialog().get());
    };
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return resultInFront() != nullptr; }));
    EXPECT_EQ(resultInFront()->amountText(), "+10");
    // The 5 gold from the start plus the 10 of package 0.
    EXPECT_EQ(player.gold(), 15);
    shot("3-gold-result");

    // Both results are of the same class, so the type cannot tell the second from the first. The
    // weak pointer shows that the first has gone without keeping it alive.
    std::weak_ptr<UIDialog> goldResult = d.currentDialog();
    tap(*resultInFront()->continueButton());
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return resultInFront() && goldResult.expired(); }));
    EXPECT_EQ(resultInFront()->amountText(), "5/5");
    EXPECT_EQ(player.energy(), 5);
    // The refill the player first asked for is carried out after the purchase and takes 9 of the
    // 15 gold.
    EXPECT_EQ(player.gold(), 6);
    shot("4-refill-result");
}

}  // namespace
}  // namespace bm
