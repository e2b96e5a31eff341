#pragma once

#include "runtime/services/StoreProductsResult.h"
#include "runtime/services/StorePurchaseEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

// The platform store's in-app purchases. Answers and purchase events arrive later on the main thread, never
// from inside the call that asked. A completed purchase stays owned, and can't be bought again, until it is
// consumed.
class StoreService {
  public:
    using AvailabilityHandler = std::function<void(bool purchasesEnabled)>;
    using ProductsHandler = std::function<void(const StoreProductsResult&)>;
    using PurchaseListener = std::function<void(const StorePurchaseEvent&)>;

    virtual ~StoreService() = default;

    // Connects to the store; onAvailability is told once whether purchases can be made.
    virtual void init(AvailabilityHandler onAvailability) = 0;

    // Receives every purchase outcome, whether or not anyone still waits for it.
    virtual void setPurchaseListener(PurchaseListener listener) = 0;

    virtual void requestProducts(std::vector<std::string> productIds, ProductsHandler onDone) = 0;

    // The store shows its own purchase screens; the outcome goes to the purchase listener.
    virtual void purchase(std::string productId) = 0;

    // Finishes a completed purchase, given its product id and the record's "receipt" as JSON text.
    virtual void consume(std::string productId, std::string receiptJson) = 0;
};

}  // namespace rt
