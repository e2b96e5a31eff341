#pragma once

#include <string>

namespace rt {

// An open Facebook session: the token Graph requests carry and the account it belongs to.
struct FacebookSession {
    std::string accessToken;
    std::string userId;  // decimal digits only

    bool operator==(const FacebookSession&) const = default;
};

}  // namespace rt
