#pragma once

#include "runtime/services/StoreProduct.h"

#include <string>
#include <vector>

namespace rt {

// The answer to a product-information request: the products found and the ids the store does not sell,
// or the failure of the whole request.
struct StoreProductsResult {
    bool ok = false;
    std::vector<StoreProduct> products;
    std::vector<std::string> unknownIds;
    std::string error;
};

}  // namespace rt
