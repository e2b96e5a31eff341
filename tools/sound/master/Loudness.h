#pragma once

#include "tools/sound/synth/Audio.h"

namespace sound {

// Perceived level after the K-weighting of broadcast loudness meters (a high shelf for the ear's
// presence, a high-pass for the bass it hardly hears), in LUFS-like decibels.
class Loudness {
  public:
    // The loudest 100 ms window: how loud a short effect strikes the ear.
    static double peakMomentary(const Audio& audio);
    // Gated mean over 400 ms blocks: the level of a whole piece of music.
    static double integrated(const Audio& audio);
    // Largest absolute sample value.
    static double peak(const Audio& audio);
};

}  // namespace sound
