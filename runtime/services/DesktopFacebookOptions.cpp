/*
 * Takes only the Graph address from the game's settings; other options keep their defaults.
 */
#include "runtime/services/DesktopFacebookOptions.h"

#include "Settings.h"

namespace rt {

DesktopFacebookOptions DesktopFacebookOptions::fromSettings() {
    DesktopFacebookOptions options;
    options.graphBaseUrl = bm::settings::facebookGraphUrl;
    return options;
}

}  // namespace rt
