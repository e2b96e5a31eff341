#pragma once

#include "runtime/services/GraphError.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace rt {

// The outcome of one Graph request: the parsed JSON reply, or why there is none.
struct GraphReply {
    std::optional<GraphError> error;
    nlohmann::json json;  // null unless ok()
    std::string body;     // the reply text as received; empty unless ok()

    bool ok() const { return !error; }
};

}  // namespace rt
