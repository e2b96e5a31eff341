#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Product information as the store gives it.
struct StoreProduct {
    std::string id;
    std::string title;
    std::string price;  // formatted for display, e.g. "$0.99"
    std::int64_t priceMicros = 0;
    std::string currency;  // ISO 4217, e.g. "USD"

    bool operator==(const StoreProduct&) const = default;
};

}  // namespace rt
