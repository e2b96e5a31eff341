#pragma once

#include "runtime/net/HttpClientOptions.h"
#include "runtime/services/FacebookSession.h"

#include <optional>
#include <string>

namespace rt {

struct DesktopFacebookOptions {
    // Where Graph requests go, e.g. "https://graph.facebook.com"; the game passes its setting in. Empty:
    // offline, every Graph call fails.
    // Must be HTTPS, except to a loopback host.
    std::string graphBaseUrl;
    std::string graphVersion = "v2.6";
    HttpClientOptions http;
    // A session kept from an earlier run, open from the start.
    std::optional<FacebookSession> cachedSession;
};

}  // namespace rt
