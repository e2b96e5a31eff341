/*
 * Runs MobilePlatformWrapper over a desktop store and scripted adverts, and checks what the game
 * is told and what the store is left holding. A purchase goes from buyGoldBars() to the store,
 * comes back when the completion queue is drained, reaches the callback registered under
 * "onPurchaseGoldFeedback", and is then consumed. The tests mostly call start(), listen() and
 * drain() before buying, and those that change this order check how an untold purchase is kept.
 * The interstitial tests work on the app's clock and on an advert listener they call by hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DatabaseTest.h"
#include "player/MobilePlatformWrapper.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/services/DesktopStore.h"
#include "shell/GameConfig.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/HeadlessApp.h"

namespace bm::test {
namespace {

using Result = std::pair<int, ResultCode>;

// Adverts whose loads stay outstanding until the test answers them.
class ScriptedAdverts : public rt::AdvertService {
  public:
    void setInterstitialUnit(std::string) override {}
    void setListener(Listener l) override { listener = std::move(l); }
    bool isInterstitialReady() const override { return ready; }
    void loadInterstitial() override { ++loads; }
    void showInterstitial() override {
        // Showing uses the advert up, so a test has to set ready again before the next one can
        // appear.
        ++shows;
        ready = false;
    }

    Listener listener;
    bool ready = false;
    int loads = 0;
    int shows = 0;
};

// The desktop store with the five gold products on sale, noting what it was asked to consume.
class SandboxStore : public rt::DesktopStore {
  public:
    void consume(std::string productId, std::string receiptJson) override {
        // The pair is noted first, as the call below moves both strings away.
        consumed.emplace_back(productId, receiptJson);
        rt::DesktopStore::consume(std::move(productId), std::move(receiptJson));
    }
    std::vector<std::pair<std::string, std::string>> consumed;
};

// The platform layer over the sandbox store: the desktop store with the five gold products on sale.
class StorePurchases : public DatabaseTest {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        DatabaseTest::SetUp();
        // The guard has made the globals fresh by now, and start() reads the product list from
        // GameConfig.
        GameConfig::initValues();
        app.emplace();
    }
    void TearDown() override {
        // The wrapper was given a pointer to the application inside app, so it goes first and app
        // goes last.
        wrapper.reset();
        GlobalsGuard::resetAll();
        app.reset();
    }

    // Builds the wrapper with its services. The store and adverts members are plain pointers to
    // objects whose ownership passes to the wrapper, so they may be used only while that wrapper
    // lives. Each further call replaces both pointers.
    MobilePlatformWrapper& start() {
        MobilePlatformServices services;
        services.application = &app->app();
        services.storageDirectory = storage();
        auto sandbox = std::make_unique<SandboxStore>();
        std::vector<rt::StoreProduct> catalogue;
        for (const std::string& id : GameConfig::googlePlayProducts())
            catalogue.push_back({id, id, "$0.99", 990000, "USD"});
        sandbox->setCatalogue(std::move(catalogue));
        // The pointer is taken before the move, which leaves sandbox empty.
        store = sandbox.get();
        services.store = std::move(sandbox);
        auto advertService = std::make_unique<ScriptedAdverts>();
        adverts = advertService.get();
        services.adverts = std::move(advertService);
        wrapper = std::make_unique<MobilePlatformWrapper>(std::move(services));
        return *wrapper;
    }
    // Registers the receiver of purchase results. It needs a wrapper from start(), and the store
    // pointer must still be valid whenever a result arrives, because the callback asks the store
    // about gold_3 at that moment.
    void listen() {
        wrapper->addCallback("onPurchaseGoldFeedback",
                             PurchaseGoldCallback([this](int gold, ResultCode code) {
                                 results.emplace_back(gold, code);
                                 // The receiver credits before the store lets go of the purchase.
                                 heldWhileTold.push_back(store->holdsPurchaseOf("hf.bm.gold_3"));
                             }));
    }
    void drain() { rt::CompletionQueue::shared().drain(); }
    void answerWith(rt::StorePurchaseStatus status, std::string record = {}) {
        // Status and record are captured by value because the store calls the responder later,
        // when answerWith() has returned. The last field is filled for Failed alone.
        store->setPurchaseResponder([status, record](const rt::StoreProduct&) {
            return rt::StorePurchaseEvent{
                status, {}, record, status == rt::StorePurchaseStatus::Failed ? "x" : ""};
        });
    }

    // Optional so that SetUp() can build the app after the globals are reset and the configuration
    // is filled.
    std::optional<rt::test::HeadlessApp> app;
    SandboxStore* store = nullptr;
    ScriptedAdverts* adverts = nullptr;
    std::unique_ptr<MobilePlatformWrapper> wrapper;
    std::vector<Result> results;
    std::vector<bool> heldWhileTold;
};

// Package 3 stands for the product hf.bm.gold_3 and is worth 260 gold. The order matters: the
// callback must find the purchase still held, and only afterwards may it be gone from the store.
TEST_F(StorePurchases, APackageBoughtIsToldWithItsGoldThenConsumed) {
    start();
    listen();
    drain();  // the store is set up
    wrapper->buyGoldBars(3);
    EXPECT_TRUE(results.empty()) << "the store answers later";
    drain();
    EXPECT_EQ(results, (std::vector<Result>{{260, ResultCode::Success}}));
    EXPECT_EQ(heldWhileTold, std::vector<bool>{true});
    EXPECT_FALSE(store->holdsPurchaseOf("hf.bm.gold_3"));
    ASSERT_EQ(store->consumed.size(), 1u);
    EXPECT_EQ(store->consumed[0].first, "hf.bm.gold_3");
    // What is consumed is the receipt as JSON text, so the test parses it to get at the token.
    EXPECT_EQ(nlohmann::json::parse(store->consumed[0].second)["purchaseToken"], "desktop-purchase-1");
    wrapper->buyGoldBars(3);  // consumed: it can be bought again
    drain();
    EXPECT_EQ(results.back(), (Result{260, ResultCode::Success}));
}

// The last two cases report success from the store but carry a record that can't be credited: one
// is not JSON, the other names a product without its receipt. They are told as {0, Refused} like a
// cancelled purchase, and nothing is consumed.
TEST_F(StorePurchases, FailuresAreToldAsRefusals) {
    const struct {
        const char* name;
        rt::StorePurchaseStatus status;
        std::string record;
        Result result;
    } cases[] = {
        {"cancelled", rt::StorePurchaseStatus::Cancelled, "", {0, ResultCode::Refused}},
        {"failed", rt::StorePurchaseStatus::Failed, "", {0, ResultCode::Refused}},
        {"not JSON", rt::StorePurchaseStatus::Succeeded, "{oops", {0, ResultCode::Refused}},
        {"no receipt",
         rt::StorePurchaseStatus::Succeeded,
         R"({"productId":"hf.bm.gold_3"})",
         {0, ResultCode::Refused}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        listen();
        drain();
        answerWith(c.status, c.record);
        wrapper->buyGoldBars(3);
        drain();
        EXPECT_EQ(results, std::vector<Result>{c.result});
        EXPECT_TRUE(store->consumed.empty());
        results.clear();
        heldWhileTold.clear();
        // The old wrapper must go before start() runs again. Otherwise the new one would be built
        // while the old one still lived, since an assignment makes its right side first.
        wrapper.reset();
    }
}

// The record decides which product is meant, not the package asked for: package 4 is bought, the
// record names hf.bm.gold_9, and hf.bm.gold_9 is what gets consumed. The player is told of 0 gold.
TEST_F(StorePurchases, AnUnknownProductIsRefusedAndConsumed) {
    start();
    listen();
    drain();
    answerWith(rt::StorePurchaseStatus::Succeeded,
               R"({"productId":"hf.bm.gold_9","receipt":{"orderId":"X.1","purchaseToken":"t-1"}})");
    wrapper->buyGoldBars(4);
    drain();
    EXPECT_EQ(results, (std::vector<Result>{{0, ResultCode::Refused}}));
    EXPECT_EQ(store->consumed, (std::vector<std::pair<std::string, std::string>>{
                                   {"hf.bm.gold_9", R"({"orderId":"X.1","purchaseToken":"t-1"})"}}));
}

TEST_F(StorePurchases, APurchaseBeforeTheReceiverExistsIsHeldUntilItIsRegistered) {
    start();
    drain();
    wrapper->buyGoldBars(3);
    drain();
    EXPECT_TRUE(store->holdsPurchaseOf("hf.bm.gold_3")) << "not consumed while nobody credited it";
    // The held result is handed over while the callback is being registered, so no drain is needed
    // before the checks.
    listen();
    EXPECT_EQ(results, (std::vector<Result>{{260, ResultCode::Success}}));
    EXPECT_FALSE(store->holdsPurchaseOf("hf.bm.gold_3"));
    listen();  // a second registration gets nothing again
    EXPECT_EQ(results.size(), 1u);
}

// A store that forwards to one desktop store which outlives the platform layers using it, as the device's
// store outlives the game.
class LastingStore : public rt::StoreService {
  public:
    explicit LastingStore(std::shared_ptr<rt::DesktopStore> store) : _store(std::move(store)) {}
    // The desktop store lives on after this object, so the listener of the layer being destroyed
    // must not stay registered in it.
    ~LastingStore() override { _store->setPurchaseListener({}); }
    void init(AvailabilityHandler onAvailability) override { _store->init(std::move(onAvailability)); }
    void setPurchaseListener(PurchaseListener listener) override {
        _store->setPurchaseListener(std::move(listener));
    }
    void requestProducts(std::vector<std::string> ids, ProductsHandler onDone) override {
        _store->requestProducts(std::move(ids), std::move(onDone));
    }
    void purchase(std::string productId) override { _store->purchase(std::move(productId)); }
    void consume(std::string productId, std::string receipt) override {
        _store->consume(std::move(productId), std::move(receipt));
    }

  private:
    std::shared_ptr<rt::DesktopStore> _store;
};

// Package 1 is worth 55 gold. The first layer stops with the purchase still held by the device,
// and the second layer must deliver it once.
TEST_F(StorePurchases, APurchaseLeftUnconsumedByAStopIsDeliveredAgainAndCreditedOnce) {
    auto device = std::make_shared<rt::DesktopStore>();
    std::vector<rt::StoreProduct> catalogue;
    for (const std::string& id : GameConfig::googlePlayProducts())
        catalogue.push_back({id, id, "$0.99", 1, "USD"});
    device->setCatalogue(std::move(catalogue));
    // Each call makes a new platform layer with its own LastingStore, all of them forwarding to
    // the same device store and using the same storage directory.
    const auto layer = [&] {
        MobilePlatformServices services;
        services.application = &app->app();
        services.storageDirectory = storage();
        services.store = std::make_unique<LastingStore>(device);
        return std::make_unique<MobilePlatformWrapper>(std::move(services));
    };
    wrapper = layer();
    drain();
    wrapper->buyGoldBars(1);
    // The store answers here, but with no callback registered the wrapper keeps the result and
    // leaves the purchase unconsumed.
    drain();
    // The game stops before anyone took the result.
    wrapper.reset();
    EXPECT_TRUE(device->holdsPurchaseOf("hf.bm.gold_1"));

    wrapper = layer();
    // The new layer learns of the outstanding purchase during this drain and keeps it until the
    // callback below is added.
    drain();
    std::vector<Result> told;
    wrapper->addCallback("onPurchaseGoldFeedback", PurchaseGoldCallback([&](int gold, ResultCode code) {
                             told.emplace_back(gold, code);
                         }));
    EXPECT_EQ(told, (std::vector<Result>{{55, ResultCode::Success}}));
    EXPECT_FALSE(device->holdsPurchaseOf("hf.bm.gold_1"));
    wrapper = layer();  // consumed: nothing comes again
    drain();
    wrapper->addCallback("onPurchaseGoldFeedback", PurchaseGoldCallback([&](int gold, ResultCode code) {
                             told.emplace_back(gold, code);
                         }));
    EXPECT_EQ(told.size(), 1u);
}

class Interstitial : public StorePurchases {
  protected:
    // Moves the clock to a point counted from its start, where advance() takes a step. After
    // at(179), at(200) advances by 200000 - 179000 = 21000 ms. Calls should therefore go forward
    // in time.
    void at(double seconds) { app->clock().advance(seconds * 1000 - app->clock().runMs()); }
};

// The first advert needs more than 179 seconds. Shown at 200, it makes the next gap 210 seconds,
// so 409 is too early and 410 is right. That one makes the gap 240 seconds, so 649 is a second
// short of 650.
TEST_F(Interstitial, OneAdvertPerGapThatGrowsBy30Seconds) {
    start();
    const struct {
        double second;
        bool shown;
    } steps[] = {{0, false},   {179, false}, {200, true}, {201, false},
                 {409, false}, {410, true},  {649, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.second);
        at(step.second);
        // An advert is ready at every step, so a refusal can come only from the gap.
        adverts->ready = true;
        EXPECT_EQ(wrapper->showInterstitial([] {}), step.shown);
    }
    EXPECT_EQ(adverts->shows, 2);
    EXPECT_EQ(wrapper->initialAdsCountdown(), 240000);
    EXPECT_EQ(wrapper->lastTimeShownAds(), 410000);
}

TEST_F(Interstitial, TwoCallsWithoutAnAdvertAskForOneAndTheCloseCallsBackOnce) {
    start();
    // Counted from here because start() may already have asked for an advert.
    const int loadsAtStart = adverts->loads;
    EXPECT_FALSE(wrapper->showInterstitial([] {}));
    EXPECT_FALSE(wrapper->showInterstitial([] {}));
    EXPECT_EQ(adverts->loads, loadsAtStart + 1);
    // The event tells the wrapper that the load has ended; the ready flag is separate in the
    // script and has to be set as well.
    adverts->listener({rt::AdvertEventKind::Loaded, {}});
    adverts->ready = true;
    at(181);
    int closed = 0;
    ASSERT_TRUE(wrapper->showInterstitial([&] { ++closed; }));
    // Leaving the application must not count as closing the advert, so only the Dismissed event
    // may run the callback.
    adverts->listener({rt::AdvertEventKind::LeftApplication, {}});
    adverts->listener({rt::AdvertEventKind::Dismissed, {}});
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace bm::test
