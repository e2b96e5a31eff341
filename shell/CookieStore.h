#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bm {

// Small named settings kept across runs (the platform layer's cookies), handed down to the base layer by the
// director, so that shell/ never reaches the platform layer itself.
struct CookieStore {
    // None: the value could not be read.
    std::function<std::optional<std::string>(const std::string& name)> get;
    // False: the value could not be stored.
    std::function<bool(const std::string& name, const std::string& value, double lifetimeDays)> set;
};

}  // namespace bm
