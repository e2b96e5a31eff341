/*
 * Looks up headers by scanning the list and fields by map key; both return a copy, or nullopt when
 * the name is absent.
 */
#include "support/runtime/PeerRequest.h"

#include <algorithm>
#include <cctype>

namespace bm::test {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first so std::equal cannot run past b. The casts matter because
    // std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> PeerRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> PeerRequest::field(std::string_view name) const {
    auto found = fields.find(std::string(name));
    if (found == fields.end()) return std::nullopt;
    return found->second;
}

}  // namespace bm::test
