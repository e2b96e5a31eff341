#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/CallbackRegistry.h"
#include "player/DirectorCalls.h"
#include "player/MobilePlatformServices.h"
#include "player/NetStatusMonitor.h"
#include "player/PlatformInterface.h"
#include "player/Player.h"
#include "player/SQLiteHelper.h"
#include "runtime/app/InputEvents.h"
#include "runtime/core/ListenerList.h"
#include "runtime/services/DeferredCalls.h"

namespace bm {

// The platform layer of the mobile build: start-up of the device services, activation, exit, the back and
// menu keys, the locale, network reachability, the host callbacks and persistence (through SQLiteHelper).
//
// Facebook: the login opens the session, reads the profile, friends and invitable friends (first pages
// only) and hands over to the server login of Player once the profile and the friends are in. Every login
// attempt has its own number; a reply of an attempt that was cancelled, logged out or superseded is
// dropped, so a late reply never connects a player who gave up. The stored uid changes (and the previous
// account's own scores are dropped) only when the attempt's server login is accepted.
//
// Store: a completed purchase is answered to "onPurchaseGoldFeedback" and consumed only after that receiver
// has returned (it credits and saves the gold); one that arrives before the receiver exists is held, not
// consumed, until it is registered. Adverts: at most one interstitial per gap, which starts at
// construction at 180 s and grows by 30 s with each advert shown.
//
// Network state: true from construction until the reachability monitor's first answer, then its last
// answer. With no probe address configured (the default build) nothing is probed and it stays true, so each
// service reports its own failure instead of a guessed "no network".
class MobilePlatformWrapper : public PlatformInterface {
  public:
    static constexpr const char* defaultFacebookName = "Adventurer";
    static constexpr double initialAdsCountdownMs = 180000;
    static constexpr double adsCountdownStepMs = 30000;

    // An entry of the Graph friend list, as the reply gives it.
    struct GraphFriend {
        std::string id;
        std::string name;
    };
    // An entry of the invitable-friend list; id is what the invite dialog takes as a recipient.
    struct InvitableFriend {
        std::string id;
        std::string name;
        std::string pictureUrl;
    };

    // The locale code of a language tag ("en-US"): the first of th, de, pt, fr, nl, es, it that the tag
    // contains anywhere, case-sensitively, else "en_US".
    static std::string localeForLanguageTag(std::string_view tag);

    explicit MobilePlatformWrapper(MobilePlatformServices services = MobilePlatformServices::device());
    ~MobilePlatformWrapper() override;
    MobilePlatformWrapper(const MobilePlatformWrapper&) = delete;
    MobilePlatformWrapper& operator=(const MobilePlatformWrapper&) = delete;

    // Registered by the director once it exists.
    void setDirectorCalls(DirectorCalls calls) override { _director = std::move(calls); }

    const std::string& cachedFacebookUid() const { return _cachedFacebookUid; }
    double lastTimeShownAds() const { return _lastTimeShownAds; }
    double initialAdsCountdown() const { return _initialAdsCountdown; }
    bool requestingInterstitial() const { return _requestingInterstitial; }
    NetStatusMonitor& netStatusMonitor() { return *_netStatusMonitor; }
    bool loggingInToServer() const { return _loggingInToServer; }

    std::string getLocale() override;
    bool isNetworkAvailable() override { return _networkStatus; }
    void handleFbError190() override {}
    bool loginFbFromCache() override;
    void saveFriendScores(const std::vector<FriendInfo>& friends, const FriendScores& scores,
                          int highestStage) override;
    FriendScores loadFriendScores() override;
    void saveFriendInfos(const std::vector<FriendInfo>& friends) override;
    std::vector<FriendInfo> loadFriendInfos() override;
    void loginFacebook() override;
    void logoutFacebook() override;
    void saveScores(const std::vector<int>& scores) override;
    std::vector<int> loadScores() override;
    std::string getCookie(const std::string& name) override;
    void setCookie(const std::string& name, const std::string& value, double lifetimeDays) override;
    int getNumberOfInvitableFriends() override { return static_cast<int>(_invitableFriends.size()); }
    std::string getInvitableFriendIdAtIndex(int index) override;
    std::string getInvitableFriendNameAtIndex(int index) override;
    void inviteFriendsWithFriendIds(const std::string& ids) override;
    void requestEnergyWithFriendIds(const std::string& ids) override;
    std::string getInvitableFriendPictureUrlFromUid(const std::string& id) override;
    void sendEnergyWithFriendIds(const std::string& ids) override;
    void sendEnergyWithFriendId(const std::string& id) override;
    double getCurrencyValuePerUSD() override { return 1; }
    std::string getCurrencyString() override { return "USD"; }
    void buyGoldBars(int package) override;
    std::string getAccessToken() override;
    std::string getFacebookName() override { return _facebookName; }
    int getFriendInfoCount() override { return static_cast<int>(_friendInfos.size()); }
    std::string getFriendIdAtIndex(int index) override;
    std::string getFriendNameAtIndex(int index) override;
    void addCallback(const std::string& name, PlatformCallback callback) override;
    // Does nothing: what reaches it are Graph replies, which are never logged.
    void log(const std::string&) override {}
    void clearAppRequests() override;
    void savePlayer(const PlayerStates& player) override;
    std::optional<PlayerStates> loadPlayerStates() override;
    bool showInterstitial(std::function<void()> onClosed) override;

  private:
    void listenToApplication();
    void checkKeypress(rt::DeviceKey key);
    void handleActivate();
    void handleDeactivate();
    void handleExiting();
    void onNetworkStatusChanged(bool status);
    void onAdvertEvent(const rt::AdvertEvent& event);
    void onPurchaseEvent(const rt::StorePurchaseEvent& event);
    void requestInterstitial();
    // The answer of a request dialog that can't open without the Facebook service.
    void failDialog(const char* kind);
    void openDialog(const char* messageKey, const std::string& ids, rt::AppRequestAction action,
                    const char* data);
    void cancelAndLogout();
    void onSessionCompleted(std::uint64_t attempt, const rt::FacebookLoginResult& result);
    void onProfileReply(const rt::GraphReply& reply);
    void onFriendsReply(const rt::GraphReply& reply);
    void onInvitableFriendsReply(const rt::GraphReply& reply);
    void syncWhenReadsAreIn();
    // The attempt's id is current until the next login or logout.
    bool isCurrentAttempt(std::uint64_t attempt) const { return *_loginAttempt == attempt; }
    // A Graph handler that runs only while the attempt is current.
    rt::FacebookService::GraphHandler forAttempt(
        std::uint64_t attempt, void (MobilePlatformWrapper::*handle)(const rt::GraphReply&));
    Player::LoginAttempt serverLoginAttempt(std::uint64_t attempt);

    MobilePlatformServices _services;
    DirectorCalls _director;
    CallbackRegistry _callbacks;
    std::unique_ptr<NetStatusMonitor> _netStatusMonitor;
    std::optional<SQLiteHelper> _sqlHelper;
    bool _networkStatus = true;
    std::string _cachedFacebookUid;
    std::string _facebookName = defaultFacebookName;
    bool _loggingInToServer = false;
    bool _gotFacebookName = false;
    bool _gotFriendInfos = false;
    // The uid of the profile read in the current attempt; stored once its server login is accepted.
    std::optional<std::string> _attemptFacebookUid;
    std::vector<GraphFriend> _friendInfos;
    std::vector<InvitableFriend> _invitableFriends;
    // Shared so a server-login reply that outlives this layer can still tell its attempt is over.
    std::shared_ptr<std::uint64_t> _loginAttempt = std::make_shared<std::uint64_t>(0);
    bool _requestingInterstitial = false;
    double _lastTimeShownAds = 0;
    double _initialAdsCountdown = initialAdsCountdownMs;
    std::function<void()> _dismissInterstitialCallback;
    std::vector<rt::ListenerId> _applicationListeners;
    // Last, so answers still owed are dropped before anything they reach.
    rt::DeferredCalls _calls;
};

}  // namespace bm
