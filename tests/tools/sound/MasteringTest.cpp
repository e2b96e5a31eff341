/*
 * Checks the loudness meter first and then the mastering steps that aim at its readings. Test
 * signals are a steady tone, sparse spikes and a decaying noise hit, which differ in how far their
 * peaks stand above their level. The mastering functions change the audio in place, so tests that
 * need the original keep a copy.
 */
#include "tools/sound/master/Loudness.h"
#include "tools/sound/master/Mastering.h"
#include "tools/sound/synth/Rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace sound;

Audio tone(double hz, double seconds, double amplitude, int channels = 1) {
    Audio a;
    a.channels = channels;
    for (std::size_t i = 0; i < toFrames(seconds); ++i)
        for (int c = 0; c < channels; ++c)
            a.samples.push_back(
                static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate)));
    return a;
}

// Silence, then a loud click-like spike train: a signal whose peaks sit far above its level.
Audio spiky() {
    Audio a;
    Rng rng(3);
    a.samples.assign(toFrames(0.5), 0.0f);
    for (std::size_t i = 0; i < a.samples.size(); i += 900)
        a.samples[i] = static_cast<float>(rng.range(0.5, 1.0));
    return a;
}

// A noise hit that dies away, peaks well above its level.
Audio snare() {
    Audio a;
    Rng rng(4);
    // The noise falls to about 37 percent after 0.05 seconds and is nearly gone by 0.3.
    for (std::size_t i = 0; i < toFrames(0.3); ++i)
        a.samples.push_back(static_cast<float>(rng.bipolar() * std::exp(-double(i) / toFrames(0.05))));
    return a;
}

TEST(SoundLoudness, MeasuresASineAsTheMeterWouldAndIgnoresSilence) {
    // A 1 kHz sine at -10 dBFS RMS reads close to -10 (the weighting is near flat there).
    const Audio a = tone(1000, 1.0, std::sqrt(2.0) * std::pow(10.0, -0.5));
    // The amplitude is about 0.447, so the RMS is 0.316, and 20 * log10(0.316) is -10.
    EXPECT_NEAR(Loudness::peakMomentary(a), -10.0, 1.0);
    EXPECT_NEAR(Loudness::integrated(a), -10.0, 1.0);
    // The same tone with silence around it strikes as loud, though its mean is lower.
    Audio padded = a;
    padded.samples.insert(padded.samples.end(), toFrames(3.0), 0.0f);
    EXPECT_NEAR(Loudness::peakMomentary(padded), Loudness::peakMomentary(a), 0.2);
    EXPECT_LE(Loudness::integrated(padded), Loudness::integrated(a) + 0.2);
    // Pure silence must give a very low reading; a NaN from the logarithm of zero would fail this
    // comparison.
    EXPECT_LE(Loudness::integrated(Audio{1, std::vector<float>(44100, 0.0f)}), -100.0);
    // Deep bass counts for less than the same level in the middle.
    EXPECT_LT(Loudness::peakMomentary(tone(40, 1.0, 0.5)),
              Loudness::peakMomentary(tone(1000, 1.0, 0.5)) - 2.0);
}

TEST(SoundMastering, LimiterHoldsTheCeilingAndLeavesQuietSoundAlone) {
    Audio loud = tone(200, 0.5, 1.6);
    Mastering::limit(loud, kCeiling);
    EXPECT_LE(Loudness::peak(loud), kCeiling + 1e-6);
    // The lower bound catches a limiter that holds the ceiling by turning the sound down too far.
    EXPECT_GT(Loudness::peak(loud), kCeiling * 0.95);

    Audio quiet = tone(200, 0.5, 0.5);
    const Audio before = quiet;
    Mastering::limit(quiet, kCeiling);
    // Below the ceiling the samples must come back unchanged, bit for bit.
    EXPECT_EQ(quiet.samples, before.samples);

    Audio spikes = spiky();
    // 6 dB roughly doubles the spikes, from 0.5 to 1.0 up to about 1 to 2, so the limiter has
    // isolated peaks to catch.
    Mastering::gain(spikes, 6.0);
    Mastering::limit(spikes, kCeiling);
    EXPECT_LE(Loudness::peak(spikes), kCeiling + 1e-6);
}

TEST(SoundMastering, EffectsLandOnTheCommonLevelWithQuietEnds) {
    const struct {
        Audio audio;
        double trim;
    } cases[] = {{tone(660, 0.4, 0.05), 0.0}, {tone(660, 0.4, 0.95), -4.0}, {snare(), 0.0}};
    for (const auto& c : cases) {
        Audio a = c.audio;
        Mastering::masterEffect(a, c.trim);
        // The trim shifts the target: with -4 the sound must land 4 dB below the common level.
        EXPECT_NEAR(Loudness::peakMomentary(a), kEffectLoudness + c.trim, 1.0);
        EXPECT_LE(Loudness::peak(a), kCeiling + 1e-6);
        EXPECT_EQ(a.samples.front(), 0.0f);
        EXPECT_NEAR(a.samples.back(), 0.0f, 1e-4);
    }
}

TEST(SoundMastering, TrimsTheSilentTailButKeepsTheSound) {
    Audio a = tone(440, 0.3, 0.5);
    a.samples.insert(a.samples.end(), toFrames(1.0), 0.0f);
    Mastering::trimSilentTail(a, -50.0);
    // Of 1.3 seconds, the 0.3 of tone stay plus about 0.01 of the silence, so the end isn't cut
    // hard.
    EXPECT_NEAR(a.seconds(), 0.31, 0.005);
}

TEST(SoundMastering, FadesBothEndsToZero) {
    Audio a = tone(440, 0.2, 0.5, 2);
    for (float& s : a.samples)
        s += 0.3f;  // an offset would click at both ends
    Mastering::fadeEnds(a, 0.001, 0.01);
    // The audio is stereo, so the first frame is samples 0 and 1 and the last frame is the final
    // two.
    EXPECT_EQ(a.samples[0], 0.0f);
    EXPECT_EQ(a.samples[1], 0.0f);
    EXPECT_EQ(a.samples[a.samples.size() - 1], 0.0f);
    EXPECT_EQ(a.samples[a.samples.size() - 2], 0.0f);
    EXPECT_GT(std::fabs(a.samples[a.samples.size() / 2]), 0.0f);
}

TEST(SoundMastering, MusicGetsOneGainSoItsLoopStaysWhole) {
    Audio a = tone(300, 4.0, 0.05, 2);
    const Audio before = a;
    Mastering::masterMusic(a);
    EXPECT_NEAR(Loudness::integrated(a), kMusicLoudness, 0.5);
    // One sample gives the gain, and the others must show the same ratio; a limiter or fade acting
    // on part of the track would break it.
    const double ratio = a.samples[1001] / before.samples[1001];
    // The odd step makes the samples alternate between left and right.
    for (std::size_t i = 0; i < a.samples.size(); i += 997) {
        // Near a zero crossing the division would magnify rounding errors, so those samples are
        // skipped.
        if (std::fabs(before.samples[i]) > 1e-3) {
            EXPECT_NEAR(a.samples[i] / before.samples[i], ratio, 1e-3);
        }
    }
}

}  // namespace
