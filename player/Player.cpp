#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "player/FriendScoresHolder.h"
#include "player/PlatformWrapper.h"
#include "player/PlayerScoresHolder.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"

namespace bm {

std::shared_ptr<Player> Player::_sharedInstance;

namespace {

constexpr int kDefaultMaxEnergy = 5;

double epochMs() {
    return rt::Clock::current().epochMs();
}

// The current epoch second, rounded to the nearest.
std::int64_t epochSecond() {
    return std::llround(epochMs() / 1000.0);
}

}  // namespace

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

Player::Player(CreateKey) {}

Player::~Player() {
    if (_frameHook)
        if (auto* app = rt::Application::instance()) app->remove(*_frameHook);
}

void Player::load() {
    if (auto* app = rt::Application::instance()) {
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
    if (_energy < _maxEnergy) startCountdown(energyRegenSeconds);
}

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
    if (_energy >= _maxEnergy) {
        stopCountdown();
        return;
    }
    // Energy regenerated while the game was closed. A stamp in the future credits nothing and
    // lengthens the countdown by the difference.
    const std::int64_t elapsed = epochSecond() - row.lastTimeEnergyIncreased;
    const std::int64_t due = elapsed >= energyRegenSeconds ? elapsed / energyRegenSeconds : 0;
    const std::int64_t credited = std::min<std::int64_t>(due, _maxEnergy - _energy);
    _energy += static_cast<int>(credited);
    if (_energy >= _maxEnergy) {
        stopCountdown();
    } else {
        startCountdown(static_cast<double>(energyRegenSeconds - (elapsed - credited * energyRegenSeconds)));
    }
    savePlayer();
}

void Player::startCountdown(double seconds) {
    _energyRegenCounter = seconds;
    _counterEpochMs = epochMs();
}

void Player::stopCountdown() {
    _energyRegenCounter = -1;
}

int Player::getReachedLevel() const {
    return _scoresHolder ? _scoresHolder->getHighestStageId() : 0;
}

bool Player::loggedInSuccess() const {
    return isConnected() && _syncedPlayerInfo && _scoresHolder && !_scoresHolder->isSyncing();
}

std::vector<std::string> Player::getFriendUidsAtLevel(int level) const {
    std::vector<std::string> uids;
    for (int k = 3; k >= 1 && GameConfig::maxLevel - level - 3 + k >= 0; --k)
        uids.push_back("oflp" + std::to_string(k));
    if (!isConnected()) return uids;
    for (const FriendInfo& friendInfo : _friendInfos)
        if (friendInfo.lastLevel && *friendInfo.lastLevel + 1 >= level) uids.push_back(friendInfo.id);
    return uids;
}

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
    if (_energy < _maxEnergy && !clockRunning()) startCountdown(energyRegenSeconds);
    savePlayer();
    return true;
}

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
        const auto due = 1 + static_cast<std::int64_t>(std::floor(-_energyRegenCounter / energyRegenSeconds));
        const std::int64_t credited = std::min<std::int64_t>(due, std::max(0, _maxEnergy - _energy));
        _energy += static_cast<int>(credited);
        if (_energy >= _maxEnergy) {
            stopCountdown();
        } else {
            _energyRegenCounter += static_cast<double>(credited * energyRegenSeconds);
        }
        savePlayer();
    }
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

void Player::buyItem(int itemId, BuyItemCallback fn) {
    const auto answer = [&fn](int id, int amount, ResultCode code) {
        if (fn) fn(id, amount, code);
    };
    if (hasServerId()) {
        rt::log().error("player: buying item {} through the game web service is not available", itemId);
        return answer(0, 0, ResultCode::NetworkError);
    }
    if (!canBuyItemWithGold(itemId)) return answer(0, 0, ResultCode::Refused);
    _gold -= itemPackGold;
    _hammer += itemPackAmount;
    savePlayer();
    notifyGoldListeners();
    notifyHammerListeners();
    answer(itemId, itemPackAmount, ResultCode::Success);
}

void Player::refillEnergies() {
    // A copy: the receiver clears the slot while it runs.
    const auto answer = [fn = _refillEnergyCallback](int energy, ResultCode code) {
        if (fn) fn(energy, code);
    };
    if (hasServerId()) {
        rt::log().error("player: refilling energy through the game web service is not available");
        return answer(0, ResultCode::NetworkError);
    }
    if (_gold < localRefillGold) return answer(0, ResultCode::Refused);
    _energy = _maxEnergy;
    stopCountdown();
    _gold -= localRefillGold;
    savePlayer();
    notifyGoldListeners();
    notifyEnergyListeners();
    answer(_maxEnergy, ResultCode::Success);
}

void Player::notifyGoldListeners() {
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
    return PlayerStates{_playerId, _gold,        _energy, _maxEnergy, getLastTimeEnergyIncreased(),
                        _hammer,   _facebookUid, _secret};
}

void Player::savePlayer() const {
    if (PlatformWrapper::platform) PlatformWrapper::platform->savePlayer(states());
}

}  // namespace bm
