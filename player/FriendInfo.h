#pragma once

#include <optional>
#include <string>

namespace bm {

// A Facebook friend who plays the game.
struct FriendInfo {
    std::string id;  // Facebook uid
    std::string name;
    std::optional<int> lastLevel;  // none until the game web service has reported it

    bool operator==(const FriendInfo&) const = default;
};

}  // namespace bm
