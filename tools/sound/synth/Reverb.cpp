/*
 * Feeds each input sample to all combs in parallel, sums their outputs and sends the sum through
 * the allpasses in series. Every buffer is a ring as long as its delay: the slot read is the
 * oldest sample and is then overwritten.
 */
#include "tools/sound/synth/Reverb.h"

#include "tools/sound/synth/Audio.h"

#include <algorithm>
#include <array>

namespace sound {

namespace {

// Mutually prime delays (samples at 44.1 kHz) so the echoes never line up into a pitch.
constexpr std::array<int, 8> kCombDelays{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassDelays{556, 441, 341, 225};
constexpr double kAllpassFeedback = 0.5;
constexpr double kInputGain = 0.015;

}  // namespace

// Feedback runs from 0.7 to 0.98, below 1 so echoes die away; size 0.5 gives 0.84. The spread must
// leave every length positive, since process takes indices modulo the buffer size.
Reverb::Reverb(double size, double damping, int spread)
    : feedback(0.7 + 0.28 * std::clamp(size, 0.0, 1.0)), damping(0.4 * std::clamp(damping, 0.0, 1.0)) {
    for (int d : kCombDelays)
        combs.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
    for (int d : kAllpassDelays)
        allpasses.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
}

double Reverb::process(double x) {
    const double in = x * kInputGain;
    double out = 0.0;
    for (Comb& c : combs) {
        const double y = c.buffer[c.index];
        // A one-pole lowpass inside the loop, so each round trip loses more treble.
        c.store = y * (1.0 - damping) + c.store * damping;
        c.buffer[c.index] = in + c.store * feedback;
        c.index = (c.index + 1) % c.buffer.size();
        out += y;
    }
    for (Allpass& a : allpasses) {
        const double delayed = a.buffer[a.index];
        a.buffer[a.index] = out + delayed * kAllpassFeedback;
        a.index = (a.index + 1) % a.buffer.size();
        out = delayed - out;
    }
    return out;
}

}  // namespace sound
