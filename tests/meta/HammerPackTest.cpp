#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MetaDialogTestSupport.h"
#include "meta/BuyItemDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "shell/lang/Localizer.h"

namespace bm {
namespace {

using test::Where;

class HammerPack : public test::MetaDialogModel {
  protected:
    // The hammer pack in a level, slid in.
    BuyItemDialog& openPack() {
        go(Where::Level);
        d().showBuyItemDialog(Player::hammerItemId);
        wait(0.3);
        return *current<BuyItemDialog>();
    }
    PurchaseFeedbackDialog* result() const { return current<PurchaseFeedbackDialog>(); }
};

TEST_F(HammerPack, ShowsThePackOfItsItem) {
    startWith({});
    BuyItemDialog& pack = openPack();
    EXPECT_EQ(pack.itemId(), 1);
    ASSERT_NE(pack.itemImage(), nullptr);
    ASSERT_NE(pack.buyButton(), nullptr);
    EXPECT_EQ(pack.buyButton()->buttonText()->text(), "Buy");
    EXPECT_EQ(pack.descriptionLabel()->text(), Localizer::getLocalizedStringFor("item_desc_1"));
}

// Exactly the price buys at once (locally); one gold short parks the pack under the gold shop.
TEST_F(HammerPack, NineGoldBuysAndEightOpensTheShop) {
    const struct {
        int gold;
        bool buys;
    } cases[] = {{9, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        startWith({.gold = c.gold});
        const int hammers = player().getHammer();
        BuyItemDialog& pack = openPack();
        std::weak_ptr<UIDialog> packDialog = d().currentDialog();
        const int selects = played("select");
        trigger(*pack.buyButton());
        EXPECT_EQ(played("select"), selects + 1);
        if (c.buys) {
            ASSERT_NE(result(), nullptr);
            EXPECT_EQ(result()->amountText(), "+3");
            EXPECT_EQ(result()->itemId(), 1);
            EXPECT_EQ(player().getHammer(), hammers + 3);
            EXPECT_EQ(player().gold(), 0);
            EXPECT_EQ(d().syncScene(), nullptr);
            wait(0.5);
            EXPECT_TRUE(packDialog.expired());
        } else {
            EXPECT_NE(current<GoldShopDialog>(), nullptr);
            EXPECT_EQ(d().stackedDialog(), packDialog.lock());
            EXPECT_EQ(d().needGoldToBuyItemId(), 1);
            EXPECT_EQ(player().getHammer(), hammers);
            EXPECT_EQ(player().gold(), 8);
        }
    }
}

// The game service refuses: the failure shows the hammer and "+0", and nothing the player owns changes.
TEST_F(HammerPack, ARefusedPurchaseShowsTheHammerAndPlusNothing) {
    startWith({.gold = 20, .playerId = 7});
    peer.on("POST", "/buy_item_with_gold_mobile", jsonReply(R"({"mt":"er"})"));
    const int hammers = player().getHammer();
    BuyItemDialog& pack = openPack();
    trigger(*pack.buyButton());
    EXPECT_NE(d().syncScene(), nullptr);
    ASSERT_TRUE(test::stepUntil(game->app(), [this] { return result() != nullptr; }));
    EXPECT_EQ(result()->titleText(), "Purchase failed!");
    EXPECT_EQ(result()->symbolName(), "symbol-item-1");
    EXPECT_EQ(result()->amountText(), "+0");
    EXPECT_EQ(player().getHammer(), hammers);
    EXPECT_EQ(player().gold(), 20);
    EXPECT_EQ(d().syncScene(), nullptr);
}

class HammerPackAfterGold : public HammerPack, public ::testing::WithParamInterface<bool> {};

// 8 gold: the shop, package 0 (10 gold), its result closed; the hammers are then bought by themselves, once,
// and their result stays in front. Locally the purchase answers inside the close and replaces the gold
// result; through the service it answers later.
TEST_P(HammerPackAfterGold, ThePackIsBoughtOnceByItselfWhenTheGoldResultCloses) {
    const bool service = GetParam();
    startWith({.gold = 8, .playerId = service ? 7 : -1});
    peer.on("POST", "/buy_item_with_gold_mobile", jsonReply(R"({"mt":"biwgm","sg":9,"iid":1,"eia":3})"));
    const int hammers = player().getHammer();
    BuyItemDialog& pack = openPack();
    trigger(*pack.buyButton());
    wait(0.3);
    ASSERT_NE(current<GoldShopDialog>(), nullptr);
    trigger(*current<GoldShopDialog>()->buyButtons()[0]);
    wait(0.5);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->amountText(), "+10");
    EXPECT_EQ(player().gold(), 18);
    std::weak_ptr<UIDialog> goldResult = d().currentDialog();

    close(d().currentDialog());
    ASSERT_TRUE(test::stepUntil(game->app(), [this, &goldResult] {
        return result() != nullptr && d().currentDialog() != goldResult.lock();
    }));
    EXPECT_EQ(result()->amountText(), "+3");
    std::weak_ptr<UIDialog> itemResult = d().currentDialog();
    wait(1);
    // Still in front: the close of the gold result did not dismiss it too.
    EXPECT_EQ(d().currentDialog(), itemResult.lock());
    EXPECT_TRUE(goldResult.expired());
    EXPECT_EQ(player().getHammer(), hammers + 3);
    EXPECT_EQ(player().gold(), 9);
    EXPECT_EQ(d().needGoldToBuyItemId(), -1);
    EXPECT_EQ(d().syncScene(), nullptr);
    const auto requests = peer.requests();
    EXPECT_EQ(
        std::count_if(requests.begin(), requests.end(),
                      [](const test::PeerRequest& r) { return r.path == "/buy_item_with_gold_mobile"; }),
        service ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HammerPack, HammerPackAfterGold, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Service" : "Local");
                         });

}  // namespace
}  // namespace bm
