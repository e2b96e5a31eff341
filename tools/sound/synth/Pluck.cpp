/*
 * Simulates a plucked string by filling a delay line with noise one period long, then
 * recirculating it through an averaging filter that dulls and fades it.
 */
#include "tools/sound/synth/Pluck.h"

#include "tools/sound/synth/Audio.h"

#include <algorithm>
#include <cmath>

namespace sound {

Pluck::Pluck(double frequency, double decaySeconds, double brightness, Rng& rng) {
    // The two-point average in the loop adds half a sample of delay.
    delay = std::max(2.0, kSampleRate / std::max(frequency, 20.0) - 0.5);
    // The spare cells leave room for the interpolated read. At 440 Hz the delay is about 99.7,
    // giving 102 cells.
    line.assign(static_cast<std::size_t>(delay) + 3, 0.0);
    const double cycles = std::max(decaySeconds, 0.01) * frequency;
    // Applied once per cycle, this reaches a thousandth of the level after decaySeconds: 1 s at
    // 440 Hz gives about 0.984.
    loss = std::pow(10.0, -3.0 / cycles);
    // A brighter pluck keeps more of the raw noise; a darker one smooths it first.
    const double smooth = 1.0 - std::clamp(brightness, 0.0, 1.0) * 0.9;
    double state = 0.0;
    const auto length = static_cast<std::size_t>(delay);
    for (std::size_t i = 0; i < length; ++i) {
        state += (rng.bipolar() - state) * (1.0 - smooth * 0.9);
        line[i] = state;
    }
    // The averaging filter passes a constant offset, so it is removed before the loop starts.
    double mean = 0.0;
    for (std::size_t i = 0; i < length; ++i)
        mean += line[i];
    mean /= static_cast<double>(length);
    for (std::size_t i = 0; i < length; ++i)
        line[i] -= mean;
    write = length;
}

double Pluck::next() {
    const std::size_t size = line.size();
    // Adding size keeps the position positive before the unsigned cast.
    const double readPos = static_cast<double>(write) - delay + static_cast<double>(size);
    const auto i0 = static_cast<std::size_t>(readPos) % size;
    const std::size_t i1 = (i0 + 1) % size;
    const double frac = readPos - std::floor(readPos);
    const double y = line[i0] * (1.0 - frac) + line[i1] * frac;
    const double filtered = 0.5 * (y + last) * loss;
    last = y;
    line[write] = filtered;
    write = (write + 1) % size;
    return y;
}

}  // namespace sound
