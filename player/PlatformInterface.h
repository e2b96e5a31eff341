#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/DirectorCalls.h"
#include "player/FriendInfo.h"
#include "player/FriendScores.h"
#include "player/PlatformCallback.h"
#include "player/PlayerStates.h"

namespace bm {

// The one seam between the game and the services of the device. No operation raises an error to its
// caller; results of logins, dialogs, purchases and adverts arrive later on the game thread.
// Operations that store the player take the player's values rather than the profile itself.
class PlatformInterface {
  public:
    virtual ~PlatformInterface() = default;

    // One of "th_TH", "de_DE", "pt_BR", "fr_FR", "nl_NL", "es_LA", "it_IT", "en_US".
    virtual std::string getLocale() = 0;
    virtual bool isNetworkAvailable() = 0;
    virtual void handleFbError190() = 0;
    // True when a Facebook session is already open.
    virtual bool loginFbFromCache() = 0;
    // Stores new and raised scores of `friends` for the stages 1 to `highestStage`.
    virtual void saveFriendScores(const std::vector<FriendInfo>& friends, const FriendScores& scores,
                                  int highestStage) = 0;
    virtual FriendScores loadFriendScores() = 0;
    virtual void saveFriendInfos(const std::vector<FriendInfo>& friends) = 0;
    virtual std::vector<FriendInfo> loadFriendInfos() = 0;
    virtual void loginFacebook() = 0;
    virtual void logoutFacebook() = 0;
    // Own best scores indexed by stage, entry 0 a placeholder 0.
    virtual void saveScores(const std::vector<int>& scores) = 0;
    virtual std::vector<int> loadScores() = 0;
    virtual std::string getCookie(const std::string& name) = 0;
    // The lifetime is ignored.
    virtual void setCookie(const std::string& name, const std::string& value, double lifetimeDays) = 0;
    virtual int getNumberOfInvitableFriends() = 0;
    virtual std::string getInvitableFriendIdAtIndex(int index) = 0;
    virtual std::string getInvitableFriendNameAtIndex(int index) = 0;
    // `ids` are joined by commas.
    virtual void inviteFriendsWithFriendIds(const std::string& ids) = 0;
    virtual void requestEnergyWithFriendIds(const std::string& ids) = 0;
    // "" when the id is not among the invitable friends.
    virtual std::string getInvitableFriendPictureUrlFromUid(const std::string& id) = 0;
    virtual void sendEnergyWithFriendIds(const std::string& ids) = 0;
    virtual void sendEnergyWithFriendId(const std::string& id) = 0;
    virtual double getCurrencyValuePerUSD() = 0;
    virtual std::string getCurrencyString() = 0;
    // Package 0 to 4; the outcome goes to the receiver "onPurchaseGoldFeedback".
    virtual void buyGoldBars(int package) = 0;
    virtual std::string getAccessToken() = 0;
    virtual std::string getFacebookName() = 0;
    virtual int getFriendInfoCount() = 0;
    virtual std::string getFriendIdAtIndex(int index) = 0;
    virtual std::string getFriendNameAtIndex(int index) = 0;
    // Keeps "onPurchaseGoldFeedback" and "onFacebookUICallback"; other names are ignored.
    virtual void addCallback(const std::string& name, PlatformCallback callback) = 0;
    virtual void log(const std::string& text) = 0;
    // Lists the player's Facebook app requests and deletes each, last to first; outcomes go to log.
    virtual void clearAppRequests() = 0;
    virtual void savePlayer(const PlayerStates& player) = 0;
    // None when the player row can't be read.
    virtual std::optional<PlayerStates> loadPlayerStates() = 0;
    // True when an advert is shown; `onClosed` then runs once when it closes.
    virtual bool showInterstitial(std::function<void()> onClosed) = 0;
    // The device keys and the login's cancellation reach the director through these; a layer without
    // device keys ignores them. Empty calls unregister.
    virtual void setDirectorCalls(DirectorCalls) {}
};

}  // namespace bm
