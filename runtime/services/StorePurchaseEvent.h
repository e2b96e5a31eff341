#pragma once

#include <string>

namespace rt {

enum class StorePurchaseStatus { Succeeded, Cancelled, Failed };

// How a purchase ended. A completed purchase carries the store's purchase record: JSON text with
// "productId" and "receipt", the receipt to be handed back, as JSON text, when the purchase is consumed.
struct StorePurchaseEvent {
    StorePurchaseStatus status = StorePurchaseStatus::Failed;
    std::string productId;
    std::string record;
    std::string error;
};

}  // namespace rt
