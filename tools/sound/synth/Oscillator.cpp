/*
 * Computes a waveform value from a phase kept in [0, 1), then advances the phase by the
 * frequency's share of the sample rate. Saw and square also get a correction within one sample
 * step of each jump.
 */
#include "tools/sound/synth/Oscillator.h"

#include "tools/sound/synth/Audio.h"

#include <cmath>
#include <numbers>

namespace sound {

namespace {

// Residual that removes the step of a naive waveform at phase 0 (t and dt in cycles).
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::next(double frequency) {
    // Modulation can push the frequency below zero, but the correction width must stay positive.
    const double dt = std::fabs(frequency) / kSampleRate;
    double value = 0.0;
    switch (wave) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase);
            break;
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Wave::Saw:
            value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            break;
        case Wave::Square: {
            // The square also jumps at half a cycle, so that edge needs its own correction with
            // the opposite sign.
            double second = phase + 0.5;
            if (second >= 1.0) second -= 1.0;
            value = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(second, dt);
            break;
        }
    }
    phase += frequency / kSampleRate;
    // Floor wraps both ways: 1.1 becomes 0.1 and -0.1 becomes 0.9.
    phase -= std::floor(phase);
    return value;
}

}  // namespace sound
