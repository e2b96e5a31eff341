/*
 * Simulates a store in memory: a purchase is checked, answered by the responder or by default
 * success, then completed and delivered to the listener on a later drain. Completing a success
 * that has no record writes one and holds the purchase, which blocks buying that product again
 * until consume() is given the matching token. init() must come before product requests and
 * purchases, and it also redelivers what is still held. Held purchases and the order counter live
 * only as long as this object.
 */
#include "runtime/services/DesktopStore.h"

#include "runtime/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rt {

void DesktopStore::init(AvailabilityHandler onAvailability) {
    _initialised = true;
    // Fixed at this call: a catalogue set between init() and the drain does not change the answer
    // given to the handler.
    bool enabled = _catalogue.has_value();
    if (!enabled) log().info("Store: no store on this desktop; purchases are disabled");
    _calls.post([this, onAvailability = std::move(onAvailability), enabled] {
        if (onAvailability) onAvailability(enabled);
        // A copy: the listener may consume while it runs.
        const std::vector<HeldPurchase> held = _held;
        for (const HeldPurchase& purchase : held)
            deliver({StorePurchaseStatus::Succeeded, purchase.productId, purchase.record, {}});
    });
}

const StoreProduct* DesktopStore::findProduct(const std::string& id) const {
    if (!_catalogue) return nullptr;
    auto found =
        std::find_if(_catalogue->begin(), _catalogue->end(), [&](const auto& p) { return p.id == id; });
    // Points into _catalogue, so it is valid only until setCatalogue() replaces the products.
    return found == _catalogue->end() ? nullptr : &*found;
}

bool DesktopStore::holdsPurchaseOf(const std::string& productId) const {
    return std::any_of(_held.begin(), _held.end(),
                       [&](const auto& held) { return held.productId == productId; });
}

void DesktopStore::requestProducts(std::vector<std::string> productIds, ProductsHandler onDone) {
    StoreProductsResult result;
    if (!_initialised) {
        result.error = "the store is not initialised";
    } else if (!_catalogue) {
        result.error = "the store is unavailable";
    } else {
        result.ok = true;
        // Results keep the order asked, and an id given twice is listed twice. An empty request
        // succeeds with both lists empty.
        for (auto& id : productIds) {
            if (const StoreProduct* product = findProduct(id)) {
                result.products.push_back(*product);
            } else {
                result.unknownIds.push_back(std::move(id));
            }
        }
    }
    _calls.post([onDone = std::move(onDone), result = std::move(result)] {
        if (onDone) onDone(result);
    });
}

// The first reason that applies is the one reported, so an unknown product asked for during
// another purchase is refused as a purchase in progress.
std::optional<std::string> DesktopStore::refusalFor(const std::string& productId) const {
    if (!_initialised) return "the store is not initialised";
    if (!_catalogue) return "the store is unavailable";
    if (_purchasing) return "a purchase is already in progress";
    if (!findProduct(productId)) return "the store does not sell this product";
    if (holdsPurchaseOf(productId)) return "the product is already owned and not consumed";
    return std::nullopt;
}

void DesktopStore::purchase(std::string productId) {
    if (auto refusal = refusalFor(productId)) {
        log().info("Store: purchase refused: {}", *refusal);
        StorePurchaseEvent event{StorePurchaseStatus::Failed, productId, {}, *refusal};
        _calls.post([this, event = std::move(event)] { deliver(event); });
        return;
    }
    // Set before the responder runs, so a purchase it starts meanwhile is refused.
    _purchasing = true;
    // The lookup can't be null here, as refusalFor() has just found the product.
    StorePurchaseEvent answer = _responder ? _responder(*findProduct(productId))
                                           : StorePurchaseEvent{StorePurchaseStatus::Succeeded, {}, {}, {}};
    _calls.post([this, answer = std::move(answer), productId = std::move(productId)] {
        // Cleared before delivery, so the listener can start the next purchase from its handler.
        _purchasing = false;
        deliver(complete(answer, productId));
    });
}

StorePurchaseEvent DesktopStore::complete(StorePurchaseEvent answer, const std::string& productId) {
    if (answer.productId.empty()) answer.productId = productId;
    // Failures, cancellations and scripted records pass through unheld; consume() will not find
    // them.
    if (answer.status != StorePurchaseStatus::Succeeded || !answer.record.empty()) return answer;
    ++_orders;
    // The first order gets token "desktop-purchase-1" and order id "DESKTOP.1", the second ends in
    // 2, and so on, so two held purchases never share a token.
    std::string token = "desktop-purchase-" + std::to_string(_orders);
    nlohmann::json record = {
        {"productId", answer.productId},
        {"receipt", {{"orderId", "DESKTOP." + std::to_string(_orders)}, {"purchaseToken", token}}}};
    answer.record = record.dump();
    // Held before deliver() is called, so the listener can consume it at once and a missing
    // listener doesn't lose it.
    _held.push_back({answer.productId, std::move(token), answer.record});
    return answer;
}

void DesktopStore::deliver(StorePurchaseEvent event) {
    if (!_listener) {
        log().warn(
            "Store: a purchase outcome arrived with no listener; dropped (a completed one stays held)");
        return;
    }
    // A copy: the listener may replace itself or destroy the store.
    PurchaseListener listener = _listener;
    listener(event);
}

void DesktopStore::consume(std::string productId, std::string receiptJson) {
    auto receipt = nlohmann::json::parse(receiptJson, nullptr, false);
    // Expects the object under the record's "receipt" key, not the whole record: there the token
    // sits one level down and the call would be ignored.
    if (!receipt.is_object() || !receipt.contains("purchaseToken") || !receipt["purchaseToken"].is_string()) {
        log().warn(
            "Store: consume of {} with a receipt that is not a JSON object with a purchase token; ignored",
            productId);
        return;
    }
    const auto token = receipt["purchaseToken"].get<std::string>();
    // Product and token must both match, so an old receipt can't consume a later purchase of the
    // same product.
    auto found = std::find_if(_held.begin(), _held.end(), [&](const auto& held) {
        return held.productId == productId && held.purchaseToken == token;
    });
    if (found == _held.end()) {
        log().warn("Store: consume of {}: no such purchase is held; ignored", productId);
        return;
    }
    _held.erase(found);
}

}  // namespace rt
