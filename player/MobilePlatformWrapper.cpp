/*
 * Joins the game to the application, network monitor, Facebook, store, adverts and local database.
 * The constructor starts them in a fixed order; later their events arrive through listeners and go
 * on to the director, the player or the named callbacks. A Facebook login is numbered by a shared
 * counter: the session opens, profile and friends are read, and once both are in, the player logs
 * in to the game web service. A logout or a newer login makes the older number stale. When a
 * service is missing, calls return a fallback, do nothing or report a failure.
 */
#include "player/MobilePlatformWrapper.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "player/NetStatusEvent.h"
#include "player/PlayerScoresHolder.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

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

// Gold per package, in the order of the product list: the product at index 2 credits 110. The two
// lists must be changed together, or a purchase credits the wrong amount.
constexpr std::array<int, 5> packageGold{10, 55, 110, 260, 550};

}  // namespace

// The search is case-sensitive and not tied to the start of the tag: "pt-PT" gives pt_BR, while
// "en-DE" contains no lower-case "de" and falls back to en_US.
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
    // Added before start(), so that nothing the first probe reports is missed.
    _netStatusMonitor->addEventListener(NetStatusEvent::NETWORK_STATUS_CHANGED, [this](rt::Event& event) {
        if (auto* status = event.as<NetStatusEvent>()) onNetworkStatusChanged(status->status());
    });
    _netStatusMonitor->start();

    // 4. and 5. The local database, and the Facebook uid of the last account that logged in here.
    if (_services.storageDirectory) {
        _sqlHelper.emplace(*_services.storageDirectory);
        // Also held in memory, so the next accepted login can be compared with it and a change of
        // account noticed.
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
        // buyGoldBars hands no handler to purchase(); the outcome comes back here, as does a
        // purchase the store delivers again.
        _services.store->setPurchaseListener(
            [this](const rt::StorePurchaseEvent& event) { onPurchaseEvent(event); });
        // With an empty list buyGoldBars has no valid package number either, since it checks
        // against the same list.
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
    // The listeners capture this, so one left behind would be called on a destroyed object. The
    // pointer is only compared until it is known to be the running application.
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
    // Undone by restoreForActivation when the game comes back to the front. The sound manager is
    // looked up each time, as there may be none.
    if (SoundManager* sound = SoundManager::singleton()) sound->muteAllForDeactivation();
}

void MobilePlatformWrapper::handleExiting() {
    if (_services.application) _services.application->exit();
}

void MobilePlatformWrapper::onNetworkStatusChanged(bool status) {
    _networkStatus = status;
    // Losing the network ends a login only while its Facebook reads are awaited;
    // syncWhenReadsAreIn lowers the flag once they are in. cancelAndLogout lowers it too, so a
    // second offline report does not raise the error again.
    if (!status && _loggingInToServer) {
        cancelAndLogout();
        if (_director.handleInternetError) _director.handleInternetError();
    }
    // Being online again is a chance to fetch an advert; requestInterstitial drops the call when a
    // load is already out.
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
        case rt::AdvertEventKind::LeftApplication:
        case rt::AdvertEventKind::Dismissed:
            // Both may come for one advert; the game moves on once.
            if (auto fn = std::exchange(_dismissInterstitialCallback, nullptr)) fn();
            break;
        case rt::AdvertEventKind::Shown:
        case rt::AdvertEventKind::FailedToShow:
            break;
    }
}

void MobilePlatformWrapper::requestInterstitial() {
    // One load at a time. The flag is lowered when a load succeeds or fails and when an advert is
    // shown; if it stayed up, no further advert would be requested.
    if (_requestingInterstitial || !_services.adverts) return;
    _requestingInterstitial = true;
    _services.adverts->loadInterstitial();
}

std::string MobilePlatformWrapper::getLocale() {
    auto languages =
        _services.preferredLanguages ? _services.preferredLanguages() : std::vector<std::string>{};
    // No preferred language at all: English, as for every language not in the list.
    if (languages.empty()) return fallbackLocale;
    // Only the most preferred language counts: for "ja" followed by "de" the result is en_US, not
    // de_DE.
    return localeForLanguageTag(languages.front());
}

void MobilePlatformWrapper::addCallback(const std::string& name, PlatformCallback callback) {
    _callbacks.add(name, std::move(callback));
}

// --- Facebook

bool MobilePlatformWrapper::loginFbFromCache() {
    return _services.facebook && _services.facebook->isSessionOpen();
}

std::string MobilePlatformWrapper::getAccessToken() {
    return _services.facebook ? _services.facebook->accessToken() : std::string();
}

void MobilePlatformWrapper::cancelAndLogout() {
    if (_director.cancelLoginFacebook) _director.cancelLoginFacebook();
    logoutFacebook();
}

void MobilePlatformWrapper::loginFacebook() {
    if (!_networkStatus) {
        cancelAndLogout();
        if (_director.handleInternetError) _director.handleInternetError();
        return;
    }
    // Raising the counter makes the replies of an earlier login stale: if attempt 3 still has
    // reads out, this one becomes 4 and 3 no longer matches. The uid is reset because it belongs
    // to the earlier attempt.
    const std::uint64_t attempt = ++*_loginAttempt;
    _attemptFacebookUid.reset();
    if (Player* player = Player::singleton()) player->facebookLoginStarting();
    if (!_services.facebook) {
        rt::log().error("facebook: no Facebook service; the login is cancelled");
        // The cancellation is posted, not made here, and the number is checked again when it runs:
        // a logout or a new login in between must not be cancelled by this old attempt.
        _calls.post([this, attempt] {
            if (isCurrentAttempt(attempt)) cancelAndLogout();
        });
        return;
    }
    // With a session already open no login is asked for; the flow goes on as if one had just
    // succeeded, using the token and user id the service holds.
    if (_services.facebook->isSessionOpen()) {
        onSessionCompleted(attempt, rt::FacebookLoginResult::success(
                                        {_services.facebook->accessToken(), _services.facebook->userId()}));
        return;
    }
    _services.facebook->login({"public_profile", "user_friends"},
                              [this, attempt](const rt::FacebookLoginResult& result) {
                                  if (isCurrentAttempt(attempt)) onSessionCompleted(attempt, result);
                              });
}

void MobilePlatformWrapper::onSessionCompleted(std::uint64_t attempt, const rt::FacebookLoginResult& result) {
    if (result.status != rt::FacebookLoginStatus::Success) {
        rt::log().info("facebook: the session did not open{}", result.error.empty() ? " (declined)" : "");
        cancelAndLogout();
        return;
    }
    // The marks are set before the reads go out, so a reply that comes at once is counted and not
    // undone. The reads may be answered in any order.
    _gotFacebookName = false;
    _gotFriendInfos = false;
    _loggingInToServer = true;
    auto& facebook = *_services.facebook;
    facebook.graphGet({"me"}, {{"fields", "id,name,currency,locale"}},
                      forAttempt(attempt, &MobilePlatformWrapper::onProfileReply));
    facebook.graphGet({"me", "friends"}, {{"fields", "id,name"}},
                      forAttempt(attempt, &MobilePlatformWrapper::onFriendsReply));
    // Not waited for: the server login needs only the two reads above, and this list may arrive
    // later or fail without holding it up.
    facebook.graphGet({"me", "invitable_friends"}, {},
                      forAttempt(attempt, &MobilePlatformWrapper::onInvitableFriendsReply));
}

// Binds a member function to one attempt. A reply with a stale number is dropped before the
// function touches any state, so the friends of an account that has logged out can't fill the list
// of the next one.
rt::FacebookService::GraphHandler MobilePlatformWrapper::forAttempt(
    std::uint64_t attempt, void (MobilePlatformWrapper::*handle)(const rt::GraphReply&)) {
    // The service belongs to this layer, so it never answers after this layer is gone.
    return [this, attempt, handle](const rt::GraphReply& reply) {
        if (!isCurrentAttempt(attempt)) {
            rt::log().info("facebook: a Graph reply of a login that was given up is dropped");
            return;
        }
        (this->*handle)(reply);
    };
}

namespace {

// A value of another type counts as missing: an id sent as the number 42 gives none, and get never
// throws on it.
std::optional<std::string> textAt(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The "data" list of a Graph reply, or none when the reply can't be read.
const nlohmann::json* dataList(const rt::GraphReply& reply, const char* what) {
    if (!reply.ok()) {
        rt::log().warn("facebook: the {} read failed ({}); ignored", what,
                       rt::graphErrorKindName(reply.error->kind));
        return nullptr;
    }
    // The order of the tests matters: operator[] on a const json requires the key to exist, so
    // contains has to come first.
    if (!reply.json.is_object() || !reply.json.contains("data") || !reply.json["data"].is_array()) {
        rt::log().warn("facebook: the {} reply has no \"data\" list; ignored", what);
        return nullptr;
    }
    // The pointer leads into the reply and is valid only as long as the reply lives; callers
    // finish with it before they return.
    return &reply.json["data"];
}

// Graph ids of requests are digits, an underscore joining two parts; nothing else becomes a path.
bool isRequestId(const std::string& id) {
    // "123_456" passes; "me", or an id with a slash in it, is refused before clearAppRequests can
    // put it in a path. The length limit is 64 characters.
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
}

// For "12,34" the first comma is found at 2, begin moves to 3, and the second search finds none
// and takes the rest. Empty text gives an empty list, not a list with one empty id.
std::vector<std::string> splitIds(const std::string& ids) {
    std::vector<std::string> result;
    if (ids.empty()) return result;
    std::size_t begin = 0;
    while (true) {
        std::size_t comma = ids.find(',', begin);
        result.push_back(ids.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return result;
}

// Turns the outcome of a dialog into the text map listeners receive. Recipients "7" and "9" become
// "to[0]" and "to[1]". A sent request must never carry "error_code", since listeners tell failure
// by that key alone.
FacebookUIResult uiResultOf(const rt::AppRequestResult& result) {
    switch (result.status) {
        case rt::AppRequestStatus::Sent: {
            FacebookUIResult map{{"request", result.requestId}};
            for (std::size_t i = 0; i < result.recipients.size(); ++i)
                map["to[" + std::to_string(i) + "]"] = result.recipients[i];
            return map;
        }
        case rt::AppRequestStatus::Cancelled:
            return {{"error_code", "4201"}, {"error_message", "the dialog was cancelled"}};
        case rt::AppRequestStatus::Failed:
            break;
    }
    return {{"error_code", "1"}, {"error_message", result.error}};
}

}  // namespace

void MobilePlatformWrapper::onProfileReply(const rt::GraphReply& reply) {
    std::optional<std::string> id, name;
    if (reply.ok() && reply.json.is_object()) {
        id = textAt(reply.json, "id");
        name = textAt(reply.json, "name");
    }
    // Nothing is stored until both values have passed, so a bad reply can't leave a name without
    // its uid. The uid is kept for the attempt, and serverLoginAttempt later copies it into its
    // acceptance handler.
    if (!id || !name || !rt::FacebookService::isUserId(*id)) {
        rt::log().warn("facebook: the profile reply has no usable id and name; ignored");
        return;
    }
    _facebookName = *name;
    _gotFacebookName = true;
    _attemptFacebookUid = *id;
    syncWhenReadsAreIn();
}

void MobilePlatformWrapper::onFriendsReply(const rt::GraphReply& reply) {
    const nlohmann::json* data = dataList(reply, "friends");
    if (!data) return;
    // Cleared only once a list has been read, so a failed reply keeps the friends already known.
    // Entries without an id are skipped, those without a name stay with an empty one, and an empty
    // list still counts as an answer.
    _friendInfos.clear();
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object()) continue;
        auto id = textAt(entry, "id");
        if (!id || id->empty()) continue;
        _friendInfos.push_back({*id, textAt(entry, "name").value_or("")});
    }
    _gotFriendInfos = true;
    syncWhenReadsAreIn();
}

void MobilePlatformWrapper::onInvitableFriendsReply(const rt::GraphReply& reply) {
    const nlohmann::json* data = dataList(reply, "invitable friends");
    if (!data) return;
    _invitableFriends.clear();
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object()) continue;
        auto id = textAt(entry, "id");
        if (!id || id->empty()) continue;
        std::string url;
        // value() works only on an object, which the check above ensures. A friend without a
        // picture gives null here and keeps an empty address.
        const nlohmann::json pointer =
            entry.value(nlohmann::json::json_pointer("/picture/data/url"), nlohmann::json());
        if (pointer.is_string()) url = pointer.get<std::string>();
        _invitableFriends.push_back({*id, textAt(entry, "name").value_or(""), std::move(url)});
    }
}

void MobilePlatformWrapper::syncWhenReadsAreIn() {
    // Each of the two reads calls this, and whichever comes second gets through. Lowering the flag
    // next keeps the server login from starting twice in one attempt.
    if (!_gotFacebookName || !_gotFriendInfos || !_loggingInToServer) return;
    _loggingInToServer = false;
    Player* player = Player::singleton();
    if (!player) return rt::log().error("facebook: no player to log in to the game web service");
    player->syncPlayerInfos(serverLoginAttempt(*_loginAttempt));
}

// Gives the player a test of whether this login is still wanted and a handler for its acceptance.
// The test holds the counter weakly and does not capture this: once the layer is destroyed, lock()
// fails and the answer is false.
Player::LoginAttempt MobilePlatformWrapper::serverLoginAttempt(std::uint64_t attempt) {
    std::weak_ptr<std::uint64_t> counter = _loginAttempt;
    auto isCurrent = [counter, attempt] {
        auto current = counter.lock();
        return current && *current == attempt;
    };
    auto onAccepted = [this, isCurrent, uid = _attemptFacebookUid.value_or("")] {
        // Only called while isCurrent holds, so this layer still lives.
        if (!isCurrent() || uid.empty()) return;
        // Compared before the cached uid is overwritten. With "100" cached and "200" accepted, the
        // scores in the database and in memory are both reset. With no cached uid, or the same
        // one, they stay, so scores made before a first login are kept.
        if (!_cachedFacebookUid.empty() && _cachedFacebookUid != uid) {
            rt::log().info(
                "facebook: another account logged in; the own scores of the previous one are dropped");
            if (_sqlHelper) _sqlHelper->resetPlayerScores();
            if (Player* player = Player::singleton())
                if (auto scores = player->getScoresHolder()) scores->resetPlayerScores();
        }
        _cachedFacebookUid = uid;
        if (_sqlHelper) _sqlHelper->saveCachedFacebookUid(uid);
    };
    return {isCurrent, onAccepted};
}

void MobilePlatformWrapper::logoutFacebook() {
    // Whatever the current attempt still has out is dropped when it comes back.
    ++*_loginAttempt;
    _attemptFacebookUid.reset();
    _loggingInToServer = false;
    // The own scores and the cached uid are not reset here: the next accepted login needs that uid
    // to tell whether the account has changed.
    if (_sqlHelper) _sqlHelper->resetFriends();
    if (Player* player = Player::singleton()) player->logout();
    _friendInfos.clear();
    // Told last: the attempt is already stale, so a login handler that answers during this call is
    // ignored.
    if (_services.facebook) _services.facebook->logout();
}

std::string MobilePlatformWrapper::getFriendIdAtIndex(int index) {
    // The index is checked against the current list, which a logout empties. An index outside it,
    // negative ones included, gives an empty string; the three getters below keep the same rule.
    return index >= 0 && index < getFriendInfoCount() ? _friendInfos[index].id : std::string();
}

std::string MobilePlatformWrapper::getFriendNameAtIndex(int index) {
    return index >= 0 && index < getFriendInfoCount() ? _friendInfos[index].name : std::string();
}

std::string MobilePlatformWrapper::getInvitableFriendIdAtIndex(int index) {
    return index >= 0 && index < getNumberOfInvitableFriends() ? _invitableFriends[index].id : std::string();
}

std::string MobilePlatformWrapper::getInvitableFriendNameAtIndex(int index) {
    return index >= 0 && index < getNumberOfInvitableFriends() ? _invitableFriends[index].name
                                                               : std::string();
}

std::string MobilePlatformWrapper::getInvitableFriendPictureUrlFromUid(const std::string& id) {
    for (const InvitableFriend& invitable : _invitableFriends)
        if (invitable.id == id) return invitable.pictureUrl;
    // Callers get an empty text both for an unknown id and for a friend whose entry had no picture
    // address, and can't tell the two apart.
    return {};
}

void MobilePlatformWrapper::clearAppRequests() {
    if (!_services.facebook) return;
    _services.facebook->graphGet(
        {"me", "apprequests"}, {{"fields", "id"}}, [this](const rt::GraphReply& reply) {
            if (!reply.ok()) return log("apprequests: listing failed");
            if (!reply.json.is_object() || !reply.json.contains("data") || !reply.json["data"].is_array())
                return;
            const nlohmann::json& data = reply.json["data"];
            // Each request gets a delete of its own, from the last to the first. A bad id skips
            // only its own entry, and a failed deletion is logged but not tried again.
            for (auto entry = data.rbegin(); entry != data.rend(); ++entry) {
                std::optional<std::string> id = entry->is_object() ? textAt(*entry, "id") : std::nullopt;
                if (!id || !isRequestId(*id)) {
                    rt::log().warn("facebook: an app request without a usable id is not deleted");
                    continue;
                }
                // The Graph API takes a deletion as a POST whose form field "method" is "delete".
                _services.facebook->graphPost(
                    {*id}, rt::FormFields{{"method", "delete"}}, [this](const rt::GraphReply& deleted) {
                        log(deleted.ok() ? deleted.body : "apprequests: deletion failed");
                    });
            }
        });
}

void MobilePlatformWrapper::failDialog(const char* kind) {
    rt::log().info("facebook: the {} dialog can't open without the Facebook service", kind);
    // Posted, so the code that asked for the dialog returns before its listener hears of the
    // failure.
    _calls.post([this] { _callbacks.facebookUICallback({{"error_code", "no_session"}}); });
}

// The dialog methods below differ only in what they pass here. messageKey picks the localized text
// and also names the dialog in the log when there is no Facebook service. The outcome goes to the
// registered Facebook callback, or is held until there is one.
void MobilePlatformWrapper::openDialog(const char* messageKey, const std::string& ids,
                                       rt::AppRequestAction action, const char* data) {
    if (!_services.facebook) return failDialog(messageKey);
    rt::AppRequestDialog dialog;
    dialog.message = Localizer::getLocalizedStringFor(messageKey);
    dialog.recipients = splitIds(ids);
    dialog.data = data;
    dialog.action = action;
    // An invitation carries no object; only asking for energy or sending it names one.
    if (action != rt::AppRequestAction::None) dialog.objectId = _services.energyObjectId;
    _services.facebook->openRequestDialog(std::move(dialog), [this](const rt::AppRequestResult& result) {
        _callbacks.facebookUICallback(uiResultOf(result));
    });
}

void MobilePlatformWrapper::inviteFriendsWithFriendIds(const std::string& ids) {
    openDialog("invite msg", ids, rt::AppRequestAction::None, "");
}

void MobilePlatformWrapper::requestEnergyWithFriendIds(const std::string& ids) {
    openDialog("request energy msg", ids, rt::AppRequestAction::AskFor, "request_energy");
}

void MobilePlatformWrapper::sendEnergyWithFriendIds(const std::string& ids) {
    openDialog("give energy msg", ids, rt::AppRequestAction::Send, "gift_energy");
}

void MobilePlatformWrapper::sendEnergyWithFriendId(const std::string& id) {
    openDialog("give energy msg", id, rt::AppRequestAction::Send, "gift_life");
}

// --- Store and adverts: no store and no advert ready yet.

void MobilePlatformWrapper::buyGoldBars(int package) {
    if (!_networkStatus) {
        _callbacks.purchaseGoldFeedback(0, ResultCode::NetworkError);
        return;
    }
    const auto& products = GameConfig::googlePlayProducts();
    // The package is an index into the product list: five products allow 0 to 4. The sign is
    // tested before the cast further down, where -1 would become a huge index.
    if (package < 0 || package >= static_cast<int>(products.size())) {
        rt::log().error("store: there is no gold package {}; nothing bought", package);
        _calls.post([this] { _callbacks.purchaseGoldFeedback(0, ResultCode::Refused); });
        return;
    }
    if (!_services.store) {
        rt::log().error("store: no store service; package {} fails", package);
        _calls.post([this] { _callbacks.purchaseGoldFeedback(0, ResultCode::Refused); });
        return;
    }
    // The outcome is not known on return; onPurchaseEvent reports it.
    _services.store->purchase(products[static_cast<std::size_t>(package)]);
}

void MobilePlatformWrapper::onPurchaseEvent(const rt::StorePurchaseEvent& event) {
    if (event.status != rt::StorePurchaseStatus::Succeeded) {
        rt::log().info("store: the purchase of \"{}\" did not complete: {}", event.productId, event.error);
        _callbacks.purchaseGoldFeedback(0, ResultCode::Refused);
        return;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value. That is not an
    // object, so it ends in the refusal below instead of a throw.
    const auto record = nlohmann::json::parse(event.record, nullptr, false);
    if (!record.is_object() || !record.contains("receipt") || !record.contains("productId") ||
        !record["productId"].is_string()) {
        rt::log().error("store: a completed purchase whose record can't be read; nothing credited");
        _callbacks.purchaseGoldFeedback(0, ResultCode::Refused);
        return;
    }
    const std::string productId = record["productId"].get<std::string>();
    const auto& products = GameConfig::googlePlayProducts();
    const auto found = std::find(products.begin(), products.end(), productId);
    // -1 marks a product that is not in the list. The upper bound below keeps a product list
    // longer than the gold table from reading past its end. The fourth product gives package 3 and
    // so 260 gold.
    const int package = found == products.end() ? -1 : static_cast<int>(found - products.begin());
    const int gold = package >= 0 && package < static_cast<int>(packageGold.size())
                         ? packageGold[static_cast<std::size_t>(package)]
                         : 0;
    if (gold == 0) rt::log().error("store: a completed purchase of unknown product \"{}\"", productId);
    // Consumed only once the receiver has credited the gold: a stop before that leaves the purchase in
    // the store's queue, to be delivered again.
    auto consume = [store = _services.store.get(), productId, receipt = record["receipt"].dump()] {
        store->consume(productId, receipt);
    };
    _callbacks.purchaseGoldFeedback(gold, gold > 0 ? ResultCode::Success : ResultCode::Refused,
                                    std::move(consume));
}

// When this returns false, onClosed is neither kept nor called, so the caller has to go on by
// itself. A missing advert is requested for a later call.
bool MobilePlatformWrapper::showInterstitial(std::function<void()> onClosed) {
    if (!_services.adverts) return false;
    if (!_services.adverts->isInterstitialReady()) {
        requestInterstitial();
        return false;
    }
    const double now = rt::Clock::current().runMs();
    // Measured from construction or from the last advert shown. A refusal here changes nothing, so
    // the ready advert stays available for the next call.
    if (now - _lastTimeShownAds < _initialAdsCountdown) return false;
    // Stored before the advert is shown, since its dismissal could arrive while that call is still
    // running.
    _dismissInterstitialCallback = std::move(onClosed);
    _services.adverts->showInterstitial();
    _requestingInterstitial = false;
    _lastTimeShownAds = now;
    // The required gap grows with each advert: after two of them it is the initial gap plus two
    // steps.
    _initialAdsCountdown += adsCountdownStepMs;
    return true;
}

// --- Persistence: the local database, or the fallbacks without one.

void MobilePlatformWrapper::saveFriendScores(const std::vector<FriendInfo>& friends,
                                             const FriendScores& scores, int highestStage) {
    // Without a database the save methods below do nothing and the load methods return a fallback,
    // so callers need not ask whether there is one.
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
    // The fallback is a list holding one score of 0, not an empty list.
    return _sqlHelper ? _sqlHelper->loadScores() : std::vector<int>{0};
}

std::string MobilePlatformWrapper::getCookie(const std::string& name) {
    if (_sqlHelper) return _sqlHelper->getCookie(name);
    // Nothing set through setCookie can be read back without a database; these fixed answers are
    // given each time.
    return name == "lastTimePopSendEnergyDialog" ? "0" : "live";
}

void MobilePlatformWrapper::setCookie(const std::string& name, const std::string& value, double) {
    // The third argument is ignored, so a caller can't count on it having an effect.
    if (_sqlHelper) _sqlHelper->setCookie(name, value);
}

void MobilePlatformWrapper::savePlayer(const PlayerStates& player) {
    if (_sqlHelper) _sqlHelper->savePlayerStates(player);
}

std::optional<PlayerStates> MobilePlatformWrapper::loadPlayerStates() {
    // An empty optional tells the caller that there are no stored states to restore.
    return _sqlHelper ? _sqlHelper->loadPlayerStates() : std::nullopt;
}

}  // namespace bm
