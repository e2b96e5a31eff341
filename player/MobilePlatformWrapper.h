#pragma once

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
#include "player/SQLiteHelper.h"
#include "runtime/app/InputEvents.h"
#include "runtime/core/ListenerList.h"
#include "runtime/services/DeferredCalls.h"

namespace bm {

// The platform layer of the mobile build: start-up of the device services, activation, exit, the back and
// menu keys, the locale, network reachability, the host callbacks and persistence (through SQLiteHelper).
//
// Not built yet: the Facebook login, Graph reads and request dialogs, store purchases and showing adverts.
// Until they are, those operations answer as the platform does with no Facebook session, no store and no
// advert ready: no login opens, dialogs report "error_code", purchases fail (code 2 without network, else
// code 1), and showInterstitial only asks for an advert.
//
// Network state: true from construction until the reachability monitor's first answer, then its last
// answer. With no probe address configured (the default build) nothing is probed and it stays true, so each
// service reports its own failure instead of a guessed "no network".
class MobilePlatformWrapper : public PlatformInterface {
  public:
    static constexpr const char* defaultFacebookName = "Adventurer";
    static constexpr double initialAdsCountdownMs = 180000;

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
    bool requestingInterstitial() const { return _requestingInterstitial; }
    NetStatusMonitor& netStatusMonitor() { return *_netStatusMonitor; }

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
    int getNumberOfInvitableFriends() override { return 0; }
    std::string getInvitableFriendIdAtIndex(int) override { return {}; }
    std::string getInvitableFriendNameAtIndex(int) override { return {}; }
    void inviteFriendsWithFriendIds(const std::string& ids) override;
    void requestEnergyWithFriendIds(const std::string& ids) override;
    std::string getInvitableFriendPictureUrlFromUid(const std::string&) override { return {}; }
    void sendEnergyWithFriendIds(const std::string& ids) override;
    void sendEnergyWithFriendId(const std::string& id) override;
    double getCurrencyValuePerUSD() override { return 1; }
    std::string getCurrencyString() override { return "USD"; }
    void buyGoldBars(int package) override;
    std::string getAccessToken() override;
    std::string getFacebookName() override { return _facebookName; }
    int getFriendInfoCount() override { return 0; }
    std::string getFriendIdAtIndex(int) override { return {}; }
    std::string getFriendNameAtIndex(int) override { return {}; }
    void addCallback(const std::string& name, PlatformCallback callback) override;
    // Does nothing: what reaches it are Graph replies, which are never logged.
    void log(const std::string&) override {}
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
    void requestInterstitial();
    // The answer of a request dialog that can't open without a session.
    void failDialog(const char* kind);

    MobilePlatformServices _services;
    DirectorCalls _director;
    CallbackRegistry _callbacks;
    std::unique_ptr<NetStatusMonitor> _netStatusMonitor;
    std::optional<SQLiteHelper> _sqlHelper;
    bool _networkStatus = true;
    std::string _cachedFacebookUid;
    std::string _facebookName = defaultFacebookName;
    bool _loggingInToServer = false;
    bool _requestingInterstitial = false;
    double _lastTimeShownAds = 0;
    std::vector<rt::ListenerId> _applicationListeners;
    // Last, so answers still owed are dropped before anything they reach.
    rt::DeferredCalls _calls;
};

}  // namespace bm
