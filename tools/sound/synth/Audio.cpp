/*
 * Twelve notes up doubles the frequency, so 81 gives 880 Hz.
 */
#include "tools/sound/synth/Audio.h"

#include <cmath>

namespace sound {

double midiHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

}  // namespace sound
