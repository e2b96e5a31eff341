#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm::test {

// One request as the loopback peer received it. Fields are decoded by the peer's own HTTP library from the
// query and, for form bodies, from the body, so they check the client's encoding independently.
struct PeerRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string target;  // as sent: path and query
    std::string body;
    std::multimap<std::string, std::string> fields;
    std::vector<std::pair<std::string, std::string>> headers;

    // Case-insensitive by name; the first one when repeated.
    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> field(std::string_view name) const;
};

}  // namespace bm::test
