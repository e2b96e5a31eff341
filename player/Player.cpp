/*
 * Keeps one player's gold, hammers, energy, Facebook friends and requests in memory, and passes a
 * snapshot of the row to the platform layer whenever one of the stored values changes. Start-up
 * loads the row and credits the energy due since its time stamp; after that a frame hook drives
 * the countdown. Purchases take one of two paths: a player without a server id is served locally,
 * while one with an id sends a web service call whose reply handler applies the result. Reply
 * handlers hold a weak pointer to the profile, and some also compare a logout count, so late
 * replies cannot touch a profile that is gone or a login that has ended. The platform layer has to
 * be installed before the profile is created, or nothing is loaded.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "player/FriendScoresHolder.h"
#include "player/PlatformWrapper.h"
#include "player/PlayerScoresHolder.h"
#include "player/WebServiceClient.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"

namespace bm {

// Held by a shared_ptr because weak_from_this() yields a usable pointer only for an object that a
// shared_ptr owns.
std::shared_ptr<Player> Player::_sharedInstance;

namespace {

// Stands in for a stored maximum below 1, with which energy 0 would already count as full and the
// clock would not start.
constexpr int kDefaultMaxEnergy = 5;

double epochMs() {
    return rt::Clock::current().epochMs();
}

// The current epoch second, rounded to the nearest.
std::int64_t epochSecond() {
    return std::llround(epochMs() / 1000.0);
}

}  // namespace

// Loading is a separate step after construction: weak_from_this() is still empty inside the
// constructor, and load() hands such pointers to the frame hook and both score holders. The
// pointer is also assigned before load() runs, so singleton() already works during it.
Player& Player::initSharedInstance() {
    if (!_sharedInstance) {
        _sharedInstance = std::make_shared<Player>(CreateKey{});
        _sharedInstance->load();
    }
    return *_sharedInstance;
}

Player* Player::singleton() {
    return _sharedInstance.get();
}

void Player::resetSharedInstanceForTests() {
    _sharedInstance.reset();
}

// Public so that make_shared can reach it, but CreateKey is private, so code outside the class
// cannot name the key.
Player::Player(CreateKey) {}

// The application may already be gone, or may not have existed when load() ran, so both the hook
// and the instance are checked before removal.
Player::~Player() {
    if (_frameHook)
        if (auto* app = rt::Application::instance()) app->remove(*_frameHook);
}

void Player::load() {
    if (auto* app = rt::Application::instance()) {
        // The hook holds a weak pointer, so the application's hook list does not keep the profile
        // alive. The frame time passed in is ignored, because advanceFrame() measures epoch time
        // itself.
        _frameHook = app->addFrameHook(rt::FramePhase::EnterFrame, [weak = weak_from_this()](double) {
            if (auto self = weak.lock()) self->advanceFrame();
        });
    } else {
        rt::log().info("player: no application runs yet; the energy clock ticks only through advanceFrame");
    }

    PlatformInterface* platform = PlatformWrapper::platform.get();
    if (!platform) rt::log().error("player: created before the platform layer; nothing is loaded or saved");
    if (platform) _friendInfos = platform->loadFriendInfos();
    _scoresHolder = std::make_shared<PlayerScoresHolder>(weak_from_this());
    _friendScoresHolder = std::make_shared<FriendScoresHolder>(weak_from_this());

    std::optional<PlayerStates> row = platform ? platform->loadPlayerStates() : std::nullopt;
    if (row) {
        applyStoredRow(*row);
        return;
    }
    // The initial values stand; the clock still runs below the maximum, so energy comes back.
    rt::log().error("player: the stored player could not be read; starting from the initial values");
    // With the initial values this is energy 0 of 5, so the first energy arrives after a full 1800
    // s.
    if (_energy < _maxEnergy) startCountdown(energyRegenSeconds);
}

// Copies the row, repairs unusable figures, then credits the time since the stamp. The repairs
// come first because the credit is computed from the energy and its maximum. Example: energy 2 of
// 5 with a stamp 4000 s old gives 2 energies, so 4 of 5, and a countdown of 1400 s.
void Player::applyStoredRow(const PlayerStates& row) {
    _playerId = row.playerId;
    _secret = row.secret;
    _gold = row.gold;
    _hammer = row.hammer;
    _energy = row.energy;
    _maxEnergy = row.maxEnergy;
    _facebookUid = row.fbUid;
    if (_maxEnergy < 1) {
        rt::log().warn("player: stored maximum energy {} is not usable; taking {}", _maxEnergy,
                       kDefaultMaxEnergy);
        _maxEnergy = kDefaultMaxEnergy;
    }
    if (_energy < 0) {
        rt::log().warn("player: stored energy {} is below 0; taking 0", _energy);
        _energy = 0;
    }
    // At or above the maximum the stamp is not looked at, so time spent full earns nothing later.
    if (_energy >= _maxEnergy) {
        stopCountdown();
        return;
    }
    // Energy regenerated while the game was closed. A stamp in the future credits nothing and
    // lengthens the countdown by the difference.
    const std::int64_t elapsed = epochSecond() - row.lastTimeEnergyIncreased;
    // A negative elapsed time gives 0 here. With a stamp 100 s ahead, the countdown below becomes
    // 1800 + 100 = 1900 s.
    const std::int64_t due = elapsed >= energyRegenSeconds ? elapsed / energyRegenSeconds : 0;
    const std::int64_t credited = std::min<std::int64_t>(due, _maxEnergy - _energy);
    _energy += static_cast<int>(credited);
    if (_energy >= _maxEnergy) {
        stopCountdown();
    } else {
        // The part of the elapsed time not turned into energy shortens the new countdown: 1800 -
        // (4000 - 2 * 1800) = 1400.
        startCountdown(static_cast<double>(energyRegenSeconds - (elapsed - credited * energyRegenSeconds)));
    }
    // Writes the new energy together with a new stamp, so the same time is not credited again at
    // the next start.
    savePlayer();
}

// Both fields have to be set together: advanceFrame() subtracts the time since _counterEpochMs,
// and an old value there would use up the new countdown at once.
void Player::startCountdown(double seconds) {
    _energyRegenCounter = seconds;
    _counterEpochMs = epochMs();
}

// Any negative value would do as "stopped", since clockRunning() tests for 0 or more, but
// listeners are handed this -1 too. _counterEpochMs keeps its old value, which is read only while
// the clock runs.
void Player::stopCountdown() {
    _energyRegenCounter = -1;
}

int Player::getReachedLevel() const {
    return _scoresHolder ? _scoresHolder->getHighestStageId() : 0;
}

// All conditions must hold at once. A refused friend-level fetch leaves its flag set, so this
// stays false until a new Facebook login or a logout clears the flag.
bool Player::loggedInSuccess() const {
    return isConnected() && _syncedPlayerInfo && _scoresHolder && !_scoresHolder->isSyncing() &&
           !_requestingFriendLevels;
}

std::vector<std::string> Player::getFriendUidsAtLevel(int level) const {
    std::vector<std::string> uids;
    // Rival k appears only if level + 3 - k does not pass the last level. At the last level that
    // leaves rival 3, one level earlier rivals 3 and 2, and from two levels earlier all three.
    for (int k = 3; k >= 1 && GameConfig::maxLevel - level - 3 + k >= 0; --k)
        uids.push_back(rivalUidPrefix + std::to_string(k));
    if (!isConnected()) return uids;
    for (const FriendInfo& friendInfo : _friendInfos)
        if (friendInfo.lastLevel && *friendInfo.lastLevel + 1 >= level) uids.push_back(friendInfo.id);
    return uids;
}

std::string Player::getFriendUidAtIndex(int index) const {
    return index >= 0 && index < getNumberOfFriends() ? _friendInfos[index].id : std::string();
}

std::string Player::getFriendNameAtIndex(int index) const {
    return index >= 0 && index < getNumberOfFriends() ? _friendInfos[index].name : std::string();
}

std::optional<int> Player::getFriendLastLevelAtIndex(int index) const {
    return index >= 0 && index < getNumberOfFriends() ? _friendInfos[index].lastLevel : std::nullopt;
}

std::string Player::getFacebookNameFromFbUid(const std::string& uid) const {
    // This test has to come before the next one: after a logout _facebookUid is empty while
    // _facebookName is kept, so an empty uid would otherwise return the former name.
    if (uid.empty()) return {};
    if (uid == _facebookUid) return _facebookName.value_or("");
    for (const FriendInfo& friendInfo : _friendInfos)
        if (friendInfo.id == uid) return friendInfo.name;
    return {};
}

// Matches the next level exactly, whereas getFriendUidsAtLevel() also takes friends who are
// further on. A friend whose last level is 0 stands at level 1; one without a reported level is
// skipped.
std::optional<std::string> Player::getFriendUidAtLevel(int level) const {
    for (const FriendInfo& friendInfo : _friendInfos)
        if (friendInfo.lastLevel && *friendInfo.lastLevel + 1 == level) return friendInfo.id;
    return std::nullopt;
}

template <class Reply>
std::function<void(const WebResult<Reply>&)> Player::unlessLoggedOut(
    void (Player::*handle)(const WebResult<Reply>&)) {
    // The logout count is copied when the call is sent and compared when the reply arrives. A
    // logout in between makes them differ, even if the player has connected again since.
    return [weak = weak_from_this(), logouts = _logouts, handle](const WebResult<Reply>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (self->_logouts != logouts) {
            rt::log().info("player: a reply sent before the last logout is dropped");
            return;
        }
        ((*self).*handle)(result);
    };
}

void Player::syncPlayerInfos(LoginAttempt attempt) {
    PlatformInterface* platform = PlatformWrapper::platform.get();
    if (!platform) return rt::log().error("player: syncPlayerInfos without a platform layer; nothing sent");
    // Only the part above 50 is reported: 70 gold sends 20, while 50 or less sends 0.
    const int otherSourceGold = _gold > 50 ? _gold - 50 : 0;
    WebServiceClient::loginFacebook(
        platform->getAccessToken(), otherSourceGold,
        [weak = weak_from_this(), logouts = _logouts, attempt = std::move(attempt)](const auto& result) {
            auto self = weak.lock();
            if (!self) return;
            // A late reply would connect a player who meanwhile logged out or gave up this login.
            if (self->_logouts != logouts || (attempt.isCurrent && !attempt.isCurrent())) {
                rt::log().info("player: the reply of a server login that was given up is dropped");
                return;
            }
            self->onLoginReply(result, attempt);
        });
}

// Runs only for a login that still counts, since the lambda in syncPlayerInfos() has already
// dropped stale replies. A refusal changes nothing in the profile. An accepted reply overwrites
// the identity and gold, but leaves energy and hammers as they are.
void Player::onLoginReply(const WebResult<LoginReply>& result, const LoginAttempt& attempt) {
    if (!result.accepted()) {
        if (result.errorCode == "lf0005" && PlatformWrapper::platform)
            PlatformWrapper::platform->handleFbError190();
        return;
    }
    PlatformInterface* platform = PlatformWrapper::platform.get();
    // The account change is settled first, so the previous account's scores never sync under this id.
    if (attempt.onAccepted) attempt.onAccepted();
    const LoginReply& reply = result.reply;
    _playerId = reply.playerId;
    _facebookUid = reply.facebookUid;
    _promotionalCode = reply.promotionalCode;
    _promotionalLevel = reply.promotionalLevel;
    // The service sends a remaining wait; adding the run-time clock turns it into a point in time,
    // the same form onSpinReply() stores.
    _spinWaitingTime = rt::Clock::current().runMs() + reply.spinWaitingMs;
    _facebookName = platform ? platform->getFacebookName() : std::string();
    // Replaced, not added to: the service's figure wins over any local gold.
    _gold = reply.gold;
    _secret = reply.secret;
    _goldForRefillEnergies = reply.goldForRefillEnergies;
    // The new id and secret are already in place here, so serviceIdentity() is up to date for
    // whatever the resync sends.
    if (_scoresHolder) _scoresHolder->resyncAllStages();
    if (_friendScoresHolder) _friendScoresHolder->resetFromOfflineMode();
    // Built once per Facebook login. A repeated server login, such as the one after a refused
    // purchase, keeps the list and the levels already fetched; logout() clears the flag so the
    // next account gets its own list.
    if (!_builtFriendInfos) {
        _builtFriendInfos = true;
        _friendInfos.clear();
        const int count = platform ? platform->getFriendInfoCount() : 0;
        for (int i = 0; i < count; ++i)
            _friendInfos.push_back({platform->getFriendIdAtIndex(i), platform->getFriendNameAtIndex(i), {}});
        if (!_friendInfos.empty()) requestFriendLevels();
    }
    // An absent list means not yet asked for, an empty one means asked for. Filling it first lets
    // later logins skip this block; _facebookUid is already set, as requestFbRequests() needs.
    if (!_fbRequests) {
        _fbRequests.emplace();
        requestFbRequests();
    }
    _syncedPlayerInfo = true;
    notifyEnergyListeners();
    notifyGoldListeners();
    savePlayer();
    if (platform) platform->clearAppRequests();
}

void Player::logout() {
    // Counted up first, so replies to calls already sent through unlessLoggedOut() are dropped
    // from here on.
    ++_logouts;
    _facebookUid.clear();
    _builtFriendInfos = false;
    _syncedPlayerInfo = false;
    // The reply that would have cleared this flag is now dropped, so it has to be cleared here or
    // loggedInSuccess() would stay false. The same goes for _requestingFbRequests below.
    _requestingFriendLevels = false;
    _friendInfos.clear();
    // A fresh holder starts without the former account's friends. Code that kept the earlier
    // shared_ptr still sees the former one, so it should ask getFriendScoresHolder() again.
    _friendScoresHolder = std::make_shared<FriendScoresHolder>(weak_from_this());
    _fbRequests.reset();
    _requestingFbRequests = false;
    _promotionalCode.clear();
    _promotionalLevel = -1;
    savePlayer();
}

void Player::requestFriendLevels() {
    _requestingFriendLevels = true;
    std::vector<std::string> uids;
    uids.reserve(_friendInfos.size());
    for (const FriendInfo& friendInfo : _friendInfos)
        uids.push_back(friendInfo.id);
    WebServiceClient::getFriendsStages(uids, unlessLoggedOut(&Player::onFriendLevelsReply));
}

void Player::onFriendLevelsReply(const WebResult<FriendsStagesReply>& result) {
    // A refusal keeps the flag set: the pending login then ends by its time-out.
    if (!result.accepted()) return;
    for (FriendInfo& friendInfo : _friendInfos) {
        auto found = result.reply.levels.find(friendInfo.id);
        // A friend missing from the reply gets 0 rather than none. That makes the level known, and
        // getFriendUidAtLevel(1) can then find this friend.
        friendInfo.lastLevel = found != result.reply.levels.end() ? found->second : 0;
    }
    _requestingFriendLevels = false;
    // load() reads this list back at the next start, before any login.
    if (PlatformWrapper::platform) PlatformWrapper::platform->saveFriendInfos(_friendInfos);
}

void Player::requestFbRequests() {
    if (!isConnected() || _requestingFbRequests) return;
    _requestingFbRequests = true;
    // A late list after a logout is dropped; the flag was cleared by the logout itself.
    WebServiceClient::getFbRequests(serviceIdentity(), _facebookUid,
                                    unlessLoggedOut(&Player::onFbRequestsReply));
}

void Player::onFbRequestsReply(const WebResult<FbRequestsReply>& result) {
    // Cleared before the check, so a refused call does not block the next one.
    _requestingFbRequests = false;
    if (!result.accepted()) return;
    const int before = getNumberOfFbRequests();
    _fbRequests = result.reply.requests;
    // Only a longer list counts as news: going from 2 to 3 requests tells the listeners, while 3
    // replaced by 3 others does not.
    if (getNumberOfFbRequests() > before)
        _fbRequestListeners.notify(
            [](FbRequestListener& listener) { listener.gotUnreadFbRequestListener(); });
}

std::optional<FbRequest> Player::getFbRequestAtIndex(int index) const {
    // The count is 0 while there is no list, so this check also protects the dereference below.
    if (index < 0 || index >= getNumberOfFbRequests()) return std::nullopt;
    return (*_fbRequests)[index];
}

void Player::acceptEnergyGiftFromUids(const std::vector<std::string>& uids, AcceptGiftsCallback fn) {
    // Each call keeps its own receiver, so overlapping acceptances each get their own answer.
    WebServiceClient::acceptEnergies(
        serviceIdentity(), _facebookUid, uids,
        [weak = weak_from_this(), fn = std::move(fn)](const WebResult<AcceptEnergiesReply>& result) {
            if (auto self = weak.lock()) self->onAcceptEnergiesReply(result, fn);
        });
}

void Player::onAcceptEnergiesReply(const WebResult<AcceptEnergiesReply>& result,
                                   const AcceptGiftsCallback& fn) {
    if (!result.accepted()) {
        if (fn) fn(-1);
        return;
    }
    // Each sender gives one energy up to the maximum, but all of them count in the answer: at 4 of
    // 5, three senders lead to energy 5 and fn(3). Below the maximum, a running countdown keeps
    // its progress.
    for (const std::string& sender : result.reply.senders) {
        removeFacebookRequestFromSenderUidAndRequestType(sender, 1);
        _energy = std::min(_energy + 1, _maxEnergy);
        if (_energy >= _maxEnergy) stopCountdown();
    }
    savePlayer();
    notifyEnergyListeners();
    if (fn) fn(static_cast<int>(result.reply.senders.size()));
}

void Player::sendEnergyGiftToUids(const std::vector<std::string>& uids) {
    WebServiceClient::replyFbRequests(serviceIdentity(), _facebookUid, uids);
    for (const std::string& uid : uids)
        removeFacebookRequestFromSenderUidAndRequestType(uid, 2);
}

void Player::sendRequestEnergyToFriends(const std::vector<std::string>& uids) {
    WebServiceClient::sendFbRequests(serviceIdentity(), _facebookUid, uids);
}

void Player::ignoreFacebookRequestFromUids(const std::vector<std::string>& uids, int type) {
    WebServiceClient::ignoreFbRequests(serviceIdentity(), _facebookUid, uids, type);
    for (const std::string& uid : uids)
        removeFacebookRequestFromSenderUidAndRequestType(uid, type);
}

// Removes one entry per call, so a second request of the same type from the same sender stays in
// the list.
void Player::removeFacebookRequestFromSenderUidAndRequestType(const std::string& uid, int type) {
    if (!_fbRequests) return;
    auto found = std::find_if(_fbRequests->begin(), _fbRequests->end(), [&](const FbRequest& request) {
        return request.rt == type && request.uid == uid;
    });
    if (found != _fbRequests->end()) _fbRequests->erase(found);
}

// Works the stamp out backwards from the countdown, brought up to this moment, so a save between
// two frames is exact too. With 1400 s left at epoch second 10000 the result is 10000 + 1400 -
// 1800 = 9600, which means 400 s have already run.
std::int64_t Player::getLastTimeEnergyIncreased() const {
    double counter = -1;
    if (clockRunning()) counter = _energyRegenCounter - std::max(0.0, (epochMs() - _counterEpochMs) / 1000.0);
    // The exact time, rounded once: the countdown moved with the milliseconds since it was set, so a
    // rounded second here and a cut there would lose up to a second on every load and save.
    return std::llround(counter + epochMs() / 1000.0 - energyRegenSeconds);
}

bool Player::spentEnergy() {
    if (_energy <= 0) return false;
    --_energy;
    // A countdown already running is left alone: with 600 s left, spending another energy still
    // leaves 600 s. Energy stored above the maximum, say 7 of 5, drops to 6 and starts no clock.
    if (_energy < _maxEnergy && !clockRunning()) startCountdown(energyRegenSeconds);
    savePlayer();
    return true;
}

// The argument is the new total, not an amount to add; a negative one becomes 0. A running
// countdown goes on if the total is still below the maximum.
void Player::gotEnergyFromWonGame(int energy) {
    _energy = std::max(0, energy);
    if (_energy >= _maxEnergy) {
        _energy = _maxEnergy;
        stopCountdown();
    } else if (!clockRunning()) {
        startCountdown(energyRegenSeconds);
    }
    notifyEnergyListeners();
    savePlayer();
}

void Player::advanceFrame() {
    if (!clockRunning()) return;
    const double now = epochMs();
    // A clock set back gives no time back; the countdown just waits.
    _energyRegenCounter -= std::max(0.0, (now - _counterEpochMs) / 1000.0);
    _counterEpochMs = now;
    if (_energyRegenCounter <= 0) {
        // The 1 is the energy whose countdown just ran out, and the quotient counts the full
        // periods after it. With 100 s left and a gap of 4000 s the counter is -3900, so 1 +
        // floor(2.17) = 3 energies are due.
        const auto due = 1 + static_cast<std::int64_t>(std::floor(-_energyRegenCounter / energyRegenSeconds));
        const std::int64_t credited = std::min<std::int64_t>(due, std::max(0, _maxEnergy - _energy));
        _energy += static_cast<int>(credited);
        if (_energy >= _maxEnergy) {
            stopCountdown();
        } else {
            // Adding back the credited periods keeps the remainder: -3900 + 3 * 1800 = 1500 s to
            // the next energy. Restarting at 1800 would lose the 300 s already run.
            _energyRegenCounter += static_cast<double>(credited * energyRegenSeconds);
        }
        // Saved only when a countdown ends, not on each frame. Running frames need no save,
        // because the stamp does not move while the countdown falls.
        savePlayer();
    }
    // Also reached on the frame that fills the energy, so listeners get one last call with -1.
    notifyEnergyListeners();
}

void Player::purchasedGold(int gold) {
    if (gold <= 0) {
        rt::log().warn("player: {} gold bought; nothing added", gold);
        return;
    }
    _gold += gold;
    savePlayer();
    notifyGoldListeners();
}

namespace {

// Without a platform layer this counts as no network.
bool networkReported() {
    return PlatformWrapper::platform && PlatformWrapper::platform->isNetworkAvailable();
}

}  // namespace

template <class Reply>
std::function<void(const WebResult<Reply>&)> Player::whileAlive(
    void (Player::*handle)(const WebResult<Reply>&)) {
    // Unlike unlessLoggedOut(), a logout does not drop these replies: the server id and gold
    // outlive it, so a purchase already charged still has to be applied.
    return [weak = weak_from_this(), handle](const WebResult<Reply>& result) {
        if (auto self = weak.lock()) ((*self).*handle)(result);
    };
}

void Player::buyItem(int itemId, BuyItemCallback fn) {
    if (hasServerId()) {
        if (!networkReported()) {
            if (fn) fn(0, 0, ResultCode::NetworkError);
            return;
        }
        // Stored before the call goes out, so even a reply delivered during the call finds its
        // receiver.
        _buyItemCallback = std::move(fn);
        WebServiceClient::buyItemWithGold(serviceIdentity(), itemId, whileAlive(&Player::onBuyItemReply));
        return;
    }
    const auto answer = [&fn](int id, int amount, ResultCode code) {
        if (fn) fn(id, amount, code);
    };
    // Checked before anything changes. With 20 gold and 3 hammers, a purchase leaves 11 gold and 6
    // hammers.
    if (!canBuyItemWithGold(itemId)) return answer(0, 0, ResultCode::Refused);
    _gold -= itemPackGold;
    _hammer += itemPackAmount;
    savePlayer();
    notifyGoldListeners();
    notifyHammerListeners();
    answer(itemId, itemPackAmount, ResultCode::Success);
}

void Player::onBuyItemReply(const WebResult<BuyItemReply>& result) {
    if (result.outcome == WebOutcome::Failed) {
        if (_buyItemCallback) _buyItemCallback(0, 0, ResultCode::NetworkError);
        return;
    }
    // Taken out first: the receiver may start the next purchase.
    BuyItemCallback fn = std::exchange(_buyItemCallback, nullptr);
    if (!result.accepted()) {
        if (fn) fn(0, 0, ResultCode::Refused);
        // The service's own figures replace the local gold.
        syncPlayerInfos();
        return;
    }
    const BuyItemReply& reply = result.reply;
    // Takes the amount the service says it charged, which need not equal the local itemPackGold.
    _gold -= reply.goldCharged;
    notifyGoldListeners();
    if (reply.itemId == hammerItemId) {
        _hammer += reply.amount;
        notifyHammerListeners();
    }
    savePlayer();
    if (fn) fn(reply.itemId, reply.amount, ResultCode::Success);
}

int Player::getMovePrices(int purchasesMade) {
    // Purchases made of 0, 1 and 2 give 9 gold; 3 gives 27 and 4 gives 36, so the price jumps at
    // the fourth purchase.
    return purchasesMade < 3 ? movePackGold : movePackGold * purchasesMade;
}

void Player::buyMoves(int level, int purchasesMade, BuyMovesCallback fn) {
    if (hasServerId()) {
        if (!networkReported()) {
            if (fn) fn(0, ResultCode::Refused);
            return;
        }
        _buyMovesCallback = std::move(fn);
        WebServiceClient::buyMovesWithGold(serviceIdentity(), level, purchasesMade,
                                           whileAlive(&Player::onBuyMovesReply));
        return;
    }
    if (!canBuyMovesWithGold(purchasesMade)) {
        if (fn) fn(0, ResultCode::Refused);
        return;
    }
    // Uses the same count as the check above, so the gold cannot fall below 0: 30 gold with 3
    // purchases made leaves 3.
    _gold -= getMovePrices(purchasesMade);
    savePlayer();
    notifyGoldListeners();
    // The profile does not store the moves; the receiver has to add them to the running level.
    if (fn) fn(movesBought, ResultCode::Success);
}

void Player::onBuyMovesReply(const WebResult<GoldChargedReply>& result) {
    if (result.outcome == WebOutcome::Failed) {
        if (_buyMovesCallback) _buyMovesCallback(0, ResultCode::NetworkError);
        return;
    }
    BuyMovesCallback fn = std::exchange(_buyMovesCallback, nullptr);
    if (!result.accepted()) {
        if (fn) fn(0, ResultCode::Refused);
        syncPlayerInfos();
        return;
    }
    _gold -= result.reply.goldCharged;
    savePlayer();
    notifyGoldListeners();
    if (fn) fn(movesBought, ResultCode::Success);
}

void Player::refillEnergies() {
    if (hasServerId()) {
        // There is no network check first, unlike buyItem() and buyMoves(); a failed call is
        // answered in onRefillReply().
        WebServiceClient::refillEnergyWithGold(serviceIdentity(), getReachedLevel() + 1,
                                               whileAlive(&Player::onRefillReply));
        return;
    }
    if (_gold < localRefillGold) return answerRefill(0, ResultCode::Refused);
    fillEnergyFor(localRefillGold);
}

void Player::onRefillReply(const WebResult<GoldChargedReply>& result) {
    if (result.outcome == WebOutcome::Failed) return answerRefill(0, ResultCode::NetworkError);
    if (!result.accepted()) {
        answerRefill(0, ResultCode::Refused);
        syncPlayerInfos();
        return;
    }
    fillEnergyFor(result.reply.goldCharged);
}

// Shared by the local and the service path, which differ only in the price passed in. The clock
// stops before the listeners run, so they see full energy with -1, and the refill receiver is told
// last.
void Player::fillEnergyFor(int gold) {
    _energy = _maxEnergy;
    stopCountdown();
    _gold -= gold;
    savePlayer();
    notifyGoldListeners();
    notifyEnergyListeners();
    answerRefill(_maxEnergy, ResultCode::Success);
}

void Player::answerRefill(int energy, ResultCode code) {
    // A copy: the receiver clears the slot while it runs.
    if (RefillEnergyCallback fn = _refillEnergyCallback) fn(energy, code);
}

void Player::useHammer(int, UseHammerCallback fn) {
    if (_hammer < 1) {
        if (fn) fn(0, ResultCode::Refused);
        return;
    }
    --_hammer;
    notifyHammerListeners();
    savePlayer();
    if (fn) fn(1, ResultCode::Success);
}

void Player::spinLuckyWheel(SpinCallback fn) {
    _spinCallback = std::move(fn);
    WebServiceClient::spinLuckyWheel(serviceIdentity(), whileAlive(&Player::onSpinReply));
}

void Player::onSpinReply(const WebResult<SpinReply>& result) {
    // Emptied before the receiver runs, so it may start another spin from inside its own call.
    SpinCallback fn = std::exchange(_spinCallback, nullptr);
    if (!result.accepted()) {
        if (fn) fn(0, 0);
        return;
    }
    const SpinReply& reply = result.reply;
    _gold += reply.gold;
    notifyGoldListeners();
    _hammer += reply.hammers;
    notifyHammerListeners();
    // One day from now on the run-time clock. states() does not include it, so after a restart the
    // value comes from the next login reply or spin.
    _spinWaitingTime = rt::Clock::current().runMs() + spinGapMs;
    // Saved at once: a login restores the gold but never the hammers won.
    savePlayer();
    if (fn) fn(reply.gold, reply.hammers);
}

void Player::notifyGoldListeners() {
    // Reads _gold as each listener is told, so a listener that changes it affects what later ones
    // receive.
    _goldListeners.notify([this](GoldListener& listener) { listener.updateGold(_gold); });
}

void Player::notifyHammerListeners() {
    _hammerListeners.notify([this](HammerListener& listener) { listener.updateHammer(_hammer); });
}

void Player::notifyEnergyListeners() {
    _energyListeners.notify(
        [this](EnergyListener& listener) { listener.updateEnergy(_energy, _energyRegenCounter); });
}

PlayerStates Player::states() const {
    // Filled by position, so the order must match the fields of PlayerStates. Several neighbours
    // are integers, and swapping two of them would still compile.
    return PlayerStates{_playerId, _gold,        _energy, _maxEnergy, getLastTimeEnergyIncreased(),
                        _hammer,   _facebookUid, _secret};
}

void Player::savePlayer() const {
    if (PlatformWrapper::platform) PlatformWrapper::platform->savePlayer(states());
}

}  // namespace bm
