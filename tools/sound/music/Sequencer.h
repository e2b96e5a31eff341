#pragma once

#include "tools/sound/music/Score.h"
#include "tools/sound/synth/Audio.h"

#include <cstdint>

namespace sound {

// Plays a score into stereo: each note through its instrument, panned, with a shared room. The end
// is folded back over the start (notes and room still ringing), so the last sample leads straight
// into the first and the track loops without a seam.
class Sequencer {
  public:
    static Audio render(const Score& score, std::uint64_t seed);
};

}  // namespace sound
