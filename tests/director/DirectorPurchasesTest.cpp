/*
 * Two separate paths through the director are covered. The first fixture uses a scripted platform
 * to check who hears a Facebook dialog's result, and how often. The second runs the real platform
 * layer over a desktop store and follows a gold purchase through to an energy refill and the saved
 * row. Both drive the director directly instead of tapping buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "meta/PurchaseFeedbackDialog.h"
#include "player/FacebookUIListener.h"
#include "player/MobilePlatformWrapper.h"
#include "player/PlatformWrapper.h"
#include "player/SQLiteHelper.h"
#include "runtime/app/Application.h"
#include "runtime/services/DesktopStore.h"
#include "shell/GameConfig.h"
#include "support/game/DialogModelSupport.h"

namespace bm {
namespace {

// Keeps one word per result in order of arrival, so a test can check both the outcome and the
// number of calls. A result holding "error_code" is noted as "failed", and one with just "request"
// as "done".
class NotedListener : public FacebookUIListener {
  public:
    void facebookUICallback(const FacebookUIResult& result) override {
        told.push_back(result.contains("error_code") ? "failed" : "done");
    }
    std::vector<std::string> told;
};

class DirectorPurchases : public test::DialogModel {};

TEST_F(DirectorPurchases, AFacebookDialogResultGoesToTheOneListenerOnceThenIsDropped) {
    start();
    auto first = std::make_shared<NotedListener>();
    auto second = std::make_shared<NotedListener>();
    d().setFacebookUIListener(first);
    d().setFacebookUIListener(second);  // replaces the first
    // Through the platform layer's receiver, as a dialog's answer arrives.
    auto& platform = static_cast<test::ScriptedPlatform&>(*PlatformWrapper::platform);
    platform.callbacks.facebookUICallback({{"error_code", "4201"}});
    platform.callbacks.facebookUICallback({{"request", "77"}});  // nobody registered: dropped
    EXPECT_TRUE(first->told.empty());
    EXPECT_EQ(second->told, std::vector<std::string>{"failed"});

    // A listener gone before its result is simply not told.
    {
        // The block's end releases the test's own reference, so the listener can be gone only if
        // the director does not keep it alive.
        auto gone = std::make_shared<NotedListener>();
        d().setFacebookUIListener(gone);
    }
    d().onFacebookUICallback({{"request", "78"}});
    // Registering after result 78 must not replay it: the listener hears 79 alone, leaving a
    // single "done".
    d().setFacebookUIListener(first);
    d().onFacebookUICallback({{"request", "79"}});
    EXPECT_EQ(first->told, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The real platform layer over the sandbox store (the desktop store selling the five gold packages).
class DirectorPurchasesInTheStore : public test::DialogModel {
  protected:
    void startWith(PlayerStates row) {
        game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{
            .playableLevels = true, .makePlatform = [row](const std::filesystem::path& storage) {
                // The row is stored before the platform layer is built over the same directory, so
                // the game starts with this player's gold and energy.
                SQLiteHelper(storage).savePlayerStates(row);
                auto store = std::make_unique<rt::DesktopStore>();
                std::vector<rt::StoreProduct> catalogue;
                // The products on sale come from the game's own configuration, so the store knows
                // the ids the game will ask for.
                for (const std::string& id : GameConfig::googlePlayProducts())
                    catalogue.push_back({id, id, "$0.99", 990000, "USD"});
                store->setCatalogue(std::move(catalogue));
                MobilePlatformServices services;
                services.application = rt::Application::instance();
                services.storageDirectory = storage;
                services.store = std::move(store);
                return std::make_unique<MobilePlatformWrapper>(std::move(services));
            }});
        ASSERT_TRUE(game->loaded);
    }
};

TEST_F(DirectorPurchasesInTheStore, TheGoldShopRefillRoadEndsWithFullEnergyAndTheGoldLeftSaved) {
    PlayerStates row;
    row.gold = 5;
    row.energy = 5;
    row.maxEnergy = 5;
    startWith(row);
    go(test::Where::Map);
    // The condition does the work: each successful call spends energy, and the loop stops at the
    // first refusal. The gold check below shows that draining cost none.
    while (player().spentEnergy()) {
    }
    ASSERT_EQ(player().energy(), 0);
    ASSERT_EQ(player().gold(), 5);
    // The energy dialog is opened before the gold shop, with energy at 0. The refill that ends
    // this test follows from that order.
    d().showEnergyDialog();
    wait(0.5);
    d().showGoldShopDialog();
    wait(0.5);
    // Package 0 adds 10 gold, taking 5 to 15 once the shop has closed and the feedback is up.
    d().gonnaBuyGoldPackage(0);
    close(d().currentDialog());
    wait(1);
    auto* gold = current<PurchaseFeedbackDialog>();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(player().gold(), 15);
    // Closing the gold feedback brings on the refill: energy goes from 0 to 5 and gold from 15 to
    // 6, a price of 9.
    close(d().currentDialog());
    wait(1);
    auto* refill = current<PurchaseFeedbackDialog>();
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(refill->amountText(), "5/5");
    EXPECT_EQ(player().energy(), 5);
    EXPECT_EQ(player().gold(), 6);
    const std::filesystem::path storage = game->storage.path();
    // The next run reads what this one saved.
    Player::resetSharedInstanceForTests();
    EXPECT_EQ(Player::initSharedInstance().gold(), 6);
    // Read straight from storage, apart from the new Player. If no row exists, a default one is
    // compared instead of reading an empty optional.
    EXPECT_EQ(SQLiteHelper(storage).loadPlayerStates().value_or(PlayerStates{}).gold, 6);
}

}  // namespace
}  // namespace bm
