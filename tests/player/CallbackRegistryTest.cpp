/*
 * Checks how purchase and Facebook results travel through the registry to the receiver registered
 * under a name. A result with no usable receiver waits and is handed over when one arrives; with a
 * receiver in place it goes straight through. The tests feed results in, register receivers before
 * or after, and compare the text that Calls has recorded, which shows who was called, with what
 * and in which order.
 */
#include "player/CallbackRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

// Records every call a receiver gets as "tag:gold/code" or "tag:key=value,...".
struct Calls {
    std::vector<std::string> seen;

    // The receiver keeps a pointer to this object and its own copy of the tag, so the Calls object
    // must outlive its use. A success of 260 for "director" is noted as "director:260/0".
    PurchaseGoldCallback purchase(std::string tag) {
        return [this, tag](int gold, ResultCode code) {
            seen.push_back(tag + ":" + std::to_string(gold) + "/" + std::to_string(static_cast<int>(code)));
        };
    }
    // Each pair ends in a comma, and an empty result leaves just the tag and colon.
    FacebookUICallback facebook(std::string tag) {
        return [this, tag](const FacebookUIResult& result) {
            std::string text = tag + ":";
            for (const auto& [key, value] : result)
                text += key + "=" + value + ",";
            seen.push_back(text);
        };
    }
};

using Seen = std::vector<std::string>;

TEST(CallbackRegistryTest, ResultsBeforeRegistrationAreHeldAndHandedOverOnceInOrder) {
    CallbackRegistry registry;
    Calls calls;
    registry.purchaseGoldFeedback(260, ResultCode::Success);
    registry.purchaseGoldFeedback(0, ResultCode::NetworkError);
    registry.facebookUICallback({{"error_code", "4201"}});
    EXPECT_TRUE(calls.seen.empty());

    // Registering hands over the two waiting purchases at once, oldest first. The Facebook result
    // stays behind until its own receiver is added.
    registry.add("onPurchaseGoldFeedback", calls.purchase("director"));
    EXPECT_EQ(calls.seen, (Seen{"director:260/0", "director:0/2"}));
    registry.add("onFacebookUICallback", calls.facebook("director"));
    // The new receiver gets nothing on arrival: what was held has already gone to the earlier one,
    // and a result is delivered once.
    registry.add("onPurchaseGoldFeedback", calls.purchase("again"));
    EXPECT_EQ(calls.seen, (Seen{"director:260/0", "director:0/2", "director:error_code=4201,"}));

    registry.purchaseGoldFeedback(55, ResultCode::Success);
    registry.facebookUICallback({{"request", "77"}});
    EXPECT_EQ(calls.seen, (Seen{"director:260/0", "director:0/2", "director:error_code=4201,", "again:55/0",
                                "director:request=77,"}));
}

TEST(CallbackRegistryTest, ALaterRegistrationReplacesTheEarlierOne) {
    CallbackRegistry registry;
    Calls calls;
    registry.add("onPurchaseGoldFeedback", calls.purchase("first"));
    registry.add("onPurchaseGoldFeedback", calls.purchase("second"));
    registry.add("onFacebookUICallback", calls.facebook("first"));
    registry.add("onFacebookUICallback", calls.facebook("second"));
    registry.purchaseGoldFeedback(10, ResultCode::Success);
    // A result without entries is still a result and has to be delivered.
    registry.facebookUICallback({});
    EXPECT_EQ(calls.seen, (Seen{"second:10/0", "second:"}));
}

TEST(CallbackRegistryTest, OtherNamesAreAcceptedAndNeverCalled) {
    CallbackRegistry registry;
    Calls calls;
    int hostCalls = 0;
    registry.add("exportScreenshot", HostCallback([&] { ++hostCalls; }));
    registry.add("continueFromHiding", HostCallback([&] { ++hostCalls; }));
    registry.add("cancelLoginFacebook", calls.purchase("wrong name"));
    // Names are matched by exact case, so this does not count as the purchase receiver, and the
    // result below is held.
    registry.add("onpurchasegoldfeedback", calls.purchase("wrong case"));
    registry.purchaseGoldFeedback(10, ResultCode::Success);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(hostCalls, 0);

    registry.add("onPurchaseGoldFeedback", calls.purchase("director"));
    EXPECT_EQ(calls.seen, (Seen{"director:10/0"}));
}

TEST(CallbackRegistryTest, AKeptNameWithTheWrongArgumentsIsRefusedAndLogged) {
    CallbackRegistry registry;
    Calls calls;
    LogCapture log;
    registry.add("onPurchaseGoldFeedback", calls.facebook("wrong"));
    registry.add("onFacebookUICallback", HostCallback([] {}));
    // Both registrations were refused, so there is still no receiver and the result waits for the
    // valid one below.
    registry.purchaseGoldFeedback(110, ResultCode::Success);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(log.count("wrong arguments"), 2);

    registry.add("onPurchaseGoldFeedback", calls.purchase("director"));
    EXPECT_EQ(calls.seen, (Seen{"director:110/0"}));
}

TEST(CallbackRegistryTest, AnEmptyReceiverHoldsTheResults) {
    CallbackRegistry registry;
    Calls calls;
    // An empty callback counts as no receiver. The result is kept for the next registration and
    // not spent on a call that nobody answers.
    registry.add("onPurchaseGoldFeedback", PurchaseGoldCallback());
    registry.purchaseGoldFeedback(10, ResultCode::Success);
    registry.add("onPurchaseGoldFeedback", calls.purchase("director"));
    EXPECT_EQ(calls.seen, (Seen{"director:10/0"}));
}

TEST(CallbackRegistryTest, AReceiverMayReplaceItselfAndCauseResultsWhileItRuns) {
    CallbackRegistry registry;
    Calls calls;
    // The receiver replaces itself and then goes on using its captures, so the registry must keep
    // the running callback alive until it returns.
    registry.add("onPurchaseGoldFeedback", [&](int gold, ResultCode code) {
        calls.purchase("first")(gold, code);
        // As a purchase retried at once without network would: a result inside the receiver.
        registry.add("onPurchaseGoldFeedback", calls.purchase("second"));
        registry.purchaseGoldFeedback(0, ResultCode::NetworkError);
        calls.seen.push_back("first returns");
    });
    registry.purchaseGoldFeedback(550, ResultCode::Success);
    // The inner result is not delivered on the spot. It waits until the first receiver has
    // returned, and then goes to the replacement.
    EXPECT_EQ(calls.seen, (Seen{"first:550/0", "first returns", "second:0/2"}));
}

}  // namespace
}  // namespace bm::test
