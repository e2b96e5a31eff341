#pragma once

#include "runtime/services/GraphError.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

// Builds Graph API addresses below a configured base and version. The base must be HTTPS (a token travels
// with every request), except to a loopback host, where tests run their peers.
class GraphEndpoint {
  public:
    using Path = std::vector<std::string>;
    using Query = std::vector<std::pair<std::string, std::string>>;

    GraphEndpoint(std::string baseUrl, std::string version);

    bool isOffline() const { return _base.empty(); }
    // Why the configured base is refused; nothing when it is usable or empty.
    const std::optional<std::string>& problem() const { return _problem; }

    // base/version/segment/...?name=value&..., each part percent-encoded; or why it can't be built.
    std::variant<std::string, GraphError> url(const Path& path, const Query& query = {}) const;

  private:
    static std::optional<std::string> problemWithBase(std::string_view base);

    std::string _base;
    std::string _version;
    std::optional<std::string> _problem;
};

}  // namespace rt
