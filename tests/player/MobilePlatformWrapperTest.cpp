#include "player/MobilePlatformWrapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "ScriptedNetworkChanges.h"
#include "player/PlatformWrapper.h"
#include "player/SQLiteHelper.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/GameConfig.h"
#include "shell/SoundManager.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using rt::DeviceKey;
using rt::test::HeadlessApp;

// An upper bound for waits on the loopback peer; a wait ends as soon as its condition holds.
constexpr auto patience = 10s;

// A store that remembers what it was asked and never answers.
class RecordingStore : public rt::StoreService {
  public:
    void init(AvailabilityHandler) override { initialised = true; }
    // The listener is dropped, so a purchase made through this store stays unanswered.
    void setPurchaseListener(PurchaseListener) override {}
    void requestProducts(std::vector<std::string> ids, ProductsHandler) override {
        requested = std::move(ids);
    }
    void purchase(std::string productId) override { purchases.push_back(std::move(productId)); }
    void consume(std::string, std::string) override {}

    bool initialised = false;
    std::vector<std::string> requested;
    std::vector<std::string> purchases;
};

// Adverts whose loads stay outstanding until the test answers them.
class ScriptedAdverts : public rt::AdvertService {
  public:
    void setInterstitialUnit(std::string id) override { unitId = std::move(id); }
    void setListener(Listener l) override { listener = std::move(l); }
    bool isInterstitialReady() const override { return ready; }
    void loadInterstitial() override { ++loads; }
    void showInterstitial() override { ++shows; }

    // Sets the ready flag before telling the listener, so a listener that asks
    // isInterstitialReady() sees the new state. An event other than Loaded leaves no advert ready.
    // The wrapper must have set its listener first, because calling an empty std::function throws.
    void answer(rt::AdvertEventKind kind) {
        ready = kind == rt::AdvertEventKind::Loaded;
        listener({kind, {}});
    }

    // Differs from an empty id, so a unit that was never set can be told from one set to nothing.
    std::string unitId = "<not set>";
    Listener listener;
    bool ready = false;
    int loads = 0;
    int shows = 0;
};

class MobilePlatformWrapperTest : public DatabaseTest {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        DatabaseTest::SetUp();
        app.emplace();
    }
    void TearDown() override {
        // Does nothing when a test has moved the wrapper into PlatformWrapper::platform;
        // resetAll() then destroys it, still ahead of the application.
        wrapper.reset();
        GlobalsGuard::resetAll();  // the platform layer goes while the application it watches exists
        app.reset();
    }

    // The wrapper on the headless application, with the test's services; the probe goes to `probeUrl`.
    MobilePlatformWrapper& start(std::string probeUrl = {}) {
        MobilePlatformServices services;
        services.application = &app->app();
        services.storageDirectory = storage();
        // Reads the fixture's list at the time of the call, so a test can change the languages
        // after start().
        services.preferredLanguages = [this] { return languages; };
        services.facebook = std::make_unique<rt::DesktopFacebook>(rt::DesktopFacebookOptions{});
        auto storeService = std::make_unique<RecordingStore>();
        // Ownership moves to the wrapper, so the raw pointer is taken first. This one and the one
        // for the adverts are valid until that wrapper is destroyed, and the next start() replaces
        // them.
        store = storeService.get();
        services.store = std::move(storeService);
        auto advertService = std::make_unique<ScriptedAdverts>();
        adverts = advertService.get();
        services.adverts = std::move(advertService);
        services.networkChanges = changes.notifier();
        services.reachabilityUrl = std::move(probeUrl);
        // The new wrapper is built before the assignment destroys an old one, so a test that
        // starts twice resets the wrapper in between.
        wrapper = std::make_unique<MobilePlatformWrapper>(std::move(services));
        wrapper->setDirectorCalls(director());
        return *wrapper;
    }

    DirectorCalls director() {
        DirectorCalls calls;
        // Leaves the calls empty, as before a director exists. The flag is read here, so it has to
        // be set before start(), whereas backHandled is read when the key arrives.
        if (!directorExists) return calls;
        calls.handleBackButton = [this] {
            journal.push_back("back");
            return backHandled;
        };
        calls.handleMenuButton = [this] { journal.push_back("menu"); };
        calls.cancelLoginFacebook = [this] { journal.push_back("cancelLogin"); };
        calls.handleInternetError = [this] { journal.push_back("internetError"); };
        return calls;
    }

    // Runs until the reachability monitor's answer is in.
    void waitForProbe() {
        // A failed ASSERT_TRUE leaves this helper but not the test, which carries on after a
        // timeout.
        ASSERT_TRUE(pumpUntil([&] { return !wrapper->netStatusMonitor().probing(); }, patience));
    }

    std::optional<HeadlessApp> app;
    ScriptedNetworkChanges changes;
    std::vector<std::string> languages{"en-US"};
    bool directorExists = true;
    bool backHandled = true;
    std::vector<std::string> journal;
    RecordingStore* store = nullptr;
    ScriptedAdverts* adverts = nullptr;
    std::unique_ptr<MobilePlatformWrapper> wrapper;
};

// --- Locale

TEST(MobilePlatformLocale, TheFirstListedCodeFoundAnywhereInTheTagCaseSensitively) {
    // The tag is searched for each code as a substring, and the first code in the wrapper's own
    // order wins. "it-fr" contains both "it" and "fr" and gives French, so "fr" is tried before
    // "it"; likewise "th" is tried before "es". A tag without a listed code, such as "zh-Hant-TW"
    // or an empty one, falls back to en_US.
    const std::pair<const char*, const char*> cases[] = {
        {"en-US", "en_US"},
        {"en-GB", "en_US"},
        {"es-MX", "es_LA"},
        {"es", "es_LA"},
        {"pt-PT", "pt_BR"},
        {"pt-BR", "pt_BR"},
        {"de-AT", "de_DE"},
        {"de", "de_DE"},
        {"nl-BE", "nl_NL"},
        {"nl", "nl_NL"},
        {"th-TH", "th_TH"},
        {"th", "th_TH"},
        {"fr-CA", "fr_FR"},
        {"it-IT", "it_IT"},
        {"zh-Hant-TW", "en_US"},
        {"", "en_US"},
        // The region is upper case, so it never matches.
        {"en-DE", "en_US"},
        {"en-IT", "en_US"},
        // The order of the list decides, not the place in the tag.
        {"it-fr", "fr_FR"},
        {"es-th", "th_TH"},
    };
    for (auto [tag, locale] : cases)
        EXPECT_EQ(MobilePlatformWrapper::localeForLanguageTag(tag), locale) << tag;
}

TEST_F(MobilePlatformWrapperTest, LocaleComesFromTheFirstPreferredLanguageAndIsEnglishWithoutOne) {
    auto& platform = start();
    // The wrapper is already running, so this also shows that the languages are asked for on each
    // call. The second entry is ignored.
    languages = {"de-CH", "fr-FR"};
    EXPECT_EQ(platform.getLocale(), "de_DE");
    languages = {};
    EXPECT_EQ(platform.getLocale(), "en_US");
}

// --- Start-up

TEST_F(MobilePlatformWrapperTest, ConstructionBringsUpTheServices) {
    // Written through a separate helper on the same directory, so the wrapper can know this uid
    // only by reading the database.
    SQLiteHelper(storage()).saveCachedFacebookUid("1234567");
    // Switched off first, so that finding it on after start() shows the wrapper's doing.
    app->app().keepScreenAwake(false);
    // Moves the clock off zero. Construction counts as the last time adverts were shown, which is
    // why 5000 is expected below.
    app->clock().advance(5000);

    auto& platform = start();
    EXPECT_TRUE(app->app().screenKeptAwake());
    EXPECT_EQ(platform.cachedFacebookUid(), "1234567");
    EXPECT_TRUE(store->initialised);
    EXPECT_EQ(store->requested, GameConfig::googlePlayProducts());
    EXPECT_EQ(store->requested.size(), 5u);
    EXPECT_EQ(adverts->unitId, GameConfig::admobAndroidKey);
    EXPECT_EQ(adverts->loads, 0) << "no advert is asked for before the network is reported";
    EXPECT_EQ(platform.lastTimeShownAds(), 5000);
    EXPECT_TRUE(platform.isNetworkAvailable());
    EXPECT_EQ(platform.getFacebookName(), "Adventurer");
}

TEST_F(MobilePlatformWrapperTest, PersistenceReachesTheLocalDatabaseAndWithoutOneGivesTheFallbacks) {
    start().setCookie("bgmState", "mute", 1);
    wrapper->saveScores({0, 500, 700});
    // Drops the first wrapper, so the values below have to come from the database and not from its
    // memory.
    wrapper.reset();
    EXPECT_EQ(start().getCookie("bgmState"), "mute");
    EXPECT_EQ(wrapper->loadScores(), (std::vector<int>{0, 500, 700}));
    EXPECT_TRUE(wrapper->loadPlayerStates().has_value());
    wrapper.reset();

    LogCapture log;
    MobilePlatformServices services;
    // Nothing but the application is set: no storage directory, store, adverts or Facebook
    // service.
    services.application = &app->app();
    MobilePlatformWrapper bare(std::move(services));
    EXPECT_EQ(log.count("no storage directory"), 1);
    bare.setCookie("sfxState", "mute", 365);
    // The write above had nowhere to go, so the key's fallback comes back instead of "mute".
    EXPECT_EQ(bare.getCookie("sfxState"), "live");
    EXPECT_EQ(bare.getCookie("lastTimePopSendEnergyDialog"), "0");
    EXPECT_EQ(bare.loadScores(), std::vector<int>{0});
    EXPECT_EQ(bare.loadPlayerStates(), std::nullopt);
    EXPECT_FALSE(bare.loginFbFromCache());
    EXPECT_FALSE(bare.showInterstitial([] {}));
}

// --- Keys

TEST_F(MobilePlatformWrapperTest, BackExitsUnlessTheDirectorHandlesItAndMenuGoesToTheDirector) {
    struct Case {
        const char* name;
        bool directorExists;
        bool backHandled;
        DeviceKey key;
        bool exits;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"back before the director exists", false, false, DeviceKey::Back, true, {}},
        {"back on the start menu", true, false, DeviceKey::Back, true, {"back"}},
        {"back with a dialog open", true, true, DeviceKey::Back, false, {"back"}},
        {"menu", true, false, DeviceKey::Menu, false, {"menu"}},
        {"menu before the director exists", false, false, DeviceKey::Menu, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wrapper goes first because it points to the application that the next line replaces.
        // A new application per case also keeps an exit request from carrying over to the next
        // case.
        wrapper.reset();
        app.emplace();
        journal.clear();
        directorExists = c.directorExists;
        backHandled = c.backHandled;
        start();
        app->key(c.key);
        app->step();
        EXPECT_EQ(app->app().exitRequested(), c.exits);
        EXPECT_EQ(journal, c.asked);
    }
}

// --- Activation

TEST_F(MobilePlatformWrapperTest, BeforeTheSoundManagerExistsActivationOnlyChangesTheScreen) {
    start();
    app->focus(false);
    app->step();
    EXPECT_FALSE(app->app().screenKeptAwake());
    app->focus(true);
    app->step();
    EXPECT_TRUE(app->app().screenKeptAwake());
    // The focus handler must cope without a sound manager and must not create one itself.
    EXPECT_EQ(SoundManager::singleton(), nullptr);
}

TEST_F(MobilePlatformWrapperTest, OnceTheSoundManagerExistsTheBackgroundSilencesItAndTheReturnRestoresIt) {
    // Silent output lets the engine run without an audio device.
    rt::AudioEngine::shared().open(rt::AudioOutput::Silent);
    start();
    // From here the wrapper is reached through the global, and the fixture's pointer is null. The
    // sound manager takes its cookie store from PlatformWrapper, so the mute it saves can be read
    // back below through the same layer.
    PlatformWrapper::platform = std::move(wrapper);
    SoundManager& sound = SoundManager::initSharedInstance([](std::string_view) { return nullptr; },
                                                           PlatformWrapper::cookieStore());
    sound.muteSFX();  // the player's own mute outlasts the return

    app->focus(false);
    app->step();
    EXPECT_TRUE(sound.isMutingForDeactivation());
    EXPECT_FALSE(app->app().screenKeptAwake());
    app->focus(true);
    app->step();
    // Muting for the background is a state apart from the player's own mute, so ending it leaves
    // the effects muted.
    EXPECT_FALSE(sound.isMutingForDeactivation());
    EXPECT_TRUE(sound.isMuteSFX());
    EXPECT_EQ(PlatformWrapper::platform->getCookie("sfxState"), "mute");
    EXPECT_TRUE(app->app().screenKeptAwake());
    // The engine is shared by the whole process, so it is closed again for the tests that follow.
    rt::AudioEngine::shared().close();
}

// --- Reachability

TEST_F(MobilePlatformWrapperTest, ReachabilityDecidesTheNetworkStateAndItsReturnAsksForOneAdvert) {
    LoopbackPeer peer;
    peer.on("GET", "/mping/", PeerReply::respond(503, "down"));
    auto& platform = start(peer.url("/mping/"));
    EXPECT_TRUE(platform.isNetworkAvailable()) << "available until the first answer";
    waitForProbe();
    EXPECT_FALSE(platform.isNetworkAvailable());
    EXPECT_EQ(adverts->loads, 0);

    peer.on("GET", "/mping/", PeerReply::respond(200, "up"));
    // Makes the monitor probe again. The peer now answers 200, and the change to available is what
    // asks for the first advert.
    changes.notice();
    ASSERT_TRUE(pumpUntil([&] { return platform.isNetworkAvailable(); }, patience));
    EXPECT_EQ(adverts->loads, 1);
    EXPECT_TRUE(platform.requestingInterstitial());

    changes.notice();  // while the request is outstanding
    // Counts probes: start() made the first, the earlier notice the second and this one the third.
    // The count shows that the request has arrived at the peer, so waitForProbe() is still needed
    // to see its answer handled.
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 3; }, patience));
    waitForProbe();
    EXPECT_EQ(adverts->loads, 1);
    // With a load outstanding there is nothing to show, and the refusal does not start another
    // load.
    EXPECT_FALSE(platform.showInterstitial([] {}));
    EXPECT_EQ(adverts->loads, 1);

    // The failure clears the outstanding request but does not ask again by itself; that waits for
    // the next network report, which the following notice brings.
    adverts->answer(rt::AdvertEventKind::FailedToLoad);
    EXPECT_FALSE(platform.requestingInterstitial());
    changes.notice();
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 4; }, patience));
    waitForProbe();
    EXPECT_EQ(adverts->loads, 2) << "after a failed request the next report asks again";

    // Now an advert is ready, so a further report that the network is up has no reason to load
    // another.
    adverts->answer(rt::AdvertEventKind::Loaded);
    changes.notice();
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 5; }, patience));
    waitForProbe();
    EXPECT_EQ(adverts->loads, 2) << "an advert is ready";
    EXPECT_EQ(adverts->shows, 0);
}

// --- Without a Facebook app or an advert ready, each operation still answers

TEST_F(MobilePlatformWrapperTest, WithNetworkLoginsAndDialogsFailLaterAndPurchasesGoToTheStore) {
    auto& platform = start();
    std::vector<std::pair<int, ResultCode>> purchases;
    std::vector<FacebookUIResult> dialogs;
    platform.addCallback("onPurchaseGoldFeedback",
                         [&](int gold, ResultCode code) { purchases.emplace_back(gold, code); });
    platform.addCallback("onFacebookUICallback",
                         [&](const FacebookUIResult& result) { dialogs.push_back(result); });

    // Each of these three calls must return before its outcome is reported, so the checks before
    // the drain expect nothing yet.
    platform.loginFacebook();
    platform.buyGoldBars(3);
    platform.sendEnergyWithFriendId("42");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(dialogs.empty());

    rt::CompletionQueue::shared().drain();
    // No "internetError" here, because the network counts as available and only the login itself
    // failed.
    EXPECT_EQ(journal, std::vector<std::string>{"cancelLogin"});
    EXPECT_TRUE(purchases.empty()) << "the store has not answered";
    // Stops the test if there is no result, since the next line reads the first element.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].contains("error_code"));
    // Three gold bars become the product id ending in gold_3, which has reached the store although
    // no answer came back.
    EXPECT_EQ(store->purchases, std::vector<std::string>{"hf.bm.gold_3"});
    EXPECT_FALSE(platform.loginFbFromCache());
    EXPECT_EQ(platform.getAccessToken(), "");
}

TEST_F(MobilePlatformWrapperTest, WithoutNetworkLoginAndPurchaseFailBeforeTheyReturn) {
    LoopbackPeer peer;
    // An error status counts as unreachable, even though the peer itself did answer.
    peer.on("GET", "/mping/", PeerReply::respond(503, "down"));
    auto& platform = start(peer.url("/mping/"));
    waitForProbe();
    ASSERT_FALSE(platform.isNetworkAvailable());
    std::vector<std::pair<int, ResultCode>> purchases;
    platform.addCallback("onPurchaseGoldFeedback",
                         [&](int gold, ResultCode code) { purchases.emplace_back(gold, code); });

    platform.loginFacebook();
    // Unlike with a network, the answer is there before the call returns, and the director hears
    // of the cancelled login before the network error.
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelLogin", "internetError"}));
    platform.buyGoldBars(3);
    // The failed purchase reports 0 gold, not the 3 that were asked for.
    EXPECT_EQ(purchases, (std::vector<std::pair<int, ResultCode>>{{0, ResultCode::NetworkError}}));
    // Draining shows that no second answer was queued behind the immediate ones.
    rt::CompletionQueue::shared().drain();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(purchases.size(), 1u);
}

}  // namespace
}  // namespace bm::test
