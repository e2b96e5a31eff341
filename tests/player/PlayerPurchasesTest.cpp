#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTest.h"

namespace bm::test {
namespace {

// Notes what each listener kind was told, in order.
class Recorder : public GoldListener, public HammerListener, public EnergyListener {
  public:
    void updateGold(int gold) override { told.push_back("gold " + std::to_string(gold)); }
    void updateHammer(int hammers) override { told.push_back("hammer " + std::to_string(hammers)); }
    void updateEnergy(int energy, double) override { told.push_back("energy " + std::to_string(energy)); }
    std::vector<std::string> told;
};

struct ItemResult {
    int itemId;
    int amount;
    ResultCode code;
    bool operator==(const ItemResult&) const = default;
};

class PlayerPurchases : public PlayerTest {
  protected:
    Player& playerWith(int gold, int energy, int playerId = -1) {
        PlayerStates states = row(energy, 5, 100, playerId);
        states.gold = gold;
        storeRow(states);
        Player& player = createPlayer();
        player.addGoldListener(recorder);
        player.addHammerListener(recorder);
        player.addEnergyListener(recorder);
        return player;
    }
    std::optional<ItemResult> buy(Player& player, int itemId) {
        std::optional<ItemResult> result;
        player.buyItem(itemId, [&](int id, int amount, ResultCode code) {
            result = ItemResult{id, amount, code};
        });
        return result;
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(PlayerPurchases, TheLocalItemPackCostsNineGoldForThreeHammers) {
    const struct {
        int gold;
        ItemResult result;
        int goldAfter;
        int hammersAfter;
        std::vector<std::string> told;
    } cases[] = {
        {8, {0, 0, ResultCode::Refused}, 8, 3, {}},
        {9, {1, 3, ResultCode::Success}, 0, 6, {"gold 0", "hammer 6"}},
        {20, {1, 3, ResultCode::Success}, 11, 6, {"gold 11", "hammer 6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        Player& player = playerWith(c.gold, 5);
        EXPECT_EQ(player.canBuyItemWithGold(1), c.gold >= 9);
        // Answered before buyItem returns.
        EXPECT_EQ(buy(player, 1), c.result);
        EXPECT_EQ(player.gold(), c.goldAfter);
        EXPECT_EQ(player.getHammer(), c.hammersAfter);
        EXPECT_EQ(recorder->told, c.told);
        EXPECT_EQ(storedRow().gold, c.goldAfter);
        recorder->told.clear();
        Player::resetSharedInstanceForTests();
    }
}

TEST_F(PlayerPurchases, TheLocalRefillFillsTheEnergyAndStopsTheClock) {
    const struct {
        int gold;
        int energy;
        int resultEnergy;
        ResultCode code;
        int goldAfter;
        int energyAfter;
    } cases[] = {
        {8, 0, 0, ResultCode::Refused, 8, 0},
        {9, 0, 5, ResultCode::Success, 0, 5},
        {15, 2, 5, ResultCode::Success, 6, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        Player& player = playerWith(c.gold, c.energy);
        EXPECT_EQ(player.canRefillEnergiesWithGold(), c.gold >= 9);
        std::vector<std::pair<int, ResultCode>> results;
        player.setRefillEnergyCallback([&](int energy, ResultCode code) {
            results.emplace_back(energy, code);
            // The receiver clears the slot from inside its own call.
            player.setRefillEnergyCallback(nullptr);
        });
        player.refillEnergies();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], std::make_pair(c.resultEnergy, c.code));
        EXPECT_EQ(player.gold(), c.goldAfter);
        EXPECT_EQ(player.energy(), c.energyAfter);
        if (c.code == ResultCode::Success) {
            EXPECT_EQ(player.energyRegenCounter(), -1);
            EXPECT_EQ(recorder->told,
                      (std::vector<std::string>{"gold " + std::to_string(c.goldAfter), "energy 5"}));
        }
        player.refillEnergies();  // no receiver any more: nothing is told twice
        EXPECT_EQ(results.size(), 1u);
        recorder->told.clear();
        Player::resetSharedInstanceForTests();
    }
}

TEST_F(PlayerPurchases, APlayerWithAServerIdSpendsNothingWhileTheServicePathIsMissing) {
    Player& player = playerWith(50, 0, 7);
    EXPECT_EQ(buy(player, 1), (ItemResult{0, 0, ResultCode::NetworkError}));
    std::optional<ResultCode> refill;
    player.setRefillEnergyCallback([&](int, ResultCode code) { refill = code; });
    player.refillEnergies();
    EXPECT_EQ(refill, ResultCode::NetworkError);
    EXPECT_EQ(player.gold(), 50);
    EXPECT_EQ(player.energy(), 0);
    EXPECT_EQ(player.getHammer(), 3);
    EXPECT_TRUE(recorder->told.empty());
}

TEST_F(PlayerPurchases, BoughtGoldIsAddedSavedAndAnnounced) {
    Player& player = playerWith(5, 5);
    player.purchasedGold(10);
    EXPECT_EQ(player.gold(), 15);
    EXPECT_EQ(storedRow().gold, 15);
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"gold 15"}));
    player.purchasedGold(0);  // nothing bought: nothing changes
    EXPECT_EQ(player.gold(), 15);
    EXPECT_EQ(recorder->told.size(), 1u);
}

TEST_F(PlayerPurchases, TheFriendCountIsTheFriendsWhoPlay) {
    platform().db.saveFriendInfos({FriendInfo{"11", "Ann", std::nullopt}, FriendInfo{"12", "Bo", 4}});
    EXPECT_EQ(playerWith(0, 5).getNumberOfFriends(), 2);
    Player::resetSharedInstanceForTests();
    platform().db.resetFriends();
    EXPECT_EQ(playerWith(0, 5).getNumberOfFriends(), 0);
}

}  // namespace
}  // namespace bm::test
