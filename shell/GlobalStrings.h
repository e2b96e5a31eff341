#pragma once

#include <string>
#include <string_view>

namespace bm {

// The resource folders under the resource root, relative to the application directory.
class GlobalStrings {
  public:
    GlobalStrings() = delete;

    static std::string jsonPath();     // level tables
    static std::string levelPath();    // level files
    static std::string soundPath();    // music and effects
    static std::string fontPath();     // bitmap fonts
    static std::string texturePath();  // pictures and atlases

    // Graph API address of a user's picture on the configured Graph host; empty while no host is
    // configured, so the picture simply keeps its placeholder. Empty too (logged) for an id that is not all
    // digits.
    static std::string facebookProfilePictureUrl(std::string_view uid);
    // The same on a given Graph base address (with or without a closing "/").
    static std::string facebookProfilePictureUrl(std::string_view uid, std::string_view graphBaseUrl);
};

}  // namespace bm
