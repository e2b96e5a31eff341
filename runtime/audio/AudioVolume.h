#pragma once

namespace rt {

// Volumes run from 0 to 1; anything else (NaN included) is brought into that range.
inline float clampVolume(float volume) {
    if (!(volume > 0)) return 0;
    return volume > 1 ? 1 : volume;
}

}  // namespace rt
