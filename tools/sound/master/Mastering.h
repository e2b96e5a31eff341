#pragma once

#include "tools/sound/synth/Audio.h"

namespace sound {

// Common loudness of the effects (peak 100 ms window) and of the music (gated mean), and the ceiling
// every sample stays under, with room for the small overshoot MP3 decoding adds.
inline constexpr double kEffectLoudness = -16.0;
inline constexpr double kMusicLoudness = -20.0;
inline constexpr double kCeiling = 0.84;  // about -1.5 dBFS

class Mastering {
  public:
    // Effects: no DC, silent tail cut, click-free ends, loudness set, peaks limited.
    static void masterEffect(Audio& audio, double trimDb);
    // Music: the loop is circular, so only a uniform gain that keeps the peak under the ceiling.
    static void masterMusic(Audio& audio);

    // Steps, public for tests.
    static void removeDc(Audio& audio);
    static void trimSilentTail(Audio& audio, double belowPeakDb);
    static void fadeEnds(Audio& audio, double fadeIn, double fadeOut);
    static void limit(Audio& audio, double ceiling);
    static void gain(Audio& audio, double db);
};

}  // namespace sound
