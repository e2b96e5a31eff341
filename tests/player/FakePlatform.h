/*
 * Stands in for the platform layer so that game code can run in a test without social services,
 * adverts or a real store. Saving and loading pass straight through to a SQLite database in the
 * given directory, and receivers go into a real CallbackRegistry, which also carries the store's
 * results back. Tests steer it through networkAvailable and read what happened from its public
 * members.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "player/CallbackRegistry.h"
#include "player/PlatformInterface.h"
#include "player/SQLiteHelper.h"

namespace bm::test {

// A platform layer for tests: persistence goes to a real database, callbacks to the real registry, the
// store answers at once from `networkAvailable`; the social and advert services are absent.
class FakePlatform : public PlatformInterface {
  public:
    explicit FakePlatform(const std::filesystem::path& storage) : db(storage) {}

    SQLiteHelper db;
    CallbackRegistry callbacks;
    // Read afresh on each purchase, so a test can switch the network off and on between calls.
    bool networkAvailable = true;
    // Notes each package asked for, in order, including requests that are then refused or fail for
    // lack of a network.
    std::vector<int> boughtPackages;
    int appRequestClearings = 0;
    // Gold per package, with the package number as index: package 3 gives 260. The range check in
    // buyGoldBars has to match the length of this table.
    static constexpr int kPackageGold[] = {10, 55, 110, 260, 550};

    std::string getLocale() override { return "en_US"; }
    bool isNetworkAvailable() override { return networkAvailable; }
    void handleFbError190() override {}
    bool loginFbFromCache() override { return false; }
    void saveFriendScores(const std::vector<FriendInfo>& friends, const FriendScores& scores,
                          int highestStage) override {
        db.saveFriendScores(friends, scores, highestStage);
    }
    FriendScores loadFriendScores() override { return db.loadFriendScores(); }
    void saveFriendInfos(const std::vector<FriendInfo>& friends) override { db.saveFriendInfos(friends); }
    std::vector<FriendInfo> loadFriendInfos() override { return db.loadFriendInfos(); }
    void loginFacebook() override {}
    // Logging in does nothing here, but logging out still resets the friends in the database, so
    // stored state can change.
    void logoutFacebook() override { db.resetFriends(); }
    void saveScores(const std::vector<int>& scores) override { db.saveScores(scores); }
    std::vector<int> loadScores() override { return db.loadScores(); }
    std::string getCookie(const std::string& name) override { return db.getCookie(name); }
    // The last argument is ignored: the database gets just the name and the value.
    void setCookie(const std::string& name, const std::string& value, double) override {
        db.setCookie(name, value);
    }
    // A count of zero goes with the empty strings below, so code that walks the list by index has
    // nothing to ask for.
    int getNumberOfInvitableFriends() override { return 0; }
    std::string getInvitableFriendIdAtIndex(int) override { return ""; }
    std::string getInvitableFriendNameAtIndex(int) override { return ""; }
    void inviteFriendsWithFriendIds(const std::string&) override {}
    void requestEnergyWithFriendIds(const std::string&) override {}
    std::string getInvitableFriendPictureUrlFromUid(const std::string&) override { return ""; }
    void sendEnergyWithFriendIds(const std::string&) override {}
    void sendEnergyWithFriendId(const std::string&) override {}
    // A rate of 1 leaves amounts unchanged when they are converted.
    double getCurrencyValuePerUSD() override { return 1; }
    std::string getCurrencyString() override { return "USD"; }
    // Answers from inside the call, so a registered receiver may run before this returns; without
    // one the registry holds the result.
    void buyGoldBars(int package) override {
        boughtPackages.push_back(package);
        // The network is checked first, so a package out of range gives NetworkError while offline
        // and Refused only when online.
        if (!networkAvailable) {
            callbacks.purchaseGoldFeedback(0, ResultCode::NetworkError);
        } else if (package < 0 || package > 4) {
            callbacks.purchaseGoldFeedback(0, ResultCode::Refused);
        } else {
            callbacks.purchaseGoldFeedback(kPackageGold[package], ResultCode::Success);
        }
    }
    std::string getAccessToken() override { return ""; }
    std::string getFacebookName() override { return "Adventurer"; }
    int getFriendInfoCount() override { return 0; }
    std::string getFriendIdAtIndex(int) override { return ""; }
    std::string getFriendNameAtIndex(int) override { return ""; }
    void addCallback(const std::string& name, PlatformCallback callback) override {
        callbacks.add(name, std::move(callback));
    }
    void log(const std::string&) override {}
    // Only counts the calls, for tests to compare.
    void clearAppRequests() override { ++appRequestClearings; }
    void savePlayer(const PlayerStates& player) override { db.savePlayerStates(player); }
    std::optional<PlayerStates> loadPlayerStates() override { return db.loadPlayerStates(); }
    // Reports that no advert was shown and drops the function without calling it.
    bool showInterstitial(std::function<void()>) override { return false; }
};

}  // namespace bm::test
