#include "shell/GlobalStrings.h"

#include "Settings.h"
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
    while (graphBaseUrl.ends_with('/'))
        graphBaseUrl.remove_suffix(1);
    if (graphBaseUrl.empty()) return {};
    const std::string id(uid);
    return std::string(graphBaseUrl) + "/v2.6/" + id + "/picture/" + id + ".png";
}

}  // namespace bm
