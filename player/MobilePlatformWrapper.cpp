#include "player/MobilePlatformWrapper.h"

#include <array>
#include <utility>

#include "player/NetStatusEvent.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

struct LocaleRule {
    std::string_view code;
    const char* locale;
};

// Tested in this order: the first code found anywhere in the tag wins.
constexpr std::array<LocaleRule, 7> localeRules{{
    {"th", "th_TH"},
    {"de", "de_DE"},
    {"pt", "pt_BR"},
    {"fr", "fr_FR"},
    {"nl", "nl_NL"},
    {"es", "es_LA"},
    {"it", "it_IT"},
}};
constexpr const char* fallbackLocale = "en_US";

constexpr std::array<int, 5> packageGold{10, 55, 110, 260, 550};

}  // namespace

std::string MobilePlatformWrapper::localeForLanguageTag(std::string_view tag) {
    for (const LocaleRule& rule : localeRules)
        if (tag.find(rule.code) != std::string_view::npos) return rule.locale;
    return fallbackLocale;
}

MobilePlatformWrapper::MobilePlatformWrapper(MobilePlatformServices services)
    : _services(std::move(services)) {
    // 1. The screen stays awake while the game is in front.
    if (_services.application) {
        _services.application->keepScreenAwake(true);
    } else {
        rt::log().error("platform: no application; keys, activation and exit go unheard");
    }

    // 2. Ambient audio mode: a desktop has no audio session to put in a mode; the mixer already plays
    // alongside other programs and does not stop them.

    // 3. The reachability monitor; its first probe begins now.
    _netStatusMonitor =
        std::make_unique<NetStatusMonitor>(std::move(_services.networkChanges), _services.reachabilityUrl);
    _netStatusMonitor->addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [this](rt::Event& event) {
        if (auto* status = event.as<NetStatusEvent>()) onNetworkStatusChanged(status->status());
    });
    _netStatusMonitor->start();

    // 4. and 5. The local database, and the Facebook uid of the last account that logged in here.
    if (_services.storageDirectory) {
        _sqlHelper.emplace(*_services.storageDirectory);
        _cachedFacebookUid = _sqlHelper->getCachedFacebookUid();
    } else {
        rt::log().error("platform: no storage directory; nothing the player does is kept after this run");
    }

    // 6. Facebook.
    if (_services.facebook) {
        _services.facebook->init(std::string(GameConfig::facebookAppId));
    } else {
        rt::log().error("platform: no Facebook service; logins never open");
    }

    // 7. The store and the information of the gold products; nothing waits for its answers.
    if (_services.store) {
        _services.store->init(
            [](bool enabled) { rt::log().info("store: purchases {}", enabled ? "enabled" : "disabled"); });
        _services.store->setPurchaseListener([](const rt::StorePurchaseEvent& event) {
            rt::log().warn(
                "store: a purchase outcome for \"{}\" arrived, but store purchases are not built yet",
                event.productId);
        });
        if (GameConfig::googlePlayProducts().empty())
            rt::log().error("platform: no store products; GameConfig::initValues must run first");
        _services.store->requestProducts(
            GameConfig::googlePlayProducts(), [](const rt::StoreProductsResult& r) {
                if (r.ok) {
                    rt::log().info("store: {} products known, {} unknown", r.products.size(),
                                   r.unknownIds.size());
                } else {
                    rt::log().info("store: product information failed: {}", r.error);
                }
            });
    } else {
        rt::log().error("platform: no store service; purchases always fail");
    }

    // 8. Keys, activation, deactivation and exit.
    listenToApplication();

    // 9. Interstitial adverts.
    if (_services.adverts) {
        _services.adverts->setListener([this](const rt::AdvertEvent& event) { onAdvertEvent(event); });
        _services.adverts->setInterstitialUnit(std::string(GameConfig::admobAndroidKey));
    } else {
        rt::log().error("platform: no advert service; no advert ever shows");
    }

    // 10. The gap before the first advert starts now.
    _lastTimeShownAds = rt::Clock::current().runMs();
}

MobilePlatformWrapper::~MobilePlatformWrapper() {
    // The application may already be gone at exit; only a live one still holds our listeners.
    rt::Application* app = _services.application;
    if (app && rt::Application::instance() == app) {
        for (rt::ListenerId id : _applicationListeners)
            app->remove(id);
    }
}

void MobilePlatformWrapper::listenToApplication() {
    rt::Application* app = _services.application;
    if (!app) return;
    // Every key is taken, so the platform's own handling of the back key never runs.
    _applicationListeners.push_back(app->addKeyListener([this](rt::DeviceKey key) {
        checkKeypress(key);
        return true;
    }));
    _applicationListeners.push_back(app->addActivationListener([this](bool active) {
        if (active) {
            handleActivate();
        } else {
            handleDeactivate();
        }
    }));
    _applicationListeners.push_back(app->addExitListener([this] { handleExiting(); }));
}

void MobilePlatformWrapper::checkKeypress(rt::DeviceKey key) {
    switch (key) {
        case rt::DeviceKey::Back: {
            bool handled = _director.handleBackButton && _director.handleBackButton();
            if (!handled && _services.application) _services.application->exit();
            break;
        }
        case rt::DeviceKey::Menu:
            if (_director.handleMenuButton) _director.handleMenuButton();
            break;
    }
}

void MobilePlatformWrapper::handleActivate() {
    if (_services.application) _services.application->keepScreenAwake(true);
    if (SoundManager* sound = SoundManager::singleton()) sound->restoreForActivation();
}

void MobilePlatformWrapper::handleDeactivate() {
    if (_services.application) _services.application->keepScreenAwake(false);
    if (SoundManager* sound = SoundManager::singleton()) sound->muteAllForDeactivation();
}

void MobilePlatformWrapper::handleExiting() {
    if (_services.application) _services.application->exit();
}

void MobilePlatformWrapper::onNetworkStatusChanged(bool status) {
    _networkStatus = status;
    if (!status && _loggingInToServer) {
        if (_director.cancelLoginFacebook) _director.cancelLoginFacebook();
        logoutFacebook();
        if (_director.handleInternetError) _director.handleInternetError();
    }
    if (status && _services.adverts && !_services.adverts->isInterstitialReady()) requestInterstitial();
}

void MobilePlatformWrapper::onAdvertEvent(const rt::AdvertEvent& event) {
    switch (event.kind) {
        case rt::AdvertEventKind::Loaded:
            _requestingInterstitial = false;
            break;
        case rt::AdvertEventKind::FailedToLoad:
            rt::log().info("adverts: no interstitial arrived: {}", event.error);
            _requestingInterstitial = false;
            break;
        case rt::AdvertEventKind::Shown:
        case rt::AdvertEventKind::FailedToShow:
        case rt::AdvertEventKind::LeftApplication:
        case rt::AdvertEventKind::Dismissed:
            // Only an advert shown by showInterstitial has these, and it shows none yet.
            break;
    }
}

void MobilePlatformWrapper::requestInterstitial() {
    if (_requestingInterstitial || !_services.adverts) return;
    _requestingInterstitial = true;
    _services.adverts->loadInterstitial();
}

std::string MobilePlatformWrapper::getLocale() {
    auto languages =
        _services.preferredLanguages ? _services.preferredLanguages() : std::vector<std::string>{};
    // No preferred language at all: English, as for every language not in the list.
    if (languages.empty()) return fallbackLocale;
    return localeForLanguageTag(languages.front());
}

void MobilePlatformWrapper::addCallback(const std::string& name, PlatformCallback callback) {
    _callbacks.add(name, std::move(callback));
}

// --- Facebook: no session ever opens yet.

bool MobilePlatformWrapper::loginFbFromCache() {
    return _services.facebook && _services.facebook->isSessionOpen();
}

std::string MobilePlatformWrapper::getAccessToken() {
    return _services.facebook ? _services.facebook->accessToken() : std::string();
}

void MobilePlatformWrapper::loginFacebook() {
    if (!_networkStatus) {
        if (_director.cancelLoginFacebook) _director.cancelLoginFacebook();
        logoutFacebook();
        if (_director.handleInternetError) _director.handleInternetError();
        return;
    }
    rt::log().info("facebook: login is not built yet; the session does not open");
    // A session that does not open is reported later, as the SDK's completion would be.
    _calls.post([this] {
        if (_director.cancelLoginFacebook) _director.cancelLoginFacebook();
        logoutFacebook();
    });
}

void MobilePlatformWrapper::logoutFacebook() {
    if (_sqlHelper) _sqlHelper->resetFriends();
    if (_services.facebook) _services.facebook->logout();
}

void MobilePlatformWrapper::failDialog(const char* kind) {
    rt::log().info("facebook: the {} dialog can't open without a session", kind);
    _calls.post([this] { _callbacks.facebookUICallback({{"error_code", "no_session"}}); });
}

void MobilePlatformWrapper::inviteFriendsWithFriendIds(const std::string&) {
    failDialog("invite");
}

void MobilePlatformWrapper::requestEnergyWithFriendIds(const std::string&) {
    failDialog("energy request");
}

void MobilePlatformWrapper::sendEnergyWithFriendIds(const std::string&) {
    failDialog("energy gift");
}

void MobilePlatformWrapper::sendEnergyWithFriendId(const std::string&) {
    failDialog("energy gift");
}

// --- Store and adverts: no store and no advert ready yet.

void MobilePlatformWrapper::buyGoldBars(int package) {
    if (!_networkStatus) {
        _callbacks.purchaseGoldFeedback(0, ResultCode::NetworkError);
        return;
    }
    if (package < 0 || package >= static_cast<int>(packageGold.size())) {
        rt::log().error("store: there is no gold package {}; nothing bought", package);
    } else {
        rt::log().info("store: purchases are not built yet; package {} fails", package);
    }
    // The store's failure event comes later.
    _calls.post([this] { _callbacks.purchaseGoldFeedback(0, ResultCode::Refused); });
}

bool MobilePlatformWrapper::showInterstitial(std::function<void()>) {
    if (_services.adverts && !_services.adverts->isInterstitialReady()) requestInterstitial();
    return false;
}

// --- Persistence: the local database, or the fallbacks without one.

void MobilePlatformWrapper::saveFriendScores(const std::vector<FriendInfo>& friends,
                                             const FriendScores& scores, int highestStage) {
    if (_sqlHelper) _sqlHelper->saveFriendScores(friends, scores, highestStage);
}

FriendScores MobilePlatformWrapper::loadFriendScores() {
    return _sqlHelper ? _sqlHelper->loadFriendScores() : FriendScores{};
}

void MobilePlatformWrapper::saveFriendInfos(const std::vector<FriendInfo>& friends) {
    if (_sqlHelper) _sqlHelper->saveFriendInfos(friends);
}

std::vector<FriendInfo> MobilePlatformWrapper::loadFriendInfos() {
    return _sqlHelper ? _sqlHelper->loadFriendInfos() : std::vector<FriendInfo>{};
}

void MobilePlatformWrapper::saveScores(const std::vector<int>& scores) {
    if (_sqlHelper) _sqlHelper->saveScores(scores);
}

std::vector<int> MobilePlatformWrapper::loadScores() {
    return _sqlHelper ? _sqlHelper->loadScores() : std::vector<int>{0};
}

std::string MobilePlatformWrapper::getCookie(const std::string& name) {
    if (_sqlHelper) return _sqlHelper->getCookie(name);
    return name == "lastTimePopSendEnergyDialog" ? "0" : "live";
}

void MobilePlatformWrapper::setCookie(const std::string& name, const std::string& value, double) {
    if (_sqlHelper) _sqlHelper->setCookie(name, value);
}

void MobilePlatformWrapper::savePlayer(const PlayerStates& player) {
    if (_sqlHelper) _sqlHelper->savePlayerStates(player);
}

std::optional<PlayerStates> MobilePlatformWrapper::loadPlayerStates() {
    return _sqlHelper ? _sqlHelper->loadPlayerStates() : std::nullopt;
}

}  // namespace bm
