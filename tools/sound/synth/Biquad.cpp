/*
 * Turns a filter kind, frequency, Q and gain into five normalised coefficients, then runs samples
 * through them one at a time. Setting the filter leaves the two state values alone, which lets a
 * sweep call it between samples.
 */
#include "tools/sound/synth/Biquad.h"

#include "tools/sound/synth/Audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

void Biquad::set(FilterKind kind, double frequency, double q, double gainDb) {
    if (kind == FilterKind::None) {
        b0 = 1.0;
        b1 = b2 = a1 = a2 = 0.0;
        return;
    }
    // Stays below half the sample rate, at 19845 Hz or less, where the designs still hold.
    const double f = std::clamp(frequency, 10.0, 0.45 * kSampleRate);
    const double w = 2.0 * std::numbers::pi * f / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    // This is the square root of the linear gain, since a peak applies it twice: 12 dB gives about
    // 2.0 here and 4.0 at the centre.
    const double a = std::pow(10.0, gainDb / 40.0);
    double n0 = 1.0, n1 = 0.0, n2 = 0.0, d0 = 1.0, d1 = 0.0, d2 = 0.0;
    switch (kind) {
        case FilterKind::Lowpass:
            n0 = n2 = (1.0 - cw) / 2.0;
            n1 = 1.0 - cw;
            d0 = 1.0 + alpha, d1 = -2.0 * cw, d2 = 1.0 - alpha;
            break;
        case FilterKind::Highpass:
            n0 = n2 = (1.0 + cw) / 2.0;
            n1 = -(1.0 + cw);
            d0 = 1.0 + alpha, d1 = -2.0 * cw, d2 = 1.0 - alpha;
            break;
        case FilterKind::Bandpass:
            n0 = alpha, n1 = 0.0, n2 = -alpha;
            d0 = 1.0 + alpha, d1 = -2.0 * cw, d2 = 1.0 - alpha;
            break;
        case FilterKind::Peak:
            n0 = 1.0 + alpha * a, n1 = -2.0 * cw, n2 = 1.0 - alpha * a;
            d0 = 1.0 + alpha / a, d1 = -2.0 * cw, d2 = 1.0 - alpha / a;
            break;
        case FilterKind::HighShelf: {
            const double s = 2.0 * std::sqrt(a) * alpha;
            n0 = a * ((a + 1.0) + (a - 1.0) * cw + s);
            n1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
            n2 = a * ((a + 1.0) + (a - 1.0) * cw - s);
            d0 = (a + 1.0) - (a - 1.0) * cw + s;
            d1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw);
            d2 = (a + 1.0) - (a - 1.0) * cw - s;
            break;
        }
        case FilterKind::None:
            break;
    }
    // Dividing by d0 makes the output's own coefficient 1, as process assumes.
    b0 = n0 / d0, b1 = n1 / d0, b2 = n2 / d0, a1 = d1 / d0, a2 = d2 / d0;
}

double Biquad::process(double x) {
    const double y = b0 * x + z1;
    // Must run before z2 changes, because it needs the previous sample's z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

}  // namespace sound
