/*
 * Drives the desktop store through a completion queue and checks the events it sends back. A test
 * makes a call, checks that nothing was answered inside it, then pumps the queue until a Recorder
 * has the answer or the patience runs out. The fixture's tests share its queue, store and event
 * recorder, and most begin by opening the store with a catalogue. A successful purchase stays held
 * until it is consumed with the receipt from its own record, which is why receipts are passed from
 * one step to the next.
 */
#include "Recorder.h"
#include "runtime/services/DesktopStore.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using namespace std::chrono_literals;
using bm::test::LogCapture;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using bm::test::Recorder;
using rt::StoreProduct;
using rt::StoreProductsResult;
using rt::StorePurchaseEvent;
using rt::StorePurchaseStatus;

// Upper limit for one wait, so an answer that never comes fails the test instead of hanging it.
constexpr auto patience = 5s;

// The fourth value is the price in millionths of the currency unit: 0.99 * 1,000,000 = 990,000.
// The order matters, since the product information test refers to the entries by index.
const std::vector<StoreProduct> goldPackages{
    {"hf.bm.gold_0", "10 gold", "$0.99", 990'000, "USD"},
    {"hf.bm.gold_3", "260 gold", "$19.99", 19'990'000, "USD"},
};

class DesktopStoreTest : public ::testing::Test {
  protected:
    // The catalogue goes in before init, because a store initialised without one reports itself
    // unavailable. The empty handler means that the tests using this helper do not follow
    // availability.
    void openStore() {
        store.setCatalogue(goldPackages);
        store.init({});
        store.setPurchaseListener(events.handler());
    }

    // Needs a listener that feeds events, otherwise the wait times out. The count is taken before
    // the call, so an answer delivered inside purchase() shows up as a changed count. After a
    // timeout a default event is returned, which keeps last() from being read on an empty
    // recorder.
    StorePurchaseEvent buy(const std::string& productId) {
        std::size_t before = events.count();
        store.purchase(productId);
        EXPECT_EQ(events.count(), before) << "answered from inside the call";
        EXPECT_TRUE(pumpUntil([&] { return events.count() > before; }, patience, queue));
        return events.count() > before ? events.last() : StorePurchaseEvent{};
    }

    // Turns the receipt member of the record back into JSON text, the form consume() is given. The
    // parse throws on text that is not JSON, so pass only events of purchases that succeeded with
    // a JSON record.
    static std::string receiptOf(const StorePurchaseEvent& event) {
        return nlohmann::json::parse(event.record)["receipt"].dump();
    }

    // Declared before the store, which is built on it: members are destroyed in reverse order, so
    // the queue outlives the store.
    rt::CompletionQueue queue;
    rt::DesktopStore store{queue};
    Recorder<StorePurchaseEvent> events;
};

TEST_F(DesktopStoreTest, WithoutACatalogueTheStoreIsUnavailableAndSaysSoLater) {
    Recorder<bool> availability;
    store.init(availability.handler());
    store.setPurchaseListener(events.handler());
    // Even a refusal that is known at once has to wait for the queue.
    EXPECT_FALSE(availability.any());
    ASSERT_TRUE(pumpUntil([&] { return availability.any(); }, patience, queue));
    EXPECT_FALSE(availability.last());

    Recorder<StoreProductsResult> products;
    store.requestProducts({"hf.bm.gold_0"}, products.handler());
    ASSERT_TRUE(pumpUntil([&] { return products.any(); }, patience, queue));
    EXPECT_FALSE(products.last().ok);
    EXPECT_FALSE(products.last().error.empty());

    StorePurchaseEvent event = buy("hf.bm.gold_0");
    EXPECT_EQ(event.status, StorePurchaseStatus::Failed);
    EXPECT_EQ(event.productId, "hf.bm.gold_0");
    EXPECT_FALSE(store.holdsPurchaseOf("hf.bm.gold_0"));
}

TEST_F(DesktopStoreTest, ProductInformationListsKnownProductsAndTheUnknownIds) {
    Recorder<bool> availability;
    store.setCatalogue(goldPackages);
    store.init(availability.handler());
    Recorder<StoreProductsResult> products;
    // Asked before the availability answer has been pumped, so the wait below needs both recorders
    // filled.
    store.requestProducts({"hf.bm.gold_3", "hf.bm.gold_9", "hf.bm.gold_0"}, products.handler());
    EXPECT_FALSE(products.any());
    ASSERT_TRUE(pumpUntil([&] { return products.any() && availability.any(); }, patience, queue));
    EXPECT_TRUE(availability.last());
    ASSERT_TRUE(products.last().ok);
    // Products come back in the order requested, not in catalogue order: gold_3 was asked for
    // first and is entry 1, so entry 1 precedes entry 0. The unknown id does not make the whole
    // request fail.
    EXPECT_EQ(products.last().products, (std::vector<StoreProduct>{goldPackages[1], goldPackages[0]}));
    EXPECT_EQ(products.last().unknownIds, (std::vector<std::string>{"hf.bm.gold_9"}));
}

TEST_F(DesktopStoreTest, CompletedPurchaseIsHeldUntilConsumedWithItsReceipt) {
    openStore();
    StorePurchaseEvent event = buy("hf.bm.gold_3");
    ASSERT_EQ(event.status, StorePurchaseStatus::Succeeded);
    EXPECT_EQ(event.productId, "hf.bm.gold_3");
    // The last argument turns exceptions off. Bad text then gives a value that is not an object,
    // and the next check stops the test and prints the raw record.
    auto record = nlohmann::json::parse(event.record, nullptr, false);
    ASSERT_TRUE(record.is_object()) << event.record;
    EXPECT_EQ(record["productId"], "hf.bm.gold_3");
    ASSERT_TRUE(record["receipt"].is_object());
    EXPECT_TRUE(store.holdsPurchaseOf("hf.bm.gold_3"));

    EXPECT_EQ(buy("hf.bm.gold_3").status, StorePurchaseStatus::Failed) << "bought twice before consuming";
    EXPECT_EQ(buy("hf.bm.gold_0").status, StorePurchaseStatus::Succeeded) << "another product is not blocked";

    // Consuming takes effect inside the call, so the hold is checked without pumping the queue.
    store.consume("hf.bm.gold_3", receiptOf(event));
    EXPECT_FALSE(store.holdsPurchaseOf("hf.bm.gold_3"));
    EXPECT_TRUE(store.holdsPurchaseOf("hf.bm.gold_0"));
    StorePurchaseEvent again = buy("hf.bm.gold_3");
    EXPECT_EQ(again.status, StorePurchaseStatus::Succeeded);
    EXPECT_NE(receiptOf(again), receiptOf(event)) << "each purchase has its own receipt";
}

TEST_F(DesktopStoreTest, ConsumeWithAnUnreadableOrForeignReceiptChangesNothing) {
    openStore();
    StorePurchaseEvent gold0 = buy("hf.bm.gold_0");
    StorePurchaseEvent gold3 = buy("hf.bm.gold_3");
    // Created after both purchases, so the text looked for below comes from the consume calls.
    LogCapture logs;
    // Four ways to be wrong: text that is not JSON, JSON that is not an object, an object whose
    // token is a number, and a real receipt that belongs to another purchase. None may release
    // either product.
    store.consume("hf.bm.gold_0", "not json");
    store.consume("hf.bm.gold_0", "[1,2]");
    store.consume("hf.bm.gold_0", R"({"purchaseToken":7})");
    store.consume("hf.bm.gold_0", receiptOf(gold3));  // another product's receipt
    EXPECT_TRUE(store.holdsPurchaseOf("hf.bm.gold_0"));
    EXPECT_TRUE(store.holdsPurchaseOf("hf.bm.gold_3"));
    EXPECT_TRUE(logs.contains("ignored"));
}

TEST_F(DesktopStoreTest, ScriptedCancelAndFailureReachTheListenerAndHoldNothing) {
    openStore();
    std::vector<std::string> asked;
    // The responder decides the outcome in place of the store. It leaves the product id empty, yet
    // the listener must receive the id that was bought, so the store fills it in.
    store.setPurchaseResponder([&](const StoreProduct& product) {
        asked.push_back(product.id);
        return StorePurchaseEvent{StorePurchaseStatus::Cancelled, {}, {}, {}};
    });
    StorePurchaseEvent cancelled = buy("hf.bm.gold_0");
    EXPECT_EQ(cancelled.status, StorePurchaseStatus::Cancelled);
    EXPECT_EQ(cancelled.productId, "hf.bm.gold_0");

    store.setPurchaseResponder([](const StoreProduct&) {
        return StorePurchaseEvent{StorePurchaseStatus::Failed, {}, {}, "card declined"};
    });
    StorePurchaseEvent failed = buy("hf.bm.gold_0");
    EXPECT_EQ(failed.status, StorePurchaseStatus::Failed);
    EXPECT_EQ(failed.error, "card declined");
    // One entry after two purchases shows that the second responder replaced the first and was not
    // added to it.
    EXPECT_EQ(asked, (std::vector<std::string>{"hf.bm.gold_0"}));
    EXPECT_FALSE(store.holdsPurchaseOf("hf.bm.gold_0"));
}

TEST_F(DesktopStoreTest, ScriptedRecordIsDeliveredAsItIs) {
    openStore();
    store.setPurchaseResponder([](const StoreProduct&) {
        // This record has no receipt. The text must arrive unchanged, with nothing filled in.
        return StorePurchaseEvent{StorePurchaseStatus::Succeeded, {}, R"({"productId":"hf.bm.gold_3"})", {}};
    });
    StorePurchaseEvent event = buy("hf.bm.gold_3");
    EXPECT_EQ(event.status, StorePurchaseStatus::Succeeded);
    EXPECT_EQ(event.record, R"({"productId":"hf.bm.gold_3"})");
}

TEST_F(DesktopStoreTest, RefusedPurchasesFailWithoutShowingTheStore) {
    int shown = 0;
    // This responder would approve anything, so a refused purchase that still reached it would
    // show up both as a success and in the counter.
    store.setPurchaseResponder([&](const StoreProduct&) {
        ++shown;
        return StorePurchaseEvent{StorePurchaseStatus::Succeeded, {}, {}, {}};
    });
    store.setPurchaseListener(events.handler());
    // No openStore() here: this purchase has to come before both the catalogue and init.
    EXPECT_EQ(buy("hf.bm.gold_0").status, StorePurchaseStatus::Failed) << "before init";
    store.setCatalogue(goldPackages);
    store.init({});
    EXPECT_EQ(buy("hf.bm.gold_9").status, StorePurchaseStatus::Failed) << "unknown product";
    EXPECT_EQ(shown, 0);
}

TEST_F(DesktopStoreTest, OnePurchaseAtATime) {
    openStore();
    store.purchase("hf.bm.gold_0");
    // The queue is not pumped between the two calls, so the first purchase is still pending when
    // this one is made, and this one is refused.
    store.purchase("hf.bm.gold_3");
    ASSERT_TRUE(pumpUntil([&] { return events.count() == 2; }, patience, queue));
    int succeeded = 0;
    // Both calls are answered, but the order of the answers is left open, so the success is
    // searched for and must be the first product.
    for (const auto& event : events.values()) {
        if (event.status == StorePurchaseStatus::Succeeded) {
            ++succeeded;
            EXPECT_EQ(event.productId, "hf.bm.gold_0");
        }
    }
    EXPECT_EQ(succeeded, 1);
    EXPECT_FALSE(store.holdsPurchaseOf("hf.bm.gold_3"));
    // The refusal leaves nothing behind: once the first purchase is finished, the same product can
    // be bought.
    EXPECT_EQ(buy("hf.bm.gold_3").status, StorePurchaseStatus::Succeeded);
}

TEST_F(DesktopStoreTest, OutcomeWithNoListenerIsLoggedAndThePurchaseStaysHeld) {
    store.setCatalogue(goldPackages);
    store.init({});
    LogCapture logs;
    store.purchase("hf.bm.gold_0");
    // With no listener there is no event to wait for, so the log line marks the moment the outcome
    // was handled.
    ASSERT_TRUE(pumpUntil([&] { return logs.contains("no listener"); }, patience, queue));
    EXPECT_TRUE(store.holdsPurchaseOf("hf.bm.gold_0"));
}

TEST(DesktopStoreLifetimeTest, ListenerMayDestroyTheStoreAndADestroyedStoreNeverDelivers) {
    rt::CompletionQueue queue;
    auto store = std::make_unique<rt::DesktopStore>(queue);
    store->setCatalogue(goldPackages);
    store->init({});
    int calls = 0;
    store->setPurchaseListener([&](const StorePurchaseEvent&) {
        ++calls;
        // Destroys the store while it is still delivering this event, so the store may not touch
        // its own members once the listener returns.
        store.reset();
    });
    store->purchase("hf.bm.gold_0");
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, patience, queue));

    auto doomed = std::make_unique<rt::DesktopStore>(queue);
    Recorder<StorePurchaseEvent> events;
    Recorder<bool> availability;
    doomed->setCatalogue(goldPackages);
    doomed->init(availability.handler());
    doomed->setPurchaseListener(events.handler());
    doomed->purchase("hf.bm.gold_0");
    // Both the availability answer and the purchase outcome are still waiting in the queue, which
    // outlives this store.
    doomed.reset();
    // An event that must not happen gives no condition to wait for, so the queue is pumped for a
    // fixed time.
    pumpFor(50ms, queue);
    EXPECT_FALSE(events.any());
    EXPECT_FALSE(availability.any());
    EXPECT_EQ(calls, 1);
}

}  // namespace
