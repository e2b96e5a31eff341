#pragma once

#include <cstdint>
#include <string>

namespace bm {

// The stored state of the local player: what the player row keeps of the profile.
struct PlayerStates {
    int playerId = -1;  // the game web service's id; below 1 while the player has no account
    int gold = 0;
    int energy = 0;
    int maxEnergy = 0;
    std::int64_t lastTimeEnergyIncreased = 0;  // epoch seconds
    int hammer = 0;
    std::string fbUid;   // "" when logged out
    std::string secret;  // session secret of the game web service; never log or show it

    bool operator==(const PlayerStates&) const = default;
};

}  // namespace bm
