/*
 * Multiplies a cosine-shaped rise, a decay and a cosine-shaped fall, so attack and release may
 * overlap in short notes without a jump.
 */
#include "tools/sound/synth/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

double easeIn(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

}  // namespace

double Envelope::at(double t, double length) const {
    if (t < 0.0 || t >= length) return 0.0;
    const double rise = attack > 0.0 ? easeIn(t / attack) : 1.0;
    double level = 1.0;
    // One decay constant after the attack, sustain 0.5 gives about 0.68.
    if (decay > 0.0 && t > attack) level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    const double fall = release > 0.0 ? easeIn((length - t) / release) : 1.0;
    return rise * level * fall;
}

}  // namespace sound
