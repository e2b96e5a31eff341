#include "runtime/services/FacebookService.h"

#include <algorithm>

namespace rt {

bool FacebookService::isUserId(std::string_view text) {
    // Real ids are at most 20 digits; a bound keeps absurd input out of paths and the database.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace rt
