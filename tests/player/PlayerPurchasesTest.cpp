/*
 * Runs the player's spending and earning operations and compares the callback's result, the live
 * player, the listeners' notices and the stored row. A test stores a row, creates the player from
 * it and attaches a recorder. The id in that row picks the path for item, move and refill
 * purchases: with -1 they settle at once on the device, with a server id they go to the fake peer
 * and finish during settle(). Using a hammer stays local even with an id, and the wheel asks the
 * service even without one. The player is a shared instance, so loops reset it between rows.
 */
#include <gtest/gtest.h>

#include <functional>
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
    // The row has to be stored before createPlayer, since the player takes its starting values
    // from it. The recorder joins afterwards, so it holds just what the test itself sets off. The
    // hammer count comes from row(), and the expectations below start from 3. An id of -1 means no
    // server id.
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
    // Returns what the callback was told, or an empty optional if it was not called before buyItem
    // returned. An empty optional equals no ItemResult, so a late answer fails the comparison. The
    // callback writes to a local by reference, which limits this helper to purchases that are
    // settled at once.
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
    // The price is 9, so 8 gold is one short and 9 is just enough: 9 - 9 leaves 0 gold, and 3 + 3
    // makes 6 hammers. With 20 gold, 11 remain. The notices carry new totals and not the change,
    // gold first.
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
    // Success reports the energy after the refill, not the amount added: from 2 the result is 5.
    // The price is 9 whatever is lacking, so 15 gold leaves 6. A refused refill reports 0 and
    // leaves the gold and the energy alone.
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

TEST_F(PlayerPurchases, LocalMovesCostNineForThreePurchasesThenNineTimesTheCount) {
    const int prices[] = {9, 9, 9, 27, 36, 45};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(Player::getMovePrices(t), prices[t]) << t;
    // 36 gold is exactly the price at count 4 (4 * 9) and less than the 45 at count 5. The
    // purchases then take 27 and 9, which leaves nothing for the third.
    Player& player = playerWith(36, 5);
    EXPECT_TRUE(player.canBuyMovesWithGold(4));
    EXPECT_FALSE(player.canBuyMovesWithGold(5));
    std::vector<std::pair<int, ResultCode>> results;
    const auto keep = [&](int moves, ResultCode code) { results.emplace_back(moves, code); };
    player.buyMoves(14, 3, keep);  // 27
    player.buyMoves(14, 0, keep);  // 9, down to 0
    player.buyMoves(14, 0, keep);  // refused
    EXPECT_EQ(results, (std::vector<std::pair<int, ResultCode>>{
                           {5, ResultCode::Success}, {5, ResultCode::Success}, {0, ResultCode::Refused}}));
    EXPECT_EQ(player.gold(), 0);
    EXPECT_EQ(storedRow().gold, 0);
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"gold 9", "gold 0"}));
    EXPECT_TRUE(peer.requests().empty());
}

// Notes each hammer count told together with the hammers the stored row held at that moment.
class RowWatcher : public HammerListener {
  public:
    explicit RowWatcher(std::function<int()> storedHammers) : _storedHammers(std::move(storedHammers)) {}
    void updateHammer(int hammers) override { told.emplace_back(hammers, _storedHammers()); }
    std::vector<std::pair<int, int>> told;

  private:
    std::function<int()> _storedHammers;
};

TEST_F(PlayerPurchases, AHammerIsUsedLocallyAndTheListenersHearBeforeTheSave) {
    Player& player = playerWith(0, 5, 7);  // a server id changes nothing here
    // In a pair the first number is the count told and the second the count in storage. {2, 3}
    // means that the listener heard 2 while the row still held 3, so the save follows the notice.
    // A listener that reads storage would see the old count.
    auto watcher = std::make_shared<RowWatcher>([this] { return storedRow().hammer; });
    player.addHammerListener(watcher);
    std::vector<std::pair<int, ResultCode>> results;
    for (int i = 0; i < 4; ++i)
        player.useHammer(3, [&](int used, ResultCode code) { results.emplace_back(used, code); });
    EXPECT_EQ(results, (std::vector<std::pair<int, ResultCode>>{{1, ResultCode::Success},
                                                                {1, ResultCode::Success},
                                                                {1, ResultCode::Success},
                                                                {0, ResultCode::Refused}}));
    EXPECT_EQ(watcher->told, (std::vector<std::pair<int, int>>{{2, 3}, {1, 2}, {0, 1}}));
    EXPECT_EQ(storedRow().hammer, 0);
    EXPECT_TRUE(peer.requests().empty());
}

enum class Operation { Item, Moves, Refill };

// One purchase made with a server id: what the peer answers, and what must then hold for the
// callback, the player, the listeners, the stored row and the requests. Each row starts with 50
// gold, 3 hammers, 0 energy and id 7.
struct ServiceCase {
    const char* name;
    Operation operation;
    int itemId;  // of an item purchase
    bool network;
    std::optional<std::string> reply;  // none: the connection closes without a reply
    // The callback's arguments as text, code last. In the rows below 0 ends a purchase that went
    // through, 1 one that was turned down and 2 one whose connection closed. Without a network an
    // item purchase ends in 2 but a move purchase in 1.
    std::string result;
    int goldAfter;
    int hammersAfter;
    int energyAfter;
    std::vector<std::string> told;
    std::size_t purchasesSent;
    // Kept apart from purchasesSent because a login follows an answer that arrived but was not
    // accepted, such as an error or a text that is not JSON. A closed connection or a missing
    // network brings none.
    std::size_t loginsSent;
};

class PlayerPurchasesService : public PlayerPurchases, public testing::WithParamInterface<ServiceCase> {
  protected:
    static const char* endpoint(Operation operation) {
        switch (operation) {
            case Operation::Item:
                return "/buy_item_with_gold_mobile";
            case Operation::Moves:
                return "/buy_moves_with_gold";
            case Operation::Refill:
                return "/refill_energy_with_gold_mobile";
        }
        return "";
    }
    // Starts the operation; the result, written as "a b code", lands in `result`.
    void start(Player& player, Operation operation) {
        // The callbacks can run after start() has returned, so they copy this helper. What they
        // write to, results, is a member and lives as long as the test.
        const auto code = [](ResultCode c) { return std::to_string(static_cast<int>(c)); };
        switch (operation) {
            case Operation::Item:
                return player.buyItem(itemId, [&, code](int id, int amount, ResultCode c) {
                    results.push_back(std::to_string(id) + " " + std::to_string(amount) + " " + code(c));
                });
            case Operation::Moves:
                return player.buyMoves(14, 3, [&, code](int moves, ResultCode c) {
                    results.push_back(std::to_string(moves) + " " + code(c));
                });
            case Operation::Refill:
                player.setRefillEnergyCallback([&, code](int energy, ResultCode c) {
                    results.push_back(std::to_string(energy) + " " + code(c));
                    player.setRefillEnergyCallback(nullptr);
                });
                return player.refillEnergies();
        }
    }
    int itemId = 1;
    std::vector<std::string> results;
};

TEST_P(PlayerPurchasesService, AnswersAsTheServiceDecides) {
    const ServiceCase& c = GetParam();
    peer.on("POST", endpoint(c.operation),
            c.reply ? PeerReply::respond(200, *c.reply, "application/json") : PeerReply::closeConnection());
    platform().networkAvailable = c.network;
    Player& player = playerWith(50, 0, 7);
    itemId = c.itemId;
    start(player, c.operation);
    ASSERT_TRUE(settle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.result);
    EXPECT_EQ(player.gold(), c.goldAfter);
    EXPECT_EQ(player.getHammer(), c.hammersAfter);
    EXPECT_EQ(player.energy(), c.energyAfter);
    EXPECT_EQ(recorder->told, c.told);
    EXPECT_EQ(storedRow().gold, c.goldAfter);
    EXPECT_EQ(storedRow().hammer, c.hammersAfter);
    // Counts requests to every path, so one sent anywhere else by mistake fails here; the loop
    // then splits off the logins.
    EXPECT_EQ(peer.requests().size(), c.purchasesSent + c.loginsSent);
    std::size_t logins = 0;
    for (const PeerRequest& request : peer.requests())
        logins += request.path == "/login_facebook";
    EXPECT_EQ(logins, c.loginsSent);
}

// The new gold follows from the answer's sg: 50 - 12 = 38 for an item and 50 - 27 = 23 for moves.
// For an item, eia is the amount reported; with iid 1 it is added to the hammers (3 + 3 = 6),
// while with iid 2 the callback gets 4 and the hammers stay at 3, unannounced. RefillRefused shows
// that a refill turns down the mt of a move purchase. The names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PlayerPurchases, PlayerPurchasesService,
    testing::Values(
        ServiceCase{"ItemNoNetwork", Operation::Item, 1, false, "{}", "0 0 2", 50, 3, 0, {}, 0, 0},
        ServiceCase{"ItemHammers",
                    Operation::Item,
                    1,
                    true,
                    R"({"mt":"biwgm","sg":12,"iid":1,"eia":3})",
                    "1 3 0",
                    38,
                    6,
                    0,
                    {"gold 38", "hammer 6"},
                    1,
                    0},
        ServiceCase{"ItemIid2",
                    Operation::Item,
                    2,
                    true,
                    R"({"mt":"biwg","sg":12,"iid":2,"eia":4})",
                    "2 4 0",
                    38,
                    3,
                    0,
                    {"gold 38"},
                    1,
                    0},
        ServiceCase{
            "ItemRefused", Operation::Item, 1, true, R"({"mt":"er","ec":"x"})", "0 0 1", 50, 3, 0, {}, 1, 1},
        ServiceCase{
            "ItemTransportFailure", Operation::Item, 1, true, std::nullopt, "0 0 2", 50, 3, 0, {}, 1, 0},
        ServiceCase{"MovesNoNetwork", Operation::Moves, 0, false, "{}", "0 1", 50, 3, 0, {}, 0, 0},
        ServiceCase{"Moves",
                    Operation::Moves,
                    0,
                    true,
                    R"({"mt":"bmwg","sg":27})",
                    "5 0",
                    23,
                    3,
                    0,
                    {"gold 23"},
                    1,
                    0},
        ServiceCase{"MovesNotJson", Operation::Moves, 0, true, "<html>", "0 1", 50, 3, 0, {}, 1, 1},
        ServiceCase{
            "MovesTransportFailure", Operation::Moves, 0, true, std::nullopt, "0 2", 50, 3, 0, {}, 1, 0},
        // The refill asks the service whatever the platform says about the network.
        ServiceCase{"Refill",
                    Operation::Refill,
                    0,
                    false,
                    R"({"mt":"rewgm","sg":12})",
                    "5 0",
                    38,
                    3,
                    5,
                    {"gold 38", "energy 5"},
                    1,
                    0},
        ServiceCase{"RefillRefused",
                    Operation::Refill,
                    0,
                    true,
                    R"({"mt":"bmwg","sg":12})",
                    "0 1",
                    50,
                    3,
                    0,
                    {},
                    1,
                    1},
        ServiceCase{
            "RefillTransportFailure", Operation::Refill, 0, true, std::nullopt, "0 2", 50, 3, 0, {}, 1, 0}),
    [](const testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerPurchases, TheServiceItemPurchaseSavesAfterTheListenersAndTheLocalOneBefore) {
    peer.on("POST", "/buy_item_with_gold_mobile",
            PeerReply::respond(200, R"({"mt":"biwgm","sg":9,"iid":1,"eia":3})", "application/json"));
    Player& player = playerWith(50, 5, 7);
    auto watcher = std::make_shared<RowWatcher>([this] { return storedRow().hammer; });
    player.addHammerListener(watcher);
    player.buyItem(1, {});  // no receiver: the effects still apply
    ASSERT_TRUE(settle());
    // The listener heard the new count of 6 while the row still held 3, so a service purchase is
    // saved after its notices; once settled, the row holds 6 too.
    EXPECT_EQ(watcher->told, (std::vector<std::pair<int, int>>{{6, 3}}));
    EXPECT_EQ(storedRow().hammer, 6);
}

TEST_F(PlayerPurchases, ASpinAlwaysAsksTheServiceAndSavesThePrize) {
    // A prize is added to what the player has: 50 + 3 = 53 gold. The second row shows how the
    // numbers are read: the string "0" counts as 0, and 2.7 hammers are cut to 2. Both listeners
    // hear of a prize even where one share is 0, while a failed spin reports 0 and 0 with no
    // notice.
    const struct {
        const char* name;
        std::optional<std::string> reply;
        std::pair<int, int> result;
        int goldAfter;
        int hammersAfter;
        std::vector<std::string> told;
    } cases[] = {
        {"three gold", R"({"mt":"pslw","eg":3,"eh":0})", {3, 0}, 53, 3, {"gold 53", "hammer 3"}},
        {"hammers", R"({"mt":"pslw","eg":"0","eh":2.7})", {0, 2}, 50, 5, {"gold 50", "hammer 5"}},
        {"refused", R"({"mt":"er"})", {0, 0}, 50, 3, {}},
        {"transport failure", std::nullopt, {0, 0}, 50, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.on(
            "POST", "/player_spin_lucky_wheel",
            c.reply ? PeerReply::respond(200, *c.reply, "application/json") : PeerReply::closeConnection());
        // No server id and no network: the wheel asks the service all the same.
        Player& player = playerWith(50, 5);
        platform().networkAvailable = false;
        const double waitingBefore = player.spinWaitingTime();
        std::vector<std::pair<int, int>> results;
        player.spinLuckyWheel([&](int gold, int hammers) { results.emplace_back(gold, hammers); });
        ASSERT_TRUE(settle());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(recorder->told, c.told);
        EXPECT_EQ(storedRow().gold, c.goldAfter);
        EXPECT_EQ(storedRow().hammer, c.hammersAfter);
        // An empty list marks the rows without a prize. After a prize the waiting time is the
        // clock's runMs() plus 86,400,000 ms, which is 24 hours. A failed spin starts no new wait,
        // so the value stays as it was.
        if (c.told.empty())
            EXPECT_EQ(player.spinWaitingTime(), waitingBefore);
        else
            EXPECT_EQ(player.spinWaitingTime(), clock->runMs() + 86'400'000);
        recorder->told.clear();
        platform().networkAvailable = true;
        Player::resetSharedInstanceForTests();
    }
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
    // Both friends count, although one has a 4 and the other nothing in the last field. The list
    // is stored before each player is created, so this does not tell whether a living player would
    // notice a change.
    platform().db.saveFriendInfos({FriendInfo{"11", "Ann", std::nullopt}, FriendInfo{"12", "Bo", 4}});
    EXPECT_EQ(playerWith(0, 5).getNumberOfFriends(), 2);
    Player::resetSharedInstanceForTests();
    platform().db.resetFriends();
    EXPECT_EQ(playerWith(0, 5).getNumberOfFriends(), 0);
}

}  // namespace
}  // namespace bm::test
