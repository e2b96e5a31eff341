#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/EnergyListener.h"
#include "player/FbRequestListener.h"
#include "player/FriendInfo.h"
#include "player/GoldListener.h"
#include "player/HammerListener.h"
#include "player/PlayerStates.h"
#include "player/ResultCode.h"
#include "player/WeakListenerList.h"
#include "player/WebServiceMessages.h"
#include "runtime/core/ListenerList.h"

namespace bm {

class FriendScoresHolder;
class PlayerScoresHolder;

// The one profile of the person playing, alive from start-up to the end of the process. Every change
// is written at once to the local player row through the platform layer.
//
// Energy regenerates one per 1800 s up to the maximum. The clock counts epoch time, so a gap in the
// frames (the application in the background, the process suspended) is credited in full on the next
// frame, exactly as the catch-up at start-up credits the time the game was closed: one energy per
// 1800 s, capped at the maximum, the remainder carried into the countdown. No activation call is needed.
class Player : public std::enable_shared_from_this<Player> {
    struct CreateKey {
        explicit CreateKey() = default;
    };

  public:
    static constexpr int energyRegenSeconds = 1800;
    // The local price of any item pack and the hammers it gives.
    static constexpr int itemPackGold = 9;
    static constexpr int itemPackAmount = 3;
    // Two refill prices on purpose. The price shown and checked (getGoldForRefillEnergies) starts here
    // and follows the service's own price after a server login; the local path (no server id) always
    // charges localRefillGold, whatever the service asks.
    static constexpr int refillGoldBeforeLogin = 9;
    static constexpr int localRefillGold = 9;
    // The item whose pack is hammers.
    static constexpr int hammerItemId = 1;
    // Extra moves: the first three purchases in a level cost this, the later ones this times their count.
    static constexpr int movePackGold = 9;
    static constexpr int movesBought = 5;
    // The lucky wheel turns once a day.
    static constexpr double spinGapMs = 86'400'000;
    // (item id, amount, Success), or (0, 0, failure).
    using BuyItemCallback = std::function<void(int itemId, int amount, ResultCode code)>;
    // (5, Success), or (0, failure).
    using BuyMovesCallback = std::function<void(int moves, ResultCode code)>;
    // (1, Success), or (0, Refused) without a hammer.
    using UseHammerCallback = std::function<void(int used, ResultCode code)>;
    // (gold won, hammers won), or (0, 0) for a failed spin.
    using SpinCallback = std::function<void(int gold, int hammers)>;
    // (maximum energy, Success), or (0, failure).
    using RefillEnergyCallback = std::function<void(int energy, ResultCode code)>;
    // The number of gifts accepted, or -1 for a failure.
    using AcceptGiftsCallback = std::function<void(int count)>;
    // What a server login belongs to. A Facebook login hands both in: isCurrent turns false once that
    // login was cancelled or superseded, and onAccepted runs first when its reply is accepted. Without
    // them (the login after a refused purchase) only a logout after the call drops the reply.
    struct LoginAttempt {
        std::function<bool()> isCurrent;
        std::function<void()> onAccepted;
    };
    // The built-in rivals of every leaderboard.
    static constexpr const char* rivalUidPrefix = "oflp";

    // Creates the profile on first use (the platform layer must be installed) and returns it.
    static Player& initSharedInstance();
    // The profile, or nullptr before the first initSharedInstance.
    static Player* singleton();
    // Test-only: drops the profile, so the next initSharedInstance loads it again.
    static void resetSharedInstanceForTests();

    explicit Player(CreateKey);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int energy() const { return _energy; }
    int maxEnergy() const { return _maxEnergy; }
    // Seconds left until the next energy as of the last frame; -1 when full (the clock stands still).
    double energyRegenCounter() const { return _energyRegenCounter; }
    int gold() const { return _gold; }
    int getHammer() const { return _hammer; }
    int playerId() const { return _playerId; }
    const std::string& secret() const { return _secret; }
    // "pid" and "sc" for the game web service.
    ServiceIdentity serviceIdentity() const { return {_playerId, _secret}; }
    const std::string& getFacebookUid() const { return _facebookUid; }
    bool isConnected() const { return !_facebookUid.empty(); }
    bool isPlayerInfosSynced() const { return _syncedPlayerInfo; }
    const std::string& promotionalCode() const { return _promotionalCode; }
    int promotionalLevel() const { return _promotionalLevel; }
    // Run-time milliseconds from which the lucky wheel may be spun.
    double spinWaitingTime() const { return _spinWaitingTime; }
    int getGoldForRefillEnergies() const { return _goldForRefillEnergies; }
    // Friends who play the game.
    int getNumberOfFriends() const { return static_cast<int>(_friendInfos.size()); }
    // "" (or none) when the index is outside the list.
    std::string getFriendUidAtIndex(int index) const;
    std::string getFriendNameAtIndex(int index) const;
    // None until the game web service has reported the friend's level.
    std::optional<int> getFriendLastLevelAtIndex(int index) const;
    // The own name for the own uid (once a server login was accepted in this run), a friend's name, else "".
    std::string getFacebookNameFromFbUid(const std::string& uid) const;
    // The first friend in list order whose next level is `level`: the one shown at that map node.
    std::optional<std::string> getFriendUidAtLevel(int level) const;
    bool isRequestingFriendLevels() const { return _requestingFriendLevels; }
    // Any item pack costs the same.
    bool canBuyItemWithGold(int) const { return _gold >= itemPackGold; }
    bool canRefillEnergiesWithGold() const { return _gold >= _goldForRefillEnergies; }
    // The price of the next five extra moves after `purchasesMade` purchases in the level.
    static int getMovePrices(int purchasesMade);
    bool canBuyMovesWithGold(int purchasesMade) const { return _gold >= getMovePrices(purchasesMade); }

    std::shared_ptr<PlayerScoresHolder> getScoresHolder() const { return _scoresHolder; }
    std::shared_ptr<FriendScoresHolder> getFriendScoresHolder() const { return _friendScoresHolder; }
    // The highest stage with an own score; the next playable level is this + 1.
    int getReachedLevel() const;
    // A Facebook login has finished in this run: connected, the row synchronised with the game web service,
    // the own scores no longer synchronising and no fetch of the friends' levels out.
    bool loggedInSuccess() const;

    // The server login: "login_facebook" with the token and the gold above 50. Each call sends anew.
    void syncPlayerInfos(LoginAttempt attempt = {});
    // A new Facebook login begins: a friend-level fetch that failed in an earlier one no longer blocks it.
    void facebookLoginStarting() { _requestingFriendLevels = false; }
    // Facebook uid, friends, requests and promotional code forgotten; ids, secret, gold, energy, hammers,
    // own scores and the refill price stay.
    void logout();
    // "get_friends_stages" for every friend in list order.
    void requestFriendLevels();

    // Friends who play, in the order received.
    const std::vector<FriendInfo>& friendInfos() const { return _friendInfos; }
    // The uids whose scores the leaderboard of the level shows: the rivals that fit below the last level,
    // then, when connected, every friend known to have reached the level before it.
    std::vector<std::string> getFriendUidsAtLevel(int level) const;

    // Epoch second at which the running countdown began (now - 1801 when full): what the row keeps.
    std::int64_t getLastTimeEnergyIncreased() const;

    // Spends one energy for a level start; false, changing nothing, at 0 energy.
    bool spentEnergy();
    // Sets the energy after a won level (capped at the maximum), tells the energy listeners and saves.
    void gotEnergyFromWonGame(int energy);

    // Gold bought in the store: added, saved, and the gold listeners told.
    void purchasedGold(int gold);
    // Each priced purchase is done here, answered before the call returns, for a player without a server
    // id, and asked of the game web service otherwise. A service purchase keeps one result slot per kind;
    // a second call while one is out replaces it. A refusal logs in to the service again, whose reply
    // brings the gold back in line.
    //
    // An item pack with gold; item 1 gives hammers. Without network: (0, 0, NetworkError), nothing sent.
    void buyItem(int itemId, BuyItemCallback fn);
    // Five extra moves in `level` after `purchasesMade` purchases there. Without network: (0, Refused).
    void buyMoves(int level, int purchasesMade, BuyMovesCallback fn);
    // Where refill results go; the caller sets it before refillEnergies and clears it after the result.
    void setRefillEnergyCallback(RefillEnergyCallback fn) { _refillEnergyCallback = std::move(fn); }
    // Fills the energy to the maximum for gold; the result goes to the refill callback.
    void refillEnergies();
    // Spends one hammer; always local. The level is not used.
    void useHammer(int level, UseHammerCallback fn);
    // The daily wheel, always through the service; the prize is saved at once.
    void spinLuckyWheel(SpinCallback fn);

    // The per-frame tick: advances the energy clock and, while it runs, tells the energy listeners.
    // Subscribed to the application's per-frame event when one runs at construction.
    void advanceFrame();

    // Pending Facebook requests: none before the first accepted server login and after a logout.
    void requestFbRequests();
    int getNumberOfFbRequests() const { return _fbRequests ? static_cast<int>(_fbRequests->size()) : 0; }
    std::optional<FbRequest> getFbRequestAtIndex(int index) const;
    // Accepts the energy gifts of these senders; fn gets the number accepted, or -1.
    void acceptEnergyGiftFromUids(const std::vector<std::string>& uids, AcceptGiftsCallback fn);
    // Tells the service energy was sent to these friends; their asks leave the list at once.
    void sendEnergyGiftToUids(const std::vector<std::string>& uids);
    // Tells the service these friends were asked for energy.
    void sendRequestEnergyToFriends(const std::vector<std::string>& uids);
    // Ignores the requests of one type from these senders; they leave the list at once.
    void ignoreFacebookRequestFromUids(const std::vector<std::string>& uids, int type);
    // Takes out the first request of that type from that sender, if any.
    void removeFacebookRequestFromSenderUidAndRequestType(const std::string& uid, int type);

    // Listeners are held without being owned; the same one may be added twice and is then told twice.
    // A remove operation takes out the first entry of that listener.
    void addEnergyListener(const std::shared_ptr<EnergyListener>& listener) {
        _energyListeners.add(listener);
    }
    void removeEnergyListener(const EnergyListener* listener) { _energyListeners.remove(listener); }
    void addGoldListener(const std::shared_ptr<GoldListener>& listener) { _goldListeners.add(listener); }
    void removeGoldListener(const GoldListener* listener) { _goldListeners.remove(listener); }
    void addHammerListener(const std::shared_ptr<HammerListener>& listener) {
        _hammerListeners.add(listener);
    }
    void removeHammerListener(const HammerListener* listener) { _hammerListeners.remove(listener); }
    void cleanHammerListeners() { _hammerListeners.clear(); }
    void addFbRequestListener(const std::shared_ptr<FbRequestListener>& listener) {
        _fbRequestListeners.add(listener);
    }
    void removeFbRequestListener(const FbRequestListener* listener) { _fbRequestListeners.remove(listener); }

  private:
    void load();
    void applyStoredRow(const PlayerStates& row);
    void startCountdown(double seconds);
    void stopCountdown();
    bool clockRunning() const { return _energyRegenCounter >= 0; }
    PlayerStates states() const;
    void savePlayer() const;

    void notifyEnergyListeners();
    void notifyGoldListeners();
    void notifyHammerListeners();
    bool hasServerId() const { return _playerId >= 1; }
    template <class Reply>
    std::function<void(const WebResult<Reply>&)> whileAlive(void (Player::*handle)(const WebResult<Reply>&));
    void onBuyItemReply(const WebResult<BuyItemReply>& result);
    void onBuyMovesReply(const WebResult<GoldChargedReply>& result);
    void onRefillReply(const WebResult<GoldChargedReply>& result);
    void onSpinReply(const WebResult<SpinReply>& result);
    void fillEnergyFor(int gold);
    void answerRefill(int energy, ResultCode code);
    void onLoginReply(const WebResult<LoginReply>& result, const LoginAttempt& attempt);
    void onFriendLevelsReply(const WebResult<FriendsStagesReply>& result);
    void onFbRequestsReply(const WebResult<FbRequestsReply>& result);
    void onAcceptEnergiesReply(const WebResult<AcceptEnergiesReply>& result, const AcceptGiftsCallback& fn);
    // A reply handler that runs only while this profile lives and no logout came since it was sent.
    template <class Reply>
    std::function<void(const WebResult<Reply>&)> unlessLoggedOut(
        void (Player::*handle)(const WebResult<Reply>&));

    static std::shared_ptr<Player> _sharedInstance;

    std::string _facebookUid;
    int _playerId = -1;
    std::string _secret;
    bool _syncedPlayerInfo = false;
    int _gold = 0;
    int _hammer = 3;
    int _energy = 0;
    int _maxEnergy = 5;
    double _energyRegenCounter = -1;
    double _counterEpochMs = 0;  // epoch time at which _energyRegenCounter was last brought up to date
    int _goldForRefillEnergies = refillGoldBeforeLogin;
    std::string _promotionalCode;
    int _promotionalLevel = -1;
    double _spinWaitingTime = 86400;

    std::shared_ptr<PlayerScoresHolder> _scoresHolder;
    std::shared_ptr<FriendScoresHolder> _friendScoresHolder;
    std::vector<FriendInfo> _friendInfos;
    // Set by the first accepted server login of the run's Facebook login.
    std::optional<std::string> _facebookName;
    bool _builtFriendInfos = false;
    bool _requestingFriendLevels = false;
    std::optional<std::vector<FbRequest>> _fbRequests;
    bool _requestingFbRequests = false;
    // Counts logouts, so a reply to a call sent before one is dropped.
    std::uint64_t _logouts = 0;

    WeakListenerList<EnergyListener> _energyListeners;
    WeakListenerList<GoldListener> _goldListeners;
    WeakListenerList<HammerListener> _hammerListeners;
    WeakListenerList<FbRequestListener> _fbRequestListeners;

    RefillEnergyCallback _refillEnergyCallback;
    BuyItemCallback _buyItemCallback;
    BuyMovesCallback _buyMovesCallback;
    SpinCallback _spinCallback;

    std::optional<rt::ListenerId> _frameHook;
};

}  // namespace bm
