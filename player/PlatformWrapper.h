#pragma once

#include <memory>

#include "player/PlatformInterface.h"
#include "shell/CookieStore.h"

namespace bm {

// Holds the platform layer. Empty until the application entry installs it; never replaced after.
class PlatformWrapper {
  public:
    PlatformWrapper() = delete;

    static inline std::unique_ptr<PlatformInterface> platform;

    // The platform layer's cookies, looked up at each call; nothing can be read or stored while no layer is
    // installed.
    static CookieStore cookieStore() {
        return {[](const std::string& name) -> std::optional<std::string> {
                    if (!platform) return std::nullopt;
                    return platform->getCookie(name);
                },
                [](const std::string& name, const std::string& value, double lifetimeDays) {
                    if (!platform) return false;
                    platform->setCookie(name, value, lifetimeDays);
                    return true;
                }};
    }
};

}  // namespace bm
