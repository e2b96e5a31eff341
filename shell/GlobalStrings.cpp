/*
 * Builds the relative resource folder paths and the address of a user's picture. Each folder
 * function passes a name with its closing slash to one helper that puts the resource root in
 * front, so a file name can be appended directly. The one-argument picture function only supplies
 * the configured host; the two-argument one makes the checks.
 */
#include "shell/GlobalStrings.h"

#include <algorithm>

#include "Settings.h"
#include "runtime/core/Log.h"
#include "runtime/net/UrlEncoding.h"
#include "shell/GameConfig.h"

namespace bm {

namespace {

std::string underRoot(std::string_view folder) {
    return std::string(GameConfig::offlinePath) + std::string(folder);
}

}  // namespace

std::string GlobalStrings::jsonPath() {
    return underRoot("json/");
}
std::string GlobalStrings::levelPath() {
    return underRoot("levels/");
}
std::string GlobalStrings::soundPath() {
    return underRoot("sounds/");
}
std::string GlobalStrings::fontPath() {
    return underRoot("fonts/");
}
std::string GlobalStrings::texturePath() {
    return underRoot("textures/");
}

std::string GlobalStrings::facebookProfilePictureUrl(std::string_view uid) {
    return facebookProfilePictureUrl(uid, settings::facebookGraphUrl);
}

std::string GlobalStrings::facebookProfilePictureUrl(std::string_view uid, std::string_view graphBaseUrl) {
    // A base ending in "host//" is cut to "host", so the join below adds exactly one slash. A base
    // of nothing but slashes ends up empty and gives no address.
    while (graphBaseUrl.ends_with('/'))
        graphBaseUrl.remove_suffix(1);
    if (graphBaseUrl.empty()) return {};
    // The id comes from outside (a reply, the database); only a numeric one may enter the address.
    if (uid.empty() || !std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Not echoed: it may hold anything, control characters included.
        rt::log().warn("profile picture: a Facebook user id ({} bytes) is not a number; no address is made",
                       uid.size());
        return {};
    }
    // Digits pass through percent-encoding unchanged, so id 42 ends the address with
    // "/v2.6/42/picture/42.png".
    const std::string id = rt::percentEncode(uid);
    return std::string(graphBaseUrl) + "/v2.6/" + id + "/picture/" + id + ".png";
}

}  // namespace bm
