/*
 * Measures the synthesis blocks one at a time: a test drives a block with a tone, a single impulse
 * or nothing but its own settings, then checks the pitch, level or decay of what comes out.
 * Oscillators, filters, strings, reverbs and echoes carry state from sample to sample, so cases
 * that must not affect each other build their own. Noise comes from generators with fixed seeds,
 * which makes the results repeatable. The small helpers at the top supply test tones and measure
 * frequency and level.
 */
#include "SoundTestSupport.h"

#include "tools/sound/synth/Audio.h"
#include "tools/sound/synth/Biquad.h"
#include "tools/sound/synth/Echo.h"
#include "tools/sound/synth/Envelope.h"
#include "tools/sound/synth/Oscillator.h"
#include "tools/sound/synth/Pluck.h"
#include "tools/sound/synth/Reverb.h"
#include "tools/sound/synth/Rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace sound;

// Frequency from rising zero crossings, skipping the first `skip` samples.
double measuredHz(const std::vector<double>& s, std::size_t skip = 0) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = skip + 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0 && s[i] >= 0.0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    // Crossings enclose one period fewer than their count: 5 crossings spread over 400 samples
    // give 4 * 44100 / 400 = 441 Hz at a rate of 44100. With fewer than two there is no period to
    // measure, hence 0.
    return crossings > 1 ? (crossings - 1) * double(kSampleRate) / static_cast<double>(last - first) : 0.0;
}

std::vector<double> sine(double hz, double seconds, double amplitude = 1.0) {
    std::vector<double> out(toFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate);
    return out;
}

// Starting later lets a caller skip the part where a filter is still settling. A start at or past
// the end gives 0 instead of a division by zero.
double rmsOf(const std::vector<double>& s, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < s.size(); ++i)
        sum += s[i] * s[i];
    return s.size() > from ? std::sqrt(sum / static_cast<double>(s.size() - from)) : 0.0;
}

TEST(SoundOscillator, EveryWaveHasItsPitchAndStaysInRange) {
    const struct {
        Wave wave;
        double hz;
    } cases[] = {
        {Wave::Sine, 440}, {Wave::Triangle, 220}, {Wave::Saw, 880}, {Wave::Square, 1000}, {Wave::Saw, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        Oscillator osc(c.wave, 0.3);
        std::vector<double> s(kSampleRate / 2);
        double peak = 0.0;
        for (double& x : s) {
            x = osc.next(c.hz);
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_NEAR(measuredHz(s), c.hz, c.hz * 0.01);
        // Slightly more than 1 is allowed, since smoothing a wave's jumps can overshoot at the
        // corners.
        EXPECT_LE(peak, 1.15);
        EXPECT_GE(peak, 0.75);  // band-limiting rounds off the corners of high saws
    }
}

TEST(SoundOscillator, FollowsAFrequencyThatChangesEverySample) {
    // One oscillator produces both stretches, so the second begins with the state the first left
    // behind. The new pitch has to take hold at once, or the count over the second stretch would
    // come out low.
    Oscillator osc(Wave::Sine);
    std::vector<double> low(kSampleRate / 4), high(kSampleRate / 4);
    for (double& x : low)
        x = osc.next(300);
    for (double& x : high)
        x = osc.next(1200);
    EXPECT_NEAR(measuredHz(low), 300, 3);
    EXPECT_NEAR(measuredHz(high), 1200, 12);
}

TEST(SoundEnvelope, StartsAndEndsAtZeroAndShapesBetween) {
    // The four settings are attack time, decay time constant, sustain level and release time; a
    // decay of 0 holds the full level. In the second case the decay has run 0.11 - 0.01 = 0.1 s,
    // one time constant, which leaves 1/e, about 0.368. In the last one the release starts at 0.8,
    // so 0.9 is half way.
    const struct {
        Envelope env;
        double length, t, low, high;
    } cases[] = {
        {{0.01, 0.0, 0.0, 0.05}, 1.0, 0.5, 0.999, 1.001},  // held at full level
        {{0.01, 0.1, 0.0, 0.05}, 1.0, 0.11, 0.36, 0.38},   // one time constant down
        {{0.01, 0.1, 0.5, 0.05}, 1.0, 0.8, 0.49, 0.51},    // settled on the sustain
        {{0.1, 0.0, 0.0, 0.05}, 1.0, 0.05, 0.49, 0.51},    // half way up the attack
        {{0.01, 0.0, 0.0, 0.2}, 1.0, 0.9, 0.49, 0.51},     // half way down the release
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(c.env.at(0.0, c.length), 0.0);
        // A straight release over 0.05 s would still be at 1e-6 / 0.05 = 2e-5 here when falling
        // from full level. The tolerance therefore asks for a curve that flattens as it reaches
        // zero.
        EXPECT_NEAR(c.env.at(c.length - 1e-6, c.length), 0.0, 1e-6);
        EXPECT_EQ(c.env.at(c.length, c.length), 0.0);
        EXPECT_EQ(c.env.at(-0.1, c.length), 0.0);
        const double v = c.env.at(c.t, c.length);
        EXPECT_GE(v, c.low);
        EXPECT_LE(v, c.high);
    }
}

TEST(SoundBiquad, PassesAndStopsWhereItsKindSays) {
    // The stop limits follow from a second-order slope: at 8000 Hz, a lowpass at 1000 Hz passes
    // roughly (1/8)^2, about 0.016, which is under 0.03.
    const struct {
        FilterKind kind;
        double cutoff, q, tone, minGain, maxGain;
    } cases[] = {
        {FilterKind::Lowpass, 1000, 0.707, 100, 0.95, 1.05},
        {FilterKind::Lowpass, 1000, 0.707, 8000, 0.0, 0.03},
        {FilterKind::Highpass, 1000, 0.707, 8000, 0.95, 1.05},
        {FilterKind::Highpass, 1000, 0.707, 100, 0.0, 0.03},
        {FilterKind::Bandpass, 2000, 2.0, 2000, 0.95, 1.05},
        {FilterKind::Bandpass, 2000, 2.0, 200, 0.0, 0.1},
        {FilterKind::Peak, 1000, 1.0, 1000, 1.9, 2.1},
        {FilterKind::None, 1000, 1.0, 5000, 0.999, 1.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone);
        // 6.0206 dB is a factor of 2, which the Peak row expects at its centre. The other kinds
        // get the same value and must still pass their tone at a gain of about 1 or less.
        Biquad f(c.kind, c.cutoff, c.q, 6.0206);
        std::vector<double> s = sine(c.tone, 0.3);
        for (double& x : s)
            x = f.process(x);
        // Only the second half counts, after the filter's start-up has died down. A full-scale
        // sine has an RMS of sqrt(0.5), so the quotient is the plain gain.
        const double gain = rmsOf(s, s.size() / 2) / std::sqrt(0.5);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SoundPluck, RingsInTuneAndDiesAway) {
    for (double hz : {110.0, 440.0, 1318.5}) {
        SCOPED_TRACE(hz);
        // A new generator with the same seed for each pitch gives every string the same random
        // sequence, whatever ran before it.
        Rng rng(7);
        Pluck string(hz, 1.0, 0.6, rng);
        std::vector<double> s(kSampleRate);
        for (double& x : s)
            x = string.next();
        // The first 0.1 s is skipped because the noisy pluck would disturb the pitch reading.
        EXPECT_NEAR(soundtest::pitchOf(s, kSampleRate / 10, kSampleRate / 2), hz, hz * 0.01);
        const double early = rmsOf({s.begin(), s.begin() + kSampleRate / 10});
        const double late = rmsOf({s.end() - kSampleRate / 10, s.end()});
        // About 60 dB down after a second; at least 40.
        EXPECT_LT(late, early * 0.01);
    }
}

TEST(SoundRng, IsRepeatableAndSpreadEvenly) {
    // a and b share a seed and must agree at every draw; c has another, and a single different
    // draw is enough for it.
    Rng a(42), b(42), c(43);
    bool differs = false;
    double sum = 0.0, low = 1.0, high = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        differs = differs || x != c.uniform();
        sum += x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_GE(low, 0.0);
    EXPECT_LT(high, 1.0);
    // The same name must give the same seed, and a name that merely extends another must not share
    // its seed.
    EXPECT_EQ(Rng::seedOf("select"), Rng::seedOf("select"));
    EXPECT_NE(Rng::seedOf("select"), Rng::seedOf("select-ore"));
}

TEST(SoundReverb, TailDecaysAndABiggerRoomRingsLonger) {
    const auto tailEnergy = [](double size) {
        // Feeds in one impulse, so everything heard later is the room's own ringing. Returns the
        // level of the first and last quarter second out of two.
        Reverb room(size, 0.5);
        std::vector<double> s(kSampleRate * 2);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = room.process(i == 0 ? 1.0 : 0.0);
        return std::pair{rmsOf({s.begin(), s.begin() + kSampleRate / 4}),
                         rmsOf({s.end() - kSampleRate / 4, s.end()})};
    };
    const auto [smallEarly, smallLate] = tailEnergy(0.2);
    const auto [bigEarly, bigLate] = tailEnergy(0.9);
    EXPECT_GT(smallEarly, 0.0);
    EXPECT_LT(smallLate, smallEarly * 0.01);
    // Compares late to early within each room, so a difference in overall loudness between the
    // sizes cancels out.
    EXPECT_GT(bigLate / bigEarly, smallLate / smallEarly);
}

TEST(SoundEcho, RepeatsAfterItsDelayAndFades) {
    Echo echo(0.1, 0.5, 0.0);
    // 0.35 s is long enough to hold the third repeat at 0.3 s.
    std::vector<double> s(toFrames(0.35));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = echo.process(i == 0 ? 1.0 : 0.0);
    const std::size_t d = toFrames(0.1);
    // The first repeat comes back at full level and each later one is halved by the feedback of
    // 0.5: 1, 0.5, 0.25. Between repeats the output must be exactly zero.
    EXPECT_NEAR(s[d], 1.0, 1e-9);
    EXPECT_NEAR(s[2 * d], 0.5, 1e-9);
    EXPECT_NEAR(s[3 * d], 0.25, 1e-9);
    EXPECT_EQ(s[d / 2], 0.0);
}

}  // namespace
