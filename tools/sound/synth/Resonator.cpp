/*
 * Derives the coefficients of a two-pole recursion from a frequency and bandwidth, then filters
 * sample by sample; set leaves the two past outputs alone, so retuning mid-signal continues the
 * ringing.
 */
#include "tools/sound/synth/Resonator.h"

#include "tools/sound/synth/Audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

void Resonator::set(double frequency, double bandwidth) {
    const double t = 1.0 / kSampleRate;
    const double f = std::clamp(frequency, 20.0, 0.45 * kSampleRate);
    c = -std::exp(-2.0 * std::numbers::pi * bandwidth * t);
    b = 2.0 * std::exp(-std::numbers::pi * bandwidth * t) * std::cos(2.0 * std::numbers::pi * f * t);
    // Makes the three coefficients sum to 1, so a constant input settles at its own level.
    a = 1.0 - b - c;
}

double Resonator::process(double x) {
    const double y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
}

}  // namespace sound
