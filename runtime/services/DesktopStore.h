#pragma once

#include "runtime/core/CompletionQueue.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/StoreService.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The store on a desktop, where there is none: unavailable until a catalogue is set (tests, a demo build).
// With one, purchases succeed unless a responder scripts otherwise, and completed purchases are held until
// consumed, as the real store holds them; each init delivers the held ones again, as a device's store
// reports the purchases still owned when the game starts.
class DesktopStore : public StoreService {
  public:
    // Stands in for the store's purchase screens. A Succeeded answer with no record gets a record written
    // by the store and is held until consumed; a scripted record is delivered as it is.
    using PurchaseResponder = std::function<StorePurchaseEvent(const StoreProduct& product)>;

    explicit DesktopStore(CompletionQueue& queue = CompletionQueue::shared()) : _calls(queue) {}

    void init(AvailabilityHandler onAvailability) override;
    void setPurchaseListener(PurchaseListener listener) override { _listener = std::move(listener); }
    void requestProducts(std::vector<std::string> productIds, ProductsHandler onDone) override;
    void purchase(std::string productId) override;
    void consume(std::string productId, std::string receiptJson) override;

    // Makes the store available with these products; set before init.
    void setCatalogue(std::vector<StoreProduct> products) { _catalogue = std::move(products); }
    // Empty restores the default (every purchase succeeds).
    void setPurchaseResponder(PurchaseResponder responder) { _responder = std::move(responder); }

    // A completed purchase of the product is waiting to be consumed.
    bool holdsPurchaseOf(const std::string& productId) const;

  private:
    struct HeldPurchase {
        std::string productId;
        std::string purchaseToken;
        std::string record;
    };

    const StoreProduct* findProduct(const std::string& id) const;
    std::optional<std::string> refusalFor(const std::string& productId) const;
    void deliver(StorePurchaseEvent event);
    StorePurchaseEvent complete(StorePurchaseEvent answer, const std::string& productId);

    std::optional<std::vector<StoreProduct>> _catalogue;
    PurchaseResponder _responder;
    PurchaseListener _listener;
    bool _initialised = false;
    bool _purchasing = false;
    int _orders = 0;
    std::vector<HeldPurchase> _held;
    DeferredCalls _calls;
};

}  // namespace rt
